// "checkinfo": the chain of field tests over the order form, as the messages the clerk gets,
// in order, each with the control that has the focus after it.
#include "checkmessages.h"
#include "forms/formrefs.h"
#include "orderfixtures.h"
#include "platform/session/dialogs.h"
#include "support/clerk.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QMessageBox>
#include <QtTest>

using testsupport::ui;

namespace {
// Changes to a form: "box=text" sets a text, "combo#n" picks entry n from the list,
// "combo~text" types the text into the edit field and presses Enter, "box!" clicks a check box.
void applyEdits(forms::frmmain* f, const QStringList& edits)
{
    // The name is word characters only, so the first of = # ~ ! is the operator and later ones
    // belong to the value: "cmbcontacttype#3" gives "cmbcontacttype", "#" and "3", and
    // "chkADDDiscount!" gives an empty value. The dot matches line breaks too, so a text for a
    // multi-line box may hold them.
    static const QRegularExpression edit(
        QStringLiteral("^(\\w+)([=#~!])(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    for (const QString& e : edits) {
        const QRegularExpressionMatch m = edit.match(e);
        // A failed check here leaves only this helper: the running test is marked as failed, but
        // its caller goes on.
        QVERIFY2(m.hasMatch(), qPrintable(e));
        const QString name = m.captured(1);
        const QString op = m.captured(2);
        const QString value = m.captured(3);
        QWidget* w = f->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(e));
        // Only line edits and plain text boxes take "="; a combo box given this way fails the row
        // instead of being skipped.
        if (op == "=") {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->setText(value);
            else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
                box->setPlainText(value);
            else
                QFAIL(qPrintable(e));
        } else if (op == "#") {
            // toInt gives 0 for text that is no number, so a mistyped entry number asks for entry
            // 0.
            clerk::pick(qobject_cast<QComboBox*>(w), value.toInt());
        } else if (op == "~") {
            auto* combo = qobject_cast<QComboBox*>(w);
            clerk::type(combo, value);
            // Return goes to the inner line edit, which exists only while the combo box is
            // editable.
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        } else {
            // A click toggles the box, so the same edit given twice brings it back to where it
            // was.
            clerk::click(qobject_cast<QCheckBox*>(w));
        }
    }
}

// The clerk-visible state of every named control of the form.
QStringList formState(forms::frmmain* f)
{
    QStringList out;
    // The search goes through nested containers and includes hidden widgets, so a control that
    // merely appears or disappears changes the result as well.
    for (QWidget* w : f->findChildren<QWidget*>()) {
        // Unnamed widgets and Qt's own inner parts, whose names begin with "qt_", are left out.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        // isVisibleTo asks whether the control would show if the form did, so the answer does not
        // depend on the form being on the screen.
        QString s = w->objectName() + (w->isVisibleTo(f) ? " shown" : " hidden");
        // The line edit inside a combo box is passed over here because the combo branch reports
        // the text, together with the index. Both matter there: typed text can stand in the box
        // while the index is still -1. For a list only the number of entries counts, not their
        // texts.
        if (auto* line = qobject_cast<QLineEdit*>(w); line && !qobject_cast<QComboBox*>(w->parentWidget()))
            s += " " + line->text();
        else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            s += " " + box->toPlainText();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            s += QStringLiteral(" %1 %2").arg(combo->currentIndex()).arg(combo->currentText());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            s += button->isChecked() ? " checked" : "";
        else if (auto* label = qobject_cast<QLabel*>(w))
            s += " " + label->text();
        else if (auto* list = qobject_cast<QListWidget*>(w))
            s += QStringLiteral(" %1 entries").arg(list->count());
        out.append(s);
    }
    return out;
}

// Each message with the control that has the focus once the chain has gone past it: the focus
// at the next message, or at the end.
QStringList messagesWithFocus()
{
    const QList<testsupport::Message>& messages = testsupport::messages();
    QStringList out;
    for (int i = 0; i < messages.size(); ++i) {
        // With a message for txtPAYFloristName and then one for txtCARCard, the first is paired
        // with the focus noted when the second came up, and the second with the focus at the time
        // of this call. It must therefore be called before anything else moves the focus.
        const QString focus = i + 1 < messages.size() ? messages.at(i + 1).focus : testsupport::focusName();
        out.append(messages.at(i).prompt + " @ " + focus);
    }
    return out;
}

// Builds an expected entry in the same form as messagesWithFocus, so the two lists compare as
// plain strings.
QString step(const QString& message, const QString& focus)
{
    return message + " @ " + focus;
}

// The required boxes tested on every order, and those of the other florist, tested on wire
// orders.
QList<checkmessages::Required> requiredOf(bool wire)
{
    QList<checkmessages::Required> out;
    for (const checkmessages::Required& r : checkmessages::required) {
        // Without wire this takes every part that is not Wire, the card included. The order of the
        // table is kept.
        if ((r.part == checkmessages::Part::Wire) == wire)
            out.append(r);
    }
    return out;
}
const QList<checkmessages::Required> textSteps = requiredOf(false);
// chain_data takes entries 0 to 4 of this list by index, so it needs at least five.
const QList<checkmessages::Required> wireSteps = requiredOf(true);

const QString contactTypeMessage = checkmessages::contactType;
const QString wireTypeMessage = checkmessages::wireType;
const QString discountMessage = checkmessages::discount;
const QString totalMessage = checkmessages::total;
} // namespace

// The rows of chain each start from a fresh form, change it, press the check button and compare
// messages, focus and the form's state. The remaining tests cover what a table row cannot: a form
// after Reset, and real message boxes in place of recorded ones.
class TestOrderCheck final : public QObject
{
    Q_OBJECT

    static void runCheck(forms::frmmain* f)
    {
        // Drops whatever was recorded while the form was being filled, so the list holds the
        // messages of this click alone.
        testsupport::messages().clear();
        clerk::click(ui(f)->cmdcheckinfo);
    }

private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so no row sees
    // the windows of the one before.
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    // "filled" says whether the walk-in sample goes in first; the edits come on top of it. An
    // empty expected list means that the chain passes.
    void chain_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QStringList>("expected");

        // Nearly everything is missing here, yet only one message is expected: outside the wire
        // details, the first finding ends the chain.
        QTest::newRow("start-up form")
            << false << QStringList()
            << QStringList { step(checkmessages::of("txtSENCustomer"), "txtSENCustomer") };
        QTest::newRow("every tested field filled") << true << QStringList() << QStringList();

        for (const checkmessages::Required& s : textSteps)
            QTest::addRow("empty %s", s.control) << true << QStringList { QString(s.control) + "=" }
                                                 << QStringList { step(s.message, s.control) };
        QTest::newRow("first empty field of two wins")
            << true << QStringList { "txtSENZip=", "txtDELCity=" }
            << QStringList { step(checkmessages::of("txtSENZip"), "txtSENZip") };

        // The chain compares with the empty text and does not trim. One blank in each ordinary box
        // and two in each wire box therefore count as filled.
        QStringList blanks;
        for (const checkmessages::Required& s : textSteps)
            blanks.append(QString(s.control) + "= ");
        for (const checkmessages::Required& s : wireSteps)
            blanks.append(QString(s.control) + "=  ");
        // Entry 2 makes this a wire order; on a walk-in order the blanks in the wire boxes would
        // not be tested at all.
        blanks += QStringList { "txtADDTotal= ", "cmbcontacttype#2" };
        QTest::newRow("blanks only pass") << true << blanks << QStringList();

        // The typed text names a real contact type, but the check goes by the chosen list entry,
        // not by the text.
        QTest::newRow("contact type typed, not chosen")
            << true << QStringList { "cmbcontacttype~Wire in" }
            << QStringList { step(contactTypeMessage, "cmbcontacttype") };
        QTest::newRow("contact type edit field emptied")
            << true << QStringList { "cmbcontacttype~" }
            << QStringList { step(contactTypeMessage, "cmbcontacttype") };

        // All wire boxes are emptied at once, and neither walk in nor phone in (entry 1) may
        // report one of them.
        QStringList noWireDetails;
        for (const checkmessages::Required& s : wireSteps)
            noWireDetails.append(QString(s.control) + "=");
        QTest::newRow("walk in: wire fields not tested") << true << noWireDetails << QStringList();
        QTest::newRow("phone in: wire fields not tested")
            << true << (QStringList { "cmbcontacttype#1" } + noWireDetails) << QStringList();

        QTest::newRow("wire type typed, not chosen")
            << true << QStringList { "cmbcontacttype#2", "cmbPAYWire~2" }
            << QStringList { step(wireTypeMessage, "cmbPAYWire") };
        // Spreads the five wire boxes over the three wire contact types, so each type is used
        // without fifteen rows: boxes 0 and 3 run with type 2, boxes 1 and 4 with type 3, box 2
        // with type 4.
        const char* wireTypes[] = { "2", "3", "4", "2", "3" };
        // The count is fixed, so a sixth wire box in the table gets no row until both this limit
        // and wireTypes grow.
        for (int i = 0; i < 5; ++i) {
            const checkmessages::Required& s = wireSteps[i];
            QTest::addRow("wire %s empty", s.control)
                << true
                << QStringList { QStringLiteral("cmbcontacttype#") + wireTypes[i], QString(s.control) + "=" }
                << QStringList { step(s.message, s.control) };
        }
        // A missing wire detail is reported but does not stop the chain, which goes on to the card
        // and the delivery fields.
        QTest::newRow("wire name and card text empty: two messages")
            << true << QStringList { "cmbcontacttype#3", "txtPAYFloristName=", "txtCARCard=" }
            << QStringList { step(checkmessages::of("txtPAYFloristName"), "txtPAYFloristName"),
                   step(checkmessages::of("txtCARCard"), "txtCARCard") };
        // Two wire boxes are empty but only the first is reported: a finding ends the wire part,
        // and the chain resumes after it.
        QTest::newRow("wire person and delivery zip empty: two messages")
            << true
            << QStringList { "cmbcontacttype#4", "txtPAYPersonSpoke=", "txtPAYFloristNumber=", "txtDELZip=" }
            << QStringList { step(checkmessages::of("txtPAYPersonSpoke"), "txtPAYPersonSpoke"),
                   step(checkmessages::of("txtDELZip"), "txtDELZip") };
        // For a missing total the focus goes to the Recalculate button, not to the total's own
        // box.
        QTest::newRow("wire message then the total")
            << true << QStringList { "cmbcontacttype#2", "txtPAYFloristCity=", "txtADDTotal=" }
            << QStringList { step(checkmessages::of("txtPAYFloristCity"), "txtPAYFloristCity"),
                   step(totalMessage, "cmdRecalculate") };

        QTest::newRow("discount without amount: total not tested")
            << true << QStringList { "chkADDDiscount!", "txtADDTotal=" }
            << QStringList { step(discountMessage, "txtADDDiscount") };
        // A ticked discount takes the place of the total's test: the amount is asked for, and once
        // it is there an empty total passes.
        QTest::newRow("discount with amount, total empty")
            << true << QStringList { "chkADDDiscount!", "txtADDDiscount=10%", "txtADDTotal=" }
            << QStringList();
        QTest::newRow("no discount, total empty")
            << true << QStringList { "txtADDTotal=" } << QStringList { step(totalMessage, "cmdRecalculate") };
        QTest::newRow("discount ticked and unticked, total empty")
            << true << QStringList { "chkADDDiscount!", "chkADDDiscount!", "txtADDTotal=" }
            << QStringList { step(totalMessage, "cmdRecalculate") };
        // The total is only tested for being empty, so any text will do.
        QTest::newRow("total that is no number passes")
            << true << QStringList { "txtADDTotal=call shop" } << QStringList();
        QTest::newRow("untested fields empty")
            << true
            << QStringList { "txtPAYccnumber=", "txtPAYexpdate=", "txtDELSpecial=", "txtDELDirections=",
                   "txtADDdeliverycharge=", "txtADDRelaycharge=", "chkADDtaxfree!" }
            << QStringList();
    }

    void chain()
    {
        QFETCH(bool, filled);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, expected);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        if (filled)
            orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::WalkIn));
        applyEdits(f, edits);
        // Taken after the edits and before the click, so that any difference later comes from the
        // check itself.
        const QStringList before = formState(f);

        runCheck(f);

        QCOMPARE(messagesWithFocus(), expected);
        for (const testsupport::Message& m : testsupport::messages()) {
            QCOMPARE(m.style, 0);
            QCOMPARE(m.title, QStringLiteral("PLX Stemledger"));
        }
        // Without a message nothing moves the focus, so it stays on the button that was clicked.
        if (expected.isEmpty())
            QCOMPARE(testsupport::focusName(), QStringLiteral("cmdcheckinfo"));
        // The check may move the focus, which formState does not record, but must leave texts,
        // choices and visibility as they were.
        QCOMPARE(formState(f), before);
    }

    // Reset fills the date, time and states again but leaves the delivery date and time empty.
    void afterResetStopsAtDeliveryTime()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        clerk::click(ui(f)->cmdreset);
        // The listed controls keep what Reset left in them. Had Reset not filled the sender's
        // date, time or state, the chain would stop there with another message. Delivery date and
        // time are both empty, and only the time is reported because it is tested first.
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::WalkIn),
            { "txtSENDate", "txtSENTime", "txtSENState", "txtDELState", "txtDELDTime", "txtDELDDate" });
        runCheck(f);
        QCOMPARE(messagesWithFocus(), QStringList { step(checkmessages::of("txtDELDTime"), "txtDELDTime") });
    }

    // Reset hides and empties the discount amount but leaves the discount box ticked: the
    // check shows the amount box again so that the clerk can fill it in.
    void discountAmountHiddenByReset()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The box has to be ticked first, since that brings up the amount box that is typed into
        // next.
        clerk::click(ui(f)->chkADDDiscount);
        clerk::type(ui(f)->txtADDDiscount, QStringLiteral("10%"));
        clerk::click(ui(f)->cmdreset);
        // These two checks secure the starting point, ticked but hidden; without it the final
        // visibility check would prove nothing.
        QVERIFY(ui(f)->chkADDDiscount->isChecked());
        QVERIFY(!ui(f)->txtADDDiscount->isVisible());
        orderentry::fillOrder(
            f, orderfixtures::order(orderfixtures::Sample::WalkIn), { "txtADDTotal", "chkADDDiscount" });

        runCheck(f);
        QCOMPARE(messagesWithFocus(), QStringList { step(discountMessage, "txtADDDiscount") });
        QVERIFY(ui(f)->txtADDDiscount->isVisible());
        // The box comes back empty: the 10% typed before Reset is not restored.
        QCOMPARE(ui(f)->txtADDDiscount->text(), QString());
    }

    // With real message boxes the form is active again after each OK, so the focus ends where
    // the last message sends it, and the second box belongs to the form as the first does.
    void realMessageBoxesGiveTheFocusBack()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::WalkIn));
        applyEdits(f, { "cmbcontacttype#3", "txtPAYFloristName=", "txtCARCard=" });
        // With an empty sink the messages are no longer recorded but come up as real boxes, so the
        // texts are gathered from the boxes below.
        platform::setMsgBoxSink({});
        QStringList shown;
        QList<QWidget*> owners;
        const testsupport::ModalAnswer clerkPressesOk
            = testsupport::answerModal<QMessageBox>([&](QMessageBox* box) {
                  // Text and owner are noted before OK is pressed, as the box closes on the click.
                  shown.append(box->windowTitle() + ": " + box->text());
                  owners.append(box->parentWidget());
                  box->button(QMessageBox::Ok)->click();
              });

        // The click returns only after both boxes have been answered, so the answering code has to
        // be in place before it.
        clerk::click(ui(f)->cmdcheckinfo);
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(shown,
            (QStringList { "PLX Stemledger: " + checkmessages::of("txtPAYFloristName"),
                "PLX Stemledger: " + checkmessages::of("txtCARCard") }));
        QCOMPARE(owners, (QList<QWidget*> { f, f }));
        // Window activation arrives through the event loop, so the focus is waited for rather than
        // read once.
        QTRY_COMPARE(testsupport::focusName(), QStringLiteral("txtCARCard"));
        QVERIFY(f->isActiveWindow());
        // The box with the focus has a base colour of its own. The first box must have lost its
        // colour again, which shows that the focus really left it.
        QVERIFY(ui(f)->txtCARCard->palette().isBrushSet(QPalette::Active, QPalette::Base));
        QVERIFY(!ui(f)->txtPAYFloristName->palette().isBrushSet(QPalette::Active, QPalette::Base));
    }
};

// Widgets need a QApplication, which this macro creates. The moc file is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOrderCheck)
#include "tst_ordercheck.moc"
