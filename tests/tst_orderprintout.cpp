/*
 * Checks what the order print preview puts on its picture box by filling an order form, triggering
 * the preview's LoadPLX action and comparing the printed lines with text assembled by the helpers
 * at the top. A printed order is expected as a header, the sender's block, the lines that vary by
 * case, then the delivery block. The data-driven test covers the variable middle. The other tests
 * cover repeated clicks, the header of a later page and an order form closed before printing.
 */
#include "forms/formrefs.h"
#include "orderfixtures.h"
#include "platform/print/picturebox.h"
#include "support/orderentry.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QtTest>

using testsupport::ui;

namespace {
// The left part is 26 characters and is padded to 71, so "Page " starts at column 72, counting
// from 1.
QString header(int page)
{
    return QStringLiteral("Current Date   25-Jun-2026").leftJustified(71, QLatin1Char(' '))
        + QStringLiteral("Page ") + QString::number(page);
}

// Six blanks and the description are padded to 54 characters, so the price starts at column 55:
// "Red roses" makes 15 characters and gets 39 blanks. leftJustified does not cut longer text, so a
// description over 48 characters needs its two lines written out by the caller.
QString item(const QString& description, const QString& price)
{
    return (QStringLiteral("      ") + description).leftJustified(54, QLatin1Char(' ')) + price;
}

// 72 characters, 78 with the indent, so it runs past column 55 where a price belongs.
const QString LongDescription
    = QStringLiteral("Two dozen long-stemmed red roses with baby's breath in a tall glass vase");

// Eight lines, opening with an empty one. The customer's name must stay at index 2, which
// eachClickPrintsTheFormAsItIsThen replaces, and the contact type must stay last because the wire
// rows follow it.
QStringList senderLines(const QString& contactType)
{
    return { QString(), QStringLiteral("6/25/2026      2:05:09 PM"), QStringLiteral("Jane Smith"),
        QStringLiteral("12 Elm St"), QStringLiteral("Wheeling   WV   26003"),
        QStringLiteral("304-555-0101      304-555-0102"), QStringLiteral("4111111111111111      09/27"),
        contactType };
}

// These lines are the same for every data row, amounts included: the rows add items straight to
// the lists, and the expected totals do not change with them.
QStringList deliveryLines()
{
    return { QStringLiteral("Mary Jones"), QStringLiteral("3 Oak Ave"), QStringLiteral("Moundsville"),
        QStringLiteral("WV"), QStringLiteral("26041"), QStringLiteral("304-555-0201"),
        QStringLiteral("304-555-0202"), QStringLiteral("6/25/2026"), QStringLiteral("2:05:09 PM"),
        QStringLiteral("Ring twice"), QStringLiteral("Left at the church"), QString(), QStringLiteral("5.00"),
        QStringLiteral("2.50"), QStringLiteral("45"), QStringLiteral(".06 TAX"), QStringLiteral("55.20") };
}
} // namespace

class TestOrderPrintout final : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.start()); }
    void cleanup() { m_fixture.finish(); }

    // "items" alternates description and price. The first entry of "expected" is the contact
    // type's line and the rest are the lines up to the delivery block. "card" goes into
    // txtCAROther; the "Love, Jane" line comes from the sample order.
    void printout_data()
    {
        QTest::addColumn<int>("contactType");
        QTest::addColumn<bool>("wireFilled");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("occasion");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        const QStringList roses { "Red roses", "25.00" };
        // The wire fields are filled here, so their absence from the print shows that the contact
        // type decides whether they appear.
        QTest::newRow("phone in: no wire rows")
            << 1 << true << roses << 3 << QString()
            << (QStringList { "Phone in" } << item("Red roses", "25.00") << "OptCAR3"
                                           << "Love, Jane");
        QTest::newRow("no contact type: the box's text, no wire rows")
            << -1 << true << roses << 3 << QString()
            << (QStringList { "contact type" } << item("Red roses", "25.00") << "OptCAR3"
                                               << "Love, Jane");
        // The first of the six rows still shows the untouched combo box's text, "Wire type"; the
        // other five are blank.
        QTest::newRow("wire in: six wire rows, empty")
            << 2 << false << roses << 3 << QString()
            << (QStringList { "Wire in", "Wire type", "", "", "", "", "" } << item("Red roses", "25.00")
                                                                           << "OptCAR3"
                                                                           << "Love, Jane");
        QTest::newRow("wire out (phone in): six wire rows, filled")
            << 4 << true << roses << 3 << QString()
            << (QStringList {
                    "Wire out(Phone in)", "FTD", "Bloom & Co", "Akron", "330-555-0303", "Pat", "4471" }
                   << item("Red roses", "25.00") << "OptCAR3"
                   << "Love, Jane");
        // Prices are expected exactly as the list holds them, so "12.5" and "3" gain no decimals.
        QTest::newRow("three items: prices at column 55")
            << 0 << false << QStringList { "Red roses", "25.00", "Vase", "12.5", "Balloon", "3" } << 1
            << QString()
            << QStringList { "Walk in", item("Red roses", "25.00"), item("Vase", "12.5"),
                   item("Balloon", "3"), "OptCAR1", "Love, Jane" };
        QTest::newRow("a long description pushes its price to the next line")
            << 0 << false << QStringList { "Red roses", "25.00", LongDescription, "80.00", "Vase", "12.5" }
            << 1 << QString()
            << QStringList { "Walk in", item("Red roses", "25.00"),
                   QStringLiteral("      ") + LongDescription, QString(54, QLatin1Char(' ')) + "80.00",
                   item("Vase", "12.5"), "OptCAR1", "Love, Jane" };
        QTest::newRow("no items") << 0 << false << none << 1 << QString()
                                  << QStringList { "Walk in", "OptCAR1", "Love, Jane" };
        // The occasion keeps its line even when no button is checked, so the lines after it do not
        // shift.
        QTest::newRow("no occasion: an empty line, no other text")
            << 0 << false << none << 0 << QStringLiteral("Anniversary of the shop")
            << QStringList { "Walk in", "", "Love, Jane" };
        QTest::newRow("other: the other text after the card")
            << 0 << false << none << 9 << QStringLiteral("Anniversary of the shop")
            << QStringList { "Walk in", "OptCAR9", "Love, Jane", "Anniversary of the shop" };
        QTest::newRow("birthday: no other text")
            << 0 << false << none << 3 << QStringLiteral("Anniversary of the shop")
            << QStringList { "Walk in", "OptCAR3", "Love, Jane" };
        QTest::newRow("other with a two-line text")
            << 0 << false << none << 9 << QStringLiteral("Shop\nanniversary")
            << QStringList { "Walk in", "OptCAR9", "Love, Jane", "Shop", "anniversary" };
    }
    void printout()
    {
        QFETCH(int, contactType);
        QFETCH(bool, wireFilled);
        QFETCH(QStringList, items);
        QFETCH(int, occasion);
        QFETCH(QString, card);
        QFETCH(QStringList, expected);

        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::Printed));
        // The form starts with no contact type chosen and "contact type" in the box.
        if (contactType >= 0)
            ui(f)->cmbcontacttype->setCurrentIndex(contactType);
        // Filled whatever the contact type is, so that rows without wire output have something to
        // leave out.
        if (wireFilled) {
            ui(f)->cmbPAYWire->setEditText(QStringLiteral("FTD"));
            ui(f)->txtPAYFloristName->setText(QStringLiteral("Bloom & Co"));
            ui(f)->txtPAYFloristCity->setText(QStringLiteral("Akron"));
            ui(f)->txtPAYFloristPH->setText(QStringLiteral("330-555-0303"));
            ui(f)->txtPAYPersonSpoke->setText(QStringLiteral("Pat"));
            ui(f)->txtPAYFloristNumber->setText(QStringLiteral("4471"));
        }
        // Each pass adds one entry to both lists, keeping description and price at the same index.
        // The bound drops an unpaired last entry.
        for (int i = 0; i + 1 < items.size(); i += 2) {
            ui(f)->List1->addItem(items.at(i));
            ui(f)->List2->addItem(items.at(i + 1));
        }
        // Occasion 0 leaves every button as the fresh form has it; 3 looks up the button named
        // "OptCAR3".
        if (occasion > 0)
            f->findChild<QRadioButton*>(QStringLiteral("OptCAR%1").arg(occasion))->setChecked(true);
        ui(f)->txtCAROther->setPlainText(card);

        forms::frmPicture* p = printsupport::openPreview(f);
        QVERIFY(p);
        p->LoadPLX->trigger();

        // takeFirst also removes the contact type from expected, so this must come before the
        // comparison, or that line would be counted twice. For "phone in" the total is 1 + 8 + 3 +
        // 17 = 29 lines.
        const QStringList head = senderLines(expected.takeFirst());
        const QStringList lines = p->Picture1->printedLines();
        QCOMPARE(lines, QStringList { header(1) } + head + expected + deliveryLines());
        for (const platform::PrintedRun& run : p->Picture1->printedRuns()) {
            if (run.moved && run.line > 0)
                QCOMPARE(run.column, 55);
        }
        QCOMPARE(p->Picture1->Font(), QStringLiteral("Verdana"));
        QCOMPARE(p->Picture1->FontSize(), 10.0);
        QVERIFY(testsupport::messages().isEmpty());
    }

    // The second click reads the form again and appends below the first print, on the same page
    // and with no second header. Printing must also leave the form's own values alone.
    void eachClickPrintsTheFormAsItIsThen()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::Printed));
        ui(f)->cmbcontacttype->setCurrentIndex(0);
        forms::frmPicture* p = printsupport::openPreview(f);
        QVERIFY(p);
        p->LoadPLX->trigger();
        ui(f)->txtSENCustomer->setText(QStringLiteral("John Doe"));
        p->LoadPLX->trigger();

        QStringList first
            = senderLines(QStringLiteral("Walk in")) + QStringList { "", "Love, Jane" } + deliveryLines();
        // Only the name at index 2 differs between the two prints.
        QStringList second = first;
        second[2] = QStringLiteral("John Doe");
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(1) } + first + second);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("John Doe"));
        QCOMPARE(ui(f)->cmbcontacttype->currentIndex(), 0);
    }

    void laterHeadersUseTheOrdersFont()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        // Taken before printing, while the box still has its starting font, for the last check
        // below.
        const double initialLine = p->Picture1->CurrentY();
        p->LoadPLX->trigger();
        p->PrintNewPage->trigger();
        // Rebuilds the print font to work out the expected position. The metrics are taken against
        // the picture box so that they use its resolution.
        QFont verdana(platform::printFamily(QStringLiteral("Verdana")));
        verdana.setPointSizeF(10);
        verdana.setKerning(false);
        verdana.setStyleStrategy(QFont::PreferNoShaping);
        const double verdanaLine = QFontMetricsF(verdana, p->Picture1).lineSpacing() * 15;
        QCOMPARE(p->Picture1->printedLines(), QStringList { header(2) });
        QCOMPARE(p->Picture1->CurrentY(), verdanaLine);
        // Without this difference the position check would also pass if the header had kept the
        // starting font.
        QVERIFY(initialLine != verdanaLine);
    }

    // Triggering the print after the form is closed creates a new, hidden order form and prints
    // its initial values.
    void closedOrderFormPrintsAFreshOne()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::Printed));
        forms::frmPicture* p = printsupport::openPreview(f);
        QVERIFY(p);
        f->close();
        QVERIFY(frmmain.isEmpty());
        p->LoadPLX->trigger();
        forms::frmmain* fresh = frmmain.peek();
        QVERIFY(fresh && fresh != f);
        QVERIFY(!fresh->isVisible());
        const QStringList lines = p->Picture1->printedLines();
        // Skips the header and takes the eight sender lines plus the empty occasion line.
        // Separators are printed even between empty fields: city, state and zip give "   WV   "
        // because only the state is preset, and two empty phone numbers leave six blanks.
        QCOMPARE(lines.mid(1, 9),
            (QStringList { "", "6/25/2026      2:05:09 PM", "", "", "   WV   ", "      ", "      ",
                "contact type", "" }));
        // Closing the preview shows the form that the print created, rather than making another.
        p->close();
        QCOMPARE(frmmain.peek(), fresh);
        QVERIFY(fresh->isVisible());
    }

private:
    // One object serves all tests; init and cleanup start and finish it around every test function
    // and every data row.
    printsupport::PreviewFixture m_fixture;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestOrderPrintout)
#include "tst_orderprintout.moc"
