/*
 * Drives the order form and the settings dialog with simulated keys and clicks, then checks what
 * the clerk would see and what is left on disk: list entries, labels, focus, status text, prompts
 * and saved files. Before each test row init() starts the orders folder, where the form and the
 * helper that plays another counter meet over one settings file. Settings needed from the start
 * are saved before the form is made; a change halfway is saved between two actions. Many tests
 * begin with three items worth 62.65, so the expected totals can be worked out by hand. Settings
 * hold money in whole cents and the tax rate in millionths.
 */
#include "forms/formrefs.h"
#include "forms/frmshopsettings.h"
#include "modules/orderindex.h"
#include "modules/shopsettings.h"
#include "orderfile/orderfile.h"
#include "orderfixtures.h"
#include "platform/core/clock.h"
#include "support/clerk.h"
#include "support/orderdir.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

using orderentry::addItem;
using orderentry::entries;
using testsupport::ui;

// The order adds up on the order form: an item taken off the list, the items keyed from the
// keyboard alone, "Recalculate" at the shop's rate, the delivery fee proposed for the recipient's
// ZIP, and "Shop settings..." writing the settings file that every counter on the folder reads.
class TestTotals final : public QObject
{
    Q_OBJECT

    testsupport::OrderDirFixture m_orderDir;

    // Depends on the folder of the running test, so it is worked out at each call and means
    // something only between init() and cleanup().
    QString settingsPath() const { return QDir(m_orderDir.path()).filePath(shopsettings::fileName()); }

    // The settings as another counter saves them into the folder.
    void saveSettingsElsewhere(const shopsettings::Settings& s)
    {
        // The folder is opened by a path in the file system's own encoding, hence encodeName()
        // rather than the QString itself.
        const platform::Folder folder = platform::Folder::open(QFile::encodeName(m_orderDir.path()));
        // The reading passed as third argument is taken just before the save, so this save starts
        // from what the file holds now and is not refused as a stale one. A failed QCOMPARE
        // returns from this helper only: the calling test is marked as failed but runs on.
        QCOMPARE(shopsettings::save(folder, s, shopsettings::read(folder)).outcome,
            shopsettings::SaveOutcome::Saved);
    }

    // Two fees by ZIP prefix and one for the rest, in cents: 25701 costs 7.50, any other ZIP
    // beginning with 257 costs 10.00, and one such as 90210 costs 15.00. The shorter prefix stands
    // first, yet 25701 must come out at 7.50: the longest match counts, not the first in this
    // list.
    static shopsettings::Settings feesByZip()
    {
        shopsettings::Settings s;
        s.fees = { { QStringLiteral("257"), 1000 }, { QStringLiteral("25701"), 750 } };
        s.outOfArea = 1500;
        return s;
    }

    // Gives a form whose subtotal is 45.00 + 12.50 + 5.15 = 62.65, the figure behind the totals
    // expected further down; changing a price here changes them all. It returns null when there is
    // no form, because QVERIFY cannot be used in a function that returns a value, so callers check
    // the pointer themselves.
    static forms::frmmain* formWithRoses()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        if (!f)
            return nullptr;
        addItem(f, QStringLiteral("Roses, dozen"), QStringLiteral("45.00"));
        addItem(f, QStringLiteral("Lilies"), QStringLiteral("12.50"));
        addItem(f, QStringLiteral("Ribbon"), QStringLiteral("5.15"));
        return f;
    }

    // Selects with a real mouse click, so the form reacts as it does to the clerk. The row must
    // exist, since its rectangle is asked of the item.
    static void selectRow(forms::frmmain* f, int row)
    {
        QListWidget* list = ui(f)->List1;
        // An item view takes its mouse events on the viewport, and visualItemRect() is in the
        // viewport's coordinates; a click sent to the list widget itself would not select the row.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each function, so
    // rows of the same test do not see each other's files. If the folder cannot be started, the
    // row fails here and its test body is not run.
    void init() { QVERIFY(m_orderDir.start()); }
    void cleanup() { m_orderDir.finish(); }

    // The column "next" is the row that must be current after the removal. Taking out row 0 or 1
    // leaves the index as it was, now on the item that moved up; taking out the last row, 2, falls
    // back to 1, the new end of the list.
    void removeItem_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<int>("next");
        QTest::newRow("the first") << 0 << QStringList { "Lilies", "Ribbon" }
                                   << QStringList { "12.50", "5.15" } << "17.65" << 0;
        QTest::newRow("a middle one") << 1 << QStringList { "Roses, dozen", "Ribbon" }
                                      << QStringList { "45.00", "5.15" } << "50.15" << 1;
        // The subtotal label drops trailing zeros, so 45.00 + 12.50 reads "57.5", while the price
        // list keeps each price as it was typed.
        QTest::newRow("the last") << 2 << QStringList { "Roses, dozen", "Lilies" }
                                  << QStringList { "45.00", "12.50" } << "57.5" << 1;
    }

    // Both lists lose the row, the subtotal is what keying the others gives, and the focus stays
    // in the list on the next item.
    void removeItem()
    {
        QFETCH(int, row);
        QFETCH(QStringList, items);
        QFETCH(QStringList, prices);
        QFETCH(QString, subtotal);
        QFETCH(int, next);
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        selectRow(f, row);
        // Clicking the button must not cost the list its focus for good: the checks below want it
        // back on List1, with both lists on the same row.
        clerk::click(ui(f)->cmdORDRemoveifromlist);
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(entries(ui(f)->List1), items);
        QCOMPARE(entries(ui(f)->List2), prices);
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), subtotal);
        QCOMPARE(testsupport::focusName(), QStringLiteral("List1"));
        QCOMPARE(ui(f)->List1->currentRow(), next);
        QCOMPARE(ui(f)->List2->currentRow(), next);
        QVERIFY(ui(f)->List1->item(next)->isSelected());
        // The next item raises the subtotal from there, as it would on a form keyed without it.
        addItem(f, QStringLiteral("Card"), QStringLiteral("2"));
        // For the first row this is 17.65 + 2 = 19.65. Fifteen significant digits hide the binary
        // remainder that a sum of such fractions can carry, so the text compares with the label's.
        const double keyed = subtotal.toDouble() + 2;
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QString::number(keyed, 'g', 15));
    }

    // An order with an item removed is, byte for byte, the order keyed without it: the prices'
    // binary fractions added up in the same order.
    void removedItemSavesAsIfNeverKeyed()
    {
        const QStringList items { "Baby's breath", "Roses", "Vase", "Fern" };
        const QStringList prices { "0.1", "650.00", "0.2", "0.7" };
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The two lists and the subtotal are named apart from the rest of the sample order because
        // the items are keyed one by one below, so that the form does the adding itself.
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::WalkIn),
            { "List1", "List2", "lblADDSubtotalresult" });
        for (int i = 0; i < items.size(); ++i)
            addItem(f, items.at(i), prices.at(i));
        selectRow(f, 1);
        clerk::click(ui(f)->cmdORDRemoveifromlist);
        clerk::click(ui(f)->cmdproccess);
        QCOMPARE(testsupport::prompts(), QStringList());
        // Kept in a variable because the saved file's name is built from the customer further
        // down, after the second form has been asked for.
        const QString customer = ui(f)->txtSENCustomer->text();

        forms::frmmain* g = testsupport::freshOrderForm();
        QVERIFY(g);
        orderentry::fillOrder(g, orderfixtures::order(orderfixtures::Sample::WalkIn),
            { "List1", "List2", "lblADDSubtotalresult" });
        // The same items without index 1, in the same order. The order matters to the last bit: in
        // doubles 0.1 + 0.2 + 0.7 gives 1, but 0.1 + 0.7 + 0.2 falls just short of it.
        for (int i : { 0, 2, 3 })
            addItem(g, items.at(i), prices.at(i));
        QCOMPARE(ui(g)->lblADDSubtotalresult->text(), QStringLiteral("1"));
        QFile saved(
            QDir(m_orderDir.path()).filePath(orderfile::fileName(testsupport::fixedNow().date(), customer)));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The second form is only encoded, not saved, so the file read here is still the one the
        // first form wrote.
        QCOMPARE(saved.readAll(), orderfile::encode(g->takeSnapshot()).bytes);
    }

    // The number serves twice: zero or not decides which form is made, and it is also the count
    // both lists must still have afterwards. It therefore has to stay at 3 for as long as
    // formWithRoses() keys three items.
    void removeWithNothingSelected_data()
    {
        QTest::addColumn<int>("items");
        QTest::newRow("items, none selected") << 3;
        QTest::newRow("an empty list") << 0;
    }

    void removeWithNothingSelected()
    {
        QFETCH(int, items);
        forms::frmmain* f = items ? formWithRoses() : testsupport::freshOrderForm();
        QVERIFY(f);
        // Keying items does not select one, so the button finds nothing to remove even with three
        // in the list. An empty list gets the same message and the focus as well, rather than
        // silence.
        clerk::click(ui(f)->cmdORDRemoveifromlist);
        QCOMPARE(testsupport::prompts(), QStringList { "Select the item to remove in the list of items." });
        QCOMPARE(testsupport::messages().constFirst().style, 64);
        QCOMPARE(testsupport::messages().constFirst().title, QStringLiteral("PLX Stemledger"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("List1"));
        QCOMPARE(ui(f)->List1->count(), items);
        QCOMPARE(ui(f)->List2->count(), items);
    }

    // Delete in either list, again and again: the items go one after the other, the last one
    // leaves the lists and the subtotal as a fresh form has them.
    void deleteKeyRemovesItemsInARow()
    {
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        // Starts in the price list on purpose of the check: Home pressed there must move the
        // current row of List1 too, since an item and its price are removed together.
        ui(f)->List2->setFocus();
        clerk::press(Qt::Key_Home);
        QCOMPARE(ui(f)->List1->currentRow(), 0);
        clerk::press(Qt::Key_Delete);
        QCOMPARE(entries(ui(f)->List1), (QStringList { "Lilies", "Ribbon" }));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("17.65"));
        // After the first Delete the current row is 0, Lilies. Down moves to Ribbon, the last row,
        // so this Delete also covers the step back to row 0.
        clerk::press(Qt::Key_Down);
        clerk::press(Qt::Key_Delete);
        QCOMPARE(entries(ui(f)->List1), QStringList { "Lilies" });
        QCOMPARE(entries(ui(f)->List2), QStringList { "12.50" });
        QCOMPARE(ui(f)->List1->currentRow(), 0);
        QCOMPARE(testsupport::focusName(), QStringLiteral("List1"));
        clerk::press(Qt::Key_Delete);
        QCOMPARE(ui(f)->List1->count(), 0);
        QCOMPARE(ui(f)->List2->count(), 0);
        // With no items left the label is empty, not "0". The Card added next must then count from
        // nothing and give "2".
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QString());
        QCOMPARE(testsupport::prompts(), QStringList());
        addItem(f, QStringLiteral("Card"), QStringLiteral("2"));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("2"));
    }

    // Item, Tab, price, Return, and the next item: no mouse, no Shift+Tab.
    void returnInThePriceBoxAddsTheItem()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::type(ui(f)->txtORDItem, QStringLiteral("Roses"));
        clerk::press(Qt::Key_Tab);
        // keyClicks() delivers its keys to the widget it is given, wherever the focus is, so these
        // focus checks are what prove that Tab and Return moved the clerk along.
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtORDPrice"));
        QTest::keyClicks(ui(f)->txtORDPrice, QStringLiteral("45.00"));
        clerk::press(Qt::Key_Return);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtORDItem"));
        QTest::keyClicks(ui(f)->txtORDItem, QStringLiteral("Lilies"));
        clerk::press(Qt::Key_Tab);
        QTest::keyClicks(ui(f)->txtORDPrice, QStringLiteral("12.50"));
        // Key_Enter is the key on the numeric pad, a different code from Key_Return used above;
        // both must add the item.
        clerk::press(Qt::Key_Enter);
        QCOMPARE(entries(ui(f)->List1), (QStringList { "Roses", "Lilies" }));
        QCOMPARE(entries(ui(f)->List2), (QStringList { "45.00", "12.50" }));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("57.5"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtORDItem"));

        // Its messages are those of "add to list", and the focus goes where they send it.
        QTest::keyClicks(ui(f)->txtORDItem, QStringLiteral("Fern"));
        clerk::press(Qt::Key_Tab);
        // The price box is empty here. The item is refused, the count stays at 2, and the focus
        // returns to the price, so the clerk can go on typing there.
        clerk::press(Qt::Key_Return);
        QCOMPARE(testsupport::prompts(), QStringList { "Must enter a price" });
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtORDPrice"));
        QCOMPARE(ui(f)->List1->count(), 2);
        // The button keeps the focus where it was.
        QTest::keyClicks(ui(f)->txtORDPrice, QStringLiteral("3"));
        // Return in the price box sends the focus to the next item, but a click on the button
        // leaves it on the button, although both add the same way.
        clerk::click(ui(f)->cmdORDaddtolist);
        QCOMPARE(testsupport::focusName(), QStringLiteral("cmdORDaddtolist"));
    }

    void recalculateOnTheForm()
    {
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        clerk::type(ui(f)->txtADDdeliverycharge, QStringLiteral("2.50"));
        clerk::click(ui(f)->cmdRecalculate);
        QCOMPARE(testsupport::prompts(), QStringList());
        // Delivery is taxed too with the default settings: 62.65 + 2.50 = 65.15, 6 % of it is
        // 3.909, rounded to 3.91, and 65.15 + 3.91 = 69.06. Tax on the items alone would be 3.76.
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("69.06"));
        QCOMPARE(f->statusMessage(),
            QStringLiteral("Total 69.06 = 62.65 items + 2.50 delivery + 3.91 tax at 6 %"));
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral(".06 TAX"));
        // alignment() also holds the vertical flag, so the mask leaves just the horizontal part to
        // compare.
        QCOMPARE(ui(f)->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // A box that is not a number is named and gets the focus; the total stays.
        clerk::type(ui(f)->txtADDdeliverycharge, QStringLiteral("$12"));
        clerk::click(ui(f)->cmdRecalculate);
        QCOMPARE(testsupport::prompts(), QStringList { "The delivery charge \"$12\" is not a number." });
        QCOMPARE(testsupport::messages().constFirst().title, QStringLiteral("PLX Stemledger"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDdeliverycharge"));
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("69.06"));

        // A total typed by hand stays as typed until Recalculate is pressed again.
        clerk::type(ui(f)->txtADDdeliverycharge, QString());
        clerk::type(ui(f)->txtADDTotal, QStringLiteral("60"));
        // Neither this button nor the tax-free box may touch the total, so the typed 60 is still
        // there after both. Recalculate then replaces it with 62.65: the items alone, with the
        // delivery box emptied and no tax.
        clerk::click(ui(f)->cmdcheckinfo);
        clerk::click(ui(f)->chkADDtaxfree);
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("60"));
        clerk::click(ui(f)->cmdRecalculate);
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("62.65"));
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral("NO TAX"));
    }

    // The total's text has a full stop and two places whatever the clerk's locale, where the
    // subtotal label follows the locale.
    void theTotalIgnoresTheLocale()
    {
        // Set before the form is made, so that the first subtotal is already written in the German
        // way. The prices and the delivery charge are still keyed with a full stop and must be
        // read as 45.00 and 2.50, not refused or read as thousands.
        platform::clock::setLocale(QLocale(QLocale::German, QLocale::Germany));
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("62,65"));
        clerk::type(ui(f)->txtADDdeliverycharge, QStringLiteral("2.50"));
        clerk::click(ui(f)->cmdRecalculate);
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("69.06"));
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    // Another counter changes the rate: the next Recalculate and the tax label use it, and an
    // order saved with that caption opens again with it.
    void theSettingsAreReadBeforeEachRecalculate()
    {
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        clerk::click(ui(f)->cmdRecalculate);
        // At the default rate 62.65 * 0.06 = 3.759, rounded to 3.76, which gives 66.41.
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("66.41"));
        shopsettings::Settings s;
        // The rate is in millionths: 72500 stands for 0.0725. The new tax is 62.65 * 0.0725 =
        // 4.542, rounded to 4.54, so the total becomes 67.19 without the form being opened again.
        s.rate = 72500;
        saveSettingsElsewhere(s);
        clerk::click(ui(f)->cmdRecalculate);
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("67.19"));
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral(".0725 TAX"));
        QCOMPARE(f->statusMessage(), QStringLiteral("Total 67.19 = 62.65 items + 4.54 tax at 7.25 %"));
        // Ticking the box and clearing it again must bring back the caption of the current rate,
        // not the .06 the form started with.
        clerk::click(ui(f)->chkADDtaxfree);
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral("NO TAX"));
        clerk::click(ui(f)->chkADDtaxfree);
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral(".0725 TAX"));

        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        clerk::click(ui(f)->cmdproccess);
        // The file's name is made of the test clock's date and the customer, so this literal holds
        // only while the fixed date stays the same.
        QVERIFY(f->openOrderFile(QDir(m_orderDir.path()).filePath(QStringLiteral("6.25Smith.DAT"))));
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral(".0725 TAX"));
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    void missingOrBrokenSettingsAreSaidOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said");
        QTest::newRow("no settings file")
            << QByteArray()
            << "No shop settings in the orders folder: the tax rate is 0.06, no delivery fees";
        QTest::newRow("a broken one")
            << QByteArray("[Tax]\nRate=six\n")
            << "The shop settings could not be read (line 2: the tax rate \"six\" is "
               "not a rate): the tax rate is 0.06, no delivery fees";
    }

    void missingOrBrokenSettingsAreSaidOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        // The file must be complete before the form first looks for it. Leaving this block
        // destroys the QFile, which flushes and closes it.
        if (!bytes.isEmpty()) {
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        // The message may arrive only once the event loop has run, so the check is repeated until
        // it matches or times out.
        QTRY_COMPARE(f->statusMessage(), said);
        clerk::click(ui(f)->cmdRecalculate);
        QCOMPARE(ui(f)->txtADDTotal->text(), QStringLiteral("66.41"));
        QCOMPARE(f->statusMessage(), QStringLiteral("Total 66.41 = 62.65 items + 3.76 tax at 6 %"));
        // Read again, as at the window's next activation: nothing new to say.
        f->shopSettings();
        QCOMPARE(f->statusMessage(), QStringLiteral("Total 66.41 = 62.65 items + 3.76 tax at 6 %"));
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    // The column "contactType" is an index into cmbcontacttype: 3 is an order wired out, which
    // gets no fee, while 0, 1 and 2 do get one. An empty address makes the order a pickup, also
    // without a fee. An empty status means that the status line must stay as it was, not that it
    // must be empty.
    void deliveryFeeProposed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("contactType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("status");
        const QString street = QStringLiteral("4 Elm Street");
        QTest::newRow("a whole ZIP") << street << 1 << ""
                                     << "25701"
                                     << "7.50"
                                     << "Delivery charge 7.50 for ZIP 25701";
        // 25701 is no prefix of 25705, so the shorter 257 decides: 1000 cents, shown as 10.00.
        QTest::newRow("the longest prefix") << street << 1 << ""
                                            << "25705"
                                            << "10.00"
                                            << "Delivery charge 10.00 for ZIP 25705";
        QTest::newRow("out of area") << street << 0 << ""
                                     << "90210"
                                     << "15.00"
                                     << "ZIP 90210 is out of the shop's delivery area: 15.00";
        QTest::newRow("a charge already typed") << street << 1 << "3.00"
                                                << "25701"
                                                << "3.00"
                                                << "";
        QTest::newRow("a pickup") << "" << 1 << ""
                                  << "25701"
                                  << ""
                                  << "";
        QTest::newRow("wired out") << street << 3 << ""
                                   << "25701"
                                   << ""
                                   << "";
        QTest::newRow("wired in") << street << 2 << ""
                                  << "25701"
                                  << "7.50"
                                  << "Delivery charge 7.50 for ZIP 25701";
    }

    void deliveryFeeProposed()
    {
        QFETCH(QString, address);
        QFETCH(int, contactType);
        QFETCH(QString, typed);
        QFETCH(QString, zip);
        QFETCH(QString, charge);
        QFETCH(QString, status);
        saveSettingsElsewhere(feesByZip());
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Contact type, charge and address are filled in before the ZIP, because the proposal is
        // checked when Tab leaves the ZIP box and depends on all three.
        clerk::pick(ui(f)->cmbcontacttype, contactType);
        if (!typed.isEmpty())
            clerk::type(ui(f)->txtADDdeliverycharge, typed);
        if (!address.isEmpty())
            clerk::type(ui(f)->txtDELAddress, address);
        // Taken just before the ZIP is typed, so a row that expects no proposal compares with
        // whatever the form had said up to then.
        const QString before = f->statusMessage();
        clerk::type(ui(f)->txtDELZip, zip);
        clerk::press(Qt::Key_Tab);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), charge);
        QCOMPARE(f->statusMessage(), status.isEmpty() ? before : status);
        QCOMPARE(testsupport::prompts(), QStringList());
    }

    // The form's own proposal follows the ZIP; once the clerk types a charge, it stays.
    void aProposedFeeFollowsTheZip()
    {
        shopsettings::Settings s = feesByZip();
        // An unset fee differs from a fee of zero: a ZIP that matches no prefix now gets no
        // proposal, and the box must end up empty rather than at "0.00".
        s.outOfArea.reset();
        saveSettingsElsewhere(s);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::type(ui(f)->txtDELAddress, QStringLiteral("4 Elm Street"));
        clerk::type(ui(f)->txtDELZip, QStringLiteral("25701"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), QStringLiteral("7.50"));
        clerk::type(ui(f)->txtDELZip, QStringLiteral("25799"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), QStringLiteral("10.00"));
        // No fee for this ZIP and none out of the area: the other ZIP's fee goes.
        clerk::type(ui(f)->txtDELZip, QStringLiteral("90210"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), QString());
        // Picked as wired out afterwards, the order loses the fee the form proposed.
        clerk::type(ui(f)->txtDELZip, QStringLiteral("25701"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), QStringLiteral("7.50"));
        // No Tab through the ZIP box here: the change of contact type alone has to take the
        // proposed 7.50 away.
        clerk::pick(ui(f)->cmbcontacttype, 4);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), QString());
        clerk::pick(ui(f)->cmbcontacttype, 1);
        clerk::type(ui(f)->txtADDdeliverycharge, QStringLiteral("12.00"));
        // Entering a ZIP with a known fee again would propose 7.50, but the 12.00 was typed by the
        // clerk and so is no longer the form's to change.
        clerk::type(ui(f)->txtDELZip, QStringLiteral("25701"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(ui(f)->txtADDdeliverycharge->text(), QStringLiteral("12.00"));
    }

    // The dialog through the menu: its fields named for a screen reader and reached with the
    // keyboard, OK writing the file another counter reads.
    void shopSettingsDialogWritesTheFile()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList unnamed;
        QStringList tabOrder;
        // The answer has to be set up before the menu item is triggered, because the modal dialog
        // holds up trigger() until it is closed. What the checks need is collected in local
        // variables inside the lambda and compared after the dialog has gone.
        auto answer = testsupport::answerModal<forms::frmShopSettings>([&](forms::frmShopSettings* d) {
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
                    && w->accessibleName().isEmpty())
                    unnamed.append(w->objectName());
            }
            // Tab moves the focus reliably only in an active window. If the window does not become
            // active, the list of stops stays empty and cannot match the expected order.
            if (!QTest::qWaitForWindowActive(d))
                return;
            d->txtShopName->setFocus();
            // Each stop is noted before Tab leaves it, nine in all. A QPlainTextEdit by default
            // takes Tab as text, so reaching the stops after txtZipFees also proves that this box
            // passes the key on.
            for (int i = 0; i < 9; ++i) {
                tabOrder.append(d->focusWidget()->objectName());
                QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            }
            QTest::keyClicks(d->txtShopName, QStringLiteral("Fleur de Lis"));
            QTest::keyClicks(d->txtShopPhone, QStringLiteral("304-555-0100"));
            d->txtTaxRate->setText(QStringLiteral("0.0725"));
            d->chkTaxDelivery->setChecked(false);
            // A blank line is skipped, and a space or a tab may part the ZIP from its fee. An
            // amount without decimals is in whole units, so "10" is read back as 1000 cents. The
            // two fees keep the order they were typed in.
            d->txtZipFees->setPlainText(QStringLiteral("25701 7.50\n\n257\t10"));
            d->txtOutOfArea->setText(QStringLiteral("15"));
            d->cmbCardNumbers->setCurrentIndex(1);
            // Return in a one-line box presses the dialog's default button, so the clerk can save
            // without the mouse.
            QTest::keyClick(d->txtOutOfArea, Qt::Key_Return);
        });
        ui(f)->mnuShopSettings->trigger();
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(unnamed, QStringList());
        QCOMPARE(tabOrder,
            (QStringList { "txtShopName", "txtShopAddress", "txtShopPhone", "txtTaxRate", "chkTaxDelivery",
                "chkTaxWire", "txtZipFees", "txtOutOfArea", "cmbCardNumbers" }));
        QCOMPARE(testsupport::prompts(), QStringList());
        QCOMPARE(f->statusMessage(), QStringLiteral("Shop settings saved"));
        // Read straight from the folder, as another counter would, and not through the form that
        // has just saved it.
        const shopsettings::Reading r
            = shopsettings::read(platform::Folder::open(QFile::encodeName(m_orderDir.path())));
        QCOMPARE(r.state, shopsettings::Reading::Read);
        QCOMPARE(r.settings.name, QStringLiteral("Fleur de Lis"));
        QCOMPARE(r.settings.phone, QStringLiteral("304-555-0100"));
        QCOMPARE(r.settings.rate, qint64(72500));
        QVERIFY(!r.settings.taxDelivery);
        // This box was not touched in the dialog, so the value read back is the default, which is
        // on.
        QVERIFY(r.settings.taxWire);
        QCOMPARE(r.settings.fees.size(), 2);
        QCOMPARE(r.settings.fees.at(1).zip, QStringLiteral("257"));
        QCOMPARE(r.settings.fees.at(1).cents, qint64(1000));
        QCOMPARE(r.settings.outOfArea, std::optional<qint64>(1500));
        QVERIFY(r.settings.cardLastFourOnly);
    }

    // Another counter saves while the dialog is open: OK says so and shows that counter's
    // settings, which stay in the file until the clerk presses OK again.
    void aChangeAtAnotherCounterIsShownNotOverwritten()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        shopsettings::Settings theirs;
        theirs.phone = QStringLiteral("304-555-0199");
        theirs.rate = 70000;
        QString shownRate;
        bool stayedOpen = false;
        auto answer = testsupport::answerModal<forms::frmShopSettings>([&](forms::frmShopSettings* d) {
            d->txtTaxRate->setText(QStringLiteral("0.08"));
            // The dialog was opened with no settings file in the folder; one that appears
            // meanwhile counts as a change just as an edited one does.
            saveSettingsElsewhere(theirs);
            d->accept();
            // The first OK must save nothing and leave the dialog open with the other counter's
            // values, so the clerk's 0.08 gives way to 0.07. Both are noted here, before the
            // second OK closes the dialog.
            stayedOpen = d->isVisible();
            shownRate = d->txtTaxRate->text();
            d->txtShopName->setText(QStringLiteral("Fleur de Lis"));
            d->accept();
        });
        ui(f)->mnuShopSettings->trigger();
        QCOMPARE(answer.answered(), 1);
        QVERIFY(stayedOpen);
        QCOMPARE(shownRate, QStringLiteral("0.07"));
        QCOMPARE(testsupport::prompts(),
            QStringList {
                "The shop's settings were changed at another counter while this window was open. It now "
                "shows them as they were saved there; make your changes again and press OK to save "
                "them." });
        const shopsettings::Reading r
            = shopsettings::read(platform::Folder::open(QFile::encodeName(m_orderDir.path())));
        // The second OK merges nothing by itself: the phone and the rate come from the other
        // counter because the dialog was showing them, and the name is the one change made since.
        QCOMPARE(r.settings.name, QStringLiteral("Fleur de Lis"));
        QCOMPARE(r.settings.phone, QStringLiteral("304-555-0199"));
        QCOMPARE(r.settings.rate, qint64(70000));
    }

    // A rate must be below 1, so a 6 meant as percent is caught instead of taxing six times the
    // price. Lines of the fee box are counted from 1, and the message quotes the faulty text as
    // typed.
    void aFieldTheDialogCannotTake_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("a rate in percent")
            << "txtTaxRate"
            << "6"
            << "The tax rate \"6\" is not a rate from 0 to less than 1, such as 0.06.";
        QTest::newRow("a fee without its ZIP")
            << "txtZipFees"
            << "25701 7.50\n7.50"
            << "Line 2 of the delivery fees, \"7.50\", is not a ZIP and its fee, such as 25701 7.50.";
        QTest::newRow("a ZIP the file could not read back")
            << "txtZipFees"
            << "#257 7.50"
            << "Line 1 of the delivery fees, \"#257 7.50\", is not a ZIP and its fee, such as 25701 7.50.";
        QTest::newRow("an out-of-area fee in words")
            << "txtOutOfArea"
            << "fifteen"
            << "The fee for any other ZIP \"fifteen\" is not an amount.";
    }

    void aFieldTheDialogCannotTake()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QString focus;
        auto answer = testsupport::answerModal<forms::frmShopSettings>([&](forms::frmShopSettings* d) {
            // A row may name a QLineEdit or a QPlainTextEdit; whatever is not the first is treated
            // as the second without a check.
            QWidget* w = d->findChild<QWidget*>(field);
            if (auto* box = qobject_cast<QLineEdit*>(w))
                box->setText(text);
            else
                static_cast<QPlainTextEdit*>(w)->setPlainText(text);
            d->accept();
            // Noted while the dialog is still open after the refused OK; reject() then closes it
            // so that trigger() can return.
            focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            d->reject();
        });
        ui(f)->mnuShopSettings->trigger();
        QCOMPARE(testsupport::prompts(), QStringList { message });
        QCOMPARE(focus, field);
        // One bad field stops the whole save: the file is not even created, though the other
        // fields were fine.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    // The settings file is never taken for an order: the index does not read it, and opened as
    // an order it is refused, the form keeping what it holds.
    void theSettingsFileIsNoOrder()
    {
        saveSettingsElsewhere(feesByZip());
        QVERIFY(!orderindex::isOrderFileName(QFile::encodeName(shopsettings::fileName())));
        forms::frmmain* f = formWithRoses();
        QVERIFY(f);
        QVERIFY(!f->openOrderFile(settingsPath()));
        // One message for the refusal, and the three items keyed before must still be there, since
        // a failed opening may not clear the form.
        QCOMPARE(testsupport::prompts().size(), 1);
        QCOMPARE(ui(f)->List1->count(), 3);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because a class with Q_OBJECT defined in a .cpp file has no header for moc to work from.
QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
