/*
 * Drives the order form's two list widgets as a clerk would and checks that they stay in step. The
 * scrolling and picking tests take an object name from their _data method, act on that list alone,
 * and then compare both lists by top row or current row. formWithItems supplies a filled form for
 * each run, and init and cleanup run around every data row, so no window carries over to the next.
 */
#include "forms/formrefs.h"
#include "support/clerk.h"
#include "support/orderentry.h"
#include "support/testsupport.h"

#include <QScrollBar>
#include <QtTest>

using testsupport::ui;

// The two item lists stand side by side, each description (List1) beside its price (List2). With
// more items than the lists show, they scroll as one, however the clerk scrolls either, with one
// scroll bar between them; picking an entry in one picks the same entry in the other.
class TestItemLists final : public QObject
{
    Q_OBJECT

public:
    enum class Scroll { Wheel, DownKeys, EndKey, ScrollBarArrow, ScrollBarTrack };
    Q_ENUM(Scroll)

private:
    // Has to exceed the number of rows a list shows at once; otherwise there is nothing to scroll
    // and the waits below time out.
    static constexpr int Items = 12;

    // The entry at the top of what the list shows.
    static int topRow(const QListWidget* list) { return list->indexAt(QPoint(2, 2)).row(); }

    // Sends one standard wheel notch, an angle delta of 120, negative to move towards the end.
    // sendEvent delivers it before returning, so the event can live on the stack.
    static void wheelDown(QListWidget* list)
    {
        const QPointF at = list->viewport()->rect().center();
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
    }

    // Null when there is no form, so callers check before use. The counter makes each entry
    // distinct, from "Roses, dozen 1" at "1.50" to "Roses, dozen 12" at "12.50".
    forms::frmmain* formWithItems()
    {
        forms::frmmain* f = testsupport::freshOrderForm();
        if (!f)
            return nullptr;
        for (int n = 1; n <= Items; ++n)
            orderentry::addItem(f, QStringLiteral("Roses, dozen %1").arg(n), QStringLiteral("%1.50").arg(n));
        return f;
    }

private slots:
    void init() { testsupport::install(); }
    void cleanup() { testsupport::closeAllWindows(); }

    void oneScrollBarForBoth()
    {
        forms::frmmain* f = formWithItems();
        QVERIFY(f);
        // The wait comes first because before layout neither bar need be visible, and the check on
        // List1 would then prove nothing.
        QTRY_VERIFY(ui(f)->List2->verticalScrollBar()->isVisible());
        QVERIFY(!ui(f)->List1->verticalScrollBar()->isVisible());
    }

    void scrollingEitherScrollsBoth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Scroll>("how");
        QTest::newRow("the wheel over the descriptions") << "List1" << Scroll::Wheel;
        QTest::newRow("the wheel over the prices") << "List2" << Scroll::Wheel;
        QTest::newRow("Down keys in the descriptions") << "List1" << Scroll::DownKeys;
        QTest::newRow("Down keys in the prices") << "List2" << Scroll::DownKeys;
        QTest::newRow("End in the descriptions") << "List1" << Scroll::EndKey;
        QTest::newRow("the scroll bar's arrow") << "List2" << Scroll::ScrollBarArrow;
        QTest::newRow("a click in the scroll bar's track") << "List2" << Scroll::ScrollBarTrack;
    }

    void scrollingEitherScrollsBoth()
    {
        QFETCH(QString, name);
        QFETCH(Scroll, how);
        forms::frmmain* f = formWithItems();
        QVERIFY(f);
        auto* list = f->findChild<QListWidget*>(name);
        QTRY_VERIFY(ui(f)->List2->verticalScrollBar()->maximum() > 0);
        QCOMPARE(topRow(ui(f)->List1), 0);
        switch (how) {
        case Scroll::Wheel:
            wheelDown(list);
            break;
        case Scroll::DownKeys:
            list->setFocus();
            list->setCurrentRow(0);
            // From row 0, 11 presses lead to row 11, the last one, which cannot be shown without
            // scrolling.
            for (int i = 0; i < Items - 1; ++i)
                clerk::press(Qt::Key_Down);
            break;
        case Scroll::EndKey:
            list->setFocus();
            clerk::press(Qt::Key_End);
            break;
        case Scroll::ScrollBarArrow:
            list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Scroll::ScrollBarTrack:
            list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        }
        // Only the list acted on is waited for; its partner has to agree by then.
        QTRY_VERIFY(topRow(list) > 0);
        QCOMPARE(topRow(ui(f)->List1), topRow(ui(f)->List2));
    }

    void pickingAnEntryPicksItsPartner_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("partner");
        QTest::newRow("a description") << "List1"
                                       << "List2";
        QTest::newRow("a price") << "List2"
                                 << "List1";
    }

    void pickingAnEntryPicksItsPartner()
    {
        QFETCH(QString, picked);
        QFETCH(QString, partner);
        forms::frmmain* f = formWithItems();
        QVERIFY(f);
        auto* list = f->findChild<QListWidget*>(picked);
        auto* other = f->findChild<QListWidget*>(partner);
        const int row = Items - 2;
        // A click lands only on a row in view, so row 10, the last but one, is scrolled to first.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
        QCOMPARE(other->currentRow(), row);
        // Qt keeps the current row and the selection as separate states, so both are checked.
        QVERIFY(other->item(row)->isSelected());
        QVERIFY(other->viewport()->rect().contains(other->visualItemRect(other->item(row))));
        QCOMPARE(topRow(other), topRow(list));
    }
};

QTEST_MAIN(TestItemLists)
#include "tst_itemlists.moc"
