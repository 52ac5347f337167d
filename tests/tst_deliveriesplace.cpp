// Where the Deliveries window opens (CTest runs this on an 800x601 screen, the smallest the order
// form accepts, and on a 1920x1080 one): whole on the screen, its buttons in reach and its table
// scrolling; beside the order form where the screen has room for it (narrowed to that room), over
// the form's right part where it has not.
#include "forms/formrefs.h"
#include "support/testsupport.h"

#include <QScreen>
#include <QtTest>

class TestDeliveriesPlace final : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void opensOnTheScreenBesideTheForm()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        QVERIFY(form);
        testsupport::ui(form)->mnuDeliveries->trigger();
        forms::frmDeliveries* window = frmDeliveries.peek();
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        const QRect screen = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QRect beside = form->frameGeometry();
        const QString where = QStringLiteral("screen %1x%2, form %3..%4, window %5,%6 %7x%8")
                                  .arg(screen.width())
                                  .arg(screen.height())
                                  .arg(beside.left())
                                  .arg(beside.right())
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height());
        QVERIFY2(screen.contains(frame), qPrintable(where));
        for (QWidget* w :
            { static_cast<QWidget*>(window->cmdPrint), static_cast<QWidget*>(window->cmdPrintTickets),
                static_cast<QWidget*>(window->cmdNextDay), static_cast<QWidget*>(window->prgIndex) }) {
            const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
            QVERIFY2(screen.contains(onScreen) && w->visibleRegion().boundingRect().size() == w->size(),
                qPrintable(w->objectName() + QLatin1Char(' ') + where));
        }
        const int frameWidth = frame.width() - window->width();
        if (screen.right() - beside.right() - frameWidth >= window->minimumSizeHint().width()) {
            QVERIFY2(frame.left() == beside.right() + 1, qPrintable(where));
        } else {
            QVERIFY2(frame.right() == screen.right() && frame.left() > beside.left(), qPrintable(where));
        }
    }
};

QTEST_MAIN(TestDeliveriesPlace)
#include "tst_deliveriesplace.moc"
