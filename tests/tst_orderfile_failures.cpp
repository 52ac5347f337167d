// When the order file cannot be written: a directory that cannot be written, a full disk, a
// customer text that would move the file or a name too long for the file system, a character
// Windows-1252 cannot hold. Each gives one message naming the file and the reason; an earlier
// file of the same name survives byte for byte, nothing partly written is left, the form keeps
// every value and the program goes on. A copy of the order that the save could not remove is
// named in the message. An orders folder renamed meanwhile, or named in bytes that are not UTF-8,
// still receives orders. Root may write into any directory, so a small tmpfs, mounted read-only
// or filled up, makes these failures real; the mounts live in a mount namespace of this process
// only.
#include "forms/formrefs.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "orderforms.h"
#include "platform/core/savefile.h"
#include "platform/session/dialogs.h"
#include "support/orderdir.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QScopeGuard>
#include <QThreadPool>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using testsupport::ui;

using orderfixtures::readFile;

Q_DECLARE_METATYPE(platform::SaveStep)

namespace {
const QString earlierName = QStringLiteral("6.25Smith.DAT");
const QByteArray earlierBytes("earlier order\r\n***END DIRECTIONS***\r\n");

QString stillOnForm()
{
    return QStringLiteral(
        "The order is still on the form. Press \"Proccess order\" again once this is put right.");
}

QString failurePrompt(const QString& name, const QString& reason)
{
    return QStringLiteral("The order file \"%1\" could not be saved in the folder \"%2\": %3.\n\n%4")
        .arg(name, QDir::currentPath(), reason, stillOnForm());
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

class TestOrderFileFailures final : public QObject
{
    Q_OBJECT

private:
    testsupport::OrderDirFixture m_orderDir;
    QString m_orders;
    QStringList m_mounts;
    QString m_mountError;

    // Mounted over the orders folder and entered, so that the current folder, where the earlier
    // file goes and the order form starts, is the tmpfs and not the folder under it.
    bool mountTmpfs(const QString& dir)
    {
        if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            m_mountError = errnoText(errno);
            return false;
        }
        m_mounts.append(dir);
        return QDir::setCurrent(dir);
    }

    bool remountReadOnly(const QString& dir)
    {
        return ::mount(
                   "tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k")
            == 0;
    }

    // Writes a filler file until only `keep` bytes are free.
    static bool fillUp(const QString& dir, qint64 keep)
    {
        struct statvfs fs
        {
        };
        if (::statvfs(QFile::encodeName(dir).constData(), &fs) != 0)
            return false;
        qint64 left = qint64(fs.f_bavail) * qint64(fs.f_frsize) - keep;
        const int fd = ::open(QFile::encodeName(dir + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (left > 0) {
            const ssize_t n = ::write(fd, block.constData(), size_t(qMin<qint64>(left, block.size())));
            if (n <= 0)
                break;
            left -= n;
        }
        ::close(fd);
        return true;
    }

    // Another order's file at the name of the order to be saved: the clerk answers Replace when
    // asked about it.
    static void writeEarlierFile()
    {
        QFile file(earlierName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlierBytes), earlierBytes.size());
        testsupport::answerChoicesWith(QStringLiteral("Replace"));
    }

    static QStringList filesUnder(const QString& dir)
    {
        QStringList out;
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(QDir(dir).relativeFilePath(it.next()));
        out.sort();
        return out;
    }

    // Presses "Proccess order" and checks what every failure gives: exactly this one message,
    // every value still on the form, the form still open and the program still running.
    static void pressExpectingMessage(forms::frmmain* f, const QString& prompt)
    {
        const QStringList before = orderfixtures::formValues(f);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts(), QStringList { prompt });
        QCOMPARE(testsupport::messages().first().style, int(platform::vbCritical));
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("PLX Stemledger"));
        QCOMPARE(orderfixtures::formValues(f), before);
        QCOMPARE(frmmain.peek(), f);
        QVERIFY(f->isVisible());
        QCOMPARE(testsupport::endRequests(), 0);
    }

private slots:
    void initTestCase()
    {
        // Without a namespace of its own (not root) no tmpfs can be mounted, and the cases that
        // need one say so when they skip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            m_mountError = errnoText(errno);
    }

    void init()
    {
        QVERIFY(m_orderDir.start());
        m_orders = m_orderDir.path();
    }

    // The mounts go first, so that the folders under them can be removed; a detached mount that
    // is still the current directory lasts only until the fixture leaves it.
    void cleanup()
    {
        for (const QString& dir : std::as_const(m_mounts))
            ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
        m_mounts.clear();
        ::chmod(QFile::encodeName(m_orders).constData(), 0755);
        m_orderDir.finish();
        platform::setMsgBoxSink({});
    }

    void unwritableDirectory_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("no earlier file") << false;
        QTest::newRow("earlier file of the same name kept") << true;
    }

    void unwritableDirectory()
    {
        QFETCH(bool, earlier);
        QString reason;
        if (mountTmpfs(m_orders)) {
            if (earlier)
                writeEarlierFile();
            QVERIFY(remountReadOnly(m_orders));
            reason = errnoText(EROFS);
        } else if (::geteuid() != 0) {
            if (earlier)
                writeEarlierFile();
            QCOMPARE(::chmod(QFile::encodeName(m_orders).constData(), 0555), 0);
            reason = errnoText(EACCES);
        } else {
            QSKIP(qPrintable("root writes into read-only directories, and no read-only tmpfs could be "
                             "mounted: "
                + m_mountError));
        }
        const QStringList filesBefore = filesUnder(m_orders);
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        pressExpectingMessage(f, failurePrompt(earlierName, reason));
        QCOMPARE(testsupport::choices().size(), earlier ? 1 : 0);
        QCOMPARE(filesUnder(m_orders), filesBefore);
        if (earlier)
            QCOMPARE(readFile(earlierName), earlierBytes);
    }

    void fullDisk_data()
    {
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<int>("extraItems");
        QTest::newRow("disk already full") << qint64(0) << 0;
        QTest::newRow("order larger than the free space") << qint64(8192) << 1000;
    }

    void fullDisk()
    {
        QFETCH(qint64, freeBytes);
        QFETCH(int, extraItems);
        if (!mountTmpfs(m_orders))
            QSKIP(qPrintable("a full disk needs a small tmpfs, which could not be mounted: " + m_mountError));
        writeEarlierFile();
        QVERIFY(fillUp(m_orders, freeBytes));
        const QStringList filesBefore = filesUnder(m_orders);
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        for (int i = 0; i < extraItems; ++i) {
            ui(f)->List1->addItem(QStringLiteral("Carnation %1").arg(i));
            ui(f)->List2->addItem(QStringLiteral("1.00"));
        }
        pressExpectingMessage(f, failurePrompt(earlierName, errnoText(ENOSPC)));
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(filesUnder(m_orders), filesBefore);
        QCOMPARE(readFile(earlierName), earlierBytes);
    }

    void customerWouldMoveFile_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("slash into a directory that exists") << "a/b"
                                                            << "\"/\"";
        QTest::newRow("slash to the parent directory") << "../x"
                                                       << "\"/\"";
        QTest::newRow("backslash to the parent directory") << "..\\x"
                                                           << "\"\\\"";
        QTest::newRow("backslash inside") << "Smith\\Jones"
                                          << "\"\\\"";
        QTest::newRow("NUL character") << QString("Smith" + QString(QChar(0)) + "x") << "a NUL character";
    }

    // The file always lands in the current directory; a customer text that would put it
    // elsewhere is refused before anything is written, even where that directory exists.
    void customerWouldMoveFile()
    {
        QFETCH(QString, customer);
        QFETCH(QString, shown);
        QVERIFY(QDir().mkdir(QStringLiteral("6.25a")));
        QVERIFY(QDir().mkdir(QStringLiteral("6.25..")));
        forms::frmmain* f = orderfixtures::formWithOrder(customer);
        QVERIFY(f);
        pressExpectingMessage(f,
            QStringLiteral("The order file was not written: the Customer field contains %1.\n\n"
                           "The order file is named after the customer and goes into the orders folder "
                           "itself, so the customer may not contain \"/\", \"\\\" or a NUL character.\n\n%2")
                .arg(shown, stillOnForm()));
        QCOMPARE(filesUnder(m_orderDir.outerPath()), QStringList());
    }

    void nameTooLong_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::newRow("256 bytes of ASCII") << QString(248, QLatin1Char('a'));
        QTest::newRow("132 characters, 256 bytes on disk") << QString(124, QChar(0xE9));
    }

    void nameTooLong()
    {
        QFETCH(QString, customer);
        forms::frmmain* f = orderfixtures::formWithOrder(customer);
        QVERIFY(f);
        pressExpectingMessage(f, failurePrompt("6.25" + customer + ".DAT", errnoText(ENAMETOOLONG)));
        QCOMPARE(filesUnder(m_orders), QStringList());
    }

    void characterOutsideWindows1252_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("secondItem");
        QTest::addColumn<QString>("named");
        QTest::newRow("customer") << QStringLiteral("\u0141ukasz") << "Hi"
                                  << "Glass vase"
                                  << QStringLiteral(
                                         "the field \"Customer\" contains the character \"\u0141\" (U+0141)");
        QTest::newRow("card") << "Smith" << QStringLiteral("Hi \U0001F600") << "Glass vase"
                              << QStringLiteral("the field \"Encloser Card\" contains the character "
                                                "\"\U0001F600\" (U+1F600)");
        QTest::newRow("second item") << "Smith"
                                     << "Hi" << QStringLiteral("Vase \u273F")
                                     << QStringLiteral("the field \"Item description 2\" contains the "
                                                       "character \"\u273F\" (U+273F)");
        QTest::newRow("control character without a picture")
            << "Smith" << QStringLiteral("a\u0085") << "Glass vase"
            << QStringLiteral("the field \"Encloser Card\" contains the character U+0085");
        QTest::newRow("NUL pasted into the card")
            << "Smith" << QStringLiteral("Love") + QChar(0) + QStringLiteral("Jane") << "Glass vase"
            << QStringLiteral("the field \"Encloser Card\" contains the character U+0000");
    }

    // Nothing is written with a stand-in character; an earlier file of the name stays.
    void characterOutsideWindows1252()
    {
        QFETCH(QString, customer);
        QFETCH(QString, card);
        QFETCH(QString, secondItem);
        QFETCH(QString, named);
        const QString name = "6.25" + customer + ".DAT";
        QFile earlier(name);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(earlierBytes);
        earlier.close();
        forms::frmmain* f = orderfixtures::formWithOrder(customer);
        QVERIFY(f);
        ui(f)->txtCARCard->setPlainText(card);
        ui(f)->List1->item(1)->setText(secondItem);
        pressExpectingMessage(f,
            QStringLiteral("The order file \"%1\" was not written: %2, which an order file "
                           "cannot hold.\n\n%3")
                .arg(name, named, stillOnForm()));
        QCOMPARE(filesUnder(m_orders), QStringList { name });
        QCOMPARE(readFile(name), earlierBytes);
    }

    // A name in the orders folder that is not a plain file is refused, never written through:
    // a link's target elsewhere keeps its bytes, a dangling link creates nothing, a named pipe
    // stays a named pipe.
    void orderNameNotAPlainFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::newRow("link to a file elsewhere") << "file link"
                                                  << "a symbolic link";
        QTest::newRow("dangling link") << "dangling link"
                                       << "a symbolic link";
        QTest::newRow("named pipe") << "fifo"
                                    << "a named pipe";
    }
    void orderNameNotAPlainFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        const QString victim = m_orderDir.outerPath() + QStringLiteral("/notes.txt");
        const QString dangling = m_orderDir.outerPath() + QStringLiteral("/new.txt");
        QFile notes(victim);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(earlierBytes);
        notes.close();
        const QByteArray at = QFile::encodeName(earlierName);
        if (kind == QLatin1String("file link"))
            QCOMPARE(::symlink(QFile::encodeName(victim).constData(), at.constData()), 0);
        else if (kind == QLatin1String("dangling link"))
            QCOMPARE(::symlink(QFile::encodeName(dangling).constData(), at.constData()), 0);
        else
            QCOMPARE(::mkfifo(at.constData(), 0600), 0);
        struct stat before;
        QCOMPARE(::lstat(at.constData(), &before), 0);

        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        pressExpectingMessage(f,
            QStringLiteral("The order file \"%1\" was not written: in the folder \"%2\" that name is %3, "
                           "which the program will not replace.\n\n%4")
                .arg(earlierName, m_orders, what, stillOnForm()));
        struct stat after;
        QCOMPARE(::lstat(at.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(victim), earlierBytes);
        QVERIFY(!QFileInfo::exists(dangling));
        QCOMPARE(QFileInfo(victim).permissions() & 0x0077, QFileDevice::Permissions(0x0044));
    }

    // The folder the program started in is where orders go; once it is deleted, the message names
    // it by its path, and nothing is written anywhere else.
    void orderFolderDeleted()
    {
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        QVERIFY(QDir::setCurrent(m_orderDir.outerPath()));
        QVERIFY(QDir(m_orders).removeRecursively());
        QVERIFY(QDir::setCurrent(QDir::rootPath()));
        pressExpectingMessage(f,
            QStringLiteral("The order file \"%1\" could not be saved: the folder \"%2\", where the order "
                           "files go, no longer exists.\n\n%3")
                .arg(earlierName, m_orders, stillOnForm()));
        QCOMPARE(filesUnder(m_orderDir.outerPath()), QStringList());
    }

    // Renamed while the program runs, the folder is followed: the order goes where the folder now is.
    void orderFolderRenamed()
    {
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        const QString renamed = m_orderDir.outerPath() + QStringLiteral("/orders of June");
        QVERIFY(QDir().rename(m_orders, renamed));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(
            readFile(renamed + QLatin1Char('/') + earlierName), orderfile::encode(f->takeSnapshot()).bytes);
        QCOMPARE(filesUnder(m_orderDir.outerPath()), QStringList { "orders of June/" + earlierName });
    }

    // A folder whose name is not UTF-8 (Latin-1 bytes, from another system) receives orders like
    // any other, and a message names it with the bytes that are not UTF-8 written out as \xNN.
    void folderNameNotUtf8()
    {
        const QByteArray folder = QFile::encodeName(m_orders) + "/caf\xE9";
        const QByteArray file = folder + '/' + QFile::encodeName(earlierName);
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        // Qt cannot name this folder, so the fixture could not remove it.
        const auto removeFolder = qScopeGuard([&] {
            ::unlink(file.constData());
            ::chdir(QFile::encodeName(m_orders).constData());
            ::rmdir(folder.constData());
        });
        QCOMPARE(::chdir(folder.constData()), 0);
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts(), QStringList());
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QByteArray written(1 << 16, '\0');
        written.resize(::read(fd, written.data(), size_t(written.size())));
        ::close(fd);
        QCOMPARE(written, orderfile::encode(f->takeSnapshot()).bytes);

        testsupport::install();
        platform::setSaveStepHook(
            [](platform::SaveStep step) { return step == platform::SaveStep::Write ? EIO : 0; });
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        platform::setSaveStepHook({});
        QCOMPARE(testsupport::prompts(),
            QStringList {
                QStringLiteral("The order file \"%1\" could not be saved in the folder \"%2\": %3.\n\n%4")
                    .arg(earlierName, m_orders + QStringLiteral("/caf\\xE9"), errnoText(EIO),
                        stillOnForm()) });
    }

    // A copy of an order that stays in the folder because it could not be removed is named in a
    // message, so that the clerk can delete it: an abandoned temporary whose removal by the sweep
    // fails, a folder the sweep cannot search, or a save's own copy after a failed rename. The
    // save itself never looks for the abandoned ones.
    void leftoverNamed_data()
    {
        QTest::addColumn<int>("abandoned");
        QTest::addColumn<platform::SaveStep>("failing");
        QTest::addColumn<bool>("renameFails");
        QTest::newRow("an abandoned copy cannot be removed")
            << 1 << platform::SaveStep::RemoveLeftover << false;
        QTest::newRow("two abandoned copies cannot be removed")
            << 2 << platform::SaveStep::RemoveLeftover << false;
        QTest::newRow("the folder cannot be searched") << 1 << platform::SaveStep::ListFolder << false;
        QTest::newRow("rename and removal of the own copy fail")
            << 0 << platform::SaveStep::RemoveTemporary << true;
    }
    void leftoverNamed()
    {
        QFETCH(int, abandoned);
        QFETCH(platform::SaveStep, failing);
        QFETCH(bool, renameFails);
        writeEarlierFile();
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        // The sweep the form starts once it is on the screen, before the copies are left.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        testsupport::messages().clear();
        testsupport::choices().clear();
        QStringList copies;
        for (const char* letters : { "AbandonedCopy001", "AbandonedCopy002" }) {
            if (copies.size() == abandoned)
                break;
            const QString copy = QStringLiteral(".stemledger-save-") + QLatin1String(letters);
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlierBytes);
            file.close();
            struct timespec dayAgo[2]
                = { { ::time(nullptr) - 24 * 60 * 60, 0 }, { ::time(nullptr) - 24 * 60 * 60, 0 } };
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), dayAgo, 0), 0);
            copies.append(copy);
        }
        platform::setSaveStepHook([=](platform::SaveStep step) {
            if (step == failing)
                return EACCES;
            return renameFails && step == platform::SaveStep::Rename ? EIO : 0;
        });
        const QStringList before = orderfixtures::formValues(f);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        if (!renameFails) {
            // Saved without a word: the copies are the sweep's to tell of.
            QVERIFY(testsupport::prompts().isEmpty());
            f->sweepTemporaries();
            QThreadPool::globalInstance()->waitForDone();
            QTRY_COMPARE(testsupport::prompts().size(), 1);
        }
        platform::setSaveStepHook({});

        const QString denied = errnoText(EACCES);
        QString prompt;
        if (renameFails) {
            const QStringList left = QDir().entryList({ ".stemledger-save-*" }, QDir::Files | QDir::Hidden);
            QCOMPARE(left.size(), 1);
            prompt = QStringLiteral(
                "The order file \"%1\" could not be saved in the folder \"%2\": %3.\n\nA temporary copy of "
                "this "
                "order, \"%4\", could not be removed from that folder either: %5. It holds the "
                "whole order, card number included: delete it there by hand.\n\n%6")
                         .arg(earlierName, m_orders, errnoText(EIO), left.first(), denied, stillOnForm());
            QCOMPARE(readFile(earlierName), earlierBytes);
        } else if (failing == platform::SaveStep::ListFolder) {
            prompt = QStringLiteral(
                "The folder \"%1\" could not be searched for temporary copies that earlier saves may "
                "have left there: %2. Such a copy is a hidden file named \".stemledger-save-\" and 16 "
                "letters or digits, and holds a whole order, card number included.")
                         .arg(m_orders, denied);
        } else if (abandoned == 1) {
            prompt = QStringLiteral(
                "A temporary copy that an earlier save left in the folder \"%1\", \"%2\", could not be "
                "removed: %3. It holds a whole order, card number included: delete it there by hand.")
                         .arg(m_orders, copies.first(), denied);
        } else {
            prompt = QStringLiteral(
                "Temporary copies that earlier saves left in the folder \"%1\" could not be removed: "
                "\"%2\", \"%3\" (%4). Each holds a whole order, card number included: delete them "
                "there by hand.")
                         .arg(m_orders, copies.at(0), copies.at(1), denied);
        }
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(testsupport::prompts(), QStringList { prompt });
        QCOMPARE(testsupport::messages().first().style,
            int(renameFails ? platform::vbCritical : platform::vbExclamation));
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("PLX Stemledger"));
        QCOMPARE(orderfixtures::formValues(f), before);
        for (const QString& copy : std::as_const(copies))
            QVERIFY(QFileInfo::exists(copy));
    }

    // When the folder cannot be synced after the rename, the order is written: the clerk is told
    // so, with the reason, and that saving again is safe; never that it could not be saved.
    void savedButNotConfirmed()
    {
        writeEarlierFile();
        platform::setSaveStepHook(
            [](platform::SaveStep step) { return step == platform::SaveStep::SyncFolder ? EIO : 0; });
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        platform::setSaveStepHook({});
        QCOMPARE(testsupport::choices().size(), 1);
        QCOMPARE(testsupport::prompts(),
            QStringList {
                QStringLiteral("The order file \"%1\" was written in the folder \"%2\", but the system "
                               "could not confirm that it is safely on the disk: %3.\n\nThe order is "
                               "still on the form; press \"Proccess order\" again to save it once more.")
                    .arg(earlierName, m_orders, errnoText(EIO)) });
        QCOMPARE(testsupport::messages().first().style, int(platform::vbExclamation));
        QCOMPARE(readFile(earlierName), orderfile::encode(f->takeSnapshot()).bytes);
    }

    // The clerk sees a real modal box with the critical icon and OK; once it is closed the form
    // is there as before.
    void realMessageBox()
    {
        platform::setMsgBoxSink({});
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("a/b"));
        QVERIFY(f);
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        const testsupport::ModalAnswer clerk = testsupport::answerModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("PLX Stemledger"));
        QVERIFY(text.startsWith(
            QStringLiteral("The order file was not written: the Customer field contains \"/\".")));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("a/b"));
        QCOMPARE(frmmain.peek(), f);
        QCOMPARE(filesUnder(m_orders), QStringList());
    }
};

QTEST_MAIN(TestOrderFileFailures)
#include "tst_orderfile_failures.moc"
