// The lists of earlier senders and recipients with 20,000 earlier orders:
//
//   BM_LookupSenders     what a key typed into the customer box looks up: "Smi", which many
//                        senders match, and "Zy", which none does
//   BM_PrepareLookup     the lookup prepared from 20,000 orders, as after a change of the folder
//   BM_LookupByPhone     three digits typed into a sender's phone box
//   BM_LookupRecipients  "Deliver to", the sender's own recipients first
//   BM_KeyToGlyph        a key typed into a box until its text is painted again: a bare
//                        QLineEdit (arg 0), the order form's customer box with 20,000 earlier
//                        orders (arg 1), and the same with the list open (arg 2)
#include "forms/formrefs.h"
#include "modules/earlierparties.h"
#include "modules/orderssession.h"
#include "platform/core/ordersfolder.h"
#include "platform/session/dialogs.h"
#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

using testsupport::ui;

namespace {

using EarlierParties::EarlierOrder;

// 20,000 orders of 2,000 senders to 5,000 recipients, over a year.
const QList<EarlierOrder>& earlierOrders()
{
    static const QList<EarlierOrder> orders = [] {
        const QStringList last { "Smith", "Jones", "Brown", "Miller", "Davis", "Wilson", "Moore", "Taylor",
            "Anderson", "Thomas", "Jackson", "White", "Harris", "Martin", "Thompson", "Garcia", "Martinez",
            "Robinson", "Clark", "Rodriguez" };
        const QStringList first { "John", "Mary", "James", "Patricia", "Robert", "Jennifer", "Michael",
            "Linda", "William", "Elizabeth" };
        QList<EarlierOrder> out;
        for (int i = 0; i < 20000; ++i) {
            EarlierOrder o;
            const int s = i % 2000;
            o.sender.name = first.at(s % first.size()) + QLatin1Char(' ') + last.at(s / 100 % last.size())
                + QString::number(s);
            o.sender.address = QStringLiteral("%1 Oak St").arg(s);
            o.sender.city = QStringLiteral("Charleston");
            o.sender.homePhone = QStringLiteral("304-555-%1").arg(s, 4, 10, QLatin1Char('0'));
            const int r = i % 5000;
            o.recipient.name = first.at(r % first.size()) + QLatin1Char(' ') + last.at(r / 250 % last.size());
            o.recipient.address = QStringLiteral("%1 Elm St").arg(r);
            o.recipient.homePhone = QStringLiteral("304-636-%1").arg(r, 4, 10, QLatin1Char('0'));
            o.taken = QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(9, 0).addSecs(i % 3600));
            o.orderDate = o.taken.date().toString(QStringLiteral("M/d/yyyy"));
            out.append(o);
        }
        return out;
    }();
    return orders;
}

const EarlierParties::Lookup& lookup()
{
    static const EarlierParties::Lookup l(earlierOrders());
    return l;
}

// A name most senders share (the first ten matches end the search), and one no sender has (every
// order is looked at).
void BM_LookupSenders(benchmark::State& state)
{
    const QString typed = state.range(0) == 0 ? QStringLiteral("Smi") : QStringLiteral("Zy");
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup().sendersByName(typed));
    state.SetLabel(state.range(0) == 0 ? "many match" : "none matches");
}

// Preparing the lookup from the index's 20,000 orders, as after every change of the folder.
void BM_PrepareLookup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EarlierParties::Lookup(earlierOrders()));
}

void BM_LookupByPhone(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup().sendersByPhone(QStringLiteral("304-555-19")));
}

void BM_LookupRecipients(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup().recipientsByName(QStringLiteral("mar"),
            QStringLiteral("Mary Smith10"), QStringLiteral("304-555-0010"), QString()));
}

void BM_KeyToGlyph(benchmark::State& state)
{
    QLineEdit bare;
    QLineEdit* box = &bare;
    if (state.range(0) == 0) {
        bare.resize(200, 20);
        bare.show();
        (void)QTest::qWaitForWindowExposed(&bare);
    } else {
        forms::frmmain* form = frmmain.get();
        form->Show();
        (void)QTest::qWaitForWindowExposed(form);
        form->setEarlierOrders(earlierOrders());
        box = ui(form)->txtSENCustomer;
        box->setFocus();
    }
    QTest::keyClicks(box, QStringLiteral("Smi"));
    if (state.range(0) == 2)
        QTest::keyClick(box, Qt::Key_Down);
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : box;
    for (auto _ : state) {
        // A letter and its erasure, so that the text and the list stay as they were.
        QTest::keyClick(target, Qt::Key_T);
        box->repaint();
        QTest::keyClick(target, Qt::Key_Backspace);
        box->repaint();
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
    if (state.range(0) != 0)
        frmmain.get()->close();
    state.SetLabel(state.range(0) == 0 ? "bare QLineEdit"
            : state.range(0) == 1      ? "customer box"
                                       : "list open");
}

} // namespace

BENCHMARK(BM_LookupSenders)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupByPhone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupRecipients)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToGlyph)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows share one orders session, as the program's do.
    OrdersSession session(platform::ordersfolder::atStart());
    forms::useSession(session);
    // The order form typed into is closed at the end of a run, its order thrown away unasked.
    platform::setQuestionSink([](const QString&, const QString&) { return true; });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
