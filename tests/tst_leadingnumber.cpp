// The number a price text stands for, read the way the subtotal reads it.
#include "platform/core/numbers.h"

#include <QtTest>

#include <limits>

// Feeds texts to platform::leadingNumber and compares the doubles it returns. The table in
// reading_data fixes where a number ends, which characters are skipped and what happens outside
// the range of a double; the last test repeats a reading under a locale with a decimal comma.
class TestLeadingNumber final : public QObject
{
    Q_OBJECT

private slots:
    void reading_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");

        QTest::newRow("decimal with trailing zero") << "12.50" << 12.5;
        QTest::newRow("comma ends the number") << "1,200" << 1.0;
        QTest::newRow("currency sign first gives 0") << "$5" << 0.0;
        // A blank is skipped where a comma ends the number: "1 000" gives 1000, "1,200" only 1.
        QTest::newRow("blank inside is skipped") << "1 000" << 1000.0;
        QTest::newRow("leading blank and minus") << " -3" << -3.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("capital exponent with sign") << "2.5E-2" << 0.025;
        // An "e" counts only when digits follow it; otherwise the number before it stands.
        QTest::newRow("exponent without digits is left out") << "1e" << 1.0;
        QTest::newRow("exponent sign without digits is left out") << "4E+x" << 4.0;
        QTest::newRow("blanks inside the exponent") << "1 e 3" << 1000.0;
        // 1 * 16 + 15 = 31.
        QTest::newRow("hexadecimal") << "&H1F" << 31.0;
        QTest::newRow("hexadecimal lower case") << "&hff" << 255.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // 8 is no octal digit, so reading stops after "17": 1 * 8 + 7 = 15.
        QTest::newRow("octal stops at 8") << "&O178" << 15.0;
        QTest::newRow("hexadecimal prefix without digits") << "&H" << 0.0;
        QTest::newRow("hexadecimal prefix with no hex digit") << "&HG1" << 0.0;
        QTest::newRow("octal prefix without octal digit") << "&O9" << 0.0;
        QTest::newRow("prefix after a digit is no prefix") << "1&H1F" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("number then letters") << "12abc" << 12.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("minus point first") << "-.5" << -0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("two signs") << "--5" << 0.0;
        QTest::newRow("second point ends the number") << "1.2.3" << 1.2;
        QTest::newRow("tab and line feed are skipped") << "\t1\n2" << 12.0;
        QTest::newRow("carriage return is not skipped") << "1\r2" << 1.0;
        // The escape takes exactly four hex digits, so the text is 1, a no-break space, then 000.
        QTest::newRow("no-break space is not skipped") << QString::fromUtf8("1\u00a0000") << 1.0;
        QTest::newRow("other digits are no digits") << QString::fromUtf8("\u0661\u0662") << 0.0;
        QTest::newRow("C-style hexadecimal is a zero") << "0x1F" << 0.0;
        QTest::newRow("leading zeros") << "007.5" << 7.5;
        QTest::newRow("beyond the range") << "1e400" << inf;
        QTest::newRow("beyond the range, negative") << "-1e400" << -inf;
        QTest::newRow("four hundred digits") << QString(400, QLatin1Char('9')) << inf;
        // 16 to the power 300 is about 1e361, past the largest double of about 1.8e308.
        QTest::newRow("three hundred hex digits") << "&H" + QString(300, QLatin1Char('F')) << inf;
        // The exponent itself is too large for a 64-bit integer.
        QTest::newRow("huge exponent") << "1e99999999999999999999" << inf;
        QTest::newRow("too small reads as 0") << "1e-400" << 0.0;
        // A zero stays zero whatever its exponent, rather than becoming infinite.
        QTest::newRow("zero with huge exponent") << "0e99999" << 0.0;
        QTest::newRow("largest double") << "1.7976931348623157e308" << std::numeric_limits<double>::max();
    }

    void reading()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        // QCOMPARE allows doubles a small relative difference, but an expected 0.0 matches nothing
        // except zero.
        QCOMPARE(platform::leadingNumber(text), number);
    }

    // The reading must not follow the clerk's decimal comma.
    void pointWhateverTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const double value = platform::leadingNumber(QStringLiteral("12.5"));
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the German default to later tests.
        QLocale::setDefault(before);
        QCOMPARE(value, 12.5);
        QCOMPARE(platform::leadingNumber(QStringLiteral("12,5")), 12.0);
    }
};

// No application object is created; these tests use neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestLeadingNumber)
#include "tst_leadingnumber.moc"
