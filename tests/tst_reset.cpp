// "Reset form": what it empties, what the clerk sees while "form cleared!" shows, what it sets
// again afterwards and what it leaves as it was.
#include "forms/formrefs.h"
#include "orderfixtures.h"
#include "support/clerk.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QtTest>

using testsupport::ui;

namespace {
const QStringList emptiedBoxes
    = { "txtSENDate", "txtSENTime", "txtSENCustomer", "txtSENAddress", "txtSENCity", "txtSENState",
          "txtSENZip", "txtSENHomePH", "txtSENWorkPH", "txtPAYccnumber", "txtPAYexpdate", "txtPAYFloristName",
          "txtPAYFloristCity", "txtPAYFloristPH", "txtPAYPersonSpoke", "txtPAYFloristNumber", "txtORDItem",
          "txtORDPrice", "txtCARCard", "txtCAROther", "txtDELState", "txtDELAddress", "txtDELCity",
          "txtDELDDate", "txtDELDevliverto", "txtDELDTime", "txtDELZip", "txtDELHomePH", "txtDELWorkPH",
          "txtDELSpecial", "txtADDDiscount", "txtADDdeliverycharge", "txtADDRelaycharge", "txtADDTotal" };

QString textOf(forms::frmmain* f, const QString& name)
{
    if (auto* line = f->findChild<QLineEdit*>(name))
        return line->text();
    if (auto* box = f->findChild<QPlainTextEdit*>(name))
        return box->toPlainText();
    return QStringLiteral("<no box %1>").arg(name);
}

// Names of the boxes of `names` that hold text, with their text.
QStringList filled(forms::frmmain* f, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        const QString text = textOf(f, name);
        if (!text.isEmpty())
            out.append(name + "=" + text);
    }
    return out;
}

using orderentry::addItem;
using orderentry::entries;
using orderentry::wireFields;
} // namespace

class TestReset final : public QObject
{
    Q_OBJECT

    // Everything the clerk can key in, with the wire fields, the "Other" description and the
    // discount amount shown, both boxes ticked, a filter chosen and two items added.
    static forms::frmmain* busyForm()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        if (!f)
            return nullptr;
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::WalkIn));
        clerk::pick(ui(f)->cmbcontacttype, 2);
        clerk::pick(ui(f)->cmbPAYWire, 2);
        clerk::click(ui(f)->OptCAR9);
        clerk::type(ui(f)->txtCAROther, QStringLiteral("Retirement"));
        clerk::click(ui(f)->chkADDDiscount);
        clerk::type(ui(f)->txtADDDiscount, QStringLiteral("10%"));
        clerk::click(ui(f)->chkADDtaxfree);
        clerk::click(ui(f)->Option2);
        addItem(f, QStringLiteral("Roses"), QStringLiteral("12.50"));
        addItem(f, QStringLiteral("Vase"), QStringLiteral("5"));
        clerk::type(ui(f)->txtORDItem, QStringLiteral("Ribbon"));
        clerk::type(ui(f)->txtORDPrice, QStringLiteral("1.25"));
        return f;
    }

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void clearsWhileTheMessageShows()
    {
        forms::frmmain* f = busyForm();
        QVERIFY(f);
        QCOMPARE(filled(f, emptiedBoxes).size(), emptiedBoxes.size());
        testsupport::messages().clear();

        QStringList filledAtMessage;
        QString captionAtMessage;
        QStringList wireShownAtMessage;
        testsupport::setOnMessage([&](const testsupport::Message&) {
            filledAtMessage = filled(f, emptiedBoxes);
            captionAtMessage = f->windowTitle();
            for (QWidget* w : wireFields(f)) {
                if (w->isVisible())
                    wireShownAtMessage.append(w->objectName());
            }
        });
        clerk::click(ui(f)->cmdreset);

        QCOMPARE(testsupport::prompts(), QStringList { QStringLiteral("form cleared!") });
        QCOMPARE(testsupport::messages().first().style, 0);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("Stemledger"));
        QCOMPARE(filledAtMessage, QStringList());
        // The rest of the reset comes only after the clerk's OK.
        QCOMPARE(captionAtMessage, QStringLiteral("PLX Stemledger Version " STEMLEDGER_VERSION));
        QCOMPARE(wireShownAtMessage.size(), wireFields(f).size());
    }

    void setsAndLeavesAfterOk()
    {
        forms::frmmain* f = busyForm();
        QVERIFY(f);
        testsupport::setNow(QDateTime(QDate(2026, 7, 4), QTime(9, 30, 0)));
        clerk::click(ui(f)->cmdreset);

        QCOMPARE(f->windowTitle(), QStringLiteral("Version " STEMLEDGER_VERSION));
        QCOMPARE(filled(f, emptiedBoxes),
            (QStringList {
                "txtSENDate=7/4/2026", "txtSENTime=9:30:00 AM", "txtSENState=WV", "txtDELState=WV" }));
        QCOMPARE(ui(f)->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(ui(f)->cmbcontacttype->currentText(), QString());
        for (QWidget* w : wireFields(f))
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY(!ui(f)->txtADDDiscount->isVisible());
        QVERIFY(!ui(f)->txtCAROther->isVisible());
        for (QRadioButton* option : ui(f)->frmCAR->findChildren<QRadioButton*>())
            QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));

        // What the reset leaves as it was.
        QCOMPARE(ui(f)->txtDELDirections->text(), QStringLiteral("Blue house"));
        QVERIFY(ui(f)->lblCAROtherhelp->isVisible());
        QCOMPARE(ui(f)->cmbPAYWire->currentIndex(), 2);
        QCOMPARE(ui(f)->cmbPAYWire->currentText(), QStringLiteral("3"));
        QVERIFY(ui(f)->chkADDDiscount->isChecked());
        QVERIFY(ui(f)->chkADDtaxfree->isChecked());
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QStringLiteral("NO TAX"));
        QVERIFY(ui(f)->Option2->isChecked());
        QCOMPARE(entries(ui(f)->List1), (QStringList { "Roses", "Vase" }));
        QCOMPARE(entries(ui(f)->List2), (QStringList { "12.50", "5" }));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("17.5"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("cmdreset"));

        // The subtotal goes on from where it was.
        addItem(f, QStringLiteral("Card"), QStringLiteral("2"));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QStringLiteral("19.5"));
        QCOMPARE(entries(ui(f)->List2), (QStringList { "12.50", "5", "2" }));
    }

    // Nothing of the order before comes back by Ctrl+Z after Reset (its card number least of
    // all), and no box's undo history piles up order after order, in the boxes Reset empties or
    // in those it leaves as they are. What the clerk types for the next order is undone as ever.
    void leavesNoUndoHistory()
    {
        forms::frmmain* f = busyForm();
        QVERIFY(f);
        clerk::type(ui(f)->txtPAYccnumber, QStringLiteral("5500 0000 0000 0004"));
        clerk::type(ui(f)->txtCARCard, QStringLiteral("Get well soon"));
        clerk::type(ui(f)->txtDELDirections, QStringLiteral("Red door"));
        clerk::type(ui(f)->cmbPAYWire, QStringLiteral("Teleflora"));
        clerk::click(ui(f)->cmdreset);

        QStringList withHistory;
        for (const QLineEdit* box : f->findChildren<QLineEdit*>()) {
            if (box->isUndoAvailable() || box->isRedoAvailable())
                withHistory.append(
                    box->objectName().isEmpty() ? box->parent()->objectName() : box->objectName());
        }
        for (const QPlainTextEdit* box : f->findChildren<QPlainTextEdit*>()) {
            if (box->document()->isUndoAvailable() || box->document()->isRedoAvailable())
                withHistory.append(box->objectName());
        }
        QCOMPARE(withHistory.join(", "), QString());
        QTest::keyClick(ui(f)->txtPAYccnumber, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui(f)->txtPAYccnumber->text(), QString());
        QCOMPARE(ui(f)->txtDELDirections->text(), QStringLiteral("Red door"));
        QCOMPARE(ui(f)->cmbPAYWire->currentText(), QStringLiteral("Teleflora"));

        clerk::type(ui(f)->txtSENCustomer, QStringLiteral("Jones"));
        QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QString());
        QTest::keyClick(ui(f)->txtSENCustomer, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ui(f)->txtSENCustomer->text(), QStringLiteral("Jones"));
        clerk::type(ui(f)->txtCARCard, QStringLiteral("Congratulations"));
        QTest::keyClick(ui(f)->txtCARCard, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ui(f)->txtCARCard->toPlainText(), QString());
    }

    // On the form as it starts, Reset still empties the delivery date and time and never lets
    // the caption go back to the long one.
    void fromStartUp()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::click(ui(f)->cmdreset);
        clerk::click(ui(f)->cmdreset);
        QCOMPARE(testsupport::prompts(), (QStringList { "form cleared!", "form cleared!" }));
        QCOMPARE(f->windowTitle(), QStringLiteral("Version " STEMLEDGER_VERSION));
        QCOMPARE(ui(f)->txtDELDDate->text(), QString());
        QCOMPARE(ui(f)->txtDELDTime->text(), QString());
        QCOMPARE(ui(f)->txtSENDate->text(), QStringLiteral("6/25/2026"));
        QCOMPARE(ui(f)->txtSENTime->text(), QStringLiteral("2:05:09 PM"));
        QCOMPARE(ui(f)->lblADDSubtotalresult->text(), QString());
        QCOMPARE(ui(f)->lblADDTaxresult->text(), QString());
        QVERIFY(!ui(f)->lblCAROtherhelp->isVisible());
    }
};

QTEST_MAIN(TestReset)
#include "tst_reset.moc"
