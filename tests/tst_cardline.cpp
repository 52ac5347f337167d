/*
 * These tests drive the masking of an order file's card line on bytes in memory, with no form and
 * no folder. A sample order gets the typed card text, is encoded, and goes through
 * withCardLineMasked, whose result is compared byte by byte, line by line and after decoding. A
 * second test feeds it input that does not decode as a complete order and expects no result.
 */
#include "orderfile/cardline.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"

#include <QtTest>

// The card line of an order file once its card is charged: masked as paper shows it, every other
// byte of the file as it was; a line that holds no whole card number leaves the file alone.
class TestCardLine final : public QObject
{
    Q_OBJECT

    static QList<QByteArray> lines(const QByteArray& file) { return file.split('\n'); }

private slots:
    void masksTheCardLineAlone_data()
    {
        QTest::addColumn<QString>("typed");
        // The line as it is kept; empty when the file is left as it is.
        QTest::addColumn<QString>("kept");
        // One entry for each card number on the line, in the order they stand; empty when nothing
        // is to be masked.
        QTest::addColumn<QStringList>("lastFours");
        QTest::newRow("digits alone") << "4111111111111111"
                                      << "************1111" << QStringList { "1111" };
        QTest::newRow("blanks") << "4111 1111 1111 1111"
                                << "**** **** **** 1111" << QStringList { "1111" };
        QTest::newRow("dashes") << "5555-5555-5555-4444"
                                << "****-****-****-4444" << QStringList { "4444" };
        QTest::newRow("dots and words") << "Visa 4111.1111.1111.1111 (Joe)"
                                        << "Visa ****.****.****.1111 (Joe)" << QStringList { "1111" };
        // Groups of 4, 6 and 5 digits: the kept four are counted from the end of the number, so
        // the last group 10005 loses its first digit and becomes *0005.
        QTest::newRow("amex") << "3782 822463 10005"
                              << "**** ****** *0005" << QStringList { "0005" };
        QTest::newRow("expiry after a word") << "4111 1111 1111 1111 exp 09/27"
                                             << "**** **** **** 1111 exp 09/27" << QStringList { "1111" };
        // The slash does not end the run, so the expiry's digits are hidden too, yet the last four
        // come from the sixteenth digit back: 1111, not 0927.
        QTest::newRow("expiry in the run") << "4111 1111 1111 1111 09/27"
                                           << "**** **** **** 1111 **/**" << QStringList { "1111" };
        // The Luhn sum is 64, no multiple of 10, but in the card line that does not spare the
        // number.
        QTest::newRow("not a valid card number") << "1234 5678 9012 3456"
                                                 << "**** **** **** 3456" << QStringList { "3456" };
        // The letters between the numbers end the first run, so each keeps its own last four.
        QTest::newRow("two numbers") << "Visa 4111111111111111 or MC 5555 5555 5555 4444"
                                     << "Visa ************1111 or MC **** **** **** 4444"
                                     << QStringList { "1111", "4444" };
        QTest::newRow("house account") << "House acct 40213" << QString() << QStringList();
        QTest::newRow("check number") << "Check #1043" << QString() << QStringList();
        QTest::newRow("masked already") << "**** **** **** 1111" << QString() << QStringList();
        QTest::newRow("empty") << "" << QString() << QStringList();
        QTest::newRow("Latin-1 around it")
            << QStringLiteral("Visa\u00a04111111111111111 \u00e9")
            << QStringLiteral("Visa\u00a0************1111 \u00e9") << QStringList { "1111" };
    }

    void masksTheCardLineAlone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QStringList, lastFours);
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtPAYccnumber = typed;
        // Numbers elsewhere in the order are not the card line's: they stay.
        o.txtDELSpecial = QStringLiteral("Gate code 4111111111111111");
        const QByteArray file = orderfile::encode(o).bytes;
        const std::optional<orderfile::MaskedCardFile> masked = orderfile::withCardLineMasked(file);
        // An empty text stands for "no result at all", not for a line masked to nothing.
        if (kept.isEmpty()) {
            QVERIFY(!masked);
            return;
        }
        QVERIFY(masked);
        QCOMPARE(masked->lastFours, lastFours);
        // A star replaces a digit one for one, so the length must not move.
        QCOMPARE(masked->bytes.size(), file.size());
        const QList<QByteArray> before = lines(file);
        const QList<QByteArray> after = lines(masked->bytes);
        QCOMPARE(after.size(), before.size());
        int changed = 0;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before.at(i) != after.at(i))
                ++changed;
        }
        // One differing line is the card line; the gate code, the same sixteen digits, therefore
        // stayed whole.
        QCOMPARE(changed, 1);
        const std::optional<OrderSnapshot> read = orderfile::decode(masked->bytes).order;
        QVERIFY(read);
        QCOMPARE(read->txtPAYccnumber, kept);
        OrderSnapshot expected = o;
        expected.txtPAYccnumber = kept;
        QCOMPARE(masked->bytes, orderfile::encode(expected).bytes);
        QVERIFY(orderfile::isMaskedWith(kept, lastFours.constFirst()));
        // The typed line holds the same last four digits, but whole numbers do not count as
        // masked.
        QVERIFY(!orderfile::isMaskedWith(typed, lastFours.constFirst()));
        // Masked once, there is nothing left to mask.
        QVERIFY(!orderfile::withCardLineMasked(masked->bytes));
    }

    // Bytes that are not an order file are never touched.
    void leavesOtherFilesAlone()
    {
        QVERIFY(!orderfile::withCardLineMasked(QByteArray()));
        QVERIFY(!orderfile::withCardLineMasked("4111111111111111\r\n"));
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtPAYccnumber = QStringLiteral("4111111111111111");
        QByteArray cut = orderfile::encode(o).bytes;
        // The cut order still starts like a real one, but it has lost its end and must be refused
        // whole.
        cut.chop(40);
        QVERIFY(!orderfile::withCardLineMasked(cut));
    }
};

QTEST_GUILESS_MAIN(TestCardLine)
#include "tst_cardline.moc"
