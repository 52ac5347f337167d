#include "forms/formrefs.h"
#include "support/clerk.h"
#include "support/orderdir.h"
#include "support/printsupport.h"
#include "support/testsupport.h"

#include <QAccessible>
#include <QStatusBar>
#include <QtTest>

using testsupport::ui;

// What a screen reader hears of the order form: each control the clerk works with has a name of
// its own, taken from its caption or from the label beside it, and a box with a label is
// labelled by it.
// Calls back at each showing of the widget it filters.
class ShowRecorder final : public QObject
{
public:
    explicit ShowRecorder(std::function<void()> onShow)
        : m_onShow(std::move(onShow))
    { }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

class TestAccessibleNames final : public QObject
{
    Q_OBJECT

    static QString accessibleName(QWidget* w)
    {
        // A widget without an accessible interface gives an empty name, which the tests then
        // report as a failed check instead of crashing here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name) : QString();
    }

    // Every control that takes input, the combo boxes' line edits counting as their boxes.
    static QList<QWidget*> inputControls(forms::frmmain* f)
    {
        QList<QWidget*> out;
        for (QWidget* w : ui(f)->clientArea->findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QComboBox*>(w)
                || qobject_cast<QListWidget*>(w) || qobject_cast<QAbstractButton*>(w))
                out.append(w);
        }
        return out;
    }

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // The object name finds the control and also names the row in the test's output. The key word
    // is a part of the expected accessible name, not the whole of it. An empty label means that no
    // label relation is checked for that control.
    void nameFromCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keyWord");
        QTest::addColumn<QString>("label");
        struct Row
        {
            const char* name;
            const char* keyWord;
            const char* label;
        };
        // Key words such as "City", "Address" and "Home" stand in both the sender's and the
        // delivery's rows, so there the name check alone could not tell the two apart; the label
        // column does. A control whose caption or label changes needs its row changed with it.
        const Row rows[] = {
            { "txtSENDate", "Date", "lblDate" },
            { "txtSENTime", "Time", "lblTime" },
            { "txtSENCustomer", "Customer", "lblCustomer" },
            { "txtSENAddress", "Address", "lblAddress" },
            { "txtSENCity", "City", "lblCity" },
            { "txtSENState", "State", "lblState" },
            { "txtSENZip", "Zip", "lblZip" },
            { "txtSENHomePH", "Home", "lblHomePH" },
            { "txtSENWorkPH", "Work", "lblWorkPH" },
            { "txtPAYccnumber", "Card Number", "lblPAYccnumber" },
            { "txtPAYexpdate", "EXP. Date", "lblPAYexpdate" },
            // On Linux Qt names a combo box by its text: here the design text that is its caption.
            { "cmbcontacttype", "contact type", "" },
            { "cmbPAYWire", "Wire type", "" },
            { "txtPAYFloristName", "Florist Name", "lblPAYFloristName" },
            { "txtPAYFloristCity", "Florist City", "lblPAYFloristCity" },
            { "txtPAYFloristPH", "Florist Phone", "lblPAYFloristPH" },
            { "txtPAYPersonSpoke", "Person Spoken", "lblPAYPersonspoke" },
            { "txtPAYFloristNumber", "Florist Number", "lblPAYFloristNumber" },
            { "List1", "descriptions", "" },
            { "List2", "prices", "" },
            { "txtORDItem", "Item", "lblORDItem" },
            { "txtORDPrice", "Price", "lblORDPrice" },
            { "cmdORDaddtolist", "add to list", "" },
            { "cmdORDRemoveifromlist", "remove item", "" },
            { "OptCAR1", "Sympathy", "" },
            { "OptCAR5", "Baby boy", "" },
            { "OptCAR9", "Other", "" },
            { "txtCAROther", "other description", "lblCAROtherhelp" },
            { "txtCARCard", "Card", "lblCARCard" },
            { "txtDELDevliverto", "Deliver to", "lblDELdeliverto" },
            { "txtDELAddress", "Address", "lblDELAddress" },
            { "txtDELCity", "City", "lblDELCity" },
            { "txtDELState", "State", "lblDELState" },
            { "txtDELZip", "Zip", "lblDELZip" },
            { "txtDELHomePH", "Home", "lblDELHomePH" },
            { "txtDELWorkPH", "Work", "lblDELWorkPH" },
            { "txtDELDTime", "Delivery Time", "lblDELDTime" },
            { "txtDELDDate", "Delivery Date", "lblDELDDate" },
            { "txtDELSpecial", "Special Instructions", "lblDELSpecial" },
            { "txtDELDirections", "Directions", "lblDELDirections" },
            { "Option2", "mandatory filters", "" },
            { "cmdcheckinfo", "checkinfo", "" },
            { "chkADDDiscount", "discount", "" },
            { "txtADDDiscount", "Discount", "" },
            { "txtADDdeliverycharge", "delivery charge", "lblADDDeliverycharge" },
            { "txtADDRelaycharge", "wire charge", "lblADDRelaycharge" },
            { "chkADDtaxfree", "tax free", "" },
            { "txtADDTotal", "total", "lblADDTotal" },
            { "cmdRecalculate", "Recalculate", "" },
            { "cmdprint", "Print form", "" },
            { "cmdproccess", "Proccess order", "" },
            { "cmdreset", "Reset form", "" },
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.name << r.keyWord << r.label;
    }

    // Runs once per row of the table. QVERIFY leaves the function when it fails, so the pointers
    // used after such a check are not null.
    void nameFromCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, keyWord);
        QFETCH(QString, label);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        auto* w = f->findChild<QWidget*>(name);
        QVERIFY(w);
        const QString heard = accessibleName(w);
        // Case does not matter, and the name may hold more than the key word: "total" is also
        // found in "Total:". The name that was heard is printed when the check fails.
        QVERIFY2(heard.contains(keyWord, Qt::CaseInsensitive), qPrintable(heard));
        if (label.isEmpty())
            return;
        // The interface is not null here, as an empty name would have failed the check above.
        // Collecting all the labels and comparing the list makes a second label fail as well as a
        // missing or wrong one: the control has to have exactly the one named in the table.
        QStringList labelledBy;
        for (const auto& [other, relation] :
            QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label))
            labelledBy.append(other->object()->objectName());
        QCOMPARE(labelledBy, QStringList { label });
    }

    // Once an entry is picked, the combo box's name is the entry; its caption stays in its
    // description.
    void comboBoxKeepsItsCaptionOncePicked_data()
    {
        // The caption column is compared as a whole and with its case, unlike the key words of
        // nameFromCaption().
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("contact type") << "cmbcontacttype"
                                      << "Contact type";
        QTest::newRow("wire type") << "cmbPAYWire"
                                   << "Wire type";
    }

    void comboBoxKeepsItsCaptionOncePicked()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        auto* combo = f->findChild<QComboBox*>(name);
        QVERIFY(combo);
        clerk::pick(ui(f)->cmbcontacttype, 2);
        if (combo != ui(f)->cmbcontacttype)
            clerk::pick(combo, 0);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
        QCOMPARE(iface->text(QAccessible::Name), combo->currentText());
        QCOMPARE(iface->text(QAccessible::Description), caption);
    }

    void namesOfTheirOwn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heard");
        const std::pair<const char*, const char*> rows[] = { { "frmSEN", "Sender" }, { "frmPAY", "Payment" },
            { "frmORD", "Items" }, { "frmCAR", "Occasion" }, { "frmDEL", "Delivery" },
            { "frmADD", "Additions" }, { "txtSENDate", "Order date" }, { "txtSENTime", "Order time" },
            { "lblADDSubtotalresult", "Subtotal 45" }, { "lblADDTaxresult", "Tax NO TAX" } };
        for (const auto& [name, heard] : rows)
            QTest::newRow(name) << name << heard;
    }

    // The frames are heard as groups by what they hold; the order's date and time by what they
    // are; the result labels with their captions, whatever value they show.
    void namesOfTheirOwn()
    {
        QFETCH(QString, name);
        QFETCH(QString, heard);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        ui(f)->txtORDItem->setText(QStringLiteral("Roses"));
        ui(f)->txtORDPrice->setText(QStringLiteral("45"));
        ui(f)->cmdORDaddtolist->click();
        ui(f)->chkADDtaxfree->click();
        auto* w = f->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(accessibleName(w), heard);
        if (name.startsWith(QLatin1String("frm")))
            QCOMPARE(QAccessible::queryAccessibleInterface(w)->role(), QAccessible::Grouping);
    }

    // The preview's page has a name and says what it shows.
    void previewPageNamed()
    {
        forms::frmPicture* p = printsupport::openPreview(testsupport::freshOrderForm());
        QVERIFY(p);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(p->Picture1);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Page"));
        QVERIFY(page->text(QAccessible::Description).contains(QLatin1String("Load PLX")));
    }

    // What the status line says after a save reaches assistive software as an object of the
    // alert role being shown, holding the text: what Qt's AT-SPI bridge carries to a screen
    // reader (as the "showing" state turning on), which speaks an alert that appears. (The
    // offscreen platform has no accessibility bridge to send the events to: here each showing of
    // the alert is seen, and realwindow/announcements.sh hears them over AT-SPI.)
    void statusMessagesAreAnnounced()
    {
        testsupport::OrderDirFixture dir;
        QVERIFY(dir.start());
        const auto finish = qScopeGuard([&dir] { dir.finish(); });
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        ui(f)->cmdproccess->click();
        QWidget* alert = nullptr;
        for (QWidget* w : f->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (iface && iface->role() == QAccessible::AlertMessage)
                alert = w;
        }
        QVERIFY(alert);
        QVERIFY(alert->isVisible());
        QCOMPARE(accessibleName(alert), QStringLiteral("6.25Smith.DAT saved at 2:05 PM"));
        // Each message is shown anew, the same one again too.
        QStringList shown;
        ShowRecorder recorder([&] { shown.append(accessibleName(alert)); });
        alert->installEventFilter(&recorder);
        ui(f)->txtSENCustomer->setText(QStringLiteral("A/B"));
        ui(f)->cmdproccess->click();
        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        ui(f)->cmdproccess->click();
        ui(f)->cmdproccess->click();
        QCOMPARE(shown,
            (QStringList { "The order was not saved (2:05 PM)", "6.25Smith.DAT saved at 2:05 PM",
                "6.25Smith.DAT saved at 2:05 PM" }));
        // A passing message of the bar, as the paper run leaves after a printout that went well.
        f->statusBar()->showMessage(QStringLiteral("Sent to printer Front desk"));
        QCOMPARE(shown.constLast(), QStringLiteral("Sent to printer Front desk"));
    }

    // Names are what tells two boxes of the same caption apart: the sender's and the delivery's
    // "City:" among them.
    void everyInputControlHasANameOfItsOwn()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Maps each name heard so far to the object name of the control that has it, so that a
        // clash can report both controls and not just the second.
        QHash<QString, QString> owner;
        for (QWidget* w : inputControls(f)) {
            const QString heard = accessibleName(w);
            QVERIFY2(!heard.isEmpty(), qPrintable(w->objectName()));
            // Names are compared exactly, case included. If two boxes were both heard as "City:",
            // the second would fail here with both object names in the message. An empty name has
            // failed before this, so it is not taken for a clash.
            QVERIFY2(!owner.contains(heard),
                qPrintable(QStringLiteral("%1 and %2 are both \"%3\"")
                               .arg(owner.value(heard), w->objectName(), heard)));
            owner.insert(heard, w->objectName());
        }
    }
};

// Makes the QApplication that the widgets need and runs the private slots as tests. The class is
// declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
