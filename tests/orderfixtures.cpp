/*
 * Builds test orders in three ways: from fixed samples with named boxes changed, from a random
 * generator, and as the exact bytes of one saved file. A sample is filled in field by field, then
 * each change is looked up by control name in the program's own field table and written through a
 * member pointer. Random orders draw their text from the characters of Windows-1252, so that they
 * hold only what that encoding can carry. The Complete sample and the byte image describe the same
 * order and must be edited together. Two small helpers read a file back and cut it into lines for
 * comparison.
 */
#include "orderfixtures.h"

#include "orderfile/orderfields.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cstring>

namespace {
// Every character Windows-1252 holds that a single-line box can hold: no NUL, no line breaks.
QString windows1252Characters()
{
    // The result is in byte order and holds each kept character once, so a random index into it
    // gives all of them the same chance. Control characters such as tab are among them.
    QString all;
    for (int b = 1; b < 256; ++b) {
        // A line break inside a single-line value would shift every later line of a file that
        // stores one value to a line.
        if (b == '\r' || b == '\n')
            continue;
        const QByteArray byte(1, char(b));
        // A new decoder for each byte, so that no state carries over from the byte before.
        QStringDecoder decoder("windows-1252");
        // A byte from 0x80 to 0x9F that decodes to its own number has no character of its own and
        // is left out: 0x80 becomes U+20AC and stays. The test must stop at 0xA0, because from
        // there on the encoding agrees with Latin-1 and 0xE9 rightly decodes to U+00E9.
        const QString c = decoder.decode(byte);
        // The five bytes Windows-1252 leaves undefined.
        if (b >= 0x80 && b < 0xA0 && c.at(0).unicode() == b)
            continue;
        all += c;
    }
    return all;
}

// Gives up to maxLength random characters, and the padding below can add three more: a limit of 20
// allows 23. With noSlash, both kinds of slash become underscores, which leaves the length as it
// was. The text depends only on the generator's state, so the same seed gives the same text again.
QString randomText(QRandomGenerator& random, int maxLength, bool noSlash = false)
{
    static const QString chars = windows1252Characters();
    QString text;
    // The bound itself is never drawn, hence the + 1: lengths run from 0 to maxLength, and the
    // empty text is one of the cases.
    const int length = random.bounded(maxLength + 1);
    for (int i = 0; i < length; ++i) {
        QChar c = chars.at(random.bounded(int(chars.size())));
        if (noSlash && (c == QLatin1Char('/') || c == QLatin1Char('\\')))
            c = QLatin1Char('_');
        text += c;
    }
    // One text in five gets blanks at both ends, to show whether they survive. An empty text then
    // becomes three blanks, which is not the same as an empty box.
    if (random.bounded(5) == 0)
        text = QStringLiteral("  ") + text + QStringLiteral(" ");
    return text;
}

// Gives one to four lines joined by LF alone, the way the samples hold a multi-line box. An empty
// line can stand anywhere, so the text may begin or end with a line break or be empty altogether.
QString randomLines(QRandomGenerator& random)
{
    QStringList lines;
    const int count = 1 + random.bounded(4);
    // A third of the lines are made empty on purpose; randomText can return an empty one as well.
    for (int i = 0; i < count; ++i)
        lines.append(random.bounded(3) == 0 ? QString() : randomText(random, 30));
    return lines.join(QLatin1Char('\n'));
}
} // namespace

namespace orderfixtures {

// The samples as they are, before a case's changes.
static OrderSnapshot sample(Sample which)
{
    // A box that a case below does not mention keeps the value a new OrderSnapshot gives it.
    OrderSnapshot o;
    switch (which) {
    // This case must match completeOrderFile() value for value. Both work phone numbers are left
    // out and appear there as empty lines. The blanks around some values, the accented letters and
    // the euro sign are there to be preserved.
    case Sample::Complete:
        o.txtSENDate = QStringLiteral("6/20/2026");
        o.txtSENTime = QStringLiteral("9:15:00 AM");
        o.txtSENCustomer = QStringLiteral("  Ren\u00e9e Dubois ");
        o.txtSENAddress = QStringLiteral("12 Main St");
        o.txtSENCity = QStringLiteral("Charleston");
        o.txtSENState = QStringLiteral("WV");
        o.txtSENZip = QStringLiteral("25301");
        o.txtSENHomePH = QStringLiteral("304-555-0101");
        o.txtPAYccnumber = QStringLiteral("4111 1111 1111 1111");
        o.txtPAYexpdate = QStringLiteral("09/27");
        o.cmbcontacttypeListIndex = 2;
        o.cmbcontacttypeText = QStringLiteral("Wire in");
        o.cmbPAYWireText = QStringLiteral("2");
        o.txtPAYFloristName = QStringLiteral("Petals & Co");
        o.txtPAYFloristCity = QStringLiteral("Dayton");
        o.txtPAYFloristPH = QStringLiteral("937-555-0188");
        o.txtPAYPersonSpoke = QStringLiteral("Ann");
        o.txtPAYFloristNumber = QStringLiteral("F-1001");
        o.occasion = QStringLiteral("OptCAR3");
        o.txtDELDevliverto = QStringLiteral("Mary Smith");
        o.txtDELAddress = QStringLiteral("4 Oak Ave");
        o.txtDELCity = QStringLiteral("Huntington");
        o.txtDELState = QStringLiteral("WV");
        o.txtDELZip = QStringLiteral("25701");
        o.txtDELHomePH = QStringLiteral("304-555-0199");
        o.txtDELDTime = QStringLiteral("3:00 PM");
        o.txtDELDDate = QStringLiteral("6/26/2026");
        o.txtDELSpecial = QStringLiteral("Leave at back door  ");
        o.txtDELDirections = QStringLiteral("  Past the church");
        o.chkADDDiscountValue = 1;
        o.txtADDDiscount = QStringLiteral("5");
        o.txtADDdeliverycharge = QStringLiteral("7.50");
        o.txtADDRelaycharge = QStringLiteral("3.00");
        o.lblADDSubtotalresultCaption = QStringLiteral("87.5");
        o.chkADDtaxfreeValue = 0;
        o.lblADDTaxresultCaption = QStringLiteral(".06 TAX");
        o.txtADDTotal = QStringLiteral("98.15");
        o.List1 = QStringList { QStringLiteral("Dozen red roses"), QStringLiteral("Glass vase"),
            QStringLiteral("Caf\u00e9 roses") };
        // Prices belong to the items of List1 by position, so both lists need the same length. The
        // three add up to the subtotal above: 45.00 + 12.50 + 30 = 87.5.
        o.List2
            = QStringList { QStringLiteral("45.00"), QStringLiteral("12.50"), QStringLiteral("\u20ac30") };
        o.txtCARCard = QStringLiteral("Happy birthday, Mary!\nLove, Ren\u00e9e");
        o.txtCAROther = QStringLiteral("Surprise party");
        break;
    // Fills every box that checkmessages::required names, the other florist's included, so a test
    // can empty one box and expect that box's message alone to be at issue. It has no items and no
    // subtotal.
    case Sample::WalkIn:
        o.txtSENDate = QStringLiteral("6/25/2026");
        o.txtSENTime = QStringLiteral("2:05:09 PM");
        o.txtSENCustomer = QStringLiteral("Ann Smith");
        o.txtSENAddress = QStringLiteral("12 Main St");
        o.txtSENCity = QStringLiteral("Wheeling");
        o.txtSENState = QStringLiteral("WV");
        o.txtSENZip = QStringLiteral("26003");
        o.txtSENHomePH = QStringLiteral("304-555-0101");
        o.txtSENWorkPH = QStringLiteral("304-555-0102");
        o.txtPAYccnumber = QStringLiteral("4111111111111111");
        o.txtPAYexpdate = QStringLiteral("12/27");
        o.cmbcontacttypeListIndex = 0;
        o.cmbPAYWireText = QStringLiteral("1");
        o.txtPAYFloristName = QStringLiteral("Bloom & Co");
        o.txtPAYFloristCity = QStringLiteral("Pittsburgh");
        o.txtPAYFloristPH = QStringLiteral("412-555-0199");
        o.txtPAYPersonSpoke = QStringLiteral("Dana");
        o.txtPAYFloristNumber = QStringLiteral("FTD-4471");
        o.txtDELDevliverto = QStringLiteral("Mary Smith");
        o.txtDELAddress = QStringLiteral("9 Elm St");
        o.txtDELCity = QStringLiteral("Wheeling");
        o.txtDELState = QStringLiteral("WV");
        o.txtDELZip = QStringLiteral("26003");
        o.txtDELHomePH = QStringLiteral("304-555-0111");
        o.txtDELWorkPH = QStringLiteral("304-555-0112");
        o.txtDELDTime = QStringLiteral("3:00 PM");
        o.txtDELDDate = QStringLiteral("6/26/2026");
        o.txtDELSpecial = QStringLiteral("Ring twice");
        o.txtDELDirections = QStringLiteral("Blue house");
        o.txtADDdeliverycharge = QStringLiteral("5.00");
        o.txtADDRelaycharge = QStringLiteral("2.00");
        o.txtADDTotal = QStringLiteral("42.50");
        o.txtCARCard = QStringLiteral("Happy birthday, Mom!");
        break;
    // Deliberately has gaps: of the other florist only the name is given, and the delivery has no
    // city, zip or phone numbers. The amounts agree: 25.00 + 12.50 + 3.75 = 41.25, and with 6 %
    // added 43.725, rounded to 43.73.
    case Sample::Wire:
        o.txtSENDate = QStringLiteral("6/25/2026");
        o.txtSENTime = QStringLiteral("2:05:09 PM");
        o.txtSENCustomer = QStringLiteral("Jane Smith");
        o.txtSENAddress = QStringLiteral("12 Elm St");
        o.txtSENCity = QStringLiteral("Wheeling");
        o.txtSENState = QStringLiteral("WV");
        o.txtSENZip = QStringLiteral("26003");
        o.txtSENHomePH = QStringLiteral("304-555-0101");
        o.txtPAYccnumber = QStringLiteral("4111111111111111");
        o.txtPAYexpdate = QStringLiteral("09/27");
        o.cmbcontacttypeListIndex = 2;
        o.cmbPAYWireText = QStringLiteral("1");
        o.txtPAYFloristName = QStringLiteral("Bloom & Co");
        o.occasion = QStringLiteral("OptCAR9");
        o.txtDELDevliverto = QStringLiteral("Mary Jones");
        o.txtDELAddress = QStringLiteral("3 Oak Ave");
        o.txtDELState = QStringLiteral("WV");
        o.txtDELDTime = QStringLiteral("2:05:09 PM");
        o.txtDELDDate = QStringLiteral("6/25/2026");
        o.txtDELSpecial = QStringLiteral("Ring twice");
        o.lblADDSubtotalresultCaption = QStringLiteral("41.25");
        o.lblADDTaxresultCaption = QStringLiteral(".06 TAX");
        o.txtADDTotal = QStringLiteral("43.73");
        o.List1
            = QStringList { QStringLiteral("Red roses"), QStringLiteral("Vase"), QStringLiteral("Balloon") };
        o.List2 = QStringList { QStringLiteral("25.00"), QStringLiteral("12.50"), QStringLiteral("3.75") };
        o.txtCARCard = QStringLiteral("Love, Jane");
        o.txtCAROther = QStringLiteral("Shop anniversary");
        break;
    // Has a subtotal but no items, and no details of another florist. The total follows from the
    // amounts: 45 + 2.70 tax + 5.00 + 2.50 = 55.20.
    case Sample::Printed:
        o.txtSENDate = QStringLiteral("6/25/2026");
        o.txtSENTime = QStringLiteral("2:05:09 PM");
        o.txtSENCustomer = QStringLiteral("Jane Smith");
        o.txtSENAddress = QStringLiteral("12 Elm St");
        o.txtSENCity = QStringLiteral("Wheeling");
        o.txtSENState = QStringLiteral("WV");
        o.txtSENZip = QStringLiteral("26003");
        o.txtSENHomePH = QStringLiteral("304-555-0101");
        o.txtSENWorkPH = QStringLiteral("304-555-0102");
        o.txtPAYccnumber = QStringLiteral("4111111111111111");
        o.txtPAYexpdate = QStringLiteral("09/27");
        o.cmbcontacttypeText = QStringLiteral("contact type");
        o.cmbPAYWireText = QStringLiteral("Wire type");
        o.txtCARCard = QStringLiteral("Love, Jane");
        o.txtDELDevliverto = QStringLiteral("Mary Jones");
        o.txtDELAddress = QStringLiteral("3 Oak Ave");
        o.txtDELCity = QStringLiteral("Moundsville");
        o.txtDELState = QStringLiteral("WV");
        o.txtDELZip = QStringLiteral("26041");
        o.txtDELHomePH = QStringLiteral("304-555-0201");
        o.txtDELWorkPH = QStringLiteral("304-555-0202");
        o.txtDELDTime = QStringLiteral("2:05:09 PM");
        o.txtDELDDate = QStringLiteral("6/25/2026");
        o.txtDELSpecial = QStringLiteral("Ring twice");
        o.txtDELDirections = QStringLiteral("Left at the church");
        o.txtADDdeliverycharge = QStringLiteral("5.00");
        o.txtADDRelaycharge = QStringLiteral("2.50");
        o.lblADDSubtotalresultCaption = QStringLiteral("45");
        o.lblADDTaxresultCaption = QStringLiteral(".06 TAX");
        o.txtADDTotal = QStringLiteral("55.20");
        break;
    }
    return o;
}

// Each constructor sets just one of text, number and entries, and order() tells the kind of change
// by which one is set. The control's name is kept as a pointer, so the string must outlive the
// Change; a literal does.
Change::Change(const char* control, const QString& text)
    : control(control)
    , text(text)
{ }

// The literal is read as UTF-8, so accented letters can be written directly in a test.
Change::Change(const char* control, const char* text)
    : Change(control, QString::fromUtf8(text))
{ }

// A literal 0 comes here and not to the const char* constructor, since an exact match for int
// ranks above a conversion to a null pointer.
Change::Change(const char* control, int number)
    : control(control)
    , number(number)
{ }

Change::Change(const char* control, const QStringList& entries)
    : control(control)
    , entries(entries)
{ }

// Changes are applied in the order given, so the later of two changes to one box wins. An empty
// text or a 0 counts as a change like any other, as the tests below ask whether a value is
// present, not what it is.
OrderSnapshot order(Sample which, const QList<Change>& changes)
{
    OrderSnapshot o = sample(which);
    for (const Change& change : changes) {
        bool changed = false;
        // The search goes on after a match: a control may have several fields, and the kind of the
        // value decides which of them it goes to.
        for (const orderfields::Field& f : orderfields::fields()) {
            if (std::strcmp(f.control, change.control) != 0)
                continue;
            if (change.text && f.member.text) {
                o.*f.member.text = *change.text;
                changed = true;
            } else if (change.number && f.member.number) {
                o.*f.member.number = *change.number;
                changed = true;
            } else if (change.entries && f.member.list) {
                o.*f.member.list = *change.entries;
                changed = true;
            }
        }
        // A misspelt name, or a text given for a box that holds only a number, ends the run here.
        // Otherwise the test would go on with the unchanged sample and could pass for the wrong
        // reason.
        if (!changed)
            qFatal("no field %s of that kind", change.control);
    }
    return o;
}

// The bytes expected for Sample::Complete. Numbers such as the list index and the check boxes
// stand between blanks (" 2 "), while texts stand bare ("2" for the wire type). The contact type's
// text is not in the file, only its index. Lists and multi-line texts run up to a marker line, and
// the LF inside the card text becomes CR LF.
QByteArray completeOrderFile()
{
    // Some literals are split after a hex escape because the escape takes in every hex digit that
    // follows: "\xE9" directly before an e, or "\x80" before 30, would be read as one longer
    // number. Where a blank follows, no split is needed.
    return QByteArray("6/20/2026\r\n"
                      "9:15:00 AM\r\n"
                      "  Ren\xE9"
                      "e Dubois \r\n"
                      "12 Main St\r\n"
                      "Charleston\r\n"
                      "WV\r\n"
                      "25301\r\n"
                      "304-555-0101\r\n"
                      "\r\n"
                      "4111 1111 1111 1111\r\n"
                      "09/27\r\n"
                      "2\r\n"
                      "Petals & Co\r\n"
                      "Dayton\r\n"
                      "937-555-0188\r\n"
                      "Ann\r\n"
                      "F-1001\r\n"
                      " 2 \r\n"
                      "OptCAR3\r\n"
                      "Mary Smith\r\n"
                      "4 Oak Ave\r\n"
                      "Huntington\r\n"
                      "WV\r\n"
                      "25701\r\n"
                      "304-555-0199\r\n"
                      "\r\n"
                      "3:00 PM\r\n"
                      "6/26/2026\r\n"
                      " 1 \r\n"
                      "5\r\n"
                      "7.50\r\n"
                      "3.00\r\n"
                      "87.5\r\n"
                      " 0 \r\n"
                      ".06 TAX\r\n"
                      "98.15\r\n"
                      " ***STARTING MULTI LISTING***\r\n"
                      "Dozen red roses\r\n"
                      "Glass vase\r\n"
                      "Caf\xE9 roses\r\n"
                      "***END LIST1***\r\n"
                      "45.00\r\n"
                      "12.50\r\n"
                      "\x80"
                      "30\r\n"
                      "***END LIST2***\r\n"
                      "Happy birthday, Mary!\r\n"
                      "Love, Ren\xE9"
                      "e\r\n"
                      "***END CARD***\r\n"
                      "Surprise party\r\n"
                      "***END OTHER DESCRIPTION***\r\n"
                      "Leave at back door  \r\n"
                      "***END SPECIAL***\r\n"
                      "  Past the church\r\n"
                      "***END DIRECTIONS***\r\n");
}

// Sets every kind of field, but leaves the contact type's text as a new snapshot has it. The order
// of the draws is part of the result: adding or moving one changes all later values for the same
// seed.
OrderSnapshot randomOrder(QRandomGenerator& random)
{
    OrderSnapshot o;
    for (QString* text : { &o.txtSENDate, &o.txtSENTime, &o.txtSENAddress, &o.txtSENCity, &o.txtSENState,
             &o.txtSENZip, &o.txtSENHomePH, &o.txtSENWorkPH, &o.txtPAYccnumber, &o.txtPAYexpdate,
             &o.txtPAYFloristName, &o.txtPAYFloristCity, &o.txtPAYFloristPH, &o.txtPAYPersonSpoke,
             &o.txtPAYFloristNumber, &o.txtDELDevliverto, &o.txtDELAddress, &o.txtDELCity, &o.txtDELState,
             &o.txtDELZip, &o.txtDELHomePH, &o.txtDELWorkPH, &o.txtDELDTime, &o.txtDELDDate, &o.txtDELSpecial,
             &o.txtDELDirections, &o.txtADDDiscount, &o.txtADDdeliverycharge, &o.txtADDRelaycharge,
             &o.lblADDTaxresultCaption, &o.txtADDTotal })
        *text = randomText(random, 20);
    // The customer's name is kept shorter than the other texts and free of slashes.
    o.txtSENCustomer = randomText(random, 12, true);
    o.cmbPAYWireText = random.bounded(2) ? QString::number(1 + random.bounded(4)) : randomText(random, 8);
    // Runs from -1, nothing selected, to 4.
    o.cmbcontacttypeListIndex = random.bounded(6) - 1;
    o.chkADDDiscountValue = random.bounded(2);
    o.chkADDtaxfreeValue = random.bounded(2);
    o.occasion = random.bounded(3) == 0 ? QString() : QStringLiteral("OptCAR%1").arg(1 + random.bounded(9));
    // One order in ten is long, with 150 to 249 items; the others have 0 to 5, so an empty list
    // comes up too.
    const int items = random.bounded(10) == 0 ? 150 + random.bounded(100) : random.bounded(6);
    double subtotal = 0;
    for (int i = 0; i < items; ++i) {
        o.List1.append(randomText(random, 25));
        // Drawn as whole cents, 0 to 99999, so that each price has exactly two decimals, from 0.00
        // to 999.99.
        const int cents = random.bounded(100000);
        o.List2.append(QString::number(cents / 100.0, 'f', 2));
        subtotal += cents / 100.0;
    }
    // Fifteen significant digits hide the rounding errors of the sum and drop trailing zeros: 0.1
    // + 0.2 gives 0.3, and 45.00 + 12.50 gives 57.5. Without items the caption is empty, not 0.
    o.lblADDSubtotalresultCaption = items ? QString::number(subtotal, 'g', 15) : QString();
    o.txtCARCard = randomLines(random);
    o.txtCAROther = randomLines(random);
    return o;
}

// Accepts lines ended by CR LF or LF and returns them without their ends, still as raw bytes.
QList<QByteArray> lines(const QByteArray& file)
{
    QList<QByteArray> out = file.split('\n');
    // The piece after the last LF is no line. Only that one is dropped, so a real empty line at
    // the end stays: "a\r\n\r\n" gives "a" and an empty line. An empty file gives no lines.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray& line : out) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return out;
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller that must
// tell them apart has to check for the file itself.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    // Opened without the Text flag, so that CR LF arrives unchanged and can be compared byte for
    // byte.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace orderfixtures
