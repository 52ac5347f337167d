// The order index on a shop's years of orders: 20,000 order files (one in twenty with 100 items)
// in a folder of its own. Prints, in milliseconds:
//
//   bytes      reading every file's bytes, one after the other (the yardstick)
//   first      the index's first listing of the folder, from setFolder() to complete
//   again      the listing after one file was replaced, from the change to complete
//   per order  the heap the index keeps for each order, in bytes
//
// Targets: first <= 2 x bytes on two cores, again <= 50 ms, per order <= 2048 bytes. The files
// are in the page cache for all three (each is read once before), as on a shop's machine where
// the folder has been looked at before.
//
//   orderindex_listing [--status] [folder]      (default: a temporary folder, removed afterwards)
//
// With --status every order has a status file beside it (made, out with a driver, delivered).
#include "modules/orderindex.h"
#include "modules/orderstatus.h"
#include "orderfile/orderfile.h"
#include "platform/core/readfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <dirent.h>
#include <malloc.h>

namespace {

constexpr int Orders = 20000;

OrderSnapshot orderNumber(int n)
{
    OrderSnapshot o;
    o.txtSENDate = QStringLiteral("%1/%2/20%3").arg(n % 12 + 1).arg(n % 28 + 1).arg(20 + n % 7);
    o.txtSENTime = QStringLiteral("10:%1:00 AM").arg(n % 60, 2, 10, QLatin1Char('0'));
    o.txtSENCustomer = QStringLiteral("Customer %1").arg(n);
    o.txtSENAddress = QStringLiteral("%1 Main Street").arg(n % 900);
    o.txtSENCity = QStringLiteral("Charleston");
    o.txtSENState = QStringLiteral("WV");
    o.txtSENZip = QStringLiteral("25301");
    o.txtSENHomePH = QStringLiteral("304-555-0101");
    o.txtSENWorkPH = QStringLiteral("304-555-0102");
    o.txtPAYccnumber = QStringLiteral("4111 1111 1111 1111");
    o.txtPAYexpdate = QStringLiteral("09/27");
    o.cmbcontacttypeListIndex = n % 5;
    o.occasion = QStringLiteral("OptCAR%1").arg(n % 9 + 1);
    o.txtDELDevliverto = QStringLiteral("Recipient %1").arg(n);
    o.txtDELAddress = QStringLiteral("%1 Oak Avenue").arg(n % 700);
    o.txtDELCity = QStringLiteral("Huntington");
    o.txtDELState = QStringLiteral("WV");
    o.txtDELZip = QStringLiteral("25701");
    o.txtDELHomePH = QStringLiteral("304-555-0199");
    o.txtDELDTime = QStringLiteral("2:15 PM");
    o.txtDELDDate = o.txtSENDate;
    o.txtDELSpecial = QStringLiteral("Leave at the back door");
    o.txtDELDirections = QStringLiteral("Past the church, second left");
    o.txtADDdeliverycharge = QStringLiteral("7.50");
    o.lblADDSubtotalresultCaption = QStringLiteral("57.5");
    o.lblADDTaxresultCaption = QStringLiteral("3.45");
    o.txtADDTotal = QStringLiteral("68.45");
    const int items = n % 20 == 0 ? 100 : 2;
    for (int i = 0; i < items; ++i) {
        o.List1.append(QStringLiteral("Dozen red roses, long stems %1").arg(i));
        o.List2.append(QStringLiteral("25.00"));
    }
    o.txtCARCard = QStringLiteral("Happy birthday!\nWith love");
    return o;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

qint64 readAllBytes(const QString& path)
{
    const platform::Folder folder = platform::Folder::open(QFile::encodeName(path));
    QList<QByteArray> names;
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    while (const dirent* e = ::readdir(dir)) {
        if (orderindex::isOrderFileName(e->d_name))
            names.append(e->d_name);
    }
    ::closedir(dir);
    qint64 total = 0;
    for (const QByteArray& name : names)
        total += platform::readFileAt(folder.descriptor(), name, orderfile::MaxFileSize).bytes.size();
    return total;
}

// Runs the event loop until the index is complete; the milliseconds it took from start.
double untilComplete(orderindex::OrderIndex& index, const QElapsedTimer& start)
{
    while (!index.isComplete())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return start.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    QStringList arguments = app.arguments().mid(1);
    const bool withStatus = arguments.removeAll(QStringLiteral("--status")) > 0;
    const QString path = !arguments.isEmpty() ? arguments.constFirst() : temporary.path();
    QDir().mkpath(path);
    if (QDir(path).entryList({ QStringLiteral("*.DAT") }).size() < Orders) {
        for (int n = 0; n < Orders; ++n) {
            QFile file(
                QStringLiteral("%1/%2.%3Customer%4.DAT").arg(path).arg(n % 12 + 1).arg(n % 28 + 1).arg(n));
            if (!file.open(QIODevice::WriteOnly) || file.write(orderfile::encode(orderNumber(n)).bytes) <= 0)
                return std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName())), 2;
        }
    }
    if (withStatus && QDir(path).entryList({ QStringLiteral("*.status") }).size() < Orders) {
        const QDateTime at(QDate(2026, 6, 25), QTime(9, 0));
        QByteArray lines;
        for (const auto& [event, note] : { std::pair { orderstatus::Event::Made, QString() },
                 { orderstatus::Event::Out, QStringLiteral("JD") },
                 { orderstatus::Event::Delivered, QStringLiteral("Left with a neighbour") } })
            lines += orderstatus::encodeLine({ at, event, QStringLiteral("AB"), note, QString() });
        for (int n = 0; n < Orders; ++n) {
            QFile file(QStringLiteral("%1/%2.%3Customer%4.DAT.status")
                           .arg(path)
                           .arg(n % 12 + 1)
                           .arg(n % 28 + 1)
                           .arg(n));
            if (!file.open(QIODevice::WriteOnly) || file.write(lines) <= 0)
                return std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName())), 2;
        }
    }
    readAllBytes(path);

    QElapsedTimer timer;
    timer.start();
    const qint64 bytes = readAllBytes(path);
    const double bytesMs = timer.nsecsElapsed() / 1e6;

    const size_t heapBefore = heapInUse();
    orderindex::OrderIndex index;
    timer.start();
    index.setFolder(platform::Folder::open(QFile::encodeName(path)));
    const double firstMs = untilComplete(index, timer);
    const qsizetype orders = index.entries().size();
    const size_t heapAfter = heapInUse();

    QFile changed(path + QStringLiteral("/1.1Customer0.DAT"));
    OrderSnapshot o = orderNumber(0);
    o.txtDELDTime = QStringLiteral("3:30 PM");
    if (!changed.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || changed.write(orderfile::encode(o).bytes) <= 0)
        return 2;
    changed.close();
    timer.start();
    index.refresh();
    // refresh() starts a look at once; complete stays true meanwhile, so wait for the change.
    bool done = false;
    QObject::connect(&index, &orderindex::OrderIndex::changed, [&done] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double againMs = timer.nsecsElapsed() / 1e6;

    std::printf("%lld order files%s, %.1f MiB, %d threads\n", static_cast<long long>(orders),
        withStatus ? " each with a status file" : "", bytes / 1048576.0, QThread::idealThreadCount());
    std::printf("bytes      %8.1f ms\n", bytesMs);
    std::printf("first      %8.1f ms  (%.2f x bytes; target <= 2)\n", firstMs, firstMs / bytesMs);
    std::printf("again      %8.1f ms  (target <= 50)\n", againMs);
    std::printf("per order  %8.0f bytes (target <= 2048)\n", double(heapAfter - heapBefore) / double(orders));
    return 0;
}
