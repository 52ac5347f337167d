#include "support/testsupport.h"

#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "platform/controls/font.h"
#include "platform/core/clock.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/savefile.h"
#include "platform/core/usersettings.h"
#include "platform/print/printer.h"
#include "platform/session/dialogs.h"
#include "platform/session/programend.h"
#include "platform/session/screen.h"
#include "platform/session/sharedialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {
namespace {
QDateTime currentNow;
QList<Message> recorded;
QList<Choice> recordedChoices;
QString choiceAnswer;
std::function<void(const Message&)> onMessage;
int ends = 0;
// Turns null by itself when the session is deleted, which session() relies on.
QPointer<OrdersSession> currentSession;

// The application owns the session, so a QApplication must exist. The earlier session is not
// deleted here; it only stops being the current one.
OrdersSession* newSession()
{
    currentSession = new OrdersSession(platform::ordersfolder::atStart(), qApp);
    return currentSession;
}
} // namespace

// The hour is past noon and the minute and second are below ten, so a 12-hour clock and a missing
// leading zero both show in the output.
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 6, 25), QTime(14, 5, 9));
}

// Resets the records first, then every hook, so nothing set by an earlier test carries over.
// Windows left open are not closed here, and the current session stays until the next order form
// is made.
void install(const QDateTime& now)
{
    platform::useProgramFont();
    currentNow = now;
    recorded.clear();
    recordedChoices.clear();
    choiceAnswer.clear();
    onMessage = nullptr;
    ends = 0;
    // Reads currentNow at each call, so setNow() moves the program's clock without another
    // install().
    platform::clock::setNowSource([] { return currentNow; });
    platform::clock::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::screen::setHeightTwipsOverride(std::nullopt);
    // The user's settings stay untouched: the tests' own are in a folder of the test's own, and
    // every test starts with none, no orders folder remembered.
    static QTemporaryDir settingsDir;
    // One folder serves the whole process. The path has to be set before the settings are cleared,
    // as setPath() affects only QSettings objects made after it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    platform::userSettings().clear();
    platform::ordersfolder::remember({});
    platform::ordersfolder::setForThisRun(std::nullopt);
    // The focus is noted at the moment the message comes up. The hook runs before the message is
    // recorded, so messages() does not hold it yet while the hook looks.
    platform::setMsgBoxSink([](const QString& prompt, int style, const QString& title) {
        Message m { prompt, style, title, focusName() };
        if (onMessage)
            onMessage(m);
        recorded.append(m);
    });
    platform::setChoiceSink(
        [](const QString& prompt, const QString& title, const QStringList& buttons, int cancel) {
            recordedChoices.append({ prompt, title, buttons, cancel });
            // With the buttons Save, Discard and Cancel and cancel 2, the answer "Discard" gives
            // 1; an answer that fits no button gives 2.
            const qsizetype answer = buttons.indexOf(choiceAnswer);
            return answer < 0 ? cancel : int(answer);
        });
    // Only counts the request, so the test goes on running and can check endRequests().
    platform::setEndProgramSink([] { ++ends; });
    // "Discard the order on the form?": an order a test leaves on a form it closes is thrown away.
    platform::setQuestionSink([](const QString&, const QString&) { return true; });
    platform::setOpenFileSink({});
    platform::setFolderSink({});
    platform::setListSink({});
    platform::setLoginSink({});
    platform::printer::setPrinterFactory({});
    platform::printer::setPrintDialog({});
    platform::setSaveStepHook({});
    ::frmmain.setMaker([] { return new forms::frmmain(*newSession()); });
    ::frmPicture.setMaker([] { return new forms::frmPicture(session()); });
    ::frmDeliveries.setMaker([] { return new forms::frmDeliveries(session()); });
    ::frmReminders.setMaker([] { return new forms::frmReminders(session()); });
    ::frmCardNumbers.setMaker([] { return new forms::frmCardNumbers(session()); });
}

Ui::frmmain* ui(forms::frmmain* form)
{
    return form;
}

// Makes a session if there is none or it was deleted. A reference kept while a new order form is
// made goes on naming the earlier session.
OrdersSession& session()
{
    return currentSession ? *currentSession : *newSession();
}

void setNow(const QDateTime& now)
{
    currentNow = now;
}

QList<Message>& messages()
{
    return recorded;
}

QStringList prompts()
{
    QStringList out;
    for (const Message& m : recorded)
        out.append(m.prompt);
    return out;
}

QList<Choice>& choices()
{
    return recordedChoices;
}

void answerChoicesWith(const QString& button)
{
    choiceAnswer = button;
}

void setOnMessage(std::function<void(const Message&)> hook)
{
    onMessage = std::move(hook);
}

int endRequests()
{
    return ends;
}

// Puts back the question sink it found, so a test's own answer survives the call.
void closeAllWindows()
{
    // An order form left with an order on it asks before it closes: this throws it away.
    platform::QuestionSink asked
        = platform::setQuestionSink([](const QString&, const QString&) { return true; });
    // The list is taken once, so a window that opens while another closes is not in it.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->isWindow() && w->isVisible())
            w->close();
    }
    platform::setQuestionSink(std::move(asked));
    frmmain.clear();
    // Windows marked for later deletion are deleted now, not at some later turn of the event loop,
    // where they could mix with the next form.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits for the window to be active, because focus and typed keys depend on it; nullptr if it does
// not get there.
forms::frmmain* freshOrderForm()
{
    closeAllWindows();
    forms::frmmain* form = frmmain.get();
    if (!form)
        return nullptr;
    form->Show();
    if (!QTest::qWaitForWindowActive(form))
        return nullptr;
    return form;
}

// In an editable combo box the focus lies on its inner line edit, so the combo's own name is given
// instead. Empty when nothing has the focus.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return QString();
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
        return combo->objectName();
    return w->objectName();
}

// A modal dialog holds up the code that opened it but runs an event loop, so a timer can still
// reach it. Every 10 ms the front modal window is looked at, and a new one is handed to the answer
// once, even if the answer returns false; only true is counted. The last window is a QPointer, so
// a later dialog at the same memory address still counts as new.
ModalAnswer::ModalAnswer(std::function<bool(QWidget*)> answer)
    : m_poll(std::make_unique<QTimer>())
    , m_answered(std::make_shared<int>(0))
{
    m_poll->setInterval(10);
    QObject::connect(m_poll.get(), &QTimer::timeout,
        [answer = std::move(answer), answered = m_answered, last = QPointer<QWidget>()]() mutable {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == last)
                return;
            // Before the answer, which may open a window of its own and so run this again.
            last = modal;
            if (answer(modal))
                ++*answered;
        });
    m_poll->start();
}

// Every row needs an item in this column, as item() gives null for a cell that was never set.
QStringList tableColumn(const QTableWidget* table, int column)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out.append(table->item(r, column)->text());
    return out;
}

} // namespace testsupport
