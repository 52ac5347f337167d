// The preview's "Load PLX" with 10, 100 and 10,000 items on the order form, and one "Print
// Pages" run, on the offscreen platform. Messages are answered at once by a recording sink.
// Each iteration starts from a fresh page ("NewPage", not timed).
#include "forms/formrefs.h"
#include "forms/print.h"
#include "modules/orderssession.h"
#include "platform/core/ordersfolder.h"
#include "platform/session/dialogs.h"
#include "support/testsupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using testsupport::ui;

namespace {
int answered = 0;

forms::frmPicture* openPreview(int items)
{
    forms::frmmain* order = frmmain.get();
    order->Show();
    ui(order)->txtSENCustomer->setText(QStringLiteral("Jane Smith"));
    ui(order)->cmbcontacttype->setCurrentIndex(2);
    for (int i = 0; i < items; ++i) {
        ui(order)->List1->addItem(QStringLiteral("Spring bouquet with tulips, number %1").arg(i));
        ui(order)->List2->addItem(QStringLiteral("24.95"));
    }
    Print::ShowPreview();
    return frmPicture.peek();
}

void closeAll()
{
    if (forms::frmPicture* p = frmPicture.peek())
        p->close();
    if (forms::frmmain* f = frmmain.peek())
        f->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void freshPage(benchmark::State& state, forms::frmPicture* p)
{
    state.PauseTiming();
    p->PrintNewPage_click();
    QApplication::processEvents();
    state.ResumeTiming();
}

void BM_LoadPLX(benchmark::State& state)
{
    forms::frmPicture* p = openPreview(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        freshPage(state, p);
        p->LoadPLX->trigger();
    }
    closeAll();
}
// The machine this runs on is shared: the minimum of the repetitions is the steadiest figure.
double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_LoadPLX)
    ->Arg(10)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", minimum);

void BM_PrintPages(benchmark::State& state)
{
    forms::frmPicture* p = openPreview(0);
    answered = 0;
    for (auto _ : state) {
        freshPage(state, p);
        p->Print->trigger();
    }
    state.counters["messages"] = benchmark::Counter(answered, benchmark::Counter::kAvgIterations);
    closeAll();
}
BENCHMARK(BM_PrintPages)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", minimum);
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
    platform::setMsgBoxSink([](const QString&, int, const QString&) { ++answered; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
