// How the order form's fields react to the clerk: the wire fields, the "Other" description, the
// discount and tax free boxes, the focus highlight and the item list with its subtotal.
#include "forms/formrefs.h"
#include "platform/core/clock.h"
#include "support/clerk.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using testsupport::ui;

namespace {
// Keeps the order of the given list, so the result can be compared directly with names() of the
// same list. isVisible() is true only if the widget's parents are shown too, so the form must be
// on screen.
QStringList visibleNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets) {
        if (w->isVisible())
            names.append(w->objectName());
    }
    return names;
}

// Takes the names whether or not the widgets are shown: the value visibleNames() must reach when
// the whole group is visible.
QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out.append(w->objectName());
    return out;
}

// The ways a check box can be toggled. The first two put the focus on the box, the last leaves it
// where it was, and the form must react alike to all of them.
enum class ClickWay { Mouse, SpaceKey, ClickWithoutFocus };

using orderentry::addItem;
using orderentry::entries;
using orderentry::wireFields;
} // namespace
// Lets a test table hold a ClickWay. The macro specialises a Qt template, so it has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ClickWay)

class TestFields final : public QObject
{
    Q_OBJECT

    static void clickBox(QCheckBox* box, ClickWay way)
    {
        // Every way toggles the box exactly once, so a test can call this repeatedly to tick,
        // untick and tick again.
        switch (way) {
        case ClickWay::Mouse:
            clerk::click(box);
            break;
        case ClickWay::SpaceKey:
            // A key press acts on the box that has the focus, so it is given here first, as Tab
            // would give it.
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            break;
        case ClickWay::ClickWithoutFocus:
            // The box is ticked from elsewhere: Qt then tells it no LostFocus at all.
            box->click();
            break;
        }
    }

    // The shared table for discountBox() and taxFreeBox(). It adds to the table of whichever _data
    // function calls it.
    static void clickWays()
    {
        QTest::addColumn<ClickWay>("way");
        QTest::newRow("mouse click") << ClickWay::Mouse;
        QTest::newRow("space key") << ClickWay::SpaceKey;
        QTest::newRow("click while another box has the focus") << ClickWay::ClickWithoutFocus;
    }

private slots:
    // Qt Test runs init() before and cleanup() after every row of a table, not just once per
    // function, so each row starts with the windows of the row before it closed.
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // Goes through all five contact types: entries 2, 3 and 4 show the wire fields, 0 and 1 hide
    // them. What was entered in them must outlast the hiding.
    void wireFieldsFollowTheContactType()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QStringList all = names(wireFields(f));
        // A fresh form has no contact type chosen yet, and that hides the fields as well.
        QCOMPARE(visibleNames(wireFields(f)), QStringList());

        clerk::pick(ui(f)->cmbcontacttype, 2);
        QCOMPARE(ui(f)->cmbcontacttype->currentText(), QStringLiteral("Wire in"));
        QCOMPARE(visibleNames(wireFields(f)), all);
        clerk::pick(ui(f)->cmbPAYWire, 1);
        clerk::type(ui(f)->txtPAYFloristName, QStringLiteral("Bloom & Co"));
        clerk::type(ui(f)->txtPAYFloristNumber, QStringLiteral("FTD-4471"));

        // Hides the fields while they hold values. Clearing them at this point would lose the
        // clerk's work after a mistaken pick.
        clerk::pick(ui(f)->cmbcontacttype, 1);
        QCOMPARE(visibleNames(wireFields(f)), QStringList());

        clerk::pick(ui(f)->cmbcontacttype, 4);
        QCOMPARE(visibleNames(wireFields(f)), all);
        // A different wire type from the first one, yet the same values: the fields are shown
        // again, not reset. Entry 1 of this list reads "2", so index and text are checked
        // separately.
        QCOMPARE(ui(f)->cmbPAYWire->currentIndex(), 1);
        QCOMPARE(ui(f)->cmbPAYWire->currentText(), QStringLiteral("2"));
        QCOMPARE(ui(f)->txtPAYFloristName->text(), QStringLiteral("Bloom & Co"));
        QCOMPARE(ui(f)->txtPAYFloristNumber->text(), QStringLiteral("FTD-4471"));

        clerk::pick(ui(f)->cmbcontacttype, 0);
        QCOMPARE(visibleNames(wireFields(f)), QStringList());
        clerk::pick(ui(f)->cmbcontacttype, 3);
        QCOMPARE(visibleNames(wireFields(f)), all);
        QVERIFY(testsupport::messages().isEmpty());
    }

    // Typing an entry's exact text is no choice: the index stays -1 and the wire fields stay as
    // they were, on Enter and on leaving the box.
    void typedContactTypeIsNoChoice()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Nor is the text completed from the list as it is typed.
        for (QComboBox* box : { ui(f)->cmbcontacttype, ui(f)->cmbPAYWire })
            QVERIFY(!box->completer());
        // "Wi" is the start of "Wire in", so completion would lengthen it here and the next line
        // would fail.
        clerk::type(ui(f)->cmbcontacttype, QStringLiteral("Wi"));
        QCOMPARE(ui(f)->cmbcontacttype->currentText(), QStringLiteral("Wi"));
        clerk::type(ui(f)->cmbcontacttype, QStringLiteral("Wire in"));
        // Return and the loss of focus are the moments when an editable combo box may look its
        // text up in the list. Both are gone through before the index is read.
        QTest::keyClick(ui(f)->cmbcontacttype->lineEdit(), Qt::Key_Return);
        ui(f)->txtPAYexpdate->setFocus();
        QCOMPARE(ui(f)->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(ui(f)->cmbcontacttype->currentText(), QStringLiteral("Wire in"));
        QCOMPARE(visibleNames(wireFields(f)), QStringList());

        // After a pick, typing over it drops the choice, and the wire fields stay shown.
        clerk::pick(ui(f)->cmbcontacttype, 3);
        // The text belongs to an entry that would hide the wire fields had it been picked. As
        // typing picks nothing, the index falls from 3 to -1 and the fields keep their last state.
        clerk::type(ui(f)->cmbcontacttype, QStringLiteral("Walk in"));
        QTest::keyClick(ui(f)->cmbcontacttype->lineEdit(), Qt::Key_Return);
        ui(f)->txtPAYexpdate->setFocus();
        QCOMPARE(ui(f)->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(visibleNames(wireFields(f)), names(wireFields(f)));
    }

    // The description box and its help label must appear and vanish together with option 9, and
    // the text must survive while they are hidden.
    void otherDescriptionFollowsTheOccasion()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QVERIFY(!ui(f)->txtCAROther->isVisible());
        QVERIFY(!ui(f)->lblCAROtherhelp->isVisible());

        clerk::click(ui(f)->OptCAR9);
        QVERIFY(ui(f)->OptCAR9->isChecked());
        QVERIFY(ui(f)->txtCAROther->isVisible());
        QVERIFY(ui(f)->lblCAROtherhelp->isVisible());
        clerk::type(ui(f)->txtCAROther, QStringLiteral("Retirement"));

        // Only one option can be checked, so choosing another one unchecks option 9, and that has
        // to hide the box too.
        clerk::click(ui(f)->OptCAR3);
        QVERIFY(!ui(f)->OptCAR9->isChecked());
        QVERIFY(!ui(f)->txtCAROther->isVisible());
        QVERIFY(!ui(f)->lblCAROtherhelp->isVisible());

        clerk::click(ui(f)->OptCAR9);
        QVERIFY(ui(f)->txtCAROther->isVisible());
        // The text typed before the change of occasion is back, not an empty box.
        QCOMPARE(ui(f)->txtCAROther->toPlainText(), QStringLiteral("Retirement"));

        // The arrow keys choose the next option, and that choice reacts like a click.
        ui(f)->OptCAR9->setFocus();
        // In a group of radio buttons an arrow key moves the focus and checks the neighbour
        // without any mouse event, so a form that reacted to mouse clicks alone would leave the
        // box visible here.
        QTest::keyClick(ui(f)->OptCAR9, Qt::Key_Up);
        QVERIFY(ui(f)->OptCAR8->isChecked());
        QVERIFY(!ui(f)->txtCAROther->isVisible());
        QTest::keyClick(ui(f)->OptCAR8, Qt::Key_Down);
        QVERIFY(ui(f)->OptCAR9->isChecked());
        QVERIFY(ui(f)->txtCAROther->isVisible());
    }

    void discountBox_data() { clickWays(); }
    // Ticks, unticks and ticks again, each time in the way of the row. The discount box follows
    // the tick, its text is kept, and the focus ends in the same place whichever way was used.
    void discountBox()
    {
        QFETCH(ClickWay, way);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Gives the focus a known start outside the check box. With ClickWithoutFocus it would
        // stay here unless the form moved it.
        ui(f)->txtADDRelaycharge->setFocus();

        clickBox(ui(f)->chkADDDiscount, way);
        QVERIFY(ui(f)->chkADDDiscount->isChecked());
        QVERIFY(ui(f)->txtADDDiscount->isVisible());
        // The focus goes on to the total, not into the discount box that has just appeared.
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));

        // Typing leaves the focus in the discount box, which the next toggle hides. That is the
        // hard case: the focus must not be lost or remain in a hidden box.
        clerk::type(ui(f)->txtADDDiscount, QStringLiteral("10%"));
        clickBox(ui(f)->chkADDDiscount, way);
        QVERIFY(!ui(f)->chkADDDiscount->isChecked());
        QVERIFY(!ui(f)->txtADDDiscount->isVisible());
        QCOMPARE(ui(f)->txtADDDiscount->text(), QStringLiteral("10%"));
        // Which widget takes over is left open; it only has to exist and be visible, so that the
        // clerk's next key goes somewhere.
        QVERIFY(QApplication::focusWidget());
        QVERIFY(QApplication::focusWidget()->isVisible());

        // Ticking again brings back the old "10%" and, unlike the unticking, sends the focus to
        // the total.
        clickBox(ui(f)->chkADDDiscount, way);
        QVERIFY(ui(f)->txtADDDiscount->isVisible());
        QCOMPARE(ui(f)->txtADDDiscount->text(), QStringLiteral("10%"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));
        QVERIFY(testsupport::messages().isEmpty());
    }

    void taxFreeBox_data() { clickWays(); }
    // The caption under the tax free box follows the tick, and here the focus goes to the total
    // after both ticking and unticking.
    void taxFreeBox()
    {
        QFETCH(ClickWay, way);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        ui(f)->txtADDRelaycharge->setFocus();

        clickBox(ui(f)->chkADDtaxfree, way);
        QVERIFY(ui(f)->chkADDtaxfree->isChecked());
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral("NO TAX"));
        // Only the horizontal part of the alignment is compared, so the label's vertical alignment
        // may be anything. It is checked after each change, as the new text must stay centred.
        QCOMPARE(ui(f)->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));

        clickBox(ui(f)->chkADDtaxfree, way);
        QVERIFY(!ui(f)->chkADDtaxfree->isChecked());
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral(".06 TAX"));
        QCOMPARE(ui(f)->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));
    }

    // Here the box is only passed through, never toggled by Tab. Leaving it can still change the
    // caption, and the two rows tell the cases apart.
    void tabThroughTaxFreeBox_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("caption");
        QTest::newRow("unticked box sets the tax") << false << ".06 TAX";
        QTest::newRow("ticked box changes nothing") << true << "NO TAX";
    }
    void tabThroughTaxFreeBox()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, caption);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The click leaves "NO TAX" in the label before the walk begins. In the other row the
        // label is still empty, so ".06 TAX" at the end can only come from passing through the
        // box.
        if (ticked)
            clerk::click(ui(f)->chkADDtaxfree);
        else
            QCOMPARE(ui(f)->lblADDTaxresult->text(), QString());

        ui(f)->txtADDRelaycharge->setFocus();
        // The first Tab enters the check box and the second leaves it. Both stops are checked,
        // since the caption would prove little if Tab had skipped the box.
        clerk::press(Qt::Key_Tab);
        QCOMPARE(testsupport::focusName(), QStringLiteral("chkADDtaxfree"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));
        QCOMPARE(ui(f)->chkADDtaxfree->isChecked(), ticked);
        QCOMPARE(ui(f)->lblADDTaxresult->text(), caption);
        QCOMPARE(ui(f)->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // Tab through the whole form with every box shown: exactly the focused box of the 26 is
    // white; all others show the desktop's window background, which here is not white.
    void focusHighlight()
    {
        // The palette belongs to the whole application. It is saved here and put back by the
        // guard, because a failing check returns from the test at once and would leave the later
        // tests with the tinted colours.
        const QPalette before = QApplication::palette();
        QPalette bluish = before;
        // Many desktops use white as the normal background, where a lit box and a box at rest
        // would look the same. The tint makes the two comparable.
        bluish.setColor(QPalette::Base, QColor(0xe0, 0xe0, 0xff));
        QApplication::setPalette(bluish);
        auto restore = qScopeGuard([&] { QApplication::setPalette(before); });

        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Shows the wire fields; the next two lines show the "Other" description and the discount
        // box. Tab passes over hidden boxes, so without these steps they would never get the
        // focus.
        clerk::pick(ui(f)->cmbcontacttype, 2);
        clerk::click(ui(f)->OptCAR9);
        clerk::click(ui(f)->chkADDDiscount);
        const QList<QWidget*> highlighted = { ui(f)->txtSENCustomer, ui(f)->txtSENAddress, ui(f)->txtSENCity,
            ui(f)->txtSENState, ui(f)->txtSENZip, ui(f)->txtSENHomePH, ui(f)->txtSENWorkPH,
            ui(f)->txtPAYccnumber, ui(f)->txtPAYexpdate, ui(f)->txtPAYFloristName, ui(f)->txtPAYFloristCity,
            ui(f)->txtPAYFloristPH, ui(f)->txtPAYPersonSpoke, ui(f)->txtPAYFloristNumber, ui(f)->txtCARCard,
            ui(f)->txtDELDevliverto, ui(f)->txtDELAddress, ui(f)->txtDELCity, ui(f)->txtDELState,
            ui(f)->txtDELZip, ui(f)->txtDELHomePH, ui(f)->txtDELWorkPH, ui(f)->txtDELDTime,
            ui(f)->txtDELDDate, ui(f)->txtDELSpecial, ui(f)->txtDELDirections };
        // Boxes that take text but never light up, even when they have the focus.
        const QList<QWidget*> plain = { ui(f)->txtSENDate, ui(f)->txtSENTime, ui(f)->txtORDItem,
            ui(f)->txtORDPrice, ui(f)->txtCAROther, ui(f)->txtADDDiscount, ui(f)->txtADDdeliverycharge,
            ui(f)->txtADDRelaycharge, ui(f)->txtADDTotal };
        const QColor white(Qt::white);
        const QColor rest = bluish.color(QPalette::Base);

        // The walk starts and ends at this box, so coming back to it means one full round.
        ui(f)->txtSENDate->setFocus();
        QSet<QWidget*> visited;
        // The limit only stops a tab order that never returns to the start. In that case the check
        // of the focus after the loop fails instead of the test hanging.
        for (int step = 0; step < 120; ++step) {
            QWidget* focus = QApplication::focusWidget();
            // All 35 boxes are looked at on every stop, also when the focus is on a button or
            // list. That catches a box that stays white after it was left as well as one that
            // fails to light.
            for (QWidget* box : highlighted + plain) {
                const bool lit = box == focus && highlighted.contains(box);
                QVERIFY2(box->palette().color(QPalette::Base) == (lit ? white : rest),
                    qPrintable(box->objectName() + " with the focus in " + testsupport::focusName()));
            }
            visited.insert(focus);
            clerk::press(Qt::Key_Tab);
            if (QApplication::focusWidget() == ui(f)->txtSENDate)
                break;
        }
        QCOMPARE(QApplication::focusWidget(), ui(f)->txtSENDate);
        // A box left out of the tab order would never have been seen lit above, so each of the 26
        // must have been visited.
        for (QWidget* box : highlighted)
            QVERIFY2(visited.contains(box), qPrintable(box->objectName()));

        // A box at rest keeps following the desktop's colours when they change.
        bluish.setColor(QPalette::Base, QColor(0xff, 0xe0, 0xe0));
        // Both boxes looked at below have been lit and left during the walk. If leaving a box
        // stored the old background in it, rather than dropping the box's own colour, it would
        // still be bluish after this change.
        QApplication::setPalette(bluish);
        QCoreApplication::processEvents();
        QCOMPARE(ui(f)->txtSENCustomer->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));
        QCOMPARE(ui(f)->txtCARCard->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));

        // A click into a box lights it as Tab does.
        clerk::type(ui(f)->txtCARCard, QStringLiteral("Love"));
        QCOMPARE(ui(f)->txtCARCard->palette().color(QPalette::Base), white);
        // The item box is one of the plain ones: it takes the focus and so puts out the card box,
        // but keeps the resting colour itself.
        clerk::type(ui(f)->txtORDItem, QStringLiteral("Roses"));
        QCOMPARE(ui(f)->txtCARCard->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));
        QCOMPARE(ui(f)->txtORDItem->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));
    }

    // A box's context menu takes the focus only while it is open: the box stays lit.
    void contextMenuKeepsTheHighlight()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Ann"));
        // The menu key's event is made by hand and sent straight to the box. The menu opens
        // without blocking, so the test goes on while it is still open.
        QContextMenuEvent event(
            QContextMenuEvent::Keyboard, QPoint(5, 5), ui(f)->txtSENCustomer->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(ui(f)->txtSENCustomer, &event);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        // Asks whether the box sets a background of its own instead of comparing colours: the
        // palette is not tinted in this test, and a box at rest could be white too.
        QVERIFY(ui(f)->txtSENCustomer->palette().isBrushSet(QPalette::Active, QPalette::Base));
        menu->close();
        // Closing the menu hands the focus back to the box, and the highlight must survive this
        // second change as well.
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtSENCustomer"));
        QVERIFY(ui(f)->txtSENCustomer->palette().isBrushSet(QPalette::Active, QPalette::Base));
        QCOMPARE(ui(f)->txtSENCustomer->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // Each row names the one message expected and the box the focus must land in, which is the one
    // to correct.
    void addToListRefuses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // With both boxes empty only the description is asked for: it is checked before the price,
        // and the first failure ends the attempt.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Must enter a description"
                                    << "txtORDItem";
        QTest::newRow("description empty") << ""
                                           << "12.50"
                                           << "Must enter a description"
                                           << "txtORDItem";
        QTest::newRow("price empty") << "Roses"
                                     << ""
                                     << "Must enter a price"
                                     << "txtORDPrice";
        // The largest double is about 1.8e308, so 1e400 can't be held as a finite number.
        QTest::newRow("price beyond the range of a double") << "Roses"
                                                            << "1e400"
                                                            << "Must enter a smaller price"
                                                            << "txtORDPrice";
        QTest::newRow("negative price beyond the range") << "Roses"
                                                         << "-9e999"
                                                         << "Must enter a smaller price"
                                                         << "txtORDPrice";
    }
    void addToListRefuses()
    {
        QFETCH(QString, item);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        addItem(f, item, price);

        // Exactly one message, even where two things are wrong.
        QCOMPARE(testsupport::prompts(), QStringList { message });
        QCOMPARE(testsupport::messages().first().style, 64);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("%PLX"));
        QCOMPARE(testsupport::focusName(), focus);
        // A refusal leaves everything as it was: the typed text stays for correction, neither list
        // gets an entry, and the subtotal is still empty rather than "0".
        QCOMPARE(ui(f)->txtORDItem->text(), item);
        QCOMPARE(ui(f)->txtORDPrice->text(), price);
        QCOMPARE(ui(f)->List1->count(), 0);
        QCOMPARE(ui(f)->List2->count(), 0);
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QString());
    }

    // "add to list" empties the item and price boxes for the next item: Ctrl+Z there brings back
    // nothing, and their undo history does not pile up item after item. Typing an item is
    // undone as ever.
    void addToListLeavesNoUndoHistory()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        addItem(f, QStringLiteral("Roses"), QStringLiteral("12.50"));
        addItem(f, QStringLiteral("Vase"), QStringLiteral("5"));
        // Two items have gone through the boxes by now, so history left over from either of them
        // would be seen here. The key press confirms what isUndoAvailable() reports.
        for (QLineEdit* box : { ui(f)->txtORDItem, ui(f)->txtORDPrice }) {
            QVERIFY2(!box->isUndoAvailable(), qPrintable(box->objectName()));
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(box->text(), QString());
        }
        clerk::type(ui(f)->txtORDItem, QStringLiteral("Ribbon"));
        QVERIFY(ui(f)->txtORDItem->isUndoAvailable());
        // One Ctrl+Z takes back the whole word typed without a pause in editing, and stops at the
        // empty box instead of going on to "Vase".
        QTest::keyClick(ui(f)->txtORDItem, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui(f)->txtORDItem->text(), QString());
        QCOMPARE(entries(ui(f)->List1), (QStringList { "Roses", "Vase" }));
    }

    // Two prices that are each a double but whose sum is not: the second is refused and the
    // subtotal stays a number.
    void subtotalBeyondTheRangeIsRefused()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // 1e308 is accepted on its own, but twice that is 2e308, above the limit of about 1.8e308,
        // and would become infinite. The sum has to be tested as well as the single price.
        addItem(f, QStringLiteral("Orchid"), QStringLiteral("1e308"));
        addItem(f, QStringLiteral("Lily"), QStringLiteral("1e308"));
        QCOMPARE(testsupport::prompts(), QStringList { QStringLiteral("Must enter a smaller price") });
        // The list keeps a price as it was typed, while the subtotal is formatted from the number:
        // "1e308" here, "1E+308" in the label.
        QCOMPARE(entries(ui(f)->List2), QStringList { QStringLiteral("1e308") });
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("1E+308"));
        QCOMPARE(ui(f)->txtORDPrice->text(), QStringLiteral("1e308"));

        // Adding the negative amount brings the subtotal to exactly 0, which shows that the
        // refused price was never added in. An infinite subtotal could not have come back to a
        // number.
        addItem(f, QStringLiteral("Lily"), QStringLiteral("-1e308"));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("0"));
    }

    // Fixes how prices are read and how their sum is written. The prices are typed one after
    // another, and the subtotal is compared after the last.
    void subtotalText_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("12.50 and 5") << QStringList { "12.50", "5" } << "en_US"
                                     << "17.5";
        // As doubles the sum is 0.30000000000000004; rounding to 15 significant digits hides the
        // tail.
        QTest::newRow("0.1 and 0.2") << QStringList { "0.1", "0.2" } << "en_US"
                                     << "0.3";
        QTest::newRow("whole number") << QStringList { "30" } << "en_US"
                                      << "30";
        QTest::newRow("negative price lowers it") << QStringList { "10", "-2.5" } << "en_US"
                                                  << "7.5";
        QTest::newRow("negative alone") << QStringList { "-4" } << "en_US"
                                        << "-4";
        // "$5.00" does not start with a number, so it counts as 0 and the sum stays 12.5. The
        // entry is still accepted without a message.
        QTest::newRow("price without a number adds 0") << QStringList { "12.50", "$5.00" } << "en_US"
                                                       << "12.5";
        // Shows "0" and not an empty label, because an item has been added.
        QTest::newRow("first price without a number") << QStringList { "abc" } << "en_US"
                                                      << "0";
        QTest::newRow("no group separators") << QStringList { "1234567.891" } << "en_US"
                                             << "1234567.891";
        QTest::newRow("15 significant digits") << QStringList { "0.1", "0.7" } << "en_US"
                                               << "0.8";
        // The sum is 1000000000000000, which has 16 digits, one more than is written out in full,
        // so it turns to the exponent form.
        QTest::newRow("exponent from 1E+15") << QStringList { "999999999999999", "1" } << "en_US"
                                             << "1E+15";
        // "&H1F" is read as hexadecimal, 31, and "1,200" only up to the comma, 1, which makes 32.
        // A comma is not taken as a thousands separator.
        QTest::newRow("hexadecimal and comma") << QStringList { "&H1F", "1,200" } << "en_US"
                                               << "32";
        // 1.7e308 is still below the limit of about 1.8e308, so it must not be refused.
        QTest::newRow("largest sums stay numbers") << QStringList { "1e308", "7e307" } << "en_US"
                                                   << "1.7E+308";
        // The prices are typed with a point and read correctly even under German settings; only
        // the written subtotal uses the comma, again with no group separators.
        QTest::newRow("decimal comma of the clerk's settings")
            << QStringList { "0.1", "1234567.2" } << "de_DE"
            << "1234567,3";
    }
    void subtotalText()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, locale);
        QFETCH(QString, subtotal);
        // Set before the form is built, so the form works under this locale from the start.
        platform::clock::setLocale(QLocale(locale));
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList items;
        for (int i = 0; i < prices.size(); ++i) {
            items.append(QStringLiteral("Item %1").arg(i + 1));
            addItem(f, items.last(), prices.at(i));
            // After each accepted item both boxes are empty and the focus is on the button.
            // Checking inside the loop covers the first item as well as the later ones.
            QCOMPARE(ui(f)->txtORDItem->text(), QString());
            QCOMPARE(ui(f)->txtORDPrice->text(), QString());
            QCOMPARE(testsupport::focusName(), QStringLiteral("cmdORDaddtolist"));
        }
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(entries(ui(f)->List1), items);
        // The price list shows what was typed, including "12.50" and "$5.00", not the numbers that
        // were added up.
        QCOMPARE(entries(ui(f)->List2), prices);
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), subtotal);
    }

    // The item lists behave like the old list box: every entry one line as wide as the list, a
    // long description cut off at the edge with no sideways scrolling, whatever entry came first.
    void listEntriesAreOneLineAsWideAsTheList()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // A short entry goes in first and a long one second, so a list that took its width from
        // the first entry, or let the longest one widen it, would fail.
        addItem(f, QStringLiteral("Card"), QStringLiteral("2"));
        const QString longItem = QStringLiteral(
            "Two dozen long-stemmed red roses with baby's breath in a crystal vase, delivered");
        addItem(f, longItem, QStringLiteral("89.99"));
        addItem(f, QStringLiteral("Bow"), QStringLiteral("1"));
        // Lets the list lay out its entries; before that their rectangles need not be up to date.
        QCoreApplication::processEvents();

        const int lineHeight = ui(f)->List1->fontMetrics().height();
        for (int i = 0; i < ui(f)->List1->count(); ++i) {
            const QRect r = ui(f)->List1->visualItemRect(ui(f)->List1->item(i));
            QCOMPARE(r.width(), ui(f)->List1->viewport()->width());
            // At least one line of text high, but less than two: a long description that wrapped
            // would fail here.
            QVERIFY2(r.height() >= lineHeight && r.height() < 2 * lineHeight,
                qPrintable(QString::number(r.height())));
        }
        // A maximum of 0 means there is nowhere to scroll to, not even by keyboard, which a merely
        // hidden scroll bar would not prove.
        QCOMPARE(ui(f)->List1->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!ui(f)->List1->horizontalScrollBar()->isVisible());
        // Only the drawing is cut off; the entry still holds the full description.
        QCOMPARE(entries(ui(f)->List1), (QStringList { "Card", longItem, "Bow" }));
    }

    // A line break pasted into a single-line box becomes a blank: each box holds one line, and
    // the order file one value per line. Multi-line boxes keep theirs.
    void pastedLineBreaksStayOnOneLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("LF") << QStringLiteral("12 Elm St\nApt 4") << QStringLiteral("12 Elm St Apt 4");
        // CR LF is one line break and gives one blank, not two.
        QTest::newRow("CR LF") << QStringLiteral("12 Elm St\r\nApt 4") << QStringLiteral("12 Elm St Apt 4");
        // A CR alone counts as a break too, and the break at the end becomes a blank that is kept,
        // not trimmed.
        QTest::newRow("lone CR, trailing LF") << QStringLiteral("a\rb\n") << QStringLiteral("a b ");
    }

    void pastedLineBreaksStayOnOneLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QGuiApplication::clipboard()->setText(pasted);
        ui(f)->txtSENAddress->setFocus();
        ui(f)->txtSENAddress->paste();
        QCOMPARE(ui(f)->txtSENAddress->text(), kept);
        // The cursor must stand after the text as it was changed. With CR LF the pasted text has
        // 16 characters and the kept one 15, so a position taken from the pasted text would be
        // wrong.
        QCOMPARE(ui(f)->txtSENAddress->cursorPosition(), kept.size());

        // Text set by the program follows the same rule as a paste. The item then goes to the
        // list, which must receive the single line too.
        ui(f)->txtORDItem->setText(pasted);
        clerk::type(ui(f)->txtORDPrice, QStringLiteral("1"));
        clerk::click(ui(f)->cmdORDaddtolist);
        QCOMPARE(entries(ui(f)->List1), QStringList { kept });

        // An editable combo box has a line edit of its own inside, which must follow the rule as
        // well.
        ui(f)->cmbPAYWire->lineEdit()->setText(pasted);
        QCOMPARE(ui(f)->cmbPAYWire->currentText(), kept);

        ui(f)->txtCARCard->setPlainText(QStringLiteral("two\nlines"));
        QCOMPARE(ui(f)->txtCARCard->toPlainText(), QStringLiteral("two\nlines"));
    }

    // A paste that brings nothing leaves a multi-line box as it was, and the program running: the
    // clipboard of an X server that nobody owns hands over data with no formats at all, and other
    // callers may pass no data. A paste that brings text still inserts it.
    void pasteIntoMultiLineBox_data()
    {
        // For each of the two boxes: three ways to paste from a clipboard without formats, one
        // call with no data at all, and one paste of real text.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("kept");
        const QString typed = QStringLiteral("Happy day");
        for (const QString box : { "txtCARCard", "txtCAROther" }) {
            for (const QString way : { "Ctrl+V", "Shift+Insert", "paste()" }) {
                // A null text in the clipboard column means that no text is put on the clipboard;
                // the box must then keep what was typed.
                QTest::addRow("%s, %s, no formats", qPrintable(box), qPrintable(way))
                    << box << way << QString() << typed;
            }
            QTest::addRow("%s, no data", qPrintable(box)) << box << "no data" << QString() << typed;
            // The text goes in at the cursor, which stands at the end after typing. This row shows
            // that pasting still works and is not simply switched off.
            QTest::addRow("%s, Ctrl+V, text", qPrintable(box))
                << box << "Ctrl+V" << QStringLiteral(", love Ann") << QStringLiteral("Happy day, love Ann");
        }
    }

    void pasteIntoMultiLineBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, way);
        QFETCH(QString, clipboard);
        QFETCH(QString, kept);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The "Other" description is hidden until this option is chosen, and a hidden box can't
        // take the typing below.
        clerk::click(ui(f)->OptCAR9);
        auto* target = f->findChild<QPlainTextEdit*>(box);
        QVERIFY(target);
        clerk::type(target, QStringLiteral("Happy day"));

        // A new QMimeData has no formats. Text is added only if the row's text is not null; even
        // an empty text would create a format and miss the case.
        auto* data = new QMimeData;
        if (!clipboard.isNull())
            data->setText(clipboard);
        // The clipboard takes ownership of the data, so it must not be deleted here. It is set in
        // every row, though the "no data" row never reads it.
        QGuiApplication::clipboard()->setMimeData(data);
        if (way == "Ctrl+V") {
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "Shift+Insert") {
            QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == "paste()") {
            target->paste();
        } else {
            // The two entry points of every paste and drop, reached as Qt reaches them: virtually.
            struct Entry : QPlainTextEdit
            {
                using QPlainTextEdit::canInsertFromMimeData;
                using QPlainTextEdit::insertFromMimeData;
            };
            // Both functions are protected in QPlainTextEdit; the using lines make their names
            // reachable through Entry, of which no object is made. The member pointers still have
            // the base class's type, so they can be called on the target, and the call goes to its
            // own override if it has one. Without data the answer must be no.
            QVERIFY(!(target->*&Entry::canInsertFromMimeData)(nullptr));
            (target->*&Entry::insertFromMimeData)(nullptr);
        }
        QCOMPARE(target->toPlainText(), kept);
        // The clipboard outlives the form, so it is emptied for the next row. A failed check above
        // skips this, but every row sets its own data before pasting.
        QGuiApplication::clipboard()->clear();
    }
};

// Creates a full QApplication, which the form's widgets, the focus and the clipboard need.
QTEST_MAIN(TestFields)
#include "tst_fields.moc"
