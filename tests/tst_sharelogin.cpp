// The orders folder on a share reached by its address, as the clerk chooses and uses it: the guest
// share opens as it is; the private share (user and password only) asks for the login after the
// server refuses the guest account, again after a wrong password, keeps it in the keyring when
// "Remember" is ticked, and says so when there is no keyring; a password written into an address is
// refused before anything is asked or kept; a server that goes away and comes back is reached
// again at the next save, without a restart.
#include "forms/formrefs.h"
#include "forms/frmmain.h"
#include "modules/orderindex.h"
#include "modules/orderssession.h"
#include "modules/sfile.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "orderforms.h"
#include "platform/core/ordersfolder.h"
#include "platform/core/savefile.h"
#include "platform/core/share.h"
#include "platform/print/printer.h"
#include "platform/session/dialogs.h"
#include "platform/session/keyring.h"
#include "platform/session/sharedialogs.h"
#include "platform/session/sharelogin.h"
#include "support/sambashare.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QtTest>

using orderfixtures::readFile;
using testsupport::ui;

namespace {

// A keyring of the test's own: what was kept, and whether there is one at all.
class TestKeyring final : public platform::keyring::Keyring
{
public:
    explicit TestKeyring(bool there)
        : m_there(there)
    { }
    bool available(QString* why) override
    {
        if (!m_there)
            *why = QStringLiteral("no keyring is running");
        return m_there;
    }
    std::optional<platform::share::Login> find(const QString& server, const QString& share) override
    {
        ++finds;
        const auto found = kept.constFind(server + QLatin1Char('/') + share);
        if (found == kept.constEnd())
            return std::nullopt;
        return *found;
    }
    bool keep(const QString& server, const QString& share, const platform::share::Login& login,
        QString* why) override
    {
        if (!available(why))
            return false;
        kept.insert(server + QLatin1Char('/') + share, login);
        return true;
    }
    void forget(const QString& server, const QString& share) override
    {
        kept.remove(server + QLatin1Char('/') + share);
    }
    QHash<QString, platform::share::Login> kept;
    int finds = 0;

private:
    bool m_there;
};

struct Asked
{
    QString prompt;
    QString rememberNote;
};

} // namespace

class TestShareLogin final : public QObject
{
    Q_OBJECT

private:
    testsupport::SambaShare m_share;
    QList<Asked> m_asked;
    TestKeyring* m_keyring = nullptr;

    // Answers the login questions with these, in turn; Cancel once they are used up.
    void answerLogins(const QList<platform::LoginAnswer>& answers)
    {
        m_asked.clear();
        auto left = std::make_shared<QList<platform::LoginAnswer>>(answers);
        platform::setLoginSink(
            [this, left](const QString& prompt, const QString& note) -> std::optional<platform::LoginAnswer> {
                m_asked.append({ prompt, note });
                if (left->isEmpty())
                    return std::nullopt;
                return left->takeFirst();
            });
    }
    void useKeyring(bool there)
    {
        auto keyring = std::make_unique<TestKeyring>(there);
        m_keyring = keyring.get();
        platform::keyring::setKeyring(std::move(keyring));
    }
    QString server() const { return platform::share::parse(m_share.privateUrl()).server; }

private slots:
    void initTestCase()
    {
        if (!m_share.start(false))
            QSKIP(qPrintable(QStringLiteral("no share to log in to: ") + m_share.why()));
    }
    void cleanupTestCase()
    {
        testsupport::closeAllWindows();
        platform::keyring::setKeyring(nullptr);
        m_share.stop();
    }
    void init()
    {
        testsupport::install();
        useKeyring(true);
        platform::share::setLogin(server(), QStringLiteral("private"), std::nullopt);
        for (const QString& dir : { m_share.servedPath(), m_share.privatePath() })
            for (const QString& entry : QDir(dir).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(dir + QLatin1Char('/') + entry);
    }

    // The guest share opens without a question; the private one asks only after the guest
    // account is refused, again after a wrong password, and not again once it is in.
    void asksOnlyWhenRefused()
    {
        answerLogins({});
        QVERIFY(platform::openFolderAsking(nullptr, m_share.url()).folder.isOpen());
        QVERIFY(m_asked.isEmpty());

        answerLogins({ { testsupport::PrivateUser, QString(), QStringLiteral("wrong"), false },
            { testsupport::PrivateUser, QString(), testsupport::PrivatePassword, false } });
        const platform::OpenedFolder opened = platform::openFolderAsking(nullptr, m_share.privateUrl());
        QVERIFY(opened.folder.isOpen());
        QCOMPARE(m_asked.size(), 2);
        QVERIFY(m_asked.at(0).prompt.contains(QLatin1String("as a guest")));
        QVERIFY2(m_asked.at(1).prompt.contains(QLatin1String("refused the login of \"clerk\"")),
            qPrintable(m_asked.at(1).prompt));
        QVERIFY(m_keyring->kept.isEmpty());
        QCOMPARE(platform::saveFile(opened.folder, QStringLiteral("6.25Smith.DAT"), "an order\r\n",
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     .outcome,
            platform::SaveResult::Saved);
        QCOMPARE(
            readFile(m_share.privatePath() + QStringLiteral("/6.25Smith.DAT")), QByteArray("an order\r\n"));

        // Cancel: the folder stays shut, and says why.
        platform::share::setLogin(server(), QStringLiteral("private"), std::nullopt);
        answerLogins({});
        const platform::OpenedFolder cancelled = platform::openFolderAsking(nullptr, m_share.privateUrl());
        QVERIFY(!cancelled.folder.isOpen());
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(platform::ordersfolder::problem(cancelled.folder),
            QStringLiteral("the server refused the login"));
    }

    // "Remember" keeps the login in the keyring, which the next start finds without asking; with
    // no keyring the box is offered unticked with the reason, and nothing is kept.
    void remembersInTheKeyring()
    {
        answerLogins({ { testsupport::PrivateUser, QString(), testsupport::PrivatePassword, true } });
        QVERIFY(platform::openFolderAsking(nullptr, m_share.privateUrl()).folder.isOpen());
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(m_asked.at(0).rememberNote.isEmpty());
        QCOMPARE(m_keyring->kept.size(), 1);
        QCOMPARE(m_keyring->kept.constBegin()->password, testsupport::PrivatePassword);

        // As at the next start: nothing in memory, the keyring's login taken without a question.
        platform::share::setLogin(server(), QStringLiteral("private"), std::nullopt);
        answerLogins({});
        QVERIFY(platform::openFolderAsking(nullptr, m_share.privateUrl()).folder.isOpen());
        QVERIFY(m_asked.isEmpty());

        useKeyring(false);
        platform::share::setLogin(server(), QStringLiteral("private"), std::nullopt);
        answerLogins({ { testsupport::PrivateUser, QString(), testsupport::PrivatePassword, true } });
        QVERIFY(platform::openFolderAsking(nullptr, m_share.privateUrl()).folder.isOpen());
        QCOMPARE(m_asked.size(), 1);
        QVERIFY2(m_asked.at(0).rememberNote.contains(QLatin1String("no keyring is running")),
            qPrintable(m_asked.at(0).rememberNote));
        QVERIFY(m_keyring->kept.isEmpty());
    }

    // The desktop's keyring with no desktop session at all answers at once that there is none.
    void noDesktopKeyringIsSaidAtOnce()
    {
        platform::keyring::setKeyring(nullptr);
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        QElapsedTimer took;
        took.start();
        QString why;
        const bool there = platform::keyring::keyring().available(&why);
        if (!bus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY(!there);
        QVERIFY(!why.isEmpty());
        QVERIFY(took.elapsed() < 4000);
    }

    // Each way a share cannot be reached says so in words of its own.
    void unreachableSharesSayWhy_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("said");
        // Only a server that refused the ticket and the guest account asks for a login (Cancel).
        QTest::addColumn<int>("asked");
        const QByteArray served = m_share.url();
        const QByteArray server = served.left(served.lastIndexOf('/'));
        QTest::newRow("no such share")
            << server + "/nosuchshare" << QStringLiteral("no such share or folder") << 0;
        QTest::newRow("no such folder")
            << served + "/no/such/folder" << QStringLiteral("no such share or folder") << 0;
        QTest::newRow("no server at the port")
            << QByteArray("smb://127.0.0.1:9/orders") << QStringLiteral("server cannot be reached") << 0;
        QTest::newRow("no such server") << QByteArray("smb://no-such-server.invalid/orders")
                                        << QStringLiteral("no server of that name") << 0;
        QTest::newRow("refused login") << m_share.privateUrl() << QStringLiteral("refused the login") << 1;
    }
    void unreachableSharesSayWhy()
    {
        QFETCH(QByteArray, address);
        QFETCH(QString, said);
        QFETCH(int, asked);
        answerLogins({});
        const platform::OpenedFolder opened = platform::openFolderAsking(nullptr, address);
        QVERIFY(!opened.folder.isOpen());
        QCOMPARE(m_asked.size(), asked);
        const QString problem = platform::ordersfolder::problem(opened.folder);
        QVERIFY2(problem.contains(said),
            qPrintable(QStringLiteral("%1 (error %2)").arg(problem).arg(opened.folder.error())));
    }

    // A password in an address is refused before the server is asked or anything kept.
    void passwordInAddressRefused()
    {
        answerLogins({});
        QByteArray withPassword = m_share.privateUrl();
        withPassword.replace("smb://", "smb://clerk:" + testsupport::PrivatePassword.toUtf8() + '@');
        const platform::OpenedFolder opened = platform::openFolderAsking(nullptr, withPassword);
        QVERIFY(!opened.folder.isOpen());
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(m_keyring->finds, 0);
        QVERIFY(platform::ordersfolder::problem(opened.folder).contains(QLatin1String("password")));

        // Through "Orders folder...": refused with the reason, nothing remembered.
        forms::frmmain* f = testsupport::freshOrderForm();
        platform::setFolderSink([&](const QString&) { return QString::fromUtf8(withPassword); });
        ui(f)->mnuOrdersFolder->trigger();
        QCOMPARE(testsupport::prompts().size(), 1);
        QVERIFY(testsupport::prompts().constFirst().contains(QLatin1String("holds a password")));
        QVERIFY(!testsupport::prompts().constFirst().contains(testsupport::PrivatePassword));
        QVERIFY(platform::ordersfolder::remembered().isEmpty());
    }

    // The clerk chooses the share's address with "Orders folder...": the status bar names it, an
    // order saved goes onto the server, and the address alone is remembered.
    void orderFormSavesOnTheShare()
    {
        forms::frmmain* f = orderfixtures::formWithOrder();
        QVERIFY(f);
        platform::setFolderSink([&](const QString&) { return QString::fromUtf8(m_share.url()); });
        ui(f)->mnuOrdersFolder->trigger();
        QVERIFY(testsupport::prompts().isEmpty());
        QVERIFY2(f->folderStatus().contains(QLatin1String("smb://")), qPrintable(f->folderStatus()));
        QCOMPARE(platform::ordersfolder::remembered(), m_share.url());
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        const QString name
            = orderfile::fileName(testsupport::fixedNow().date(), ui(f)->txtSENCustomer->text());
        QCOMPARE(readFile(m_share.servedPath() + QLatin1Char('/') + name),
            orderfile::encode(f->takeSnapshot()).bytes);
        QCOMPARE(QDir(m_share.servedPath()).entryList(QDir::Files | QDir::Hidden), QStringList { name });

        // "Open order..." lists the share's orders from the index (Qt's file dialog reaches local
        // folders only), and opens the one chosen.
        orderindex::OrderIndex& index = testsupport::session().index();
        QTRY_VERIFY_WITH_TIMEOUT(index.isComplete() && index.entries().size() == 1, 5000);
        const QByteArray saved = orderfile::encode(f->takeSnapshot()).bytes;
        ui(f)->mnuNewOrder->trigger();
        QStringList listed;
        platform::setListSink([&](const QString&, const QStringList& items) {
            listed = items;
            return int(items.indexOf(name));
        });
        ui(f)->mnuOpenOrder->trigger();
        QCOMPARE(listed, QStringList { name });
        QCOMPARE(orderfile::encode(f->takeSnapshot()).bytes, saved);
    }

    // Qt's print dialog writes local files only: a PDF of an order on a share is proposed in the
    // clerk's own documents or home folder, never in whatever folder the program runs in.
    void pdfOfAShareGoesToALocalFolder()
    {
        const QString path = platform::printer::newPdfPath(platform::Folder::open(m_share.url()));
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY2(folder == QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                || folder == QDir::homePath(),
            qPrintable(path));
    }

    // The server goes away under the running program: a save says so and writes nothing; once it
    // is back, the next save reaches it, on a new connection.
    void serverGoneAndBack()
    {
        const platform::Folder folder = platform::Folder::open(m_share.url());
        QVERIFY(folder.isOpen());
        const auto save = [&](const QByteArray& bytes) {
            return platform::saveFile(folder, QStringLiteral("6.25Smith.DAT"), bytes,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        };
        QCOMPARE(save("first\r\n").outcome, platform::SaveResult::Saved);
        m_share.stopServer();
        const platform::SaveResult gone = save("second\r\n");
        QCOMPARE(gone.outcome, platform::SaveResult::NotSaved);
        QVERIFY2(gone.reason.contains(QLatin1String("cannot be reached")), qPrintable(gone.reason));
        QVERIFY(m_share.startServer());
        QCOMPARE(save("third\r\n").outcome, platform::SaveResult::Saved);
        QCOMPARE(readFile(m_share.servedPath() + QStringLiteral("/6.25Smith.DAT")), QByteArray("third\r\n"));
    }
};

QTEST_MAIN(TestShareLogin)
#include "tst_sharelogin.moc"
