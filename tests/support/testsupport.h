// What every test starts from: a fixed clock (25 June 2026, 2:05:09 PM), US English formats, a
// recorder in place of message boxes, Yes to every Yes-or-No question, a recorder of the
// questions with buttons of their own ("Replace", "Cancel") and of the program's end, settings of
// the test's own with no orders folder remembered, every other seam as the program has it (the
// real screen, file and folder dialogs, printer, print dialog and saving), and a fresh order form
// shown and active, on an orders session of its own. A test of a real modal box answers it with ModalAnswer.
// Tests read the recorded messages and questions in order. The project's version is STEMLEDGER_VERSION, a
// string literal from CMake.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace forms {
class frmmain;
}
class OrdersSession;
class QTableWidget;
class QWidget;
namespace Ui {
class frmmain;
}

namespace testsupport {

struct Message
{
    QString prompt;
    int style = 0;
    QString title;
    // The object name of the widget that had the focus when the message came.
    QString focus;
};

QDateTime fixedNow();

// Installs the program's look, the clock, locale, message, question and program-end recorders,
// puts every other seam back as the program has it, and clears what was recorded.
void install(const QDateTime& now = fixedNow());
// Moves the fixed clock.
void setNow(const QDateTime& now);

QList<Message>& messages();
QStringList prompts();
// Called for each message as it comes, before it is recorded (to look at the form meanwhile).
void setOnMessage(std::function<void(const Message&)> hook);
// A question with buttons of its own, as the program asked it.
struct Choice
{
    QString prompt;
    QString title;
    QStringList buttons;
    int cancel = -1;
};
QList<Choice>& choices();
// The button, by its text, that the recorder answers such questions with from now on; the
// question's cancel button when there is none of that text. install() answers with the cancel button.
void answerChoicesWith(const QString& button);

// How often the program asked to end since install().
int endRequests();

// The order form's controls, by their names in its design, for a test to drive and read them as
// the clerk does; none for no form.
Ui::frmmain* ui(forms::frmmain* form);

// Closes every window left by an earlier test and gives a fresh order form, shown and active.
forms::frmmain* freshOrderForm();
// The orders session of the windows: each order form a test makes starts a session of its own on
// the orders folder at start, as a start of the program does, and the windows made after it
// share that one. (Sessions go with the application object, so that no window outlives its own.)
OrdersSession& session();
// Closes and deletes every top-level window.
void closeAllWindows();

// The object name of the focused widget (the combo box for its line edit).
QString focusName();
// The texts of a table's column, row by row.
QStringList tableColumn(const QTableWidget* table, int column);

// Answers the real modal windows the program opens, as the clerk would, while it lives: every
// 10 ms, from whatever event loop runs (the modal window's own), the active modal widget, once it
// is shown, is handed to the answer, which closes it; each window once. Made by answerModal.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<bool(QWidget*)> answer);
    // How many windows were answered.
    int answered() const { return *m_answered; }

private:
    std::unique_ptr<QTimer> m_poll;
    std::shared_ptr<int> m_answered;
};

// Answers every modal window of class Modal (QMessageBox, QPrintDialog, ...) with answer(Modal*).
template <class Modal, class Answer> ModalAnswer answerModal(Answer answer)
{
    return ModalAnswer([answer](QWidget* modal) mutable {
        auto* window = qobject_cast<Modal*>(modal);
        if (!window)
            return false;
        answer(window);
        return true;
    });
}

} // namespace testsupport
