#include "forms/formrefs.h"
#include "orderfixtures.h"
#include "support/clerk.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QScreen>
#include <QScrollArea>
#include <QtTest>

using testsupport::ui;

// The order form on a screen lower than the form itself (CTest gives it 1024x601, the lowest the
// screen guard lets through): the window, frame and title bar included, stands on the screen and
// no taller than it; the controls keep their places and sizes and scroll inside the window, and
// whichever control takes the focus comes into view.
class TestShortScreen final : public QObject
{
    Q_OBJECT

    static QScrollArea* scrollArea(forms::frmmain* f) { return f->findChild<QScrollArea*>(); }

    static bool inView(forms::frmmain* f, QWidget* w)
    {
        const QWidget* viewport = scrollArea(f)->viewport();
        return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
    }

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void windowStandsOnTheScreen()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        const QRect screen = f->screen()->availableGeometry();
        QCOMPARE(screen.height(), 601);
        QVERIFY2(screen.contains(f->frameGeometry()),
            qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                           .arg(f->frameGeometry().x())
                           .arg(f->frameGeometry().y())
                           .arg(f->frameGeometry().width())
                           .arg(f->frameGeometry().height())));
        // Centred across; from top to bottom the window takes what there is.
        QVERIFY(qAbs(f->frameGeometry().center().x() - screen.center().x()) <= 1);
        QCOMPARE(f->frameGeometry().height(), screen.height());

        QScrollArea* area = scrollArea(f);
        QVERIFY(area);
        QCOMPARE(area->widget()->size(), QSize(568, 705));
        QCOMPARE(area->viewport()->width(), 568);
        QCOMPARE(ui(f)->frmDEL->parentWidget(), area->widget());
        QCOMPARE(ui(f)->frmDEL->geometry(), QRect(1, 490, 366, 215));
        QCOMPARE(ui(f)->cmdreset->geometry(), QRect(456, 450, 92, 25));
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtSENDate"));
    }

    // Tab walks the whole tab order of the start, as on a higher screen, and each control it
    // reaches is in view.
    void tabBringsEachControlIntoView()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QVERIFY(scrollArea(f));
        const QStringList order = QStringLiteral(
            "txtSENTime txtSENCustomer txtSENAddress txtSENCity txtSENState txtSENZip txtSENHomePH "
            "txtSENWorkPH txtPAYccnumber txtPAYexpdate cmbcontacttype txtORDItem txtORDPrice "
            "cmdORDaddtolist cmdORDRemoveifromlist OptCAR1 txtCARCard txtDELDevliverto txtDELAddress "
            "txtDELCity txtDELState txtDELZip txtDELHomePH txtDELWorkPH txtDELDTime txtDELDDate "
            "txtDELSpecial txtDELDirections Option1 cmdcheckinfo chkADDDiscount txtADDdeliverycharge "
            "txtADDRelaycharge chkADDtaxfree txtADDTotal cmdRecalculate cmdprint cmdproccess cmdreset "
            "List1 List2 txtSENDate")
                                      .split(QLatin1Char(' '));
        QStringList walked;
        for (int i = 0; i < order.size(); ++i) {
            clerk::press(Qt::Key_Tab);
            walked.append(testsupport::focusName());
            QVERIFY2(inView(f, QApplication::focusWidget()), qPrintable(walked.last()));
        }
        QCOMPARE(walked, order);
    }

    // The order check puts the focus on the first empty field, here near the bottom of the form.
    void focusMovedByTheOrderCheckComesIntoView()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        QVERIFY(scrollArea(f));
        orderentry::fillOrder(f, orderfixtures::order(orderfixtures::Sample::WalkIn));
        ui(f)->txtDELDTime->clear();
        QVERIFY(!inView(f, ui(f)->txtDELDTime));
        clerk::click(ui(f)->cmdcheckinfo);
        QCOMPARE(testsupport::focusName(), QStringLiteral("txtDELDTime"));
        QVERIFY(inView(f, ui(f)->txtDELDTime));
    }
};

QTEST_MAIN(TestShortScreen)
#include "tst_shortscreen.moc"
