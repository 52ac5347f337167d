// Saving one order file with 10, 1,000 and 100,000 items, against a floor: the least a durable
// save of the same bytes needs, in plain POSIX calls. Every run replaces the file of the same
// name, as a second press on the same day does, in a fresh directory below the current one (so on
// the disk where orders go).
//
//   BM_OrderFile           the program's save: building and encoding the file, then saving it with
//                          platform::saveFile
//   BM_DurableFloor        the bytes ready: temporary file, write, fdatasync, rename, fsync of the
//                          directory (without it the new name may be lost in a power cut)
//   BM_ProccessOrderClick  the whole button press: reading the form, encoding, saving
#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "orderfile/orderfile.h"
#include "platform/core/clock.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/savefile.h"
#include "platform/session/dialogs.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using testsupport::ui;

namespace {

OrderSnapshot orderWithItems(int items)
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("6/25/2026");
    o.txtSENTime = QStringLiteral("2:05:09 PM");
    o.txtSENCustomer = QStringLiteral("Smith");
    o.txtSENAddress = QStringLiteral("12 Main St");
    o.txtSENCity = QStringLiteral("Charleston");
    o.txtSENState = QStringLiteral("WV");
    o.txtPAYccnumber = QStringLiteral("4111 1111 1111 1111");
    o.cmbcontacttypeListIndex = 1;
    o.cmbPAYWireText = QStringLiteral("Wire type");
    o.occasion = QStringLiteral("OptCAR3");
    o.txtDELDevliverto = QStringLiteral("Mary Smith");
    o.txtDELState = QStringLiteral("WV");
    o.txtCARCard = QStringLiteral("Happy birthday, Mary!\nLove, Ren\u00e9e");
    for (int i = 0; i < items; ++i) {
        o.List1.append(QStringLiteral("Dozen red roses, vase %1").arg(i));
        o.List2.append(QStringLiteral("45.%1").arg(i % 100, 2, 10, QLatin1Char('0')));
    }
    return o;
}

QString benchDirectory()
{
    static QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-orderfile-XXXXXX"));
    return dir.path();
}

void setCommon(benchmark::State& state, qsizetype bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_bytes"] = double(bytes);
}

void BM_OrderFile(benchmark::State& state)
{
    const OrderSnapshot order = orderWithItems(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        const orderfile::Encoded encoded = orderfile::encode(order);
        const platform::SaveResult saved = platform::saveFile(benchDirectory(),
            QStringLiteral("6.25Smith.DAT"), encoded.bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (saved.outcome != platform::SaveResult::Saved) {
            state.SkipWithError(qPrintable(saved.reason));
            return;
        }
        size = encoded.bytes.size();
    }
    setCommon(state, size);
}

void BM_ProccessOrderClick(benchmark::State& state)
{
    // The form takes its orders folder from the current directory when it is made.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(benchDirectory());
    forms::frmmain* form = frmmain.get();
    ui(form)->List1->clear();
    ui(form)->List2->clear();
    const OrderSnapshot order = orderWithItems(int(state.range(0)));
    ui(form)->List1->addItems(order.List1);
    ui(form)->List2->addItems(order.List2);
    ui(form)->txtSENCustomer->setText(QStringLiteral("Smith"));
    // BM_OrderFile leaves a file of the same name behind: the size is to be this press's own.
    const QString file = QDir(benchDirectory()).filePath(QStringLiteral("6.25Smith.DAT"));
    QFile::remove(file);
    for (auto _ : state)
        ui(form)->cmdproccess->click();
    QDir::setCurrent(saved);
    const QFileInfo written(file);
    if (!written.exists()) {
        state.SkipWithError("the press wrote no order file into the benchmark's folder");
        return;
    }
    setCommon(state, written.size());
}

bool durableSave(const QByteArray& directory, const QByteArray& target, const QByteArray& temporary,
    const QByteArray& bytes)
{
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, size_t(left));
        if (n < 0) {
            ::close(fd);
            return false;
        }
        next += n;
        left -= n;
    }
    const bool synced = ::fdatasync(fd) == 0;
    if (::close(fd) != 0 || !synced || ::rename(temporary.constData(), target.constData()) != 0)
        return false;
    const int dir = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool dirSynced = ::fsync(dir) == 0;
    return ::close(dir) == 0 && dirSynced;
}

void BM_DurableFloor(benchmark::State& state)
{
    const QByteArray bytes = orderfile::encode(orderWithItems(int(state.range(0)))).bytes;
    const QByteArray directory = QFile::encodeName(benchDirectory());
    const QByteArray target = directory + "/floor.DAT";
    const QByteArray temporary = target + ".tmp";
    for (auto _ : state) {
        if (!durableSave(directory, target, temporary, bytes)) {
            state.SkipWithError("POSIX save failed");
            return;
        }
    }
    setCommon(state, bytes.size());
}

} // namespace

BENCHMARK(BM_OrderFile)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DurableFloor)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ProccessOrderClick)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // The button press needs the order form, which needs no screen of its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The windows share one orders session, as the program's do.
    OrdersSession session(platform::ordersfolder::atStart());
    forms::useSession(session);
    // The file's name carries the date; a fixed one keeps every run on the same file.
    platform::clock::setNowSource([] { return QDateTime(QDate(2026, 6, 25), QTime(14, 5, 9)); });
    // A message would mean a failed write; a benchmark has nobody to press OK.
    platform::setMsgBoxSink([](const QString& prompt, int, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(prompt));
        std::abort();
    });
    // Every press after the first replaces the form's own file, which asks nothing.
    platform::setChoiceSink([](const QString& prompt, const QString&, const QStringList&, int) -> int {
        std::fprintf(stderr, "%s\n", qPrintable(prompt));
        std::abort();
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
