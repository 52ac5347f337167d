// The one rule for card numbers on paper, on texts alone: the card field, where any long run of
// digits is a card number, and every other printed field, where only a number that passes the
// Luhn check is one; the separators a number's groups may have between them.
#include "orderfile/cardnumbers.h"

#include <QtTest>

class TestCardNumbers final : public QObject
{
    Q_OBJECT

    static void row(
        const char* name, const QString& typed, const QString& cardField, const QString& otherField)
    {
        QTest::newRow(name) << typed << cardField << otherField;
    }

private slots:
    void masked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cardField");
        QTest::addColumn<QString>("otherField");

        // Between the groups: any one to three characters that are neither letters nor digits.
        const QStringList separators { " ", "-", ",", ";", ":", "+", "|", "*", "'", "/", ".",
            QStringLiteral("\u00ad"), QStringLiteral("\u2013"), QStringLiteral("\u00a0"), " - ", ", ", "\t",
            "\n", "...", "( " };
        for (const QString& s : separators) {
            const QString typed = QStringList { "4111", "1111", "1111", "1111" }.join(s);
            const QString masked = QStringList { "****", "****", "****", "1111" }.join(s);
            // Tab, line break and non-ASCII separators are percent-encoded to keep the row's name
            // readable: a tab shows as %09, the soft hyphen as %C2%AD.
            QTest::addRow("groups apart by \"%s\"", qPrintable(s.toUtf8().toPercentEncoding(" -,;:+|*'/.()")))
                << typed << masked << masked;
        }
        row("after a word, groups apart by blank dash blank", "Visa 4111 - 1111 - 1111 - 1111",
            "Visa **** - **** - **** - 1111", "Visa **** - **** - **** - 1111");
        row("in a sentence", "Pay with 4111111111111111, thanks", "Pay with ************1111, thanks",
            "Pay with ************1111, thanks");
        row("13 digits", "4222222222222", "*********2222", "*********2222");
        // All 19 digits sum to 69 and fail Luhn, but the first 16 (sum 50) and the last 15 (sum
        // 60) pass; their hidden digits together cover the first fifteen.
        row("19 digits", "6011000990139424123", "***************4123", "***************4123");
        // The valid 4111 1111 1111 1111 sums to 30; ending in 3 it sums to 32.
        row("Luhn fails: only the card field masks it", "4111 1111 1111 1113", "**** **** **** 1113",
            "4111 1111 1111 1113");
        row("12 digits: a check number", "4111 1111 1111", "4111 1111 1111", "4111 1111 1111");
        row("house account", "House 2231", "House 2231", "House 2231");
        row("a phone and a date", "Call 304-555-0101 on 6/25/2026", "Call 304-555-0101 on 6/25/2026",
            "Call 304-555-0101 on 6/25/2026");
        // A gap of four is one more than a separator may have, leaving runs of 4 and 12 digits,
        // both under the 13 a number needs.
        row("four blanks part two numbers", "Visa 4111    1111 1111 1111", "Visa 4111    1111 1111 1111",
            "Visa 4111    1111 1111 1111");
        row("card field of digits alone: one number however far apart", "4111    1111    1111    1111",
            "****    ****    ****    1111", "4111    1111    1111    1111");
        // In other fields passing numbers may overlap. Digits 1 to 16 pass, and so do digits 3 to
        // 18, 1111111111111109, with sum 30; the latter keeps 1109, so hiding reaches digit 14 and
        // 11 0927 stays.
        row("number and its expiry in one run", "4111 1111 1111 1111 0927", "**** **** **** 1111 ****",
            "**** **** **** **11 0927");
        // Elsewhere digits 2 to 16, 3 to 17 and 4 to 19 each sum to 30; what they hide adds up to
        // digits 2 to 15.
        row("run of 20 no first digits of which pass: its first 16", "1234 1111 1111 1111 1111",
            "**** **** **** 1111 ****", "1*** **** **** ***1 1111");
        // The card field counts sixteen digits from the phone's first, so the four kept fall in
        // the middle of the run.
        row("a phone before the number in one run", "304-555-0101 4111 1111 1111 1111",
            "***-***-**** **11 11** **** ****", "304-***-**** **** **** **** 1111");
        row("two numbers", "4111111111111111 or 5500000000000004", "************1111 or ************0004",
            "************1111 or ************0004");
        row("number then letters", "4111111111111111A", "************1111A", "************1111A");
        row("empty", "", "", "");
    }

    void masked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cardField);
        QFETCH(QString, otherField);
        QCOMPARE(orderfile::maskedCardField(typed), cardField);
        QCOMPARE(orderfile::maskedCardNumbers(typed), otherField);
    }
};

QTEST_GUILESS_MAIN(TestCardNumbers)
#include "tst_cardnumbers.moc"
