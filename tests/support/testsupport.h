// What every test starts from: a fixed clock (25 June 2026, 2:05:09 PM), US English formats, a
// recorder in place of message boxes, Yes to every Yes-or-No question, a recorder of the
// questions with buttons of their own ("Replace", "Cancel") and of the program's end, settings of
// the test's own with no orders folder remembered, and a fresh order form shown and active. Tests read the
// recorded messages and questions in order. The project's version is STEMLEDGER_VERSION,
// a string literal from CMake.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace forms {
class frmmain;
}
class QWidget;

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

// Installs the program's look, the clock, locale, message and program-end recorders; clears what
// was recorded.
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

// Closes every window left by an earlier test and gives a fresh order form, shown and active.
forms::frmmain* freshOrderForm();
// Closes and deletes every top-level window.
void closeAllWindows();

// The object name of the focused widget (the combo box for its line edit).
QString focusName();

} // namespace testsupport
