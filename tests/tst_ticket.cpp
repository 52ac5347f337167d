// The shop's ticket laid out on a recording surface, without a window or a printer: what each of
// its three parts shows of an order, what none of them may show, where its lines stand on the
// sheet, and how a part too long for its third goes on on the next sheet.
#include "modules/ticket.h"
#include "orderfile/shopwords.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "platform/surface/printsurface.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <map>

// The data tables carry whole orders through QVariant, which needs the type declared. The macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(OrderSnapshot)

namespace {
using Parts = std::array<QStringList, 3>;
// Passed to the ticket as the current day, so an unsaved order is named "6.25" plus its customer
// on whatever day the tests run.
const QDate Today(2026, 6, 25);
// These three serve both as indexes into Parts and as the number of the third counted from the
// top, which print() works out from a line's height on the sheet.
constexpr int Work = 0;
constexpr int Slip = 1;
constexpr int Card = 2;

// A phone-in order of every field the ticket reads, a card number and expiry it must not print.
OrderSnapshot phoneOrder()
{
    OrderSnapshot o = orderfixtures::order(orderfixtures::Sample::Complete);
    o.txtSENDate = QStringLiteral("6/25/2026");
    o.txtSENTime = QStringLiteral("2:05:09 PM");
    o.txtSENCustomer = QStringLiteral("Smith");
    o.txtSENWorkPH = QStringLiteral("304-555-0102");
    o.txtDELWorkPH = QStringLiteral("304-555-0198");
    // Index and text are set as a pair because the rows below vary them separately: an index of -1
    // with a text stands for something typed into the box.
    o.cmbcontacttypeListIndex = 1;
    o.cmbcontacttypeText = QStringLiteral("Phone in");
    return o;
}

// One printing of a ticket in two views: the surface keeps position, font and boldness of every
// run, the sheets keep plain lines for comparing text. print() appends to the sheets, so each
// printing gets a Printed of its own.
struct Printed
{
    platform::RecordingSurface surface { true };
    // Each sheet's parts, top to bottom, as lines: the runs of one height joined by a blank, left
    // to right.
    QList<Parts> sheets;
};

// The lines each statement of the ticket stands on, by sheet and third.
void print(Printed& p, const OrderSnapshot& order, const QString& shop = QString())
{
    printTicket(p.surface, order, Today, QString(), shop);
    const double third = p.surface.Height() / 3;
    // The sorted keys do the ordering: sheet, third and height first, then the distance from the
    // left. Lines therefore come out in reading order however the ticket placed its runs. Two runs
    // share a line only if their heights are exactly equal.
    std::map<std::tuple<int, int, double>, std::map<double, QString>> rows;
    for (const auto& placed : p.surface.placed()) {
        // The cast cuts off the fraction. On a sheet 9000 high a third is 3000, so a height of
        // 2999 gives part 0 and 3000 gives part 1. A run must start above the sheet's lower edge,
        // since 3 would lie outside Parts.
        const int part = static_cast<int>(placed.y / third);
        rows[{ placed.page, part, placed.y }][placed.x] = placed.statement;
    }
    // Sized before the loop, which writes by index. Pages count from 1 and the list from 0, hence
    // the subtraction of 1 below.
    p.sheets.resize(p.surface.pages());
    for (const auto& [where, runs] : rows) {
        QStringList line;
        for (const auto& run : runs)
            line.append(run.second);
        p.sheets[std::get<0>(where) - 1][std::get<1>(where)].append(line.join(QLatin1Char(' ')));
    }
}

// Whether the lines hold the wanted ones, in their order, among others.
bool holdsInOrder(const QStringList& lines, const QStringList& wanted)
{
    // The search for each wanted line starts just past the previous hit. In A, B, C the wanted A,
    // C is found at 0 and 2; for C, A the search for A starts at 3 and fails. A line wanted twice
    // must be there twice, and an empty list is always held.
    qsizetype at = 0;
    for (const QString& w : wanted) {
        // Compares whole lines, so a wanted text that is only part of a printed line does not
        // count.
        at = lines.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

QString shown(const Parts& parts)
{
    // Text for failure messages. The three parts go into a single arg() call, so a percent sign
    // with a digit inside an order's text is not taken for a place to fill.
    return QStringLiteral("\n--- work ticket\n%1\n--- delivery slip\n%2\n--- enclosure card\n%3")
        .arg(parts[Work].join(QLatin1Char('\n')), parts[Slip].join(QLatin1Char('\n')),
            parts[Card].join(QLatin1Char('\n')));
}
} // namespace

class TestTicket final : public QObject
{
    Q_OBJECT

private slots:
    // Weekday names and date order depend on the locale. Fixing it once before all tests makes
    // "Friday 6/26/2026" come out alike on every machine.
    void initTestCase() { platform::clock::setLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each row is an order with the lines wanted in each part, in order, and in "nowhere" the
    // pieces of text that no line of any part may contain. An empty list claims nothing, so a row
    // can keep to the one part it is about.
    void parts_data()
    {
        QTest::addColumn<OrderSnapshot>("order");
        QTest::addColumn<QStringList>("work");
        QTest::addColumn<QStringList>("slip");
        QTest::addColumn<QStringList>("card");
        QTest::addColumn<QStringList>("nowhere");

        const OrderSnapshot phone = phoneOrder();
        // One expected line, though the ticket may place labels and values as separate runs:
        // print() joins all runs of one height with blanks.
        const QString wireFields = QStringLiteral(
            "Florist: Petals & Co City: Dayton Phone: 937-555-0188 Number: F-1001 Spoke to: Ann");
        // The phone-in order has these wire details filled in too, so the rows that forbid them
        // prove that the contact type decides whether they are printed, not whether the fields are
        // empty.
        const QStringList wireTexts { QStringLiteral("Petals"), QStringLiteral("Dayton"),
            QStringLiteral("F-1001") };
        // Amounts appear as the order holds them, "87.5" beside "7.50", without being brought to
        // one format. Other lines may stand between the wanted ones, so an added line passes here,
        // while a missing, changed or moved one fails.
        QTest::newRow("phone in: every part whole")
            << phone
            << QStringList { QStringLiteral("Work ticket"),
                   QStringLiteral("Order: 6.25Smith.DAT Order date: 6/25/2026 2:05:09 PM"),
                   QStringLiteral("PHONE IN"), QStringLiteral("For: Mary Smith"),
                   QStringLiteral("Delivery: Friday 6/26/2026, 3:00 PM"),
                   QStringLiteral("Occasion: Birthday"), QStringLiteral("Items: Dozen red roses 45.00"),
                   QStringLiteral("Glass vase 12.50"), QStringLiteral("Caf\u00e9 roses \u20ac30"),
                   QStringLiteral("Subtotal: 87.5 Discount: 5 Delivery charge: 7.50 Wire charge: 3.00 Tax: "
                                  ".06 TAX Total: 98.15"),
                   QStringLiteral("Card: Happy birthday, Mary!"), QStringLiteral("Love, Ren\u00e9e"),
                   QStringLiteral("Special instructions: Leave at back door"),
                   QStringLiteral("Sender: Smith Phone: 304-555-0101 Work phone: 304-555-0102") }
            << QStringList { QStringLiteral("Delivery slip"), QStringLiteral("Order: 6.25Smith.DAT"),
                   QStringLiteral("Deliver to: Mary Smith"), QStringLiteral("4 Oak Ave"),
                   QStringLiteral("Huntington, WV 25701"), QStringLiteral("Phone: 304-555-0199"),
                   QStringLiteral("Work phone: 304-555-0198"),
                   QStringLiteral("Delivery: Friday 6/26/2026, 3:00 PM"),
                   QStringLiteral("Directions: Past the church"),
                   QStringLiteral("Special instructions: Leave at back door"), QStringLiteral("From: Smith"),
                   QStringLiteral("Received by ____________") }
            << QStringList { QStringLiteral("Enclosure card"), QStringLiteral("Birthday"),
                   QStringLiteral("Happy birthday, Mary!"), QStringLiteral("Love, Ren\u00e9e") }
            << (QStringList { QStringLiteral("Wire:") } + wireTexts);

        OrderSnapshot walkIn = phone;
        walkIn.cmbcontacttypeListIndex = 0;
        walkIn.cmbcontacttypeText = QStringLiteral("Walk in");
        QTest::newRow("walk in: no wire details")
            << walkIn << QStringList { QStringLiteral("Work ticket"), QStringLiteral("WALK IN") }
            << QStringList() << QStringList() << (QStringList { QStringLiteral("Wire:") } + wireTexts);

        const char* wires[] = { "Wire in", "Wire out(Walk in)", "Wire out(Phone in)" };
        // The three wire contacts have the list indexes 2 to 4, and each gets another wire type.
        // For i = 1 the contact index is 3, the wire type's index 1 and its text "2", so the lines
        // are "WIRE OUT(WALK IN)" and "Wire: 2 Florist: Petals & Co ...".
        for (int i = 0; i < 3; ++i) {
            OrderSnapshot wire = phone;
            wire.cmbcontacttypeListIndex = 2 + i;
            wire.cmbcontacttypeText = QLatin1String(wires[i]);
            wire.cmbPAYWireListIndex = i;
            wire.cmbPAYWireText = QString::number(i + 1);
            QTest::newRow(wires[i]) << wire
                                    << QStringList { QString::fromLatin1(wires[i]).toUpper(),
                                           QStringLiteral("Wire: %1 ").arg(i + 1) + wireFields }
                                    << QStringList() << QStringList() << QStringList();
        }

        OrderSnapshot noWireType = phone;
        noWireType.cmbcontacttypeListIndex = 2;
        noWireType.cmbcontacttypeText = QStringLiteral("Wire in");
        // With nothing chosen the box still has a text, "Wire type". It must not be printed as a
        // value, so the line starts at "Florist:" and has no "Wire:" label, while the other wire
        // details stay.
        noWireType.cmbPAYWireListIndex = -1;
        noWireType.cmbPAYWireText = QStringLiteral("Wire type");
        QTest::newRow("wire order without its wire type")
            << noWireType << QStringList { QStringLiteral("WIRE IN"), wireFields } << QStringList()
            << QStringList() << QStringList { QStringLiteral("Wire:") };

        OrderSnapshot typedContact = phone;
        // A contact that is not in the list is printed in capitals like the others, but does not
        // count as a wire order, so the wire details stay out.
        typedContact.cmbcontacttypeListIndex = -1;
        typedContact.cmbcontacttypeText = QStringLiteral("Fax");
        QTest::newRow("contact type typed into its box")
            << typedContact << QStringList { QStringLiteral("FAX") } << QStringList() << QStringList()
            << QStringList { QStringLiteral("Wire:") };

        OrderSnapshot noContact = phone;
        noContact.cmbcontacttypeListIndex = -1;
        // The index is -1 here as for the typed "Fax", so only the text tells them apart: "contact
        // type" means that none was chosen. The forbidden text is in capitals because that is how
        // a contact would be printed.
        noContact.cmbcontacttypeText = QStringLiteral("contact type");
        QTest::newRow("no contact type") << noContact << QStringList() << QStringList() << QStringList()
                                         << QStringList { QStringLiteral("CONTACT TYPE") };

        OrderSnapshot noItems = phone;
        // The two lists belong together by position, description and price, so both are emptied.
        noItems.List1.clear();
        noItems.List2.clear();
        QTest::newRow("no items") << noItems
                                  << QStringList { QStringLiteral("Occasion: Birthday"),
                                         QStringLiteral("Card: Happy birthday, Mary!") }
                                  << QStringList() << QStringList()
                                  << QStringList { QStringLiteral("Items:") };

        // The sums as the form holds them: an empty box and a discount whose box is not ticked
        // leave theirs out; only the work ticket shows them.
        OrderSnapshot someSums = phone;
        // Only the tick is taken away. The discount's amount is still in the order, and the line
        // must leave it out all the same.
        someSums.chkADDDiscountValue = 0;
        someSums.txtADDRelaycharge.clear();
        // The tax caption is printed as it stands after its label, so words such as "NO TAX"
        // appear where an amount would.
        someSums.lblADDTaxresultCaption = QStringLiteral("NO TAX");
        QTest::newRow("sums left out where empty")
            << someSums
            << QStringList { QStringLiteral("Caf\u00e9 roses \u20ac30"),
                   QStringLiteral("Subtotal: 87.5 Delivery charge: 7.50 Tax: NO TAX Total: 98.15"),
                   QStringLiteral("Card: Happy birthday, Mary!") }
            << QStringList() << QStringList()
            << QStringList { QStringLiteral("Discount:"), QStringLiteral("Wire charge:") };

        // Where the texts break depends on the surface, on which a character is as wide as its
        // font size times 10, as reckoned in nothingThatMustNotShow. The price stands at the end
        // of an item's first line, not of its last. A change of font size or column width moves
        // the breaks and needs new expected lines.
        OrderSnapshot longTexts = phone;
        longTexts.txtDELDirections = QStringLiteral(
            "Take the river road north past the old mill and the church, then turn left at the second light "
            "after the bridge and look for the blue mailbox");
        longTexts.List1 = QStringList { QStringLiteral("Tall arrangement of white lilies, blue delphinium, "
                                                       "snapdragons and eucalyptus in a square glass vase "
                                                       "with a bow") };
        longTexts.List2 = QStringList { QStringLiteral("85.00") };
        QTest::newRow("long texts wrap in their part")
            << longTexts
            << QStringList { QStringLiteral(
                                 "Items: Tall arrangement of white lilies, blue delphinium, snapdragons and "
                                 "eucalyptus in a 85.00"),
                   QStringLiteral("square glass vase with a bow") }
            << QStringList { QStringLiteral("Directions: Take the river road north past the old mill and the "
                                            "church, then "
                                            "turn left at the second"),
                   QStringLiteral("light after the bridge and look for the blue mailbox") }
            << QStringList() << QStringList();

        // Without a customer the name is the day alone, "6.25.DAT", and without an address the
        // slip is a pickup slip. "Pickup:" stays there with nothing after it, while other labels
        // go together with their missing values.
        QTest::newRow("nothing filled in")
            << OrderSnapshot {}
            << QStringList { QStringLiteral("Work ticket"), QStringLiteral("Order: 6.25.DAT") }
            << QStringList { QStringLiteral("Pickup"), QStringLiteral("Order: 6.25.DAT"),
                   QStringLiteral("Pickup:"), QStringLiteral("Received by ____________") }
            << QStringList { QStringLiteral("Enclosure card") }
            << QStringList { QStringLiteral("Phone:"), QStringLiteral("Occasion:"),
                   QStringLiteral("Deliver to:"), QStringLiteral("From:"), QStringLiteral("Card:") };

        OrderSnapshot someEmpty = phone;
        someEmpty.txtDELHomePH.clear();
        // A field of blanks only counts as empty, the same as a cleared one.
        someEmpty.txtDELWorkPH = QStringLiteral("   ");
        someEmpty.txtDELCity.clear();
        someEmpty.txtDELDDate.clear();
        someEmpty.txtDELDTime.clear();
        someEmpty.txtDELDirections.clear();
        someEmpty.txtSENHomePH.clear();
        // "Delivery:" stays as a bare label, and the missing city takes its comma along, leaving
        // "WV 25701". The blank before the forbidden "Phone:" aims at a label within a line, as in
        // the sender's; "Work phone:" does not match because of its small p.
        QTest::newRow("empty fields leave their lines out")
            << someEmpty << QStringList { QStringLiteral("Sender: Smith Work phone: 304-555-0102") }
            << QStringList { QStringLiteral("Deliver to: Mary Smith"), QStringLiteral("4 Oak Ave"),
                   QStringLiteral("WV 25701"), QStringLiteral("Delivery:"),
                   QStringLiteral("Special instructions: Leave at back door") }
            << QStringList() << QStringList { QStringLiteral(" Phone:"), QStringLiteral("Directions:") };

        // A pickup: no address to go to (the form's state alone is none).
        OrderSnapshot pickup = phone;
        pickup.txtDELAddress.clear();
        pickup.txtDELCity.clear();
        pickup.txtDELZip.clear();
        pickup.txtDELState = QStringLiteral("WV");
        // The order still has directions, but a pickup slip leaves them out. The recipient's
        // phones stay, and the line with day and time changes its label from "Delivery:" to
        // "Pickup:".
        QTest::newRow("pickup: said beside the contact type, a pickup slip")
            << pickup
            << QStringList { QStringLiteral("PHONE IN PICKUP"), QStringLiteral("For: Mary Smith"),
                   QStringLiteral("Pickup: Friday 6/26/2026, 3:00 PM") }
            << QStringList { QStringLiteral("Pickup"), QStringLiteral("Order: 6.25Smith.DAT"),
                   QStringLiteral("Pickup by: Mary Smith"), QStringLiteral("Phone: 304-555-0199"),
                   QStringLiteral("Work phone: 304-555-0198"),
                   QStringLiteral("Pickup: Friday 6/26/2026, 3:00 PM"),
                   QStringLiteral("Special instructions: Leave at back door"), QStringLiteral("From: Smith"),
                   QStringLiteral("Received by ____________") }
            << QStringList()
            << QStringList { QStringLiteral("WV"), QStringLiteral("Delivery slip"),
                   QStringLiteral("Deliver to:"), QStringLiteral("Directions:"),
                   QStringLiteral("Delivery:") };
        // The address is kept, so this is still a delivery. With city and zip both empty the state
        // is dropped, whereas in the row of empty fields above, the zip keeps it on the slip.
        OrderSnapshot stateAlone = phone;
        stateAlone.txtDELCity.clear();
        stateAlone.txtDELZip.clear();
        QTest::newRow("the state alone is no place")
            << stateAlone << QStringList()
            << QStringList { QStringLiteral("Deliver to: Mary Smith"), QStringLiteral("4 Oak Ave"),
                   QStringLiteral("Phone: 304-555-0199") }
            << QStringList() << QStringList { QStringLiteral("WV") };
        OrderSnapshot ownPickup = pickup;
        // With no recipient the customer is the one who picks up. The name then stands behind
        // "Pickup by:", and a "From:" line would only repeat it.
        ownPickup.txtDELDevliverto.clear();
        ownPickup.cmbcontacttypeListIndex = -1;
        ownPickup.cmbcontacttypeText = QStringLiteral("contact type");
        QTest::newRow("pickup by the customer, no contact type")
            << ownPickup << QStringList { QStringLiteral("PICKUP") }
            << QStringList { QStringLiteral("Pickup by: Smith") } << QStringList()
            << QStringList { QStringLiteral("From:"), QStringLiteral("For:") };

        // Text that cannot be read as a date is no error: it is printed as typed, without a
        // weekday, and the time still follows after a comma.
        OrderSnapshot typedDate = phone;
        typedDate.txtDELDDate = QStringLiteral("after the funeral");
        QTest::newRow("delivery date that is no date: as typed")
            << typedDate << QStringList { QStringLiteral("Delivery: after the funeral, 3:00 PM") }
            << QStringList { QStringLiteral("Delivery: after the funeral, 3:00 PM") } << QStringList()
            << QStringList();

        // "Jun 27" is completed to 6/27/2026 and gets its weekday like a full date. As the time is
        // empty, the comma before it goes too.
        OrderSnapshot shortDate = phone;
        shortDate.txtDELDDate = QStringLiteral("Jun 27");
        shortDate.txtDELDTime.clear();
        QTest::newRow("delivery date without a year: the order's")
            << shortDate << QStringList { QStringLiteral("Delivery: Saturday 6/27/2026") }
            << QStringList { QStringLiteral("Delivery: Saturday 6/27/2026") } << QStringList()
            << QStringList();

        // Without a date the time follows the label directly, with no comma in front.
        OrderSnapshot onlyTime = phone;
        onlyTime.txtDELDDate.clear();
        QTest::newRow("delivery time alone")
            << onlyTime << QStringList { QStringLiteral("Delivery: 3:00 PM") }
            << QStringList { QStringLiteral("Delivery: 3:00 PM") } << QStringList() << QStringList();

        OrderSnapshot other = phone;
        // The field holds the name of the option, not its caption. This option stands for a typed
        // description, which is printed on both parts in place of "Other".
        other.occasion = QStringLiteral("OptCAR9");
        QTest::newRow("other: the description typed")
            << other << QStringList { QStringLiteral("Occasion: Surprise party") } << QStringList()
            << QStringList { QStringLiteral("Enclosure card"), QStringLiteral("Surprise party") }
            << QStringList { QStringLiteral("Other") };

        OrderSnapshot noOccasion = phone;
        // The description typed for "Other" remains in the order when no occasion is chosen. It
        // must not reach the ticket, so the card's text is the first thing after the heading.
        noOccasion.occasion.clear();
        QTest::newRow("no occasion, a description typed before")
            << noOccasion << QStringList() << QStringList()
            << QStringList { QStringLiteral("Enclosure card"), QStringLiteral("Happy birthday, Mary!") }
            << QStringList { QStringLiteral("Occasion:"), QStringLiteral("Surprise party"),
                   QStringLiteral("Birthday") };
    }

    void parts()
    {
        QFETCH(OrderSnapshot, order);
        QFETCH(QStringList, work);
        QFETCH(QStringList, slip);
        QFETCH(QStringList, card);
        QFETCH(QStringList, nowhere);
        Printed p;
        print(p, order);
        // Each of these orders fits on one sheet. The checks below look only at the first, so a
        // second sheet would hide lines from them.
        QCOMPARE(p.sheets.size(), 1);
        const Parts& sheet = p.sheets.first();
        QVERIFY2(holdsInOrder(sheet[Work], work), qPrintable(shown(sheet)));
        QVERIFY2(holdsInOrder(sheet[Slip], slip), qPrintable(shown(sheet)));
        QVERIFY2(holdsInOrder(sheet[Card], card), qPrintable(shown(sheet)));
        for (const QStringList& part : sheet) {
            for (const QString& line : part) {
                // Searches within the lines, unlike the wanted lists, which are compared line by
                // line. A forbidden label is therefore found in the middle of a line as well.
                for (const QString& n : nowhere)
                    QVERIFY2(!line.contains(n), qPrintable(n + QStringLiteral(" in:") + shown(sheet)));
            }
        }
    }

    // What no part may show of any order: the card number (not a digit of it, masked or not) and
    // its expiry anywhere, prices on the slip and the card; and each part starts with its heading,
    // in bold, with every line inside its third and the sheet's width.
    void nothingThatMustNotShow_data() { parts_data(); }
    void nothingThatMustNotShow()
    {
        // Only the order is taken from the shared rows. The rules here hold for every one of them,
        // so a row added to parts_data is checked by this test too.
        QFETCH(OrderSnapshot, order);
        Printed p;
        print(p, order);
        // The address alone decides the slip's heading, and one of blanks counts as none. This
        // must follow the same rule as the ticket, or the rows for pickups fail.
        const QString headings[] = { QStringLiteral("Work ticket"),
            order.txtDELAddress.trimmed().isEmpty() ? QStringLiteral("Pickup")
                                                    : QStringLiteral("Delivery slip"),
            QStringLiteral("Enclosure card") };
        const Parts& sheet = p.sheets.first();
        for (int part = 0; part < 3; ++part) {
            // value(0) gives an empty text for a part without lines, so the test fails with a
            // comparison instead of reading past the end.
            QCOMPARE(sheet[part].value(0), headings[part]);
            for (const QString& line : sheet[part]) {
                // Looking for the last four digits also catches a number that was masked but kept
                // them.
                QVERIFY2(!line.contains(QLatin1String("1111")) && !line.contains(QLatin1String("09/27")),
                    qPrintable(line));
                for (const QString& price :
                    order.List2 + QStringList { order.txtADDTotal, order.txtADDdeliverycharge }) {
                    // The work ticket may show prices. Empty amounts are skipped because every
                    // line contains the empty text, which would fail orders that have no sums.
                    if (part != Work && !price.isEmpty())
                        QVERIFY2(!line.contains(price), qPrintable(line));
                }
            }
        }
        const double third = p.surface.Height() / 3;
        for (const auto& placed : p.surface.placed()) {
            // The measure of the recording surface: a character is font size times 10 wide and a
            // line font size times 24 high. Twelve characters in size 10 take 1200 by 240.
            const double width = placed.statement.size() * placed.fontSize * 10.0;
            const double height = placed.fontSize * 24.0;
            // The upper edge of the third a run starts in. With thirds of 3000 a run at 3100
            // belongs to the one from 3000 to 6000, and its lower edge may not pass 6000.
            const double top = std::floor(placed.y / third) * third;
            QVERIFY2(
                placed.x >= 0 && placed.x + width <= p.surface.Width() + 0.01, qPrintable(placed.statement));
            QVERIFY2(placed.y >= top && placed.y + height <= top + third, qPrintable(placed.statement));
            // Other runs may be bold or not; only the headings must be.
            if (std::find(std::begin(headings), std::end(headings), placed.statement) != std::end(headings))
                QVERIFY(placed.bold);
        }
        // The two cut lines, dashed, across the sheet.
        QCOMPARE(p.surface.lines().size(), 2);
        // Equal heights at both ends make the line level, and its length must be the full width of
        // the sheet.
        for (const auto& line : p.surface.lines()) {
            QCOMPARE(line.style, platform::LineStyle::Dashed);
            QCOMPARE(line.y1, line.y2);
            QCOMPARE(line.x2 - line.x1, p.surface.Width());
        }
    }

    // The delivery slip heads with the shop's line when the settings give one; the work ticket
    // and the card do not.
    void shopHeadsTheDeliverySlip()
    {
        const QString shop = QStringLiteral("Fleur de Lis Flowers, 304-555-0100");
        Printed p;
        print(p, phoneOrder(), shop);
        const Parts& sheet = p.sheets.first();
        // The order matters: heading, shop, then the order's name. The first three lines are
        // compared as a block, so nothing may come between them.
        QCOMPARE(sheet[Slip].mid(0, 3),
            (QStringList { QStringLiteral("Delivery slip"), shop, QStringLiteral("Order: 6.25Smith.DAT") }));
        QVERIFY(!sheet[Work].contains(shop));
        QVERIFY(!sheet[Card].contains(shop));
        // The joined lines know nothing of fonts, so boldness is read from the placed run. The
        // check that it was found has to come before it is used.
        const auto heading = std::find_if(p.surface.placed().cbegin(), p.surface.placed().cend(),
            [&](const auto& placed) { return placed.statement == shop; });
        QVERIFY(heading != p.surface.placed().cend());
        QVERIFY(heading->bold);

        OrderSnapshot pickup = phoneOrder();
        // City and zip are still filled in, yet clearing the address is enough to turn the slip
        // into a pickup slip. The shop's line stays under the new heading.
        pickup.txtDELAddress.clear();
        Printed picked;
        print(picked, pickup, shop);
        QCOMPARE(picked.sheets.first()[Slip].mid(0, 3),
            (QStringList { QStringLiteral("Pickup"), shop, QStringLiteral("Order: 6.25Smith.DAT") }));
    }

    // A card number typed outside the card field, in any text the ticket prints, shows only its
    // last four; numbers that pass no Luhn check, and the phones, as typed.
    void cardNumbersElsewhere()
    {
        OrderSnapshot order = phoneOrder();
        // The name of an unsaved order contains the customer, so this number turns up twice on the
        // slip, after "From:" and in the "Order:" line, and must be masked in both.
        order.txtSENCustomer = QStringLiteral("Smith 5500000000000004");
        // Two numbers that differ in the last digit. In the first, every second digit from the
        // left is doubled, 8 and seven times 2, which with the eight other ones makes 30, a
        // multiple of 10. The second comes to 32, fails the Luhn check and stays as typed.
        order.txtDELSpecial = QStringLiteral("Card 4111,1111,1111,1111 ref 4111 1111 1111 1113");
        // Groups may be split by more than one character. The mask replaces digits only, so blanks
        // and hyphens stay where they were.
        order.txtCARCard = QStringLiteral("Visa 4111 - 1111 - 1111 - 1111");
        // Soft hyphens, which often do not show at all, separate the groups here. They neither
        // hide the number from the search nor get lost in the mask.
        order.txtDELDirections = QStringLiteral("4111\u00ad1111\u00ad1111\u00ad1111");
        // Would pass the Luhn check, but a phone field is printed as typed whatever it holds,
        // since the shop needs the whole number to call.
        order.txtDELHomePH = QStringLiteral("4111111111111111");
        Printed p;
        print(p, order);
        const Parts& sheet = p.sheets.first();
        const QString all = shown(sheet);
        QVERIFY2(
            sheet[Work].contains(QStringLiteral("Card: Visa **** - **** - **** - 1111")), qPrintable(all));
        QVERIFY2(sheet[Slip].contains(QStringLiteral(
                     "Special instructions: Card ****,****,****,1111 ref 4111 1111 1111 1113")),
            qPrintable(all));
        QVERIFY2(sheet[Slip].contains(QStringLiteral("From: Smith ************0004")), qPrintable(all));
        QVERIFY2(
            sheet[Slip].contains(QStringLiteral("Order: 6.25Smith ************0004.DAT")), qPrintable(all));
        QVERIFY2(sheet[Slip].contains(QStringLiteral("Directions: ****\u00ad****\u00ad****\u00ad1111")),
            qPrintable(all));
        QVERIFY2(sheet[Slip].contains(QStringLiteral("Phone: 4111111111111111")), qPrintable(all));
        QVERIFY2(sheet[Card].contains(QStringLiteral("Visa **** - **** - **** - 1111")), qPrintable(all));
    }

    void occasions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("caption");
        // "Other" prints the description typed for it instead (otherOccasion).
        for (const shopwords::Occasion& o : shopwords::occasions()) {
            // The caption serves as the row's name and as the expected text, so an occasion added
            // to the list is tested without a change here.
            if (QLatin1String(o.option) != shopwords::otherOccasion())
                QTest::newRow(o.caption) << QString::fromLatin1(o.option) << QString::fromLatin1(o.caption);
        }
    }

    void occasions()
    {
        QFETCH(QString, option);
        QFETCH(QString, caption);
        OrderSnapshot order = phoneOrder();
        order.occasion = option;
        Printed p;
        print(p, order);
        QVERIFY(p.sheets.first()[Work].contains(QStringLiteral("Occasion: ") + caption));
        QCOMPARE(p.sheets.first()[Card].value(1), caption);
    }

    // The card in its larger font, centred, its line breaks kept (an empty line too), the
    // occasion above it in bold; the contact type large and bold.
    void fonts()
    {
        OrderSnapshot order = phoneOrder();
        order.txtCARCard = QStringLiteral("Happy birthday!\n\nLove, Ann");
        Printed p;
        print(p, order);
        QStringList card;
        // Goes through the placed runs and not the joined lines, since only these have a font size
        // and a distance from the left.
        for (const auto& placed : p.surface.placed()) {
            if (placed.statement == QLatin1String("PHONE IN")) {
                QVERIFY(placed.bold);
                QVERIFY(placed.fontSize >= 14);
            }
            // The work ticket repeats the card's text in its own font, so the upper two thirds are
            // left out. The part's heading is not centred and is skipped as well.
            if (placed.y < 2 * p.surface.Height() / 3 || placed.statement == QLatin1String("Enclosure card"))
                continue;
            card.append(placed.statement);
            const double width = placed.statement.size() * placed.fontSize * 10.0;
            // The middle of the run may lie up to one unit from the middle of the sheet, which
            // leaves room for rounding. "Love, Ann" in size 14 is 9 * 14 * 10 = 1260 wide, so it
            // must start 630 left of the middle.
            QVERIFY2(qAbs(placed.x + width / 2 - p.surface.Width() / 2) < 1.0, qPrintable(placed.statement));
            if (placed.statement == QLatin1String("Birthday"))
                QVERIFY(placed.bold);
            else
                QVERIFY(placed.fontSize > 10);
        }
        // The empty line leaves no run to collect, so only three texts are expected. That its
        // space is kept shows in the distance measured below.
        QCOMPARE(card,
            (QStringList { QStringLiteral("Birthday"), QStringLiteral("Happy birthday!"),
                QStringLiteral("Love, Ann") }));
        // The empty line between them stands as a line of the card's height.
        const auto at = [&](const QString& text) {
            // Limited to the last third, because the same texts stand on the work ticket higher
            // up. A text that is not found gives -1, a height no run inside the sheet has.
            for (const auto& placed : p.surface.placed()) {
                if (placed.statement == text && placed.y >= 2 * p.surface.Height() / 3)
                    return placed.y;
            }
            return -1.0;
        };
        // Two lines of size 14, the greeting and the empty one, make 2 * 336 = 672. If the empty
        // line were dropped, the distance would be 336.
        QCOMPARE(at(QStringLiteral("Love, Ann")) - at(QStringLiteral("Happy birthday!")), 2 * 14 * 24.0);
    }

    // A part too long for its third goes on at the top of the next sheets, under its heading, the
    // note at the bottom of every third it leaves; the other thirds of those sheets are empty.
    // Nothing is lost or printed twice.
    void continuation_data()
    {
        QTest::addColumn<OrderSnapshot>("order");
        QTest::addColumn<int>("part");
        QTest::addColumn<QStringList>("lines");
        OrderSnapshot items = phoneOrder();
        items.List1.clear();
        items.List2.clear();
        QStringList itemLines;
        // Every item gets its own number as price, so a line that is lost, doubled or paired with
        // the wrong price shows. The last arg() fills both places of %2: item 7 gives "Item 7
        // 7.00", and only the first has the label, "Items: Item 1 1.00".
        for (int i = 1; i <= 200; ++i) {
            items.List1.append(QStringLiteral("Item %1").arg(i));
            items.List2.append(QStringLiteral("%1.00").arg(i));
            itemLines.append(
                QStringLiteral("%1Item %2 %2.00").arg(i == 1 ? QStringLiteral("Items: ") : QString()).arg(i));
        }
        QTest::newRow("200 items") << items << Work << itemLines;
        OrderSnapshot card = phoneOrder();
        QStringList cardLines;
        // Numbered lines, for the same reason. The work ticket prints this text too and can run
        // over as well, so the sheets that follow may belong to either part.
        for (int i = 1; i <= 30; ++i)
            cardLines.append(QStringLiteral("Line %1 of the card").arg(i));
        card.txtCARCard = cardLines.join(QLatin1Char('\n'));
        QTest::newRow("a card of 30 lines") << card << Card << cardLines;
    }

    void continuation()
    {
        QFETCH(OrderSnapshot, order);
        QFETCH(int, part);
        QFETCH(QStringList, lines);
        Printed p;
        print(p, order);
        QVERIFY(p.sheets.size() > 1);
        const QString note = QStringLiteral("(continued on the next sheet)");
        const QString headings[] = { QStringLiteral("Work ticket"), QStringLiteral("Delivery slip"),
            QStringLiteral("Enclosure card") };
        // The note is the last line of the third, so nothing of the part may be placed below it.
        QCOMPARE(p.sheets.first()[part].last(), note);
        QStringList all;
        bool endedWithNote = false;
        for (qsizetype s = 0; s < p.sheets.size(); ++s) {
            const Parts& sheet = p.sheets.at(s);
            // Every part in its own third on the first sheet; on the next ones a part that goes on
            // stands at the top, under its heading, and the other thirds are empty (the work
            // ticket, which also holds the card, may go on before the card does).
            if (s > 0) {
                QVERIFY2(!sheet[0].isEmpty() && sheet[1].isEmpty() && sheet[2].isEmpty(),
                    qPrintable(shown(sheet)));
                QVERIFY(std::find(std::begin(headings), std::end(headings), sheet[0].first())
                    != std::end(headings));
                // The heading tells whose sheet this is. Sheets of another part are passed over,
                // otherwise the card's lines on the work ticket would be counted a second time.
                if (sheet[0].first() != headings[part])
                    continue;
            }
            // On the first sheet the part stands in its own third, on later ones in the top third,
            // whichever part it is.
            const QStringList& third = sheet[s == 0 ? part : 0];
            // Overwritten on every sheet of the part, so after the loop it speaks for the last
            // one, where nothing is left to continue.
            endedWithNote = third.contains(note);
            for (const QString& line : third) {
                // Leaves out the heading, the note and the part's other lines. The rest, collected
                // over all sheets, must equal the expected list exactly, in order and without
                // repeats.
                if (lines.contains(line))
                    all.append(line);
            }
        }
        QVERIFY(!endedWithNote);
        QCOMPARE(all, lines);
        // Sheets that only continue a part have the two cut lines as well, although two of their
        // thirds are empty.
        QCOMPARE(p.surface.lines().size(), 2 * p.sheets.size());
    }

    void printout()
    {
        OrderSnapshot order = phoneOrder();
        order.txtSENCustomer = QStringLiteral("A/B");
        // Both names come from the order's name: the job adds " ticket" to it, the PDF has
        // "-ticket.pdf" in place of ".DAT".
        const Printout ticket = ticketPrintout(order, Today);
        QCOMPARE(ticket.jobName, QStringLiteral("6.25A/B.DAT ticket"));
        QCOMPARE(ticket.pdfName, QStringLiteral("6.25A/B-ticket.pdf"));
        platform::RecordingSurface surface(true);
        // The printout carries its printing as a function, so the same ticket can go to any
        // surface, here a recording one.
        ticket.print(surface);
        QVERIFY(surface.statements().contains(QStringLiteral("Order: 6.25A/B.DAT")));
        QCOMPARE(surface.placed().first().statement, QStringLiteral("Work ticket"));

        // An order saved or opened is named by its file, whatever the day.
        const Printout opened = ticketPrintout(order, Today, QStringLiteral("6.24Smith.DAT"));
        QCOMPARE(opened.jobName, QStringLiteral("6.24Smith.DAT ticket"));
        QCOMPARE(opened.pdfName, QStringLiteral("6.24Smith-ticket.pdf"));
        // A new surface, because the first still holds the runs of the unsaved order's ticket.
        platform::RecordingSurface again(true);
        opened.print(again);
        QVERIFY(again.statements().contains(QStringLiteral("Order: 6.24Smith.DAT")));
    }
};

// Runs without a GUI application, so nothing the ticket uses here may need a window or a display.
QTEST_GUILESS_MAIN(TestTicket)
#include "tst_ticket.moc"
