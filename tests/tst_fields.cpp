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

namespace {
QStringList visibleNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* w : widgets) {
        if (w->isVisible())
            names.append(w->objectName());
    }
    return names;
}

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out.append(w->objectName());
    return out;
}

enum class ClickWay { Mouse, SpaceKey, ClickWithoutFocus };

using orderentry::addItem;
using orderentry::entries;
using orderentry::wireFields;
} // namespace
Q_DECLARE_METATYPE(ClickWay)

class TestFields final : public QObject
{
    Q_OBJECT

    static void clickBox(QCheckBox* box, ClickWay way)
    {
        switch (way) {
        case ClickWay::Mouse:
            clerk::click(box);
            break;
        case ClickWay::SpaceKey:
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            break;
        case ClickWay::ClickWithoutFocus:
            // The box is ticked from elsewhere: Qt then tells it no LostFocus at all.
            box->click();
            break;
        }
    }

    static void clickWays()
    {
        QTest::addColumn<ClickWay>("way");
        QTest::newRow("mouse click") << ClickWay::Mouse;
        QTest::newRow("space key") << ClickWay::SpaceKey;
        QTest::newRow("click while another box has the focus") << ClickWay::ClickWithoutFocus;
    }

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void wireFieldsFollowTheContactType()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QStringList all = names(wireFields(f));
        QCOMPARE(visibleNames(wireFields(f)), QStringList());

        clerk::pick(f->cmbcontacttype, 2);
        QCOMPARE(f->cmbcontacttype->currentText(), QStringLiteral("Wire in"));
        QCOMPARE(visibleNames(wireFields(f)), all);
        clerk::pick(f->cmbPAYWire, 1);
        clerk::type(f->txtPAYFloristName, QStringLiteral("Bloom & Co"));
        clerk::type(f->txtPAYFloristNumber, QStringLiteral("FTD-4471"));

        clerk::pick(f->cmbcontacttype, 1);
        QCOMPARE(visibleNames(wireFields(f)), QStringList());

        clerk::pick(f->cmbcontacttype, 4);
        QCOMPARE(visibleNames(wireFields(f)), all);
        QCOMPARE(f->cmbPAYWire->currentIndex(), 1);
        QCOMPARE(f->cmbPAYWire->currentText(), QStringLiteral("2"));
        QCOMPARE(f->txtPAYFloristName->text(), QStringLiteral("Bloom & Co"));
        QCOMPARE(f->txtPAYFloristNumber->text(), QStringLiteral("FTD-4471"));

        clerk::pick(f->cmbcontacttype, 0);
        QCOMPARE(visibleNames(wireFields(f)), QStringList());
        clerk::pick(f->cmbcontacttype, 3);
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
        for (QComboBox* box : { f->cmbcontacttype, f->cmbPAYWire })
            QVERIFY(!box->completer());
        clerk::type(f->cmbcontacttype, QStringLiteral("Wi"));
        QCOMPARE(f->cmbcontacttype->currentText(), QStringLiteral("Wi"));
        clerk::type(f->cmbcontacttype, QStringLiteral("Wire in"));
        QTest::keyClick(f->cmbcontacttype->lineEdit(), Qt::Key_Return);
        f->txtPAYexpdate->setFocus();
        QCOMPARE(f->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(f->cmbcontacttype->currentText(), QStringLiteral("Wire in"));
        QCOMPARE(visibleNames(wireFields(f)), QStringList());

        // After a pick, typing over it drops the choice, and the wire fields stay shown.
        clerk::pick(f->cmbcontacttype, 3);
        clerk::type(f->cmbcontacttype, QStringLiteral("Walk in"));
        QTest::keyClick(f->cmbcontacttype->lineEdit(), Qt::Key_Return);
        f->txtPAYexpdate->setFocus();
        QCOMPARE(f->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(visibleNames(wireFields(f)), names(wireFields(f)));
    }

    void otherDescriptionFollowsTheOccasion()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QVERIFY(!f->txtCAROther->isVisible());
        QVERIFY(!f->lblCAROtherhelp->isVisible());

        clerk::click(f->OptCAR9);
        QVERIFY(f->OptCAR9->isChecked());
        QVERIFY(f->txtCAROther->isVisible());
        QVERIFY(f->lblCAROtherhelp->isVisible());
        clerk::type(f->txtCAROther, QStringLiteral("Retirement"));

        clerk::click(f->OptCAR3);
        QVERIFY(!f->OptCAR9->isChecked());
        QVERIFY(!f->txtCAROther->isVisible());
        QVERIFY(!f->lblCAROtherhelp->isVisible());

        clerk::click(f->OptCAR9);
        QVERIFY(f->txtCAROther->isVisible());
        QCOMPARE(f->txtCAROther->toPlainText(), QStringLiteral("Retirement"));

        // The arrow keys choose the next option, and that choice reacts like a click.
        f->OptCAR9->setFocus();
        QTest::keyClick(f->OptCAR9, Qt::Key_Up);
        QVERIFY(f->OptCAR8->isChecked());
        QVERIFY(!f->txtCAROther->isVisible());
        QTest::keyClick(f->OptCAR8, Qt::Key_Down);
        QVERIFY(f->OptCAR9->isChecked());
        QVERIFY(f->txtCAROther->isVisible());
    }

    void discountBox_data() { clickWays(); }
    void discountBox()
    {
        QFETCH(ClickWay, way);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        f->txtADDRelaycharge->setFocus();

        clickBox(f->chkADDDiscount, way);
        QVERIFY(f->chkADDDiscount->isChecked());
        QVERIFY(f->txtADDDiscount->isVisible());
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));

        clerk::type(f->txtADDDiscount, QStringLiteral("10%"));
        clickBox(f->chkADDDiscount, way);
        QVERIFY(!f->chkADDDiscount->isChecked());
        QVERIFY(!f->txtADDDiscount->isVisible());
        QCOMPARE(f->txtADDDiscount->text(), QStringLiteral("10%"));
        QVERIFY(QApplication::focusWidget());
        QVERIFY(QApplication::focusWidget()->isVisible());

        clickBox(f->chkADDDiscount, way);
        QVERIFY(f->txtADDDiscount->isVisible());
        QCOMPARE(f->txtADDDiscount->text(), QStringLiteral("10%"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));
        QVERIFY(testsupport::messages().isEmpty());
    }

    void taxFreeBox_data() { clickWays(); }
    void taxFreeBox()
    {
        QFETCH(ClickWay, way);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        f->txtADDRelaycharge->setFocus();

        clickBox(f->chkADDtaxfree, way);
        QVERIFY(f->chkADDtaxfree->isChecked());
        QCOMPARE(f->lblADDTaxresult->text(), QStringLiteral("NO TAX"));
        QCOMPARE(f->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));

        clickBox(f->chkADDtaxfree, way);
        QVERIFY(!f->chkADDtaxfree->isChecked());
        QCOMPARE(f->lblADDTaxresult->text(), QStringLiteral(".06 TAX"));
        QCOMPARE(f->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));
    }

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
        if (ticked)
            clerk::click(f->chkADDtaxfree);
        else
            QCOMPARE(f->lblADDTaxresult->text(), QString());

        f->txtADDRelaycharge->setFocus();
        clerk::press(Qt::Key_Tab);
        QCOMPARE(testsupport::focusName(), QStringLiteral("chkADDtaxfree"));
        clerk::press(Qt::Key_Tab);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtADDTotal"));
        QCOMPARE(f->chkADDtaxfree->isChecked(), ticked);
        QCOMPARE(f->lblADDTaxresult->text(), caption);
        QCOMPARE(f->lblADDTaxresult->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    // Tab through the whole form with every box shown: exactly the focused box of the 26 is
    // white; all others show the desktop's window background, which here is not white.
    void focusHighlight()
    {
        const QPalette before = QApplication::palette();
        QPalette bluish = before;
        bluish.setColor(QPalette::Base, QColor(0xe0, 0xe0, 0xff));
        QApplication::setPalette(bluish);
        auto restore = qScopeGuard([&] { QApplication::setPalette(before); });

        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::pick(f->cmbcontacttype, 2);
        clerk::click(f->OptCAR9);
        clerk::click(f->chkADDDiscount);
        const QList<QWidget*> highlighted = { f->txtSENCustomer, f->txtSENAddress, f->txtSENCity,
            f->txtSENState, f->txtSENZip, f->txtSENHomePH, f->txtSENWorkPH, f->txtPAYccnumber,
            f->txtPAYexpdate, f->txtPAYFloristName, f->txtPAYFloristCity, f->txtPAYFloristPH,
            f->txtPAYPersonSpoke, f->txtPAYFloristNumber, f->txtCARCard, f->txtDELDevliverto,
            f->txtDELAddress, f->txtDELCity, f->txtDELState, f->txtDELZip, f->txtDELHomePH, f->txtDELWorkPH,
            f->txtDELDTime, f->txtDELDDate, f->txtDELSpecial, f->txtDELDirections };
        const QList<QWidget*> plain
            = { f->txtSENDate, f->txtSENTime, f->txtORDItem, f->txtORDPrice, f->txtCAROther,
                  f->txtADDDiscount, f->txtADDdeliverycharge, f->txtADDRelaycharge, f->txtADDTotal };
        const QColor white(Qt::white);
        const QColor rest = bluish.color(QPalette::Base);

        f->txtSENDate->setFocus();
        QSet<QWidget*> visited;
        for (int step = 0; step < 120; ++step) {
            QWidget* focus = QApplication::focusWidget();
            for (QWidget* box : highlighted + plain) {
                const bool lit = box == focus && highlighted.contains(box);
                QVERIFY2(box->palette().color(QPalette::Base) == (lit ? white : rest),
                    qPrintable(box->objectName() + " with the focus in " + testsupport::focusName()));
            }
            visited.insert(focus);
            clerk::press(Qt::Key_Tab);
            if (QApplication::focusWidget() == f->txtSENDate)
                break;
        }
        QCOMPARE(QApplication::focusWidget(), f->txtSENDate);
        for (QWidget* box : highlighted)
            QVERIFY2(visited.contains(box), qPrintable(box->objectName()));

        // A box at rest keeps following the desktop's colours when they change.
        bluish.setColor(QPalette::Base, QColor(0xff, 0xe0, 0xe0));
        QApplication::setPalette(bluish);
        QCoreApplication::processEvents();
        QCOMPARE(f->txtSENCustomer->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));
        QCOMPARE(f->txtCARCard->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));

        // A click into a box lights it as Tab does.
        clerk::type(f->txtCARCard, QStringLiteral("Love"));
        QCOMPARE(f->txtCARCard->palette().color(QPalette::Base), white);
        clerk::type(f->txtORDItem, QStringLiteral("Roses"));
        QCOMPARE(f->txtCARCard->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));
        QCOMPARE(f->txtORDItem->palette().color(QPalette::Base), QColor(0xff, 0xe0, 0xe0));
    }

    // A box's context menu takes the focus only while it is open: the box stays lit.
    void contextMenuKeepsTheHighlight()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::type(f->txtSENCustomer, QStringLiteral("Ann"));
        QContextMenuEvent event(
            QContextMenuEvent::Keyboard, QPoint(5, 5), f->txtSENCustomer->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f->txtSENCustomer, &event);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        QVERIFY(f->txtSENCustomer->palette().isBrushSet(QPalette::Active, QPalette::Base));
        menu->close();
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtSENCustomer"));
        QVERIFY(f->txtSENCustomer->palette().isBrushSet(QPalette::Active, QPalette::Base));
        QCOMPARE(f->txtSENCustomer->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void addToListRefuses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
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

        QCOMPARE(testsupport::prompts(), QStringList { message });
        QCOMPARE(testsupport::messages().first().style, 64);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("%PLX"));
        QCOMPARE(testsupport::focusName(), focus);
        QCOMPARE(f->txtORDItem->text(), item);
        QCOMPARE(f->txtORDPrice->text(), price);
        QCOMPARE(f->List1->count(), 0);
        QCOMPARE(f->List2->count(), 0);
        QCOMPARE(f->lblADDSubtotalresult->text(), QString());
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
        for (QLineEdit* box : { f->txtORDItem, f->txtORDPrice }) {
            QVERIFY2(!box->isUndoAvailable(), qPrintable(box->objectName()));
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(box->text(), QString());
        }
        clerk::type(f->txtORDItem, QStringLiteral("Ribbon"));
        QVERIFY(f->txtORDItem->isUndoAvailable());
        QTest::keyClick(f->txtORDItem, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->txtORDItem->text(), QString());
        QCOMPARE(entries(f->List1), (QStringList { "Roses", "Vase" }));
    }

    // Two prices that are each a double but whose sum is not: the second is refused and the
    // subtotal stays a number.
    void subtotalBeyondTheRangeIsRefused()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        addItem(f, QStringLiteral("Orchid"), QStringLiteral("1e308"));
        addItem(f, QStringLiteral("Lily"), QStringLiteral("1e308"));
        QCOMPARE(testsupport::prompts(), QStringList { QStringLiteral("Must enter a smaller price") });
        QCOMPARE(entries(f->List2), QStringList { QStringLiteral("1e308") });
        QCOMPARE(f->lblADDSubtotalresult->text(), QStringLiteral("1E+308"));
        QCOMPARE(f->txtORDPrice->text(), QStringLiteral("1e308"));

        addItem(f, QStringLiteral("Lily"), QStringLiteral("-1e308"));
        QCOMPARE(f->lblADDSubtotalresult->text(), QStringLiteral("0"));
    }

    void subtotalText_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("subtotal");
        QTest::newRow("12.50 and 5") << QStringList { "12.50", "5" } << "en_US"
                                     << "17.5";
        QTest::newRow("0.1 and 0.2") << QStringList { "0.1", "0.2" } << "en_US"
                                     << "0.3";
        QTest::newRow("whole number") << QStringList { "30" } << "en_US"
                                      << "30";
        QTest::newRow("negative price lowers it") << QStringList { "10", "-2.5" } << "en_US"
                                                  << "7.5";
        QTest::newRow("negative alone") << QStringList { "-4" } << "en_US"
                                        << "-4";
        QTest::newRow("price without a number adds 0") << QStringList { "12.50", "$5.00" } << "en_US"
                                                       << "12.5";
        QTest::newRow("first price without a number") << QStringList { "abc" } << "en_US"
                                                      << "0";
        QTest::newRow("no group separators") << QStringList { "1234567.891" } << "en_US"
                                             << "1234567.891";
        QTest::newRow("15 significant digits") << QStringList { "0.1", "0.7" } << "en_US"
                                               << "0.8";
        QTest::newRow("exponent from 1E+15") << QStringList { "999999999999999", "1" } << "en_US"
                                             << "1E+15";
        QTest::newRow("hexadecimal and comma") << QStringList { "&H1F", "1,200" } << "en_US"
                                               << "32";
        QTest::newRow("largest sums stay numbers") << QStringList { "1e308", "7e307" } << "en_US"
                                                   << "1.7E+308";
        QTest::newRow("decimal comma of the clerk's settings")
            << QStringList { "0.1", "1234567.2" } << "de_DE"
            << "1234567,3";
    }
    void subtotalText()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, locale);
        QFETCH(QString, subtotal);
        platform::clock::setLocale(QLocale(locale));
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList items;
        for (int i = 0; i < prices.size(); ++i) {
            items.append(QStringLiteral("Item %1").arg(i + 1));
            addItem(f, items.last(), prices.at(i));
            QCOMPARE(f->txtORDItem->text(), QString());
            QCOMPARE(f->txtORDPrice->text(), QString());
            QCOMPARE(testsupport::focusName(), QStringLiteral("cmdORDaddtolist"));
        }
        QVERIFY(testsupport::messages().isEmpty());
        QCOMPARE(entries(f->List1), items);
        QCOMPARE(entries(f->List2), prices);
        QCOMPARE(f->lblADDSubtotalresult->text(), subtotal);
    }

    // The item lists behave like the old list box: every entry one line as wide as the list, a
    // long description cut off at the edge with no sideways scrolling, whatever entry came first.
    void listEntriesAreOneLineAsWideAsTheList()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        addItem(f, QStringLiteral("Card"), QStringLiteral("2"));
        const QString longItem = QStringLiteral(
            "Two dozen long-stemmed red roses with baby's breath in a crystal vase, delivered");
        addItem(f, longItem, QStringLiteral("89.99"));
        addItem(f, QStringLiteral("Bow"), QStringLiteral("1"));
        QCoreApplication::processEvents();

        const int lineHeight = f->List1->fontMetrics().height();
        for (int i = 0; i < f->List1->count(); ++i) {
            const QRect r = f->List1->visualItemRect(f->List1->item(i));
            QCOMPARE(r.width(), f->List1->viewport()->width());
            QVERIFY2(r.height() >= lineHeight && r.height() < 2 * lineHeight,
                qPrintable(QString::number(r.height())));
        }
        QCOMPARE(f->List1->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!f->List1->horizontalScrollBar()->isVisible());
        QCOMPARE(entries(f->List1), (QStringList { "Card", longItem, "Bow" }));
    }

    // A line break pasted into a single-line box becomes a blank: each box holds one line, and
    // the order file one value per line. Multi-line boxes keep theirs.
    void pastedLineBreaksStayOnOneLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("LF") << QStringLiteral("12 Elm St\nApt 4") << QStringLiteral("12 Elm St Apt 4");
        QTest::newRow("CR LF") << QStringLiteral("12 Elm St\r\nApt 4") << QStringLiteral("12 Elm St Apt 4");
        QTest::newRow("lone CR, trailing LF") << QStringLiteral("a\rb\n") << QStringLiteral("a b ");
    }

    void pastedLineBreaksStayOnOneLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QGuiApplication::clipboard()->setText(pasted);
        f->txtSENAddress->setFocus();
        f->txtSENAddress->paste();
        QCOMPARE(f->txtSENAddress->text(), kept);
        QCOMPARE(f->txtSENAddress->cursorPosition(), kept.size());

        f->txtORDItem->setText(pasted);
        clerk::type(f->txtORDPrice, QStringLiteral("1"));
        clerk::click(f->cmdORDaddtolist);
        QCOMPARE(entries(f->List1), QStringList { kept });

        f->cmbPAYWire->lineEdit()->setText(pasted);
        QCOMPARE(f->cmbPAYWire->currentText(), kept);

        f->txtCARCard->setPlainText(QStringLiteral("two\nlines"));
        QCOMPARE(f->txtCARCard->toPlainText(), QStringLiteral("two\nlines"));
    }

    // A paste that brings nothing leaves a multi-line box as it was, and the program running: the
    // clipboard of an X server that nobody owns hands over data with no formats at all, and other
    // callers may pass no data. A paste that brings text still inserts it.
    void pasteIntoMultiLineBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("kept");
        const QString typed = QStringLiteral("Happy day");
        for (const QString box : { "txtCARCard", "txtCAROther" }) {
            for (const QString way : { "Ctrl+V", "Shift+Insert", "paste()" }) {
                QTest::addRow("%s, %s, no formats", qPrintable(box), qPrintable(way))
                    << box << way << QString() << typed;
            }
            QTest::addRow("%s, no data", qPrintable(box)) << box << "no data" << QString() << typed;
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
        clerk::click(f->OptCAR9);
        auto* target = f->findChild<QPlainTextEdit*>(box);
        QVERIFY(target);
        clerk::type(target, QStringLiteral("Happy day"));

        auto* data = new QMimeData;
        if (!clipboard.isNull())
            data->setText(clipboard);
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
            QVERIFY(!(target->*&Entry::canInsertFromMimeData)(nullptr));
            (target->*&Entry::insertFromMimeData)(nullptr);
        }
        QCOMPARE(target->toPlainText(), kept);
        QGuiApplication::clipboard()->clear();
    }
};

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
