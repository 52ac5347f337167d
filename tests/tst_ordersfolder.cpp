#include "forms/formrefs.h"
#include "modules/orderssession.h"
#include "orderfile/orderfile.h"
#include "orderforms.h"
#include "platform/core/ordersfolder.h"
#include "platform/session/dialogs.h"
#include "support/orderdir.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

using testsupport::ui;

// The orders folder: chosen with "Orders folder...", remembered for the next start, given for one
// run, and a remembered folder that cannot be opened at start (a share not mounted yet), which no
// order is saved past. (--orders-folder on the command line: cli.sh.)
class TestOrdersFolder final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_dir;

    QString outer(const QString& name) const { return m_dir.outerPath() + QLatin1Char('/') + name; }
    static QString todaysFile()
    {
        return orderfile::fileName(testsupport::fixedNow().date(), QStringLiteral("Smith"));
    }

private slots:
    // A file system mounted over the chosen folder after it was chosen, and the mount the chosen
    // folder is on going away: the next save says so and writes nothing, neither into the
    // folder now at the path nor into the one hidden beneath it.
    void mountChangesAreNoticedAtTheSave()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a folder needs root");
        const QString shop = outer(QStringLiteral("shop orders"));
        QVERIFY(QDir().mkdir(shop));
        const QByteArray at = QFile::encodeName(shop);
        // A check that fails leaves no mount behind.
        const auto unmount = qScopeGuard([&] {
            while (::umount2(at.constData(), MNT_DETACH) == 0) { }
        });
        forms::frmmain* form = orderfixtures::formWithOrder();
        QVERIFY(form);
        platform::setFolderSink([&](const QString&) { return shop; });
        ui(form)->mnuOrdersFolder->trigger();

        QVERIFY(::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m") == 0);
        QTest::mouseClick(ui(form)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY2(testsupport::prompts().constLast().contains(QLatin1String("no longer leads to the folder")),
            qPrintable(testsupport::prompts().constLast()));
        QVERIFY(QDir(shop).isEmpty());
        QVERIFY(::umount2(at.constData(), 0) == 0);
        QVERIFY(QDir(shop).isEmpty());

        // The folder chosen on the mount, which then goes away (the folder beneath shows again).
        QVERIFY(::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m") == 0);
        ui(form)->mnuOrdersFolder->trigger();
        QVERIFY(::umount2(at.constData(), MNT_DETACH) == 0);
        QTest::mouseClick(ui(form)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::prompts().size(), 2);
        QVERIFY(testsupport::prompts().constLast().contains(QLatin1String("no longer leads to the folder")));
        QVERIFY(QDir(shop).isEmpty());
    }

    void init()
    {
        QVERIFY(m_dir.start());
        platform::setFolderSink({});
    }
    void cleanup()
    {
        platform::setFolderSink({});
        m_dir.finish();
    }

    // The chosen folder takes the orders from then on, in this run and the next, and the dialog
    // starts in the folder the orders go to.
    void chosenFolderIsRememberedAcrossARestart()
    {
        const QString shop = outer(QStringLiteral("shop orders"));
        QVERIFY(QDir().mkdir(shop));
        forms::frmmain* form = orderfixtures::formWithOrder();
        QVERIFY(form);
        QString startedIn;
        platform::setFolderSink([&](const QString& folder) {
            startedIn = folder;
            return shop;
        });
        QSignalSpy changed(&testsupport::session(), &OrdersSession::folderChanged);
        ui(form)->mnuOrdersFolder->trigger();
        QCOMPARE(startedIn, m_dir.path());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(form->orderFolder().name(), shop);
        // The status bar names it (its middle left out where it is long).
        QVERIFY2(
            form->folderStatus().endsWith(QStringLiteral("/shop orders")), qPrintable(form->folderStatus()));
        QCOMPARE(platform::ordersfolder::remembered(), QFile::encodeName(shop));
        ui(form)->cmdproccess->click();
        QCOMPARE(testsupport::prompts(), QStringList());
        QVERIFY(QFile::exists(shop + QLatin1Char('/') + todaysFile()));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The next start: a fresh form.
        form = testsupport::freshOrderForm();
        QVERIFY(form);
        QCOMPARE(form->orderFolder().name(), shop);
        QVERIFY(form->orderFolder().isOpen());
    }

    // Settings that cannot be read (here a folder where the settings file belongs, which no user
    // can read or write) are said at the start; a chosen folder that cannot be remembered is the
    // orders folder all the same, and that it will not be known at the next start is said at the
    // first such choice of the run, not at the next.
    void unreadableSettingsSaidOnce()
    {
        QTemporaryDir settingsDir;
        QVERIFY(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        const auto restore = qScopeGuard([] { testsupport::install(); });
        const QString file = settingsDir.path() + QStringLiteral("/Stemledger/Stemledger.conf");
        QVERIFY(QDir().mkpath(file));
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        QTRY_COMPARE(testsupport::prompts(),
            QStringList { QStringLiteral("The program's settings could not be read: the settings file \"%1\" "
                                         "could not be read.\n\nThe orders folder is the one the program "
                                         "was started in (or the one given with --orders-folder) until "
                                         "another is chosen with \"Orders folder...\" in the File menu.")
                              .arg(file) });
        QCOMPARE(form->orderFolder().name(), m_dir.path());
        testsupport::messages().clear();

        const QString shop = outer(QStringLiteral("shop orders"));
        QVERIFY(QDir().mkdir(shop));
        platform::setFolderSink([&](const QString&) { return shop; });
        ui(form)->mnuOrdersFolder->trigger();
        QCOMPARE(form->orderFolder().name(), shop);
        QCOMPARE(testsupport::prompts(),
            QStringList { QStringLiteral("The orders folder is \"%1\" from now on, but the choice could not "
                                         "be remembered for the next start: the settings file \"%2\" could "
                                         "not be written.")
                              .arg(shop, file) });
        ui(form)->mnuOrdersFolder->trigger();
        QCOMPARE(testsupport::prompts().size(), 1);
    }

    // Cancelling the dialog, or choosing a folder that cannot be opened, keeps the folder.
    void folderKeptWhenNoneIsChosen()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        platform::setFolderSink([](const QString&) { return QString(); });
        ui(form)->mnuOrdersFolder->trigger();
        QCOMPARE(form->orderFolder().name(), m_dir.path());
        const QString gone = outer(QStringLiteral("gone"));
        platform::setFolderSink([&](const QString&) { return gone; });
        ui(form)->mnuOrdersFolder->trigger();
        QCOMPARE(form->orderFolder().name(), m_dir.path());
        QCOMPARE(platform::ordersfolder::remembered(), QByteArray());
        QCOMPARE(testsupport::prompts(),
            QStringList {
                QStringLiteral("The folder \"%1\" cannot be the orders folder: the folder does not exist."
                               "\n\nThe orders folder stays \"%2\".")
                    .arg(gone, m_dir.path()) });
    }

    // The folder given for one run takes the place of the remembered one, which stays remembered.
    void folderForThisRun()
    {
        const QString remembered = outer(QStringLiteral("remembered"));
        const QString thisRun = outer(QStringLiteral("this run"));
        QVERIFY(QDir().mkdir(remembered) && QDir().mkdir(thisRun));
        platform::ordersfolder::remember(QFile::encodeName(remembered));
        platform::ordersfolder::setForThisRun(platform::Folder::open(QFile::encodeName(thisRun)));
        forms::frmmain* form = orderfixtures::formWithOrder();
        QVERIFY(form);
        QCOMPARE(form->orderFolder().name(), thisRun);
        ui(form)->cmdproccess->click();
        QVERIFY(QFile::exists(thisRun + QLatin1Char('/') + todaysFile()));
        QCOMPARE(platform::ordersfolder::remembered(), QFile::encodeName(remembered));
    }

    // A remembered folder missing at start is named; saves are refused with the order kept on the
    // form (nothing goes into the working directory) until it is there, tried at each save.
    void rememberedFolderMissingAtStart()
    {
        const QString share = outer(QStringLiteral("share"));
        platform::ordersfolder::remember(QFile::encodeName(share));
        forms::frmmain* form = orderfixtures::formWithOrder();
        QVERIFY(form);
        const QString problem
            = QStringLiteral("the orders folder \"%1\" cannot be opened: the folder does not "
                             "exist.")
                  .arg(share);
        const QString until
            = QStringLiteral("Orders are not saved until it can be opened again, or another folder "
                             "is chosen with \"Orders folder...\" in the File menu.");
        QTRY_COMPARE(testsupport::prompts(),
            QStringList { QStringLiteral("The order files cannot be saved: %1\n\n%2").arg(problem, until) });
        testsupport::messages().clear();
        const QStringList before = orderfixtures::formValues(form);
        ui(form)->cmdproccess->click();
        QCOMPARE(testsupport::prompts(),
            QStringList { QStringLiteral("The order was not saved: %1\n\n%2 The form keeps the order.")
                              .arg(problem, until) });
        QCOMPARE(orderfixtures::formValues(form), before);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The share is mounted.
        testsupport::messages().clear();
        QVERIFY(QDir().mkdir(share));
        QSignalSpy changed(&testsupport::session(), &OrdersSession::folderChanged);
        ui(form)->cmdproccess->click();
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(changed.count(), 1);
        QVERIFY(form->orderFolder().isOpen());
        QVERIFY(QFile::exists(share + QLatin1Char('/') + todaysFile()));
    }
};

QTEST_MAIN(TestOrdersFolder)
#include "tst_ordersfolder.moc"
