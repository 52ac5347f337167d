// The order file "Proccess order" writes: the fresh form's and the complete order's files byte
// for byte, the file's name from today's date, a second press replacing the first file, and
// owner-only permissions. Files are written into a fresh directory that is the current one while
// a test runs. (The bytes of the file on their own: tst_orderbytes.)
#include "forms/formrefs.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "orderforms.h"
#include "platform/core/clock.h"
#include "platform/session/dialogs.h"
#include "support/orderdir.h"
#include "support/testsupport.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

using testsupport::ui;

using orderfixtures::lines;
using orderfixtures::readFile;

class TestOrderFile final : public QObject
{
    Q_OBJECT

private:
    testsupport::OrderDirFixture m_orderDir;

    // Hidden files are listed too, so a temporary file left behind by a save breaks the comparison
    // with the expected names. The list is sorted by name.
    QStringList filesHere() const { return QDir::current().entryList(QDir::Files | QDir::Hidden); }

private slots:
    // If the fresh directory cannot be set up, the failure here keeps the test from running, and
    // no order file is written elsewhere.
    void init() { QVERIFY(m_orderDir.start()); }
    void cleanup() { m_orderDir.finish(); }

    void freshFormThroughTheButton()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QStringList before = orderfixtures::formValues(f);
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(filesHere(), QStringList { "6.25.DAT" });
        const QByteArray expected("6/25/2026\r\n2:05:09 PM\r\n\r\n\r\n\r\nWV\r\n\r\n\r\n\r\n\r\n\r\n"
                                  "Wire type\r\n\r\n\r\n\r\n\r\n\r\n"
                                  "-1 \r\n"
                                  "\r\n\r\n\r\nWV\r\n\r\n\r\n\r\n2:05:09 PM\r\n6/25/2026\r\n"
                                  " 0 \r\n"
                                  "\r\n\r\n\r\n\r\n"
                                  " 0 \r\n"
                                  "\r\n\r\n"
                                  " ***STARTING MULTI LISTING***\r\n"
                                  "***END LIST1***\r\n"
                                  "***END LIST2***\r\n"
                                  "\r\n"
                                  "***END CARD***\r\n"
                                  "\r\n"
                                  "***END OTHER DESCRIPTION***\r\n"
                                  "\r\n"
                                  "***END SPECIAL***\r\n"
                                  "\r\n"
                                  "***END DIRECTIONS***\r\n");
        const QByteArray written = readFile(QStringLiteral("6.25.DAT"));
        QCOMPARE(written, expected);
        QCOMPARE(lines(written).at(35), QByteArray(" ***STARTING MULTI LISTING***"));
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(orderfixtures::formValues(f), before);
    }

    // The complete order keyed into the form, the card typed with Enter between its lines.
    void completeOrderThroughTheForm()
    {
        forms::frmmain* f = orderfixtures::formWithOrder(
            orderfixtures::order(orderfixtures::Sample::Complete).txtSENCustomer);
        QVERIFY(f);
        ui(f)->txtCARCard->clear();
        ui(f)->txtCARCard->setFocus();
        QTest::keyClicks(ui(f)->txtCARCard, QStringLiteral("Happy birthday, Mary!"));
        QTest::keyClick(ui(f)->txtCARCard, Qt::Key_Return);
        QTest::keyClicks(ui(f)->txtCARCard, QStringLiteral("Love, Ren"));
        QTest::sendKeyEvent(
            QTest::Click, ui(f)->txtCARCard, Qt::Key_Eacute, QStringLiteral("\u00e9"), Qt::NoModifier);
        QTest::keyClick(ui(f)->txtCARCard, 'e');
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QVERIFY(testsupport::messages().isEmpty());
        const QString name = QStringLiteral("6.25  Ren\u00e9e Dubois .DAT");
        QCOMPARE(filesHere(), QStringList { name });
        QCOMPARE(readFile(name), orderfixtures::completeOrderFile());
    }

    // A card line that reads exactly as the card's end marker: the file is saved as it stands (the
    // format keeps every line as typed), and the one message of the save says that "Open order..."
    // cannot open it again, and why.
    void markerLineInTheCardIsSavedAndToldOf()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        ui(f)->txtCARCard->setPlainText(QStringLiteral("Love\n***END CARD***\nRen"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(readFile(QStringLiteral("6.25.DAT")), orderfile::encode(f->takeSnapshot()).bytes);
        QCOMPARE(testsupport::messages().size(), 1);
        const QString told = testsupport::prompts().constFirst();
        QVERIFY2(
            told.startsWith(QStringLiteral("The order file \"6.25.DAT\" was saved in the folder \"%1\", but "
                                           "\"Open order...\" cannot open it again: at line ")
                                .arg(QDir::currentPath())),
            qPrintable(told));
        QVERIFY2(told.contains(QLatin1String("two different orders")), qPrintable(told));
        QCOMPARE(testsupport::messages().constFirst().style, int(platform::vbExclamation));
    }

    // A no-break space and a line typed with Shift+Return in the card reach the file as they were
    // typed: 0xA0, and a line end of its own.
    void cardKeepsEveryCharacter()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        ui(f)->txtCARCard->setFocus();
        QTest::keyClicks(ui(f)->txtCARCard, QStringLiteral("Love\u00a0you"));
        QTest::keyClick(ui(f)->txtCARCard, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(ui(f)->txtCARCard, QStringLiteral("Ren"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QVERIFY(testsupport::messages().isEmpty());
        const QByteArray written = readFile(QStringLiteral("6.25.DAT"));
        QVERIFY2(written.contains("\r\n***END LIST2***\r\nLove\xA0you\r\nRen\r\n***END CARD***\r\n"),
            written.constData());
    }

    void fileName_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("expected");
        // Month and day are written without leading zeros, then the customer's text and ".DAT"
        // follow with nothing in between.
        QTest::newRow("June 25") << QDate(2026, 6, 25) << "Smith"
                                 << "6.25Smith.DAT";
        QTest::newRow("December 5") << QDate(2026, 12, 5) << "Smith"
                                    << "12.5Smith.DAT";
        QTest::newRow("January 1, no customer") << QDate(2027, 1, 1) << ""
                                                << "1.1.DAT";
        // Text is joined, not added: as numbers, 6.25 and 2024 would make 2030.25.
        QTest::newRow("digits-only customer joined as text") << QDate(2026, 6, 25) << "2024"
                                                             << "6.252024.DAT";
        QTest::newRow("spaces and case kept") << QDate(2026, 6, 25) << " smith JR "
                                              << "6.25 smith JR .DAT";
        // "6.25" takes 4 bytes, the customer 247 and ".DAT" 4, which makes 255. One more letter
        // would be too long.
        QTest::newRow("longest name the file system takes (255 bytes)") << QDate(2026, 6,
            25) << QString(247, QLatin1Char('a')) << "6.25" + QString(247, QLatin1Char('a')) + ".DAT";
    }

    // The date in the name is the date of the press, whatever the order's own date says.
    void fileName()
    {
        QFETCH(QDate, today);
        QFETCH(QString, customer);
        QFETCH(QString, expected);
        testsupport::setNow(QDateTime(today, QTime(9, 30)));
        forms::frmmain* f = orderfixtures::formWithOrder(customer);
        QVERIFY(f);
        ui(f)->txtSENDate->setText(QStringLiteral("1/2/2025"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QVERIFY2(testsupport::messages().isEmpty(), qPrintable(testsupport::prompts().join('\n')));
        QCOMPARE(filesHere(), QStringList { expected });
        const QList<QByteArray> file = lines(readFile(expected));
        QCOMPARE(file.at(0), QByteArray("1/2/2025"));
        QCOMPARE(file.at(2), customer.toLatin1());
    }

    // The second file replaces the first whole, also when it is much shorter; the next day's
    // press writes a new file beside it.
    void secondPressReplacesFirst()
    {
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        for (int i = 0; i < 200; ++i) {
            ui(f)->List1->addItem(QStringLiteral("Carnation %1").arg(i));
            ui(f)->List2->addItem(QStringLiteral("1.00"));
        }
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        const QByteArray first = readFile(QStringLiteral("6.25Smith.DAT"));
        QVERIFY(first.contains("Carnation 199"));

        ui(f)->List1->clear();
        ui(f)->List2->clear();
        ui(f)->txtCARCard->setPlainText(QStringLiteral("Short"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        const QByteArray second = readFile(QStringLiteral("6.25Smith.DAT"));
        QCOMPARE(filesHere(), QStringList { "6.25Smith.DAT" });
        QVERIFY(second.size() < first.size() / 4);
        QVERIFY(second.endsWith(" ***STARTING MULTI LISTING***\r\n***END LIST1***\r\n***END LIST2***\r\n"
                                "Short\r\n***END CARD***\r\nSurprise party\r\n***END OTHER DESCRIPTION***\r\n"
                                "Leave at back door  \r\n***END SPECIAL***\r\n  Past the church\r\n"
                                "***END DIRECTIONS***\r\n"));

        testsupport::setNow(QDateTime(QDate(2026, 6, 26), QTime(8, 0)));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(filesHere(), (QStringList { "6.25Smith.DAT", "6.26Smith.DAT" }));
        QCOMPARE(readFile(QStringLiteral("6.25Smith.DAT")), second);
        QCOMPARE(readFile(QStringLiteral("6.26Smith.DAT")), second);
        QVERIFY(testsupport::messages().isEmpty());
    }

    void deliveryDateThatIsNoDate_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("status");
        const QString saved = QStringLiteral("6.25Smith.DAT saved at 2:05 PM");
        QTest::newRow("a weekday") << "12 Oak St"
                                   << "Tues"
                                   << saved
                + "; its delivery date \"Tues\" is not a date, so it is on no "
                  "day's list of deliveries.";
        QTest::newRow("empty") << "12 Oak St"
                               << ""
                               << saved
                + "; its delivery date \"\" is not a date, so it is on no day's "
                  "list of deliveries.";
        QTest::newRow("a date") << "12 Oak St"
                                << "6/26/2026" << saved;
        QTest::newRow("a date without its year") << "12 Oak St"
                                                 << "Jun 26" << saved;
        QTest::newRow("a pickup") << ""
                                  << "Tues" << saved;
    }

    // A delivery whose date does not read as a date is saved as typed, and the status bar says
    // that no day lists it.
    void deliveryDateThatIsNoDate()
    {
        QFETCH(QString, address);
        QFETCH(QString, date);
        QFETCH(QString, status);
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        ui(f)->txtDELAddress->setText(address);
        ui(f)->txtDELDDate->setText(date);
        testsupport::setNow(QDateTime(QDate(2026, 6, 25), QTime(14, 5, 9)));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(readFile(QStringLiteral("6.25Smith.DAT")), orderfile::encode(f->takeSnapshot()).bytes);
        QCOMPARE(f->saveStatus(), status);
        QVERIFY(testsupport::messages().isEmpty());
    }

    // The status bar names the orders folder, and after each press what became of it: the file
    // and the time it was saved, or that it was not; that text stays until the next press, and
    // names no other order than the form's: "New order" and "Reset form" clear it, "Open order..."
    // names the file opened. A save that works shows no message box.
    void statusBarTellsWhatTheSaveDid()
    {
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        QCOMPARE(f->statusBar(), ui(f)->statusbar);
        QCOMPARE(f->folderStatus(),
            QStringLiteral("Orders folder: ") + QDir::toNativeSeparators(m_orderDir.path()));
        QCOMPARE(f->saveStatus(), QString());

        testsupport::setNow(QDateTime(QDate(2026, 6, 25), QTime(14, 5, 9)));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(f->saveStatus(), QStringLiteral("6.25Smith.DAT saved at 2:05 PM"));
        QVERIFY(testsupport::messages().isEmpty());
        f->mnuNewOrder_Click();
        QCOMPARE(f->saveStatus(), QString());
        QVERIFY(f->openOrderFile(QStringLiteral("6.25Smith.DAT")));
        QCOMPARE(f->saveStatus(), QStringLiteral("Opened 6.25Smith.DAT"));
        f->mnuNewOrder_Click();

        // A folder at the name, which the save refuses.
        QVERIFY(QDir().mkdir(QStringLiteral("6.25Jones.DAT")));
        ui(f)->txtSENCustomer->setText(QStringLiteral("Jones"));
        testsupport::setNow(QDateTime(QDate(2026, 6, 25), QTime(9, 41, 30)));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::messages().size(), 1);
        QCOMPARE(f->saveStatus(), QStringLiteral("6.25Jones.DAT was not saved (9:41 AM)"));
        f->cmdreset_Click();
        QCOMPARE(f->saveStatus(), QString());

        ui(f)->txtSENCustomer->setText(QStringLiteral("A/B"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(f->saveStatus(), QStringLiteral("The order was not saved (9:41 AM)"));

        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        testsupport::setNow(QDateTime(QDate(2026, 6, 26), QTime(0, 3)));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(f->saveStatus(), QStringLiteral("6.26Smith.DAT saved at 12:03 AM"));

        // A press as the day ends: the status names the file the save wrote, whichever day that
        // took its name from.
        ui(f)->txtSENCustomer->setText(QStringLiteral("Night"));
        int reads = 0;
        platform::clock::setNowSource([&reads] {
            return ++reads == 1 ? QDateTime(QDate(2026, 6, 26), QTime(23, 59, 59, 999))
                                : QDateTime(QDate(2026, 6, 27), QTime(0, 0));
        });
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        testsupport::setNow(QDateTime(QDate(2026, 6, 27), QTime(0, 0)));
        const QString status = f->saveStatus();
        QVERIFY2(status.endsWith(QLatin1String(" saved at 12:00 AM")), qPrintable(status));
        QVERIFY2(QFileInfo(status.section(QLatin1String(" saved at"), 0, 0)).isFile(), qPrintable(status));
    }

    // The file holds card numbers: readable and writable by its owner only, whatever the umask
    // and whatever mode an older file of the same name had.
    void ownerOnlyPermissions_data()
    {
        QTest::addColumn<int>("umaskValue");
        // Octal modes; -1 stands for no older file.
        QTest::addColumn<int>("olderMode");
        QTest::newRow("new file, umask 022") << 022 << -1;
        QTest::newRow("new file, umask 000") << 0 << -1;
        QTest::newRow("replacing a 0644 file") << 022 << 0644;
        QTest::newRow("replacing a 0666 file, umask 000") << 0 << 0666;
    }

    void ownerOnlyPermissions()
    {
        QFETCH(int, umaskValue);
        QFETCH(int, olderMode);
        ::umask(static_cast<mode_t>(umaskValue));
        if (olderMode >= 0) {
            QFile older(QStringLiteral("6.25Smith.DAT"));
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older order\r\n");
            older.close();
            QCOMPARE(::chmod("6.25Smith.DAT", static_cast<mode_t>(olderMode)), 0);
        }
        forms::frmmain* f = orderfixtures::formWithOrder(QStringLiteral("Smith"));
        QVERIFY(f);
        // The older file is another order's: the clerk answers Replace.
        testsupport::answerChoicesWith(QStringLiteral("Replace"));
        QTest::mouseClick(ui(f)->cmdproccess, Qt::LeftButton);
        QCOMPARE(testsupport::choices().size(), olderMode >= 0 ? 1 : 0);
        QVERIFY(testsupport::messages().isEmpty());
        struct stat info
        {
        };
        QCOMPARE(::stat("6.25Smith.DAT", &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QVERIFY(readFile(QStringLiteral("6.25Smith.DAT")).startsWith("6/20/2026\r\n"));
        QCOMPARE(filesHere(), QStringList { "6.25Smith.DAT" });
    }
};

QTEST_MAIN(TestOrderFile)
#include "tst_orderfile.moc"
