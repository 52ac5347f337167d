#include "forms/formrefs.h"
#include "support/clerk.h"
#include "support/testsupport.h"

#include <QAccessible>
#include <QtTest>

using testsupport::ui;

// What a screen reader hears of the order form: each control the clerk works with has a name of
// its own, taken from its caption or from the label beside it, and a box with a label is
// labelled by it.
class TestAccessibleNames final : public QObject
{
    Q_OBJECT

    static QString accessibleName(QWidget* w)
    {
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
        QVERIFY2(heard.contains(keyWord, Qt::CaseInsensitive), qPrintable(heard));
        if (label.isEmpty())
            return;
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

    // Names are what tells two boxes of the same caption apart: the sender's and the delivery's
    // "City:" among them.
    void everyInputControlHasANameOfItsOwn()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QHash<QString, QString> owner;
        for (QWidget* w : inputControls(f)) {
            const QString heard = accessibleName(w);
            QVERIFY2(!heard.isEmpty(), qPrintable(w->objectName()));
            QVERIFY2(!owner.contains(heard),
                qPrintable(QStringLiteral("%1 and %2 are both \"%3\"")
                               .arg(owner.value(heard), w->objectName(), heard)));
            owner.insert(heard, w->objectName());
        }
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
