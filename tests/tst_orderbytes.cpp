// The order file's bytes as other programs read them, made from the order alone with no window:
// whole files byte for byte, the line layout with and without a card occasion, marker-like and
// empty values, and Windows-1252 bytes (every BMP character checked against Qt's own encoder, and
// a character the file cannot hold named with its field).
#include "orderfile/orderfile.h"
#include "orderfixtures.h"

#include <QStringEncoder>
#include <QtTest>

using orderfixtures::lines;

namespace {
// How the file with the value as its directions differs from what Qt's Windows-1252 encoder makes
// of the value: nothing when the bytes are the same, or when both refuse the value and the file
// names the given character in "Directions".
QString differenceFromReference(const QString& value, char32_t character)
{
    QStringEncoder reference("windows-1252", QStringConverter::Flag::Stateless);
    if (!reference.isValid())
        return QStringLiteral("no Windows-1252 encoder");
    const QByteArray bytes = reference.encode(value);
    OrderSnapshot o;
    o.txtDELDirections = value;
    const orderfile::Encoded encoded = orderfile::encode(o);
    // NUL is the one character the file refuses although the encoder has a byte for it.
    if (reference.hasError() || character == 0) {
        if (!encoded.unencodable)
            return QStringLiteral("written as ")
                + QString::fromLatin1(lines(encoded.bytes).value(44).toHex(' '));
        if (encoded.unencodable->field != QLatin1String("Directions")
            || encoded.unencodable->character != character || !encoded.bytes.isEmpty())
            return QStringLiteral("refused as U+%1 in %2")
                .arg(uint(encoded.unencodable->character), 4, 16, QLatin1Char('0'))
                .arg(encoded.unencodable->field);
        return QString();
    }
    if (encoded.unencodable)
        return QStringLiteral("refused, the encoder gives ") + QString::fromLatin1(bytes.toHex(' '));
    OrderSnapshot empty;
    QByteArray expected = orderfile::encode(empty).bytes;
    expected.insert(expected.lastIndexOf("\r\n***END DIRECTIONS***"), bytes);
    if (encoded.bytes != expected)
        return QStringLiteral("written as ") + QString::fromLatin1(lines(encoded.bytes).value(44).toHex(' '))
            + QStringLiteral(", the encoder gives ") + QString::fromLatin1(bytes.toHex(' '));
    return QString();
}
} // namespace

class TestOrderBytes final : public QObject
{
    Q_OBJECT

private slots:
    void completeOrderFormatted()
    {
        const orderfile::Encoded encoded
            = orderfile::encode(orderfixtures::order(orderfixtures::Sample::Complete));
        QVERIFY(!encoded.unencodable);
        QCOMPARE(encoded.bytes, orderfixtures::completeOrderFile());
        const QList<QByteArray> file = lines(encoded.bytes);
        QCOMPARE(file.at(18), QByteArray("OptCAR3"));
        QCOMPARE(file.at(36), QByteArray(" ***STARTING MULTI LISTING***"));
    }

    // Empty values give empty lines and values that look like markers are written as they are;
    // the reader tells them apart by position, so nothing is left out or changed.
    void emptyAndMarkerLikeValues()
    {
        OrderSnapshot o;
        o.cmbcontacttypeListIndex = 4;
        o.occasion = QStringLiteral("OptCAR9");
        o.chkADDtaxfreeValue = 1;
        o.txtSENCustomer = QStringLiteral("***END LIST1***");
        o.List1 = QStringList { QStringLiteral(" ***STARTING MULTI LISTING***"), QString() };
        o.List2 = QStringList { QStringLiteral("***END LIST2***"), QString() };
        o.txtCARCard = QStringLiteral("\n\n");
        o.txtCAROther = QStringLiteral("***END CARD***");
        const QByteArray expected("\r\n\r\n***END LIST1***\r\n"
                                  "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                  " 4 \r\n"
                                  "OptCAR9\r\n"
                                  "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                  " 0 \r\n"
                                  "\r\n\r\n\r\n\r\n"
                                  " 1 \r\n"
                                  "\r\n\r\n"
                                  " ***STARTING MULTI LISTING***\r\n"
                                  " ***STARTING MULTI LISTING***\r\n"
                                  "\r\n"
                                  "***END LIST1***\r\n"
                                  "***END LIST2***\r\n"
                                  "\r\n"
                                  "***END LIST2***\r\n"
                                  "\r\n\r\n\r\n"
                                  "***END CARD***\r\n"
                                  "***END CARD***\r\n"
                                  "***END OTHER DESCRIPTION***\r\n"
                                  "\r\n"
                                  "***END SPECIAL***\r\n"
                                  "\r\n"
                                  "***END DIRECTIONS***\r\n");
        QCOMPARE(orderfile::encode(o).bytes, expected);
    }

    // Characters Windows-1252 has are written as its bytes, the ones between 0x80 and 0x9F included.
    void windows1252Bytes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII and tab") << QStringLiteral("a\tZ ~") << QByteArray("a\tZ ~");
        QTest::newRow("e acute, euro") << QStringLiteral("caf\u00e9 \u20ac5")
                                       << QByteArray("caf\xE9 \x80"
                                                     "5");
        QTest::newRow("curly quotes, dash, ellipsis")
            << QStringLiteral("\u2018q\u2019 \u2013\u2026") << QByteArray("\x91q\x92 \x96\x85");
        QTest::newRow("no-break space, y diaeresis")
            << QStringLiteral("\u00a0\u00ff") << QByteArray("\xA0\xFF");
        QTest::newRow("euro at the end of a long value")
            << QStringLiteral("Price per dozen: 12\u20ac") << QByteArray("Price per dozen: 12\x80");
        QTest::newRow("curly quotes at the start of a long value")
            << QStringLiteral("\u201cRoses\u201d for Mary") << QByteArray("\x93Roses\x94 for Mary");
        QTest::newRow("Latin-1 letters over sixteen characters") << QStringLiteral(
            "\u00c0\u00e9\u00ee\u00f5\u00fc\u00df\u00e7\u00f1\u00c5\u00d8\u00e6\u00bf\u00a9\u00b0\u00bd\u00ff"
            "!") << QByteArray("\xC0\xE9\xEE\xF5\xFC\xDF\xE7\xF1\xC5\xD8\xE6\xBF\xA9\xB0\xBD\xFF!");
        QTest::newRow("Z caron, OE ligature") << QStringLiteral("\u017d\u0152") << QByteArray("\x8E\x8C");
    }

    void windows1252Bytes()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        OrderSnapshot o;
        o.txtDELDirections = value;
        const orderfile::Encoded encoded = orderfile::encode(o);
        QVERIFY(!encoded.unencodable);
        QCOMPARE(lines(encoded.bytes).at(44), bytes);
    }

    // Every BMP character, alone and amid plain text, is written or refused exactly as Qt's own
    // Windows-1252 encoder does it. The reference encodes each value to its end (Stateless), as a
    // file line must be: a lone high surrogate is then an error where it stands instead of being
    // held back for a partner, so every surrogate on its own is refused, named by its code.
    void everyBmpCharacter_data()
    {
        QTest::addColumn<int>("first");
        for (int first = 0; first < 0x10000; first += 0x100)
            QTest::addRow("U+%04X to U+%04X", first, first + 0xFF) << first;
    }

    void everyBmpCharacter()
    {
        QFETCH(int, first);
        QStringList wrong;
        for (int code = first; code <= first + 0xFF; ++code) {
            const QString alone(QChar(static_cast<char16_t>(code)));
            const QString amidText = QStringLiteral("Roses ") + alone + QStringLiteral(" for Mary");
            const QString name = QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
            if (const QString difference = differenceFromReference(alone, char32_t(code));
                !difference.isEmpty())
                wrong.append(name + QStringLiteral(" alone: ") + difference);
            if (const QString difference = differenceFromReference(amidText, char32_t(code));
                !difference.isEmpty())
                wrong.append(name + QStringLiteral(" amid text: ") + difference);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // A character beyond the BMP is two UTF-16 units but one character to the clerk: it is
    // refused and named whole. Surrogates that do not form a pair are named one by one.
    void outsideTheBmpNamedWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<uint>("character");
        QTest::newRow("first code point beyond the BMP") << QStringLiteral("\U00010000") << 0x10000u;
        QTest::newRow("emoji alone") << QStringLiteral("\U0001F600") << 0x1F600u;
        QTest::newRow("bouquet emoji after Latin-1 text")
            << QStringLiteral("Ren\u00e9e's roses \U0001F490") << 0x1F490u;
        QTest::newRow("last code point") << QStringLiteral("\U0010FFFF") << 0x10FFFFu;
        QTest::newRow("pair in the wrong order") << QString(QChar(0xDE00)) + QChar(0xD83D) << 0xDE00u;
        QTest::newRow("high surrogate before a letter")
            << QString(QChar(0xD83D)) + QLatin1Char('a') << 0xD83Du;
    }

    void outsideTheBmpNamedWhole()
    {
        QFETCH(QString, value);
        QFETCH(uint, character);
        QStringEncoder reference("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray standIn = reference.encode(value);
        QVERIFY(reference.hasError());
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        o.txtDELSpecial = value;
        const orderfile::Encoded encoded = orderfile::encode(o);
        QVERIFY(encoded.unencodable);
        QCOMPARE(encoded.unencodable->field, QStringLiteral("Special Instructions"));
        QCOMPARE(uint(encoded.unencodable->character), character);
        QVERIFY(encoded.bytes.isEmpty());
    }

    // A character Windows-1252 cannot hold is never written as a stand-in: the field and the
    // character are named instead, and no bytes come out.
    void unencodableCharacterNamed_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<uint>("character");
        QTest::newRow("L stroke in customer")
            << 0 << QStringLiteral("\u0141\u00f3d\u017a") << "Customer" << 0x141u;
        QTest::newRow("emoji on the card's second line")
            << 1 << QStringLiteral("Hi\n\U0001F600!") << "Encloser Card" << 0x1F600u;
        QTest::newRow("flower in the second item")
            << 2 << QStringLiteral("Ros\u00e9 \u273f") << "Item description 2" << 0x273Fu;
        QTest::newRow("C1 control U+0080 (Latin-1 would write the euro byte)")
            << 0 << QStringLiteral("a\u0080") << "Customer" << 0x80u;
        QTest::newRow("A macron late in a long card line")
            << 1 << QStringLiteral("Thanks for everything \u0100!") << "Encloser Card" << 0x100u;
        QTest::newRow("C1 control inside a long item")
            << 2 << QStringLiteral("Dozen roses\u0085 and more") << "Item description 2" << 0x85u;
        QTest::newRow("lone surrogate") << 1 << QString(QChar(0xD800)) << "Encloser Card" << 0xD800u;
        QTest::newRow("NUL pasted into the address")
            << 3 << QStringLiteral("12 Elm") + QChar(0) + QStringLiteral("St") << "Customer address" << 0u;
        QTest::newRow("NUL on the card") << 1 << QString(QChar(0)) << "Encloser Card" << 0u;
    }

    void unencodableCharacterNamed()
    {
        QFETCH(int, where);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(uint, character);
        OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
        if (where == 0)
            o.txtSENCustomer = value;
        else if (where == 1)
            o.txtCARCard = value;
        else if (where == 2)
            o.List1[1] = value;
        else
            o.txtSENAddress = value;
        const orderfile::Encoded encoded = orderfile::encode(o);
        QVERIFY(encoded.unencodable);
        QCOMPARE(encoded.unencodable->field, field);
        QCOMPARE(uint(encoded.unencodable->character), character);
        QVERIFY(encoded.bytes.isEmpty());
    }

    // The order form as it comes up, pressed at once: no occasion, so the start marker is line 36;
    // no contact type, so line 18 is "-1 "; an empty card text gives one empty line.
};

QTEST_GUILESS_MAIN(TestOrderBytes)
#include "tst_orderbytes.moc"
