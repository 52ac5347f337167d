// The memory of a long day at the counter: 1,000 orders keyed into one order form, as a clerk
// keys them, through the form's own handlers and message boxes: every field typed key by key
// (with a slip corrected now and then), the contact type, the wire type of every fifth order and
// the occasion picked from their lists, two items added, the card written, "checkinfo", "Proccess
// order" (the order file goes into a fresh folder), "Reset form" and its "form cleared!" box
// answered with OK.
//
// The item lists keep every item by design ("Reset form" leaves them), so after the 100th and
// after the last order they are emptied and the memory is read without them; what they held is
// counted apart (list_kB_at_100 for 100 orders' items, list_kB_at_end for the 900 since). Only the
// room their storage keeps for entries once emptied stays in the heap (about 30 bytes an entry).
// The memory is the C library's heap in use (mallinfo2: allocated blocks, mapped ones included)
// and the process's resident set, read after malloc_trim; the day is sound when the heap after
// 1,000 orders is within 1 MB of the heap after 100.
//
//   build/bench/bench_longday [--benchmark_counters_tabular=true]
#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "platform/controls/font.h"
#include "platform/core/ordersfolder.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using testsupport::ui;

namespace {

double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

struct Memory
{
    double heap = 0;
    double resident = 0;
};

// What stays in use once deferred deletes have run and freed memory has gone back to the system
// where it can.
Memory memoryNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    malloc_trim(0);
    return { heapBytes(), residentBytes() };
}

void type(QWidget* box, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

void pick(QComboBox* combo, int index)
{
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QRect entry = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
}

void click(QAbstractButton* button)
{
    if (qobject_cast<QRadioButton*>(button))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

// Answers each message box with OK as soon as it shows, and keeps the texts of any besides the
// one "Reset form" shows.
class Answerer
{
public:
    Answerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->text() != QLatin1String("form cleared!"))
                m_unexpected.append(box->text());
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start();
    }
    const QStringList& unexpected() const { return m_unexpected; }

private:
    QTimer m_timer;
    QStringList m_unexpected;
};

// False when the form does not come back to the front after the reset's message.
bool keyOrder(forms::frmmain* f, int n)
{
    const QString no = QString::number(n);
    type(ui(f)->txtSENCustomer, QStringLiteral("Customer") + no);
    // A slip, rubbed out and typed again.
    QTest::keyClicks(ui(f)->txtSENCustomer, QStringLiteral("xx"));
    QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Backspace);
    QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Backspace);
    type(ui(f)->txtSENAddress, no + QStringLiteral(" Main Street"));
    type(ui(f)->txtSENCity, QStringLiteral("Wheeling"));
    type(ui(f)->txtSENZip, QStringLiteral("26003"));
    type(ui(f)->txtSENHomePH, QStringLiteral("304-555-0101"));
    type(ui(f)->txtSENWorkPH, QStringLiteral("304-555-0102"));
    // Every fifth order is wired in from another florist.
    const bool wired = n % 5 == 0;
    pick(ui(f)->cmbcontacttype, wired ? 2 : n % 2);
    if (wired) {
        pick(ui(f)->cmbPAYWire, n % 3);
        type(ui(f)->txtPAYFloristName, QStringLiteral("Bloom & Co"));
        type(ui(f)->txtPAYFloristCity, QStringLiteral("Pittsburgh"));
        type(ui(f)->txtPAYFloristPH, QStringLiteral("412-555-0199"));
        type(ui(f)->txtPAYPersonSpoke, QStringLiteral("Dana"));
        type(ui(f)->txtPAYFloristNumber, QStringLiteral("FTD-") + no);
    }
    type(ui(f)->txtPAYccnumber, QStringLiteral("4111 1111 1111 ") + QString::number(1000 + n % 9000));
    type(ui(f)->txtPAYexpdate, QStringLiteral("12/27"));
    type(ui(f)->txtORDItem, QStringLiteral("Dozen red roses ") + no);
    type(ui(f)->txtORDPrice, QStringLiteral("45.00"));
    click(ui(f)->cmdORDaddtolist);
    type(ui(f)->txtORDItem, QStringLiteral("Glass vase"));
    type(ui(f)->txtORDPrice, QStringLiteral("12.50"));
    click(ui(f)->cmdORDaddtolist);
    click(n % 2 ? ui(f)->OptCAR3 : ui(f)->OptCAR9);
    if (ui(f)->txtCAROther->isVisible())
        type(ui(f)->txtCAROther, QStringLiteral("Retirement"));
    type(ui(f)->txtCARCard, QStringLiteral("Happy birthday, Mary!"));
    QTest::keyClick(ui(f)->txtCARCard, Qt::Key_Return);
    QTest::keyClicks(ui(f)->txtCARCard, QStringLiteral("Love, Ann ") + no);
    type(ui(f)->txtDELDevliverto, QStringLiteral("Mary Smith"));
    type(ui(f)->txtDELAddress, QStringLiteral("9 Elm Street"));
    type(ui(f)->txtDELCity, QStringLiteral("Wheeling"));
    type(ui(f)->txtDELZip, QStringLiteral("26003"));
    type(ui(f)->txtDELHomePH, QStringLiteral("304-555-0111"));
    type(ui(f)->txtDELWorkPH, QStringLiteral("304-555-0112"));
    type(ui(f)->txtDELDTime, QStringLiteral("3:00 PM"));
    type(ui(f)->txtDELDDate, QStringLiteral("6/26/2026"));
    type(ui(f)->txtDELSpecial, QStringLiteral("Ring twice"));
    type(ui(f)->txtDELDirections, QStringLiteral("Blue house on the corner ") + no);
    type(ui(f)->txtADDdeliverycharge, QStringLiteral("5.00"));
    type(ui(f)->txtADDTotal, QStringLiteral("62.50"));
    click(ui(f)->cmdcheckinfo);
    click(ui(f)->cmdproccess);
    click(ui(f)->cmdreset);
    return QTest::qWaitForWindowActive(f);
}

// Empties the item lists and gives the bytes they held.
double emptyItemLists(forms::frmmain* f)
{
    const double before = memoryNow().heap;
    ui(f)->List1->clear();
    ui(f)->List2->clear();
    return before - memoryNow().heap;
}

void BM_LongDay(benchmark::State& state)
{
    const int early = 100;
    const int late = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString started = QDir::currentPath();
    QDir::setCurrent(folder.path());
    forms::frmmain* f = frmmain.get();
    f->Show();
    if (!QTest::qWaitForWindowActive(f)) {
        state.SkipWithError("the order form did not become active");
        return;
    }
    const Answerer answerer;
    Memory atEarly;
    Memory atLate;
    double earlyLists = 0;
    double lateLists = 0;
    bool keyed = true;
    for (auto _ : state) {
        for (int n = 1; keyed && n <= late; ++n) {
            keyed = keyOrder(f, n);
            if (n == early) {
                earlyLists = emptyItemLists(f);
                atEarly = memoryNow();
            }
        }
        lateLists = emptyItemLists(f);
        atLate = memoryNow();
    }
    if (!keyed)
        state.SkipWithError("the order form did not come back after \"form cleared!\"");
    else if (!answerer.unexpected().isEmpty())
        state.SkipWithError(qPrintable(answerer.unexpected().first()));
    else if (QDir(folder.path()).entryList(QDir::Files).size() != late)
        state.SkipWithError("not every order was written");
    frmmain.clear();
    f->close();
    QDir::setCurrent(started);

    const double kB = 1024;
    state.counters["heap_at_100_kB"] = atEarly.heap / kB;
    state.counters["heap_at_end_kB"] = atLate.heap / kB;
    state.counters["heap_growth_kB"] = (atLate.heap - atEarly.heap) / kB;
    state.counters["rss_at_100_kB"] = atEarly.resident / kB;
    state.counters["rss_at_end_kB"] = atLate.resident / kB;
    state.counters["rss_growth_kB"] = (atLate.resident - atEarly.resident) / kB;
    state.counters["list_kB_at_100"] = earlyLists / kB;
    state.counters["list_kB_at_end"] = lateLists / kB;
    state.SetLabel(atLate.heap - atEarly.heap <= 1024 * 1024 ? "heap within 1 MB" : "heap grew over 1 MB");
}

BENCHMARK(BM_LongDay)->ArgName("orders")->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

// The offscreen platform says for every message box and list it opens what it cannot do.
QtMessageHandler qtMessages = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        qtMessages(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Stemledger"));
    QApplication app(argc, argv);
    // The windows share one orders session, as the program's do.
    OrdersSession session(platform::ordersfolder::atStart());
    forms::useSession(session);
    platform::useProgramFont();
    qtMessages = qInstallMessageHandler(quietPlatform);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
