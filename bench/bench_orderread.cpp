// Reading an order file back, as "Open order..." and the question before a file is replaced do:
// files of 1, 10 and 16 MiB (the most the reader takes), each in two kinds.
//
//   BM_ReadPlain    an order whose items are plain text
//   BM_ReadMarkers  the same size of items equal to the lists' end markers and card lines equal
//                   to the card's end marker, which a reader that tried every way of reading the
//                   file would take quadratic time and memory on; it is refused as two orders
//
// The bytes per second of the two should stay within a small factor of each other.
#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// An order of about the given size, its lists and card all of the given lines.
QByteArray orderFile(qsizetype size, const QString& item, const QString& price, const QString& cardLine)
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("6/25/2026");
    o.txtSENCustomer = QStringLiteral("Smith");
    o.occasion = QStringLiteral("OptCAR3");
    const qsizetype lineBytes = item.size() + price.size() + cardLine.size() + 6;
    const qsizetype lines = size / lineBytes;
    o.List1 = QStringList(lines, item);
    o.List2 = QStringList(lines, price);
    o.txtCARCard = QStringList(lines, cardLine).join(QLatin1Char('\n'));
    return orderfile::encode(o).bytes;
}

void read(benchmark::State& state, const QByteArray& bytes, bool readable)
{
    for (auto _ : state) {
        const orderfile::Decoded d = orderfile::decode(bytes);
        if (d.order.has_value() != readable) {
            state.SkipWithError("decided otherwise than expected");
            return;
        }
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["MiB"] = double(bytes.size()) / (1 << 20);
}

// The size asked for; 16 MiB leaves room for the order's other lines within the reader's limit.
qsizetype sizeOf(const benchmark::State& state)
{
    return std::min(qsizetype(state.range(0)) << 20, orderfile::MaxFileSize - 4096);
}

void BM_ReadPlain(benchmark::State& state)
{
    // Lines as long as the marker lines, so that both files have as many lines.
    read(state,
        orderFile(sizeOf(state), QStringLiteral("Red roses, 12"), QStringLiteral("45.00 dollars"),
            QStringLiteral("Happy birthday")),
        true);
}

void BM_ReadMarkers(benchmark::State& state)
{
    read(state,
        orderFile(sizeOf(state), QStringLiteral("***END LIST1***"), QStringLiteral("***END LIST2***"),
            QStringLiteral("***END CARD***")),
        false);
}

} // namespace

BENCHMARK(BM_ReadPlain)->Arg(1)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadMarkers)->Arg(1)->Arg(10)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
