/*
 * Checks the order form right after it is created: its texts, hidden fields, tab order, pixel
 * layout, colours and kinds of control, then the refusal to start on a low screen and the end of
 * the program when its windows close. Nearly every test asks testsupport for a fresh form and
 * reads its widgets through ui(), or by object name where a data table supplies the names. The
 * lists of names at the top are shared, so the tests of visibility and of tab order rest on the
 * same list of hidden controls. A test that replaces the clock or the screen height does so before
 * the form is created, because both are read during creation.
 */
#include "forms/formrefs.h"
#include "platform/core/clock.h"
#include "platform/session/dialogs.h"
#include "platform/session/screen.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using testsupport::ui;

// The order form as Load leaves it, the window it lives in, its tab order, and the screen guard
// that may refuse to start at all.
class TestStartup final : public QObject
{
    Q_OBJECT

    template <class T = QWidget> static T* control(forms::frmmain* form, const QString& name)
    {
        // The search covers all descendants and matches the object name as well as the type. A
        // missing control ends the whole run through qFatal, so callers may use the result without
        // a null check.
        auto* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s of the expected kind", qPrintable(name));
        return w;
    }

    // Names are parted by exactly one space: a doubled or trailing space would add an empty entry,
    // and a lookup by that name would fail.
    static QStringList names(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' ')); }

    // The whole tab order, tab indexes 0 to 58, then the two item lists.
    static QStringList fullTabOrder()
    {
        // There are 61 names, 59 with a tab index and the two lists. Each radio button is named
        // here, although Tab does not stop at each; withOneStopPerOptionGroup makes that
        // reduction.
        return names(
            "txtSENDate txtSENTime txtSENCustomer txtSENAddress txtSENCity txtSENState txtSENZip "
            "txtSENHomePH txtSENWorkPH txtPAYccnumber txtPAYexpdate cmbcontacttype cmbPAYWire "
            "txtPAYFloristName txtPAYFloristCity txtPAYFloristPH txtPAYPersonSpoke txtPAYFloristNumber "
            "txtORDItem txtORDPrice cmdORDaddtolist cmdORDRemoveifromlist OptCAR1 OptCAR2 OptCAR3 "
            "OptCAR4 OptCAR5 OptCAR6 OptCAR7 OptCAR8 OptCAR9 txtCAROther txtCARCard txtDELDevliverto "
            "txtDELAddress txtDELCity txtDELState txtDELZip txtDELHomePH txtDELWorkPH txtDELDTime "
            "txtDELDDate txtDELSpecial txtDELDirections Option1 Option2 Option3 Option4 cmdcheckinfo "
            "chkADDDiscount txtADDDiscount txtADDdeliverycharge txtADDRelaycharge chkADDtaxfree "
            "txtADDTotal cmdRecalculate cmdprint cmdproccess cmdreset List1 List2");
    }

    // The controls hidden on a fresh form, labels included. Four tests build on this list, so a
    // control that starts hidden has to be added here, and a tabbable one must stand in
    // fullTabOrder as well.
    static QStringList hiddenAtStart()
    {
        return names(
            "txtPAYFloristName txtPAYFloristCity txtPAYFloristPH txtPAYPersonSpoke txtPAYFloristNumber "
            "cmbPAYWire lblPAYFloristName lblPAYFloristCity lblPAYFloristPH lblPAYPersonspoke "
            "lblPAYFloristNumber txtADDDiscount txtCAROther lblCAROtherhelp");
    }

    // Tab visits an option group once, at its first button while none is chosen.
    static QStringList withOneStopPerOptionGroup(QStringList order)
    {
        // The list is taken by value, so the caller's copy stays whole. Eight OptCAR and three
        // Option names drop out, which turns the full 61 stops into 50. The two prefixes do not
        // overlap, so each group keeps its own first button.
        order.removeIf([](const QString& n) {
            return (n.startsWith(QLatin1String("OptCAR")) && n != QLatin1String("OptCAR1"))
                || (n.startsWith(QLatin1String("Option")) && n != QLatin1String("Option1"));
        });
        return order;
    }

    // Sends the key to whichever widget has the focus at that moment, so the caller must place the
    // focus first. The starting control is not recorded, only the one reached after each step.
    static QStringList tabWalk(int steps, Qt::Key key)
    {
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            seen.append(testsupport::focusName());
        }
        return seen;
    }

private slots:
    // Runs before every test function and every data row, so each one starts from a newly
    // installed test environment.
    void init() { testsupport::install(); }
    void cleanup()
    {
        testsupport::closeAllWindows();
        // The height override outlives the windows. Left in place after a refused row of
        // screenGuard, it would keep the next test from getting a form.
        platform::screen::setHeightTwipsOverride(std::nullopt);
    }

    void captionWithPlainVersionNumbers()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The version macro must be a plain string literal, since the compiler joins it to the
        // caption text next to it.
        QCOMPARE(f->windowTitle(), QStringLiteral("PLX Stemledger Version " STEMLEDGER_VERSION));
    }

    void contactTypesListedNoneChosen()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList entries;
        for (int i = 0; i < ui(f)->cmbcontacttype->count(); ++i)
            entries.append(ui(f)->cmbcontacttype->itemText(i));
        QCOMPARE(entries,
            QStringList({ "Walk in", "Phone in", "Wire in", "Wire out(Walk in)", "Wire out(Phone in)" }));
        // The prompt shown is not an entry: the box is editable, so it can show a text of its own
        // while the index stays at -1.
        QCOMPARE(ui(f)->cmbcontacttype->currentIndex(), -1);
        QCOMPARE(ui(f)->cmbcontacttype->currentText(), QStringLiteral("contact type"));
    }

    // Typed text is the clerk's own: it chooses no entry, on Enter or on leaving the box, and is
    // neither completed nor added to the list. Only picking from the list chooses an entry.
    void typedContactTypeChoosesNoEntry_data()
    {
        // The three rows are the ways a typed text could be matched to an entry: exactly, by its
        // beginning, or without regard to case.
        QTest::addColumn<QString>("typed");
        QTest::newRow("an entry's exact text") << "Walk in";
        QTest::newRow("the start of an entry") << "Wire";
        QTest::newRow("an entry in other case") << "phone in";
    }

    void typedContactTypeChoosesNoEntry()
    {
        QFETCH(QString, typed);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QComboBox* box = ui(f)->cmbcontacttype;
        // The signal activated is sent when the user picks an entry, so a count of zero shows that
        // neither Enter nor leaving the box passed for a choice.
        QSignalSpy activated(box, &QComboBox::activated);
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        // Tab lands on the item box because the wire fields between the two are hidden on a fresh
        // form.
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtORDItem"));
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(box->count(), 5);
        QCOMPARE(activated.count(), 0);
        // The counterpart to the typing: Down moves from no entry (-1) to the first (0) and sends
        // activated once. This also shows that the spy was listening while it counted nothing.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->currentText(), QStringLiteral("Walk in"));
        QCOMPARE(activated.count(), 1);
        // The open list is checked as well, so that the typed text has not turned up there as a
        // sixth row. The popup may take a moment to show, hence the retrying check.
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->view()->model()->rowCount(), 5);
        box->hidePopup();
    }

    void wireTypeKeepsItsDesignEntries()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QStringList entries;
        for (int i = 0; i < ui(f)->cmbPAYWire->count(); ++i)
            entries.append(ui(f)->cmbPAYWire->itemText(i));
        QCOMPARE(entries, QStringList({ "1", "2", "3", "4" }));
        // As with the contact type, the words shown are a prompt in the edit field and not one of
        // the entries.
        QCOMPARE(ui(f)->cmbPAYWire->currentIndex(), -1);
        QCOMPARE(ui(f)->cmbPAYWire->currentText(), QStringLiteral("Wire type"));
    }

    void hiddenControls_data()
    {
        QTest::addColumn<QString>("name");
        // One row for each name, so a failure tells which control was showing and the others are
        // still checked.
        for (const QString& n : hiddenAtStart())
            QTest::newRow(qPrintable(n)) << n;
    }

    void hiddenControls()
    {
        QFETCH(QString, name);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QWidget* w = control(f, name);
        // isHidden asks about the control itself, whereas isVisible would also be false for a
        // control that merely stands in a hidden frame. Together with the next check this tells
        // the two cases apart.
        QVERIFY(w->isHidden());
        // Its frame stays visible; only the control itself is hidden.
        QVERIFY(w->parentWidget()->isVisible());
    }

    void everyOtherControlShows()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QStringList hidden = hiddenAtStart();
        const auto all = f->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* w : all) {
            // Counts only children and grandchildren of the client area, that is the frames, the
            // controls directly on the form and those inside a frame. The edit field within a
            // combo box lies one level deeper and stays out.
            const bool onTheForm = w->parentWidget() == ui(f)->clientArea
                || w->parentWidget()->parentWidget() == ui(f)->clientArea;
            // Unnamed widgets and those whose name begins with qt_ are helpers that Qt creates
            // inside its own widgets; they are not controls of the form.
            if (!onTheForm || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++checked;
            // Visible and listed as hidden must differ, so a control fails both when it is hidden
            // without being listed and when it is listed but shows.
            QVERIFY2(w->isVisible() != hidden.contains(w->objectName()), qPrintable(w->objectName()));
        }
        // The total keeps the loop honest: if the filter above let nothing through, every check
        // would pass unseen. It changes whenever a named control is added to the form or taken
        // away.
        QCOMPARE(checked, 107);
    }

    void datesTimesAndStates()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Month, day and hour stand without a leading zero, minutes and seconds with two digits.
        // The delivery fields start with the same date and time as the order's.
        QCOMPARE(ui(f)->txtSENDate->text(), QStringLiteral("6/25/2026"));
        QCOMPARE(ui(f)->txtSENTime->text(), QStringLiteral("2:05:09 PM"));
        QCOMPARE(ui(f)->txtDELDDate->text(), QStringLiteral("6/25/2026"));
        QCOMPARE(ui(f)->txtDELDTime->text(), QStringLiteral("2:05:09 PM"));
        QCOMPARE(ui(f)->txtSENState->text(), QStringLiteral("WV"));
        QCOMPARE(ui(f)->txtDELState->text(), QStringLiteral("WV"));
    }

    // A date or time wider than its box shows its start, as the old text box did, and not its
    // end: "12/22/2026" must not read as "2/22/2026".
    void longDatesShowTheirStart()
    {
        // The clock is set before the form is created, since creation fills in the dates. Both
        // 12/22/2026 and 10:24:20 AM have two digits in every part, which makes them the longest
        // their formats can give.
        testsupport::setNow(QDateTime(QDate(2026, 12, 22), QTime(10, 24, 20)));
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        for (QLineEdit* box :
            { ui(f)->txtSENDate, ui(f)->txtSENTime, ui(f)->txtDELDTime, ui(f)->txtDELDDate })
            QCOMPARE(box->cursorPosition(), 0);
        // Reset writes the dates anew, and setting a text moves the cursor to its end, so the
        // start has to be brought back into view here too.
        QTest::mouseClick(ui(f)->cmdreset, Qt::LeftButton);
        QCOMPARE(ui(f)->txtSENDate->text(), QStringLiteral("12/22/2026"));
        QCOMPARE(ui(f)->txtSENDate->cursorPosition(), 0);
        QCOMPARE(ui(f)->txtSENTime->cursorPosition(), 0);
    }

    // A clock that moves on by a second at each reading, just before midnight: each of the four
    // texts shows its own reading, in the order Load takes them.
    void eachDateAndTimeReadsTheClock()
    {
        QDateTime t(QDate(2026, 6, 25), QTime(23, 59, 58));
        // Returns the present value and only then steps on. The order date reads 23:59:58, the
        // order time 23:59:59, the delivery time 0:00:00 and the delivery date 0:00:01 of the next
        // day, hence 6/26.
        platform::clock::setNowSource([&t] {
            const QDateTime now = t;
            t = t.addSecs(1);
            return now;
        });
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QCOMPARE(ui(f)->txtSENDate->text(), QStringLiteral("6/25/2026"));
        QCOMPARE(ui(f)->txtSENTime->text(), QStringLiteral("11:59:59 PM"));
        QCOMPARE(ui(f)->txtDELDTime->text(), QStringLiteral("12:00:00 AM"));
        QCOMPARE(ui(f)->txtDELDDate->text(), QStringLiteral("6/26/2026"));
        // Four readings take the clock from 23:59:58 to 0:00:02. A fifth reading anywhere in the
        // creation of the form would move it further and fail here.
        QCOMPARE(t, QDateTime(QDate(2026, 6, 26), QTime(0, 0, 2)));
    }

    void everythingElseEmpty()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QStringList filled
            = names("txtSENDate txtSENTime txtSENState txtDELState txtDELDTime txtDELDDate");
        int boxes = 0;
        for (QLineEdit* e : f->findChildren<QLineEdit*>()) {
            // The edit field inside an editable combo box is a QLineEdit too, but it holds the
            // prompt, so it is passed over along with the six fields that start filled.
            if (qobject_cast<QComboBox*>(e->parentWidget()) || filled.contains(e->objectName()))
                continue;
            ++boxes;
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        }
        // The form has 33 line edits of its own, and 33 less the six filled ones gives 27. The
        // card text and the other occasion are multi-line boxes, which this search does not find,
        // so they are checked by name.
        QCOMPARE(boxes, 27);
        QVERIFY(ui(f)->txtCARCard->toPlainText().isEmpty());
        QVERIFY(ui(f)->txtCAROther->toPlainText().isEmpty());
        QCOMPARE(ui(f)->List1->count(), 0);
        QCOMPARE(ui(f)->List2->count(), 0);
        for (QRadioButton* r : f->findChildren<QRadioButton*>())
            QVERIFY2(!r->isChecked(), qPrintable(r->objectName()));
        // Nine occasions and four filters.
        QCOMPARE(f->findChildren<QRadioButton*>().size(), 13);
        QCOMPARE(ui(f)->chkADDDiscount->checkState(), Qt::Unchecked);
        QCOMPARE(ui(f)->chkADDtaxfree->checkState(), Qt::Unchecked);
        QVERIFY(ui(f)->lblADDSubtotalresult->text().isEmpty());
        QVERIFY(ui(f)->lblADDTaxresult->text().isEmpty());
    }

    void focusStartsAtOrderDate()
    {
        QVERIFY(testsupport::freshOrderForm());
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtSENDate"));
    }

    void tabFromExpiryDateSkipsHiddenWireFields()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        ui(f)->txtPAYexpdate->setFocus();
        // Six controls stand between these two in the full order, the wire type and the five
        // florist fields, and all six are hidden on a fresh form.
        QCOMPARE(tabWalk(2, Qt::Key_Tab), QStringList({ "cmbcontacttype", "txtORDItem" }));
    }

    void tabOrder_data()
    {
        QTest::addColumn<bool>("allShown");
        QTest::addColumn<QStringList>("order");
        QStringList atStart = withOneStopPerOptionGroup(fullTabOrder());
        // Labels in the hidden list are not in the tab order, so removing them changes nothing.
        // The eight hidden fields that are in it bring the 50 stops down to 42.
        for (const QString& n : hiddenAtStart())
            atStart.removeAll(n);
        QTest::newRow("at start, hidden fields skipped") << false << atStart;
        QTest::newRow("with every field shown") << true << withOneStopPerOptionGroup(fullTabOrder());
    }

    void tabOrder()
    {
        QFETCH(bool, allShown);
        QFETCH(QStringList, order);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        if (allShown) {
            for (const QString& n : hiddenAtStart())
                control(f, n)->show();
            // Leaving an unticked discount box hides the amount box again.
            ui(f)->chkADDDiscount->setChecked(true);
        }
        ui(f)->txtSENDate->setFocus();
        // The walk starts on the first control, which is therefore reached last: for A, B, C the
        // expected stops are B, C, A.
        QStringList forward = order.mid(1);
        forward.append(order.first());
        QCOMPARE(tabWalk(order.size(), Qt::Key_Tab), forward);
        // Relies on the forward walk having come full circle to the order date. From there the
        // first step back goes to the last control, so the stops are the order reversed, ending on
        // the order date again.
        const QStringList backward(order.crbegin(), order.crend());
        QCOMPARE(tabWalk(order.size(), Qt::Key_Backtab), backward);
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("frame");
        // The QRect only carries the four numbers of a row, still in twips: left, top, width and
        // height, measured from the frame named beside them.
        QTest::addColumn<QRect>("twips");
        struct Row
        {
            const char* name;
            const char* frame;
            int l, t, w, h;
        };
        const Row rows[] = {
            { "frmSEN", "clientArea", 15, 0, 5490, 1785 },
            { "frmPAY", "clientArea", 15, 1785, 5490, 1485 },
            { "frmORD", "clientArea", 15, 3270, 5490, 2325 },
            { "frmCAR", "clientArea", 15, 5595, 5490, 1755 },
            { "frmDEL", "clientArea", 15, 7350, 5490, 3225 },
            { "frmFilters", "clientArea", 5760, 180, 2445, 1545 },
            { "frmADD", "clientArea", 5760, 2250, 2445, 2895 },
            { "cmdcheckinfo", "clientArea", 6840, 1800, 1380, 375 },
            { "cmdRecalculate", "clientArea", 6840, 5400, 1380, 375 },
            { "cmdreset", "clientArea", 6840, 6750, 1380, 375 },
            { "txtSENDate", "frmSEN", 810, 10, 975, 285 },
            { "txtSENZip", "frmSEN", 3870, 1080, 930, 285 },
            { "lblState", "frmSEN", 2070, 1080, 885, 285 },
            { "txtPAYccnumber", "frmPAY", 90, 199, 3375, 285 },
            { "cmbcontacttype", "frmPAY", 90, 540, 1725, 315 },
            { "lblPAYPersonspoke", "frmPAY", 2790, 915, 1455, 180 },
            { "List1", "frmORD", 90, 270, 4605, 1035 },
            { "List2", "frmORD", 4680, 270, 735, 1035 },
            { "cmdORDRemoveifromlist", "frmORD", 2700, 1980, 1095, 285 },
            { "OptCAR4", "frmCAR", 1260, 0, 1130, 195 },
            { "OptCAR9", "frmCAR", 2430, 540, 1130, 195 },
            { "txtCAROther", "frmCAR", 3600, 360, 1815, 555 },
            { "lblCAROtherhelp", "frmCAR", 3600, 0, 1635, 285 },
            { "txtDELDevliverto", "frmDEL", 885, 10, 3500, 285 },
            { "lblDELDTime", "frmDEL", 540, 1440, 1035, 285 },
            { "txtDELDirections", "frmDEL", 90, 2880, 5325, 285 },
            { "chkADDtaxfree", "frmADD", 1350, 1800, 915, 195 },
            { "lblADDSubtotalresult", "frmADD", 1260, 1350, 1005, 285 },
            { "txtADDTotal", "frmADD", 1260, 2430, 1000, 285 },
            { "Option2", "frmFilters", 180, 630, 2085, 195 },
            { "Option4", "frmFilters", 180, 1170, 1725, 195 },
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromLatin1(r.frame)
                                  << QRect(r.l, r.t, r.w, r.h);
    }

    // 15 twips to the pixel, rounded to the nearest pixel.
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QString, frame);
        QFETCH(QRect, twips);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Adding 7 before the whole-number division rounds to nearest for values from zero up: 10
        // twips give 17 / 15 = 1 pixel, 1130 give 1137 / 15 = 75. With 15 to the pixel no value
        // lies exactly halfway.
        const auto px = [](int t) { return (t + 7) / 15; };
        QWidget* w = control(f, name);
        // A widget's geometry is relative to its parent, so the numbers below mean something only
        // once the parent is known to be the right frame.
        QCOMPARE(w->parentWidget()->objectName(), frame);
        QCOMPARE(w->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    }

    void fixedCentredWindowWithoutMinMax()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The client area, the menu bar above it and the status bar below it.
        QCOMPARE(ui(f)->clientArea->size(), QSize(568, 705));
        const QSize window(568, 705 + ui(f)->menubar->height() + ui(f)->statusbar->height());
        // Size, minimum and maximum being equal is what makes the window fixed: the user has no
        // room to resize it.
        QCOMPARE(f->size(), window);
        QCOMPARE(f->minimumSize(), window);
        QCOMPARE(f->maximumSize(), window);
        QVERIFY(!(f->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f->windowFlags() & Qt::WindowCloseButtonHint);
        const QPoint screenCentre = f->screen()->availableGeometry().center();
        // One pixel of difference is allowed in all, because the centre of a rectangle with an
        // even width or height falls between two pixels and is rounded.
        QVERIFY2((f->frameGeometry().center() - screenCentre).manhattanLength() <= 1,
            qPrintable(
                QStringLiteral("frame at %1,%2").arg(f->frameGeometry().x()).arg(f->frameGeometry().y())));
    }

    void coloursAndBorders()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The roles are compared rather than fixed colours, so these areas follow the palette of
        // the system. autoFillBackground is needed with them, as a plain child widget does not
        // paint its background otherwise.
        QCOMPARE(ui(f)->clientArea->backgroundRole(), QPalette::Highlight);
        QVERIFY(ui(f)->clientArea->autoFillBackground());
        for (QWidget* frame : { ui(f)->frmSEN, ui(f)->frmPAY, ui(f)->frmORD, ui(f)->frmCAR, ui(f)->frmDEL }) {
            QCOMPARE(frame->backgroundRole(), QPalette::ToolTipBase);
            QVERIFY(frame->autoFillBackground());
            QCOMPARE(qobject_cast<QFrame*>(frame)->frameShape(), QFrame::NoFrame);
        }
        const QColor lightBlue(128, 128, 255);
        for (QWidget* frame :
            { static_cast<QWidget*>(ui(f)->frmFilters), static_cast<QWidget*>(ui(f)->frmADD) }) {
            QCOMPARE(frame->palette().color(QPalette::Window), lightBlue);
            QVERIFY(frame->autoFillBackground());
        }
        // What shows: the form's gaps, an empty spot of each kind of frame.
        const auto shown = [f](QWidget* w, QPoint at) {
            // The grabbed image is in device pixels while the point is in widget coordinates, so
            // the point is scaled: at a ratio of 2, (375, 5) is read at (750, 10).
            return w->grab().toImage().pixelColor(at * w->devicePixelRatioF());
        };
        // The left frames end at pixel 366 and the right ones run from 384 to 546, so x = 375 lies
        // in the gap between the columns and x = 556 in the margin right of both.
        QCOMPARE(shown(ui(f)->clientArea, QPoint(375, 5)), f->palette().color(QPalette::Highlight));
        QCOMPARE(shown(ui(f)->clientArea, QPoint(556, 300)), f->palette().color(QPalette::Highlight));
        QCOMPARE(shown(ui(f)->frmSEN, QPoint(360, 5)), f->palette().color(QPalette::ToolTipBase));
        QCOMPARE(shown(ui(f)->frmFilters, QPoint(158, 51)), lightBlue);
        QCOMPARE(shown(ui(f)->frmADD, QPoint(158, 96)), lightBlue);
        QCOMPARE(ui(f)->frmFilters->title(), QStringLiteral("Filters"));
        QVERIFY(ui(f)->frmADD->title().isEmpty());
        QCOMPARE(ui(f)->lblCAROtherhelp->backgroundRole(), QPalette::ToolTipBase);
        QVERIFY(ui(f)->lblCAROtherhelp->autoFillBackground());
        for (QLabel* result : { ui(f)->lblADDSubtotalresult, ui(f)->lblADDTaxresult }) {
            QCOMPARE(result->backgroundRole(), QPalette::Base);
            QVERIFY(result->autoFillBackground());
            QVERIFY(result->frameShape() != QFrame::NoFrame);
        }
        int transparent = 0;
        for (QLabel* l : ui(f)->clientArea->findChildren<QLabel*>()) {
            // These three labels paint a background of their own and were checked above; the
            // remaining ones must let their frame's colour through.
            if (l == ui(f)->lblCAROtherhelp || l == ui(f)->lblADDSubtotalresult
                || l == ui(f)->lblADDTaxresult)
                continue;
            QVERIFY2(!l->autoFillBackground(), qPrintable(l->objectName()));
            ++transparent;
        }
        QCOMPARE(transparent, 36);
        for (QLabel* l : { ui(f)->lblADDSubtotal, ui(f)->lblADDTax, ui(f)->lblADDTotal,
                 ui(f)->lblADDRelaycharge, ui(f)->lblADDDeliverycharge })
            QVERIFY2(l->alignment() & Qt::AlignRight, qPrintable(l->objectName()));
    }

    void multiLineBoxesWrapWithoutScrollBars()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        for (QPlainTextEdit* box : { ui(f)->txtCAROther, ui(f)->txtCARCard }) {
            QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Without this setting Tab would be typed into the box as a character, and the walk
            // through the tab order would stop there.
            QVERIFY(box->tabChangesFocus());
        }
        ui(f)->txtCARCard->setFocus();
        QTest::keyClicks(ui(f)->txtCARCard,
            QStringLiteral(
                "With deepest sympathy from all of us at the shop, thinking of you and your family today"));
        // The typed text has no line break, so it is a single block, and more than one line within
        // that block can come only from wrapping.
        QTRY_VERIFY(ui(f)->txtCARCard->document()->firstBlock().layout()->lineCount() > 1);
        QVERIFY(!ui(f)->txtCARCard->verticalScrollBar()->isVisible());
    }

    void optionGroupsPerFrame()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // Clicks 6 pixels from the left edge, on the round button itself. A radio button reacts
        // only to its button and caption, and the middle of a wide one can lie past a short
        // caption.
        QTest::mouseClick(ui(f)->OptCAR3, Qt::LeftButton, {}, QPoint(6, ui(f)->OptCAR3->height() / 2));
        QTest::mouseClick(ui(f)->Option2, Qt::LeftButton, {}, QPoint(6, ui(f)->Option2->height() / 2));
        QVERIFY(ui(f)->OptCAR3->isChecked());
        QVERIFY(ui(f)->Option2->isChecked());
        QTest::mouseClick(ui(f)->OptCAR8, Qt::LeftButton, {}, QPoint(6, ui(f)->OptCAR8->height() / 2));
        QVERIFY(ui(f)->OptCAR8->isChecked());
        // Radio buttons exclude one another within the same parent widget, so choosing another
        // occasion clears the first one while the filter in its own frame stays chosen.
        QVERIFY(!ui(f)->OptCAR3->isChecked());
        QVERIFY(ui(f)->Option2->isChecked());
    }

    void controlKinds()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        for (QListWidget* list : { ui(f)->List1, ui(f)->List2 })
            QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        for (QComboBox* box : { ui(f)->cmbcontacttype, ui(f)->cmbPAYWire }) {
            QVERIFY(box->isEditable());
            QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
            // Having no completer keeps the box from finishing a typed text, and NoInsert keeps
            // Enter from adding it as an entry.
            QVERIFY(!box->completer());
        }
        QCOMPARE(f->findChildren<QPushButton*>().size(), 7);
        for (QPushButton* b : f->findChildren<QPushButton*>()) {
            // With both flags off no button answers Enter on behalf of the field the clerk is
            // typing in.
            QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
            QVERIFY2(!b->autoDefault(), qPrintable(b->objectName()));
        }
    }

    void screenGuard_data()
    {
        QTest::addColumn<float>("twips");
        QTest::addColumn<bool>("refused");
        QTest::newRow("600 pixels (9000 twips) refused") << 9000.0f << true;
        // The limit is tested on the fraction: a height rounded to whole twips would become 9001
        // and pass, where 9000.99 must still be refused.
        QTest::newRow("just under 9001 twips refused") << 9000.99f << true;
        QTest::newRow("exactly 9001 twips passes") << 9001.0f << false;
        QTest::newRow("601 pixels (9015 twips) passes") << 9015.0f << false;
    }

    void screenGuard()
    {
        QFETCH(float, twips);
        QFETCH(bool, refused);
        testsupport::closeAllWindows();
        // The override has to be in place before the reference is used, because get() creates the
        // form and it is there that the guard decides. Windows left open are closed first so that
        // an existing form is not handed back.
        platform::screen::setHeightTwipsOverride(twips);
        int clockReadings = 0;
        platform::clock::setNowSource([&clockReadings] {
            // Filling in the dates reads the clock, so the number of readings tells whether that
            // part of the start was reached.
            ++clockReadings;
            return testsupport::fixedNow();
        });
        forms::frmmain* f = frmmain.get();
        // On refusal the caller gets a null pointer and the reference stays empty, so no half-made
        // form is kept.
        QCOMPARE(f == nullptr, refused);
        QCOMPARE(frmmain.isEmpty(), refused);
        if (!refused) {
            QVERIFY(testsupport::messages().isEmpty());
            QCOMPARE(testsupport::endRequests(), 0);
            return;
        }
        const QString prompt
            = QStringLiteral(" It's been detected that your screen resolution is set at too samll of a "
                             "resolution. PLX Stemledger "
                             "needs your screen resolution to be at 1024x768 or higher. You must change your "
                             "screen resolution to  "
                             "be able to use PLX Stemledger. PLX Stemlegder will now shutdown.");
        // The message is compared character for character, the leading space and the double spaces
        // included. The length is checked first, so a slip in the pieces joined above shows up as
        // such.
        QCOMPARE(prompt.size(), 265);
        QCOMPARE(testsupport::messages().size(), 1);
        QCOMPARE(testsupport::messages().first().prompt, prompt);
        QCOMPARE(testsupport::messages().first().style, 16);
        QCOMPARE(testsupport::messages().first().title, QStringLiteral("Stemledger"));
        QCOMPARE(testsupport::endRequests(), 1);
        // Nothing of Load ran, and no window of the program is left.
        QCOMPARE(clockReadings, 0);
        // Objects given to deleteLater are destroyed only when their deferred delete event is
        // handled. No event loop runs here, so those events are sent by hand before looking for
        // leftover windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // The program ends when its event loop does; it must do so exactly when its last window goes.
    void closingTheFormLeavesAnotherWindowOpen()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The guarded pointer turns null when the form is destroyed, which tells a deleted form
        // from one that is merely hidden.
        QPointer<forms::frmmain> closed = f;
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool otherStayedOpen = false;
        QTimer::singleShot(0, f, [f] { f->close(); });
        // Runs after the form has been told to close. Had that ended the event loop, this check
        // would not have run and the flag would still be false. Closing the second window is then
        // what lets exec return.
        QTimer::singleShot(10, &other, [&] {
            otherStayedOpen = other.isVisible() && frmmain.isEmpty() && closed.isNull();
            other.close();
        });
        // A way out if the loop does not end by itself: it then returns 1 after five seconds, and
        // the comparison with 0 fails instead of the run hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(otherStayedOpen);
    }

    void closingTheLastWindowEndsTheProgram()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // A typed name gives the form something to lose, which is what brings up the question on
        // closing.
        ui(f)->txtSENCustomer->setText(QStringLiteral("Smith"));
        // The order typed is thrown away once the clerk agrees.
        int asked = 0;
        // The counter doubles as the answer: the first question gets 1, which lets the form close.
        // A second question would raise the count to 2 and fail below.
        platform::setQuestionSink([&](const QString&, const QString&) { return ++asked; });
        QTimer::singleShot(0, f, [f] { f->close(); });
        QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        // The sink refers to a local variable of this test, so it is taken out before that
        // variable goes out of scope.
        platform::setQuestionSink({});
        QCOMPARE(asked, 1);
        QVERIFY(frmmain.isEmpty());
        QVERIFY(testsupport::messages().isEmpty());
        // The reference, used again, gives a fresh order form with the start-up defaults.
        QVERIFY(ui(frmmain.get())->txtSENCustomer->text().isEmpty());
        QCOMPARE(ui(frmmain.get())->txtSENState->text(), QStringLiteral("WV"));
    }
};

// Supplies a main with a QApplication, which widgets need. The moc output is included after it
// because the class with its Q_OBJECT macro is declared in this source file and not in a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
