// "Reset form": what it empties, what the clerk sees while "form cleared!" shows, what it sets
// again afterwards and what it leaves as it was.
#include "forms/formrefs.h"
#include "orderfixtures.h"
#include "support/clerk.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QtTest>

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
        clerk::pick(f->cmbcontacttype, 2);
        clerk::pick(f->cmbPAYWire, 2);
        clerk::click(f->OptCAR9);
        clerk::type(f->txtCAROther, QStringLiteral("Retirement"));
        clerk::click(f->chkADDDiscount);
        clerk::type(f->txtADDDiscount, QStringLiteral("10%"));
        clerk::click(f->chkADDtaxfree);
        clerk::click(f->Option2);
        addItem(f, QStringLiteral("Roses"), QStringLiteral("12.50"));
        addItem(f, QStringLiteral("Vase"), QStringLiteral("5"));
        clerk::type(f->txtORDItem, QStringLiteral("Ribbon"));
        clerk::type(f->txtORDPrice, QStringLiteral("1.25"));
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
        clerk::click(f->cmdreset);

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
        clerk::click(f->cmdreset);

        QCOMPARE(f->windowTitle(), QStringLiteral("Version " STEMLEDGER_VERSION));
        QCOMPARE(filled(f, emptiedBoxes),
            (QStringList {
                "txtSENDate=7/4/2026", "txtSENTime=9:30:00 AM", "txtSENState=WV", "txtDELState=WV" }));
        QCOMPARE(f->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(f->cmbcontacttype->currentText(), QString());
        for (QWidget* w : wireFields(f))
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        QVERIFY(!f->txtADDDiscount->isVisible());
        QVERIFY(!f->txtCAROther->isVisible());
        for (QRadioButton* option : f->frmCAR->findChildren<QRadioButton*>())
            QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));

        // What the reset leaves as it was.
        QCOMPARE(f->txtDELDirections->text(), QStringLiteral("Blue house"));
        QVERIFY(f->lblCAROtherhelp->isVisible());
        QCOMPARE(f->cmbPAYWire->currentIndex(), 2);
        QCOMPARE(f->cmbPAYWire->currentText(), QStringLiteral("3"));
        QVERIFY(f->chkADDDiscount->isChecked());
        QVERIFY(f->chkADDtaxfree->isChecked());
        QCOMPARE(f->lblADDTaxresult->text(), QStringLiteral("NO TAX"));
        QVERIFY(f->Option2->isChecked());
        QCOMPARE(entries(f->List1), (QStringList { "Roses", "Vase" }));
        QCOMPARE(entries(f->List2), (QStringList { "12.50", "5" }));
        QCOMPARE(f->lblADDSubtotalresult->text(), QStringLiteral("17.5"));
        QCOMPARE(testsupport::focusName(), QStringLiteral("cmdreset"));

        // The subtotal goes on from where it was.
        addItem(f, QStringLiteral("Card"), QStringLiteral("2"));
        QCOMPARE(f->lblADDSubtotalresult->text(), QStringLiteral("19.5"));
        QCOMPARE(entries(f->List2), (QStringList { "12.50", "5", "2" }));
    }

    // Nothing of the order before comes back by Ctrl+Z after Reset (its card number least of
    // all), and no box's undo history piles up order after order, in the boxes Reset empties or
    // in those it leaves as they are. What the clerk types for the next order is undone as ever.
    void leavesNoUndoHistory()
    {
        forms::frmmain* f = busyForm();
        QVERIFY(f);
        clerk::type(f->txtPAYccnumber, QStringLiteral("5500 0000 0000 0004"));
        clerk::type(f->txtCARCard, QStringLiteral("Get well soon"));
        clerk::type(f->txtDELDirections, QStringLiteral("Red door"));
        clerk::type(f->cmbPAYWire, QStringLiteral("Teleflora"));
        clerk::click(f->cmdreset);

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
        QTest::keyClick(f->txtPAYccnumber, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->txtPAYccnumber->text(), QString());
        QCOMPARE(f->txtDELDirections->text(), QStringLiteral("Red door"));
        QCOMPARE(f->cmbPAYWire->currentText(), QStringLiteral("Teleflora"));

        clerk::type(f->txtSENCustomer, QStringLiteral("Jones"));
        QTest::keyClick(f->txtSENCustomer, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->txtSENCustomer->text(), QString());
        QTest::keyClick(f->txtSENCustomer, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f->txtSENCustomer->text(), QStringLiteral("Jones"));
        clerk::type(f->txtCARCard, QStringLiteral("Congratulations"));
        QTest::keyClick(f->txtCARCard, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->txtCARCard->toPlainText(), QString());
    }

    // On the form as it starts, Reset still empties the delivery date and time and never lets
    // the caption go back to the long one.
    void fromStartUp()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::click(f->cmdreset);
        clerk::click(f->cmdreset);
        QCOMPARE(testsupport::prompts(), (QStringList { "form cleared!", "form cleared!" }));
        QCOMPARE(f->windowTitle(), QStringLiteral("Version " STEMLEDGER_VERSION));
        QCOMPARE(f->txtDELDDate->text(), QString());
        QCOMPARE(f->txtDELDTime->text(), QString());
        QCOMPARE(f->txtSENDate->text(), QStringLiteral("6/25/2026"));
        QCOMPARE(f->txtSENTime->text(), QStringLiteral("2:05:09 PM"));
        QCOMPARE(f->lblADDSubtotalresult->text(), QString());
        QCOMPARE(f->lblADDTaxresult->text(), QString());
        QVERIFY(!f->lblCAROtherhelp->isVisible());
    }
};

QTEST_MAIN(TestReset)
#include "tst_reset.moc"
