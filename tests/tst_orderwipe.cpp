// The order index reads every order file of the folder, card numbers included, and keeps none:
// the buffers that held a file's bytes and its decoded texts are overwritten before they are
// freed, so that no card number or expiry date stays in the program's freed memory (where a core
// file or another allocation would find it). This executable watches every block the program
// frees while one file is read, through its own free() in front of the C library's.
#include "modules/orderindex.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <malloc.h>

// A sanitizer brings an allocator of its own, in front of which no free() of the test's can
// stand: under one the test has nothing to watch, and skips.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WATCHES_FREE 0
#else
#define WATCHES_FREE 1
extern "C" void __libc_free(void* block);
#endif

namespace {

std::atomic<bool> watching { false };
std::atomic<int> blocksWithTheNumber { 0 };
// The card number as the file holds it (Windows-1252) and as a text holds it (UTF-16).
char number8[32];
char16_t number16[32];
size_t number8Size = 0;

} // namespace

#if WATCHES_FREE
extern "C" void free(void* block)
{
    if (block && watching.load(std::memory_order_relaxed)) {
        const size_t size = ::malloc_usable_size(block);
        if (::memmem(block, size, number8, number8Size)
            || ::memmem(block, size, number16, number8Size * sizeof(char16_t)))
            ++blocksWithTheNumber;
    }
    __libc_free(block);
}
#endif

class TestOrderWipe final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!WATCHES_FREE)
            QSKIP("under a sanitizer, whose allocator no free() of the test's can stand in front of");
    }

    void noCardNumberInFreedMemory()
    {
        const QByteArray number("4929 3801 2345 6781");
        std::memcpy(number8, number.constData(), size_t(number.size()));
        for (qsizetype i = 0; i < number.size(); ++i)
            number16[i] = char16_t(number.at(i));
        number8Size = size_t(number.size());

        QTemporaryDir dir;
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtPAYccnumber = QString::fromLatin1(number);
        o.txtPAYexpdate = QStringLiteral("07/29");
        QFile file(dir.filePath(QStringLiteral("6.25Smith.DAT")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(orderfile::encode(o).bytes) > 0);
        file.close();
        o = OrderSnapshot();
        const platform::Folder folder = platform::Folder::open(QFile::encodeName(dir.path()));

        watching = true;
        const orderindex::Reading read
            = orderindex::readEntry(folder.descriptor(), "6.25Smith.DAT", QLocale::c());
        watching = false;
        QVERIFY(read.entry);
        QCOMPARE(blocksWithTheNumber.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestOrderWipe)
#include "tst_orderwipe.moc"
