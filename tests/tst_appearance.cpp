/*
 * Draws the same style option with platform::FormStyle and with a separate plain Fusion style,
 * each into its own image, and compares the images pixel by pixel. Most tests build an option with
 * textBox() or by hand, pass it through drawTextBox() or drawIndicator(), and measure the gap with
 * largestDifference(). FormStyle's drawnLooks() shows whether a picture came from a kept image, so
 * the tests check that count as well as the pixels. The last tests work on the application's own
 * style instead, and have to leave FormStyle installed again.
 */
#include "forms/frmmain.h"
#include "platform/appearance.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <memory>

// The style the program draws with: text box frames and option indicators copied from images
// must give Fusion's own pixels, up to rounding: a step for each stroke that covers a pixel in part
// (a focused frame has two).
namespace {

// Compared with the largest gap in one channel on the 0 to 255 scale, not with a sum: a pixel off
// by 2 in red and by 2 in blue still passes.
constexpr int Rounding = 2;

// Walks the size of a only, so both images must have the same size: QImage::pixel() has no valid
// result outside b. An empty a gives 0, which would pass any check.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha counts too, and the largest single channel wins: (255,128,128,128) against
            // (255,130,129,128) raises the result to 2, not 3.
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return largest;
}

// The light yellow of the order form's frames, so that partly covered pixels blend with a colour.
QImage canvas(QSize size)
{
    // Every pixel starts opaque, so a missing stroke shows up as the yellow and not as leftover
    // memory; a new QImage is uninitialised until it is filled.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xff, 0xff, 0xe1));
    return image;
}

// Builds the option by hand, since no widget is there to fill it in. Callers pass the rectangle in
// canvas coordinates.
QStyleOptionFrame textBox(QRect rect, QStyle::State state, const QPalette& palette)
{
    QStyleOptionFrame option;
    option.rect = rect;
    option.state = state;
    option.palette = palette;
    // The style reads its colours from the palette's current group, which does not follow
    // option.state by itself. Without this a disabled box would be drawn in the active colours.
    option.palette.setCurrentColorGroup(
        state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
    // With a line width of 0 the panel would be filled but no frame asked for, and the frame is
    // what is compared.
    option.lineWidth = 1;
    return option;
}

// Drawn as QLineEdit draws itself: the panel, which fills the base and asks for the frame.
QImage drawTextBox(const QStyle* style, const QStyleOptionFrame& option)
{
    // Leaves room around the box: with the rectangle at (3, 2), a 67 by 19 box gets a 74 by 24
    // canvas, with 3 pixels free on the left, 4 on the right, 2 above and 3 below. Painting
    // outside the box therefore shows up as a difference.
    QImage image = canvas(option.rect.size() + QSize(7, 5));
    QPainter painter(&image);
    // No widget is passed, so both styles have only the option to go by.
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, nullptr);
    return image;
}

// The option's rectangle is expected at (2, 2), so the 4 extra pixels leave a margin of 2 on each
// side.
QImage drawIndicator(const QStyle* style, QStyle::PrimitiveElement element, const QStyleOptionButton& option)
{
    QImage image = canvas(option.rect.size() + QSize(4, 4));
    QPainter painter(&image);
    style->drawPrimitive(element, &option, &painter, nullptr);
    return image;
}

} // namespace

// Holds one style of each kind, made anew by init() for each run of a test function, so that no
// count or kept image passes from one data row to the next.
class TestAppearance final : public QObject
{
    Q_OBJECT

    std::unique_ptr<QStyle> m_fusion;
    // Wraps a Fusion object of its own, not m_fusion, so the style under test and the one it is
    // measured against share no object.
    std::unique_ptr<platform::FormStyle> m_form;

private slots:
    // Qt Test calls this before each data row as well, so drawnLooks() starts from a new FormStyle
    // each time. The exact counts checked in indicators() and scaledPaintingIsLeftToTheStyle()
    // depend on that.
    void init()
    {
        testsupport::install();
        m_fusion.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        m_form = std::make_unique<platform::FormStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    // Runs after a failed check too, so a form left open by an early return does not stay for the
    // next test.
    void cleanup() { testsupport::closeAllWindows(); }

    void textBoxFrames_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("base");

        const int normal = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken;
        QTest::newRow("one box") << QList<int> { 67 } << 19 << normal << QColor(Qt::white);
        // The widths of a row are drawn one after another by the same FormStyle, so the later ones
        // can be served from what the first one left behind.
        QTest::newRow("several widths from one drawn frame")
            << QList<int> { 67, 355, 600 } << 19 << normal << QColor(Qt::white);
        QTest::newRow("narrow boxes, down to those the style draws itself")
            << QList<int> { 33, 10, 9, 8, 3 } << 19 << normal << QColor(Qt::white);
        QTest::newRow("combo box height") << QList<int> { 115, 79 } << 21 << normal << QColor(Qt::white);
        QTest::newRow("focused") << QList<int> { 87, 233 } << 19 << (normal | QStyle::State_HasFocus)
                                 << QColor(Qt::white);
        // A base that is not white catches a frame image kept for white and reused for another
        // back colour.
        QTest::newRow("highlighted back colour")
            << QList<int> { 100 } << 19 << (normal | QStyle::State_HasFocus) << QColor(0xe0, 0xe0, 0xff);
        // State_Enabled is missing, so textBox() turns the palette to its disabled group.
        QTest::newRow("disabled") << QList<int> { 62 } << 19 << int(QStyle::State_Sunken)
                                  << QColor(Qt::white);
    }

    void textBoxFrames()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, height);
        QFETCH(int, state);
        QFETCH(QColor, base);
        QPalette palette = m_fusion->standardPalette();
        // Sets the base in all colour groups at once, so the disabled row gets its colour as well.
        palette.setColor(QPalette::Base, base);

        for (int width : widths) {
            // The box stands away from the origin, so a copy put at (0, 0) instead of at the
            // option's place would fail.
            const QStyleOptionFrame option
                = textBox(QRect(3, 2, width, height), QStyle::State(state), palette);
            QVERIFY2(largestDifference(drawTextBox(m_form.get(), option), drawTextBox(m_fusion.get(), option))
                    <= Rounding,
                qPrintable(QStringLiteral("width %1").arg(width)));
        }
    }

    void indicators_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("state");

        const int on = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_On;
        const int off = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Off;
        const int radio = QStyle::PE_IndicatorRadioButton;
        const int check = QStyle::PE_IndicatorCheckBox;
        QTest::newRow("option button, clear") << radio << off;
        QTest::newRow("option button, chosen") << radio << on;
        QTest::newRow("option button, pressed") << radio << (off | QStyle::State_Sunken);
        QTest::newRow("option button, keyboard focus")
            << radio << (on | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
        QTest::newRow("option button, disabled") << radio << int(QStyle::State_On);
        QTest::newRow("check box, clear") << check << off;
        QTest::newRow("check box, ticked") << check << on;
        QTest::newRow("check box, partly") << check << int(QStyle::State_Enabled | QStyle::State_NoChange);
        QTest::newRow("check box, pressed") << check << (on | QStyle::State_Sunken);
    }

    void indicators()
    {
        QFETCH(int, element);
        QFETCH(int, state);
        const auto pe = QStyle::PrimitiveElement(element);
        const bool radio = pe == QStyle::PE_IndicatorRadioButton;
        // Both styles get the size plain Fusion reports, so the comparison is of pixels alone and
        // not of two different sizes.
        const int side
            = m_fusion->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);

        QStyleOptionButton option;
        option.rect = QRect(2, 2, side, side);
        option.state = QStyle::State(state);
        option.palette = m_fusion->standardPalette();
        option.palette.setCurrentColorGroup(
            state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
        // Twice: drawn into the image, then copied from it.
        for (int round = 0; round < 2; ++round)
            QVERIFY(largestDifference(
                        drawIndicator(m_form.get(), pe, option), drawIndicator(m_fusion.get(), pe, option))
                <= Rounding);
        // Two rounds with one option must leave a single drawn image: 2 would mean that the second
        // round drew again instead of copying.
        QCOMPARE(m_form->drawnLooks(), 1);
    }

    // Feeds in three times as many palettes as FormStyle may keep and checks the limit on each
    // pass, so going over it even for a moment fails.
    void looksKeptAreBounded()
    {
        const int normal = QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken;
        QPalette palette = m_fusion->standardPalette();
        for (int i = 0; i < 3 * platform::FormStyle::MaxLooks; ++i) {
            // A new window colour makes each palette differ from the one before. The remainder
            // keeps the blue value within 0 to 255, so pass 256 comes back to the colour of pass
            // 0.
            palette.setColor(QPalette::Window, QColor(200, 200, i % 256));
            const QStyleOptionFrame option = textBox(QRect(0, 0, 80, 19), QStyle::State(normal), palette);
            const QImage drawn = drawTextBox(m_form.get(), option);
            QVERIFY(m_form->drawnLooks() <= platform::FormStyle::MaxLooks);
            // Pixels are compared on passes 0, 50, 100 and so on, to see that dropping or
            // replacing kept images does not spoil the picture.
            if (i % 50 == 0)
                QVERIFY(largestDifference(drawn, drawTextBox(m_fusion.get(), option)) <= Rounding);
        }
    }

    // On a scaled or fractional painter a copy would be resampled; the style draws those itself.
    void scaledPaintingIsLeftToTheStyle_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::newRow("scaled") << QTransform::fromScale(2, 2);
        // A plain shift, but not by whole pixels, so a test for scaling alone would not catch it.
        QTest::newRow("half a pixel over") << QTransform::fromTranslate(0.5, 0);
    }

    void scaledPaintingIsLeftToTheStyle()
    {
        QFETCH(QTransform, transform);
        const QStyleOptionFrame option = textBox(QRect(1, 1, 67, 19),
            QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Sunken, m_fusion->standardPalette());
        const auto draw = [&](const QStyle* style) {
            // Large enough for the doubled box: the rectangle at (1, 1) of 67 by 19 becomes one at
            // (2, 2) of 134 by 38, which ends at 136 by 40.
            QImage image = canvas(QSize(160, 48));
            QPainter painter(&image);
            painter.setTransform(transform);
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, nullptr);
            return image;
        };
        // No rounding is allowed here: if Fusion itself does the drawing, the images are equal bit
        // for bit.
        QCOMPARE(draw(m_form.get()), draw(m_fusion.get()));
        // Equal pixels alone would not prove it; a count of 0 shows that no image was made on the
        // way.
        QCOMPARE(m_form->drawnLooks(), 0);
    }

    // The whole order form, with a text box focused: the same picture as plain Fusion draws.
    void orderFormLooksAsFusionDrawsIt()
    {
        forms::frmmain* form = testsupport::freshOrderForm();
        // Without this the test could compare plain Fusion with itself and pass.
        QVERIFY(dynamic_cast<platform::FormStyle*>(QApplication::style()));
        const QImage drawn = form->grab().toImage();

        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage fusion = form->grab().toImage();
        // Puts FormStyle back before the checks, because a failing check returns at once and would
        // leave plain Fusion for the tests that follow.
        platform::setUpAppearance();

        // Has to come first, as largestDifference() reads the second image over the size of the
        // first.
        QCOMPARE(drawn.size(), fusion.size());
        QVERIFY(largestDifference(drawn, fusion) <= Rounding);
    }

    // Takes setUpAppearance() through three starting points: FormStyle already in place is kept as
    // the same object, Windows is left alone, and plain Fusion is replaced by FormStyle.
    void setUpKeepsAStyleTheUserChose()
    {
        QStyle* form = QApplication::style();
        platform::setUpAppearance();
        QCOMPARE(QApplication::style(), form);
        QCOMPARE(QApplication::font().hintingPreference(), QFont::PreferFullHinting);
        QCOMPARE(QApplication::font().styleStrategy(), QFont::PreferNoShaping);

        // The application deletes the style it replaces, so the pointer in form must not be used
        // from here on.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        platform::setUpAppearance();
        QVERIFY(!dynamic_cast<platform::FormStyle*>(QApplication::style()));
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));

        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        platform::setUpAppearance();
        QVERIFY(dynamic_cast<platform::FormStyle*>(QApplication::style()));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included after it for
// the test to link.
QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
