// The cost per item of adding items one by one through "add to list" on the shown order form,
// against a bare QListWidget::addItem on a shown list, in two paces:
// - loop_per_add=0: the event loop runs once after the last add (the lists lay out and paint
//   once), so the figures are the cost of the handler and of the list appends themselves;
// - loop_per_add=1: one pass of the event loop after every add, as between two clicks of the
//   clerk, so each add also pays for the lists' layout and the form's painting.
// The bare list is either as Qt makes it (uniform=0), which measures every entry at each layout,
// or with uniform item sizes (uniform=1), which measures one entry only: the floor of what a
// list's layout costs. Only the clicks (and the event loop passes) are timed; typing the item
// and the price into their boxes comes before each click, untimed.
#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "platform/core/ordersfolder.h"
#include "platform/session/dialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>

using testsupport::ui;

namespace {
QStringList itemTexts(int count)
{
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("Roses, a dozen long-stemmed red %1").arg(i));
    return texts;
}

forms::frmmain* shownOrderForm()
{
    if (forms::frmmain* old = frmmain.peek()) {
        frmmain.clear();
        old->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    forms::frmmain* form = frmmain.get();
    form->Show();
    return QTest::qWaitForWindowActive(form) ? form : nullptr;
}

void setPerItemCounter(benchmark::State& state, int items)
{
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(items),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AddToList(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const bool loopPerAdd = state.range(1) != 0;
    const QStringList texts = itemTexts(items);
    const QString price = QStringLiteral("12.50");
    forms::frmmain* form = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        form = shownOrderForm();
        if (!form) {
            state.SkipWithError("the order form did not become active");
            break;
        }
        // Only the clicks are timed: typing the two boxes is the clerk's part, not the handler's.
        std::chrono::steady_clock::duration spent {};
        for (const QString& text : texts) {
            ui(form)->txtORDItem->setText(text);
            ui(form)->txtORDPrice->setText(price);
            const auto start = std::chrono::steady_clock::now();
            ui(form)->cmdORDaddtolist->click();
            if (loopPerAdd)
                QCoreApplication::processEvents();
            spent += std::chrono::steady_clock::now() - start;
        }
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents();
        spent += std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
        state.ResumeTiming();
    }
    if (form && (ui(form)->List1->count() != items || ui(form)->List2->count() != items))
        state.SkipWithError("the items were not all added");
    setPerItemCounter(state, items);
}

void BM_BareAddItem(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    const bool loopPerAdd = state.range(1) != 0;
    const QStringList texts = itemTexts(items);
    for (auto _ : state) {
        state.PauseTiming();
        QListWidget list;
        list.setUniformItemSizes(state.range(2) != 0);
        list.resize(307, 69);
        list.show();
        if (!QTest::qWaitForWindowActive(&list)) {
            state.SkipWithError("the list did not become active");
            break;
        }
        state.ResumeTiming();
        for (const QString& text : texts) {
            list.addItem(text);
            if (loopPerAdd)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        list.close();
        state.ResumeTiming();
    }
    setPerItemCounter(state, items);
}

BENCHMARK(BM_AddToList)
    ->UseManualTime()
    ->ArgNames({ "items", "loop_per_add" })
    ->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);
// A list as Qt makes it measures every entry again after each add; at 10,000 entries with the
// event loop running after each add that takes many minutes, so that case is left out.
BENCHMARK(BM_BareAddItem)
    ->ArgNames({ "items", "loop_per_add", "uniform" })
    ->ArgsProduct({ { 1000, 10000 }, { 0 }, { 0, 1 } })
    ->ArgsProduct({ { 1000, 10000 }, { 1 }, { 1 } })
    ->Args({ 1000, 1, 0 })
    ->Unit(benchmark::kMillisecond);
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
    // A message box would wait for a click; none is expected, and none may stop the run.
    platform::setMsgBoxSink([](const QString&, int, const QString&) {});

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
