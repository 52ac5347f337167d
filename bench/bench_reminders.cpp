// The Reminders window's listing on an orders folder of 200,000 orders (two years of a busy shop,
// every ninth order a birthday and every ninth an anniversary, a few hundred senders calling
// again), the index read already: showReminders() as the window runs it when the index changes
// (the index's entries taken, the candidates' status files read, the selection, the table filled
// and its columns fitted), against filling a QTableWidget with the same cells and fitting its
// columns. The listing should take at most twice the plain fill.
//
// The folder is made once with the program's own encoder in $STEMLEDGER_BENCH_FOLDER (or
// /tmp/stemledger-bench-reminders) and kept there for the next run; it is never in the repository.
//
//   build/bench/bench_reminders [--benchmark_repetitions=5]
#include "forms/frmreminders.h"
#include "modules/orderssession.h"
#include "orderfile/orderfile.h"
#include "orderfile/ordersnapshot.h"
#include "platform/controls/font.h"
#include "platform/core/clock.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Orders = 200000;
const QDate Today(2026, 6, 25);

QString folderPath()
{
    const QString given = qEnvironmentVariable("STEMLEDGER_BENCH_FOLDER");
    return given.isEmpty() ? QStringLiteral("/tmp/stemledger-bench-reminders") : given;
}

OrderSnapshot orderNumber(int n)
{
    OrderSnapshot o;
    const QDate delivered = Today.addDays(-730 + (n % 730));
    const QDate taken = delivered.addDays(-2);
    o.txtSENDate = taken.toString(QStringLiteral("M/d/yyyy"));
    o.txtSENTime = QStringLiteral("10:15:00 AM");
    // 400 senders who come back, the others once.
    o.txtSENCustomer
        = n % 50 == 0 ? QStringLiteral("Regular %1").arg(n % 400) : QStringLiteral("Sender %1").arg(n);
    o.txtSENAddress = QStringLiteral("%1 Main St").arg(n % 900 + 1);
    o.txtSENCity = QStringLiteral("Charleston");
    o.txtSENState = QStringLiteral("WV");
    o.txtSENZip = QStringLiteral("25301");
    o.txtSENHomePH = QStringLiteral("304-555-%1").arg(n % 10000, 4, 10, QLatin1Char('0'));
    o.cmbcontacttypeListIndex = n % 2;
    o.cmbcontacttypeText = n % 2 ? QStringLiteral("Phone in") : QStringLiteral("Walk in");
    o.occasion = QStringLiteral("OptCAR%1").arg(n % 9 + 1);
    o.txtDELDevliverto = QStringLiteral("Recipient %1").arg(n % 7000);
    o.txtDELAddress = QStringLiteral("%1 Oak Ave").arg(n % 700 + 1);
    o.txtDELCity = QStringLiteral("Huntington");
    o.txtDELState = QStringLiteral("WV");
    o.txtDELZip = QStringLiteral("25701");
    o.txtDELDDate = delivered.toString(QStringLiteral("M/d/yyyy"));
    o.txtDELDTime = QStringLiteral("3:00 PM");
    o.List1 = QStringList { QStringLiteral("Dozen red roses"), QStringLiteral("Vase") };
    o.List2 = QStringList { QStringLiteral("54.00"), QStringLiteral("12.00") };
    o.lblADDSubtotalresultCaption = QStringLiteral("66");
    o.lblADDTaxresultCaption = QStringLiteral(".06 TAX");
    o.txtADDTotal = QStringLiteral("69.96");
    return o;
}

// The folder of orders, made when it does not hold them yet.
bool makeFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists(QStringLiteral("complete")))
        return true;
    if (!QDir().mkpath(path))
        return false;
    for (int n = 0; n < Orders; ++n) {
        const OrderSnapshot o = orderNumber(n);
        QFile file(dir.filePath(QStringLiteral("%1.DAT").arg(n)));
        const QByteArray bytes = orderfile::encode(o).bytes;
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    QFile done(dir.filePath(QStringLiteral("complete")));
    return done.open(QIODevice::WriteOnly);
}

OrdersSession* session = nullptr;
std::unique_ptr<forms::frmReminders> window;
QList<QStringList> cells;

void BM_RemindersListing(benchmark::State& state)
{
    for (auto _ : state)
        window->showReminders();
    state.counters["rows"] = window->tblReminders->rowCount();
    state.counters["orders"] = session->index().entries().size();
}
BENCHMARK(BM_RemindersListing)->Unit(benchmark::kMillisecond);

void BM_TableFill(benchmark::State& state)
{
    QTableWidget table(0, int(cells.value(0).size()));
    table.resize(window->tblReminders->size());
    for (auto _ : state) {
        table.setRowCount(0);
        table.setRowCount(int(cells.size()));
        for (int r = 0; r < cells.size(); ++r) {
            for (int c = 0; c < cells.at(r).size(); ++c)
                table.setItem(r, c, new QTableWidgetItem(cells.at(r).at(c)));
        }
        table.resizeColumnsToContents();
    }
    state.counters["rows"] = table.rowCount();
}
BENCHMARK(BM_TableFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setApplicationName(QStringLiteral("Stemledger"));
    QApplication app(argc, argv);
    platform::useProgramFont();
    testsupport::install(QDateTime(Today, QTime(10, 0)));
    const QString path = folderPath();
    if (!makeFolder(path)) {
        std::fprintf(stderr, "could not make the orders folder %s\n", qPrintable(path));
        return 1;
    }
    OrdersSession orders(platform::Folder::open(QFile::encodeName(path)));
    session = &orders;
    orders.startIndex();
    if (!QTest::qWaitFor([&] { return orders.index().isComplete(); }, 600000)) {
        std::fprintf(stderr, "the index did not finish reading %s\n", qPrintable(path));
        return 1;
    }
    window = std::make_unique<forms::frmReminders>(orders);
    window->resize(760, 460);
    window->show();
    window->showReminders();
    for (int r = 0; r < window->tblReminders->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < window->tblReminders->columnCount(); ++c)
            row.append(window->tblReminders->item(r, c)->text());
        cells.append(row);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}
