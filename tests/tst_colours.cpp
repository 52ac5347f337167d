// The order form's colours under the desktop's light and dark colour schemes: every text on the
// form, placeholders included, reads at a contrast of 4.5:1 at least against the colour painted
// behind it, and the focused box stays highlighted. Measured on the palette roles each control
// paints with.
#include "forms/formrefs.h"
#include "platform/controls/colours.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QtTest>

using testsupport::ui;

Q_DECLARE_METATYPE(QPalette)

namespace {

// A dark scheme as desktops set it: the window, text and button colours dark and light, and
// the tooltip colours either left as the style has them (light yellow) or dark too.
QPalette darkPalette(bool darkToolTips)
{
    QPalette p = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
    const QColor window(0x35, 0x35, 0x35), text(0xdc, 0xdc, 0xdc), base(0x2a, 0x2a, 0x2a);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    QColor placeholder = text;
    placeholder.setAlpha(128);
    p.setColor(QPalette::PlaceholderText, placeholder);
    if (darkToolTips) {
        p.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3b));
        p.setColor(QPalette::ToolTipText, QColor(0xfc, 0xfc, 0xfc));
    }
    return p;
}

// The colour painted behind a widget: that of the nearest widget, itself included, that fills
// its background.
QColor paintedBehind(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return Qt::white;
}

// A colour with its alpha as painted over the background.
QColor over(const QColor& c, const QColor& background)
{
    const double a = c.alphaF();
    QColor out;
    out.setRgbF(c.redF() * a + background.redF() * (1 - a), c.greenF() * a + background.greenF() * (1 - a),
        c.blueF() * a + background.blueF() * (1 - a));
    return out;
}

struct Pair
{
    QString what;
    QColor text, background;
};

// Every text of a box: its text and its placeholder on its base.
void boxTexts(QWidget* box, const QString& name, QList<Pair>& out)
{
    const QPalette& p = box->palette();
    const QColor base = p.color(QPalette::Base);
    out.append({ name + QStringLiteral(" text"), p.color(QPalette::Text), base });
    out.append(
        { name + QStringLiteral(" placeholder"), over(p.color(QPalette::PlaceholderText), base), base });
}

// Every text shown on the form, with the colours it is painted in and on.
QList<Pair> textsOf(forms::frmmain* f)
{
    QList<Pair> out;
    for (QWidget* w : ui(f)->clientArea->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QString name = w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty())
                out.append({ name, label->palette().color(label->foregroundRole()), paintedBehind(label) });
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            out.append({ name, button->palette().color(QPalette::ButtonText),
                button->palette().color(QPalette::Button) });
        } else if (auto* option = qobject_cast<QAbstractButton*>(w)) {
            // Option buttons and check boxes draw their captions in WindowText.
            out.append({ name, option->palette().color(QPalette::WindowText), paintedBehind(option) });
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            if (!frame->title().isEmpty())
                out.append({ name, frame->palette().color(QPalette::WindowText),
                    frame->palette().color(frame->backgroundRole()) });
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QListWidget*>(w)) {
            boxTexts(w, name, out);
        }
    }
    return out;
}

QStringList unreadable(const QList<Pair>& texts)
{
    QStringList out;
    for (const Pair& t : texts) {
        const double c = platform::contrast(t.text, t.background);
        if (c < 4.5)
            out.append(QStringLiteral("%1: %2 on %3, %4:1")
                           .arg(t.what, t.text.name(), t.background.name())
                           .arg(c, 0, 'f', 2));
    }
    return out;
}

} // namespace

class TestColours final : public QObject
{
    Q_OBJECT

private slots:
    void init() { testsupport::install(); }
    void cleanup()
    {
        testsupport::closeAllWindows();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void everyTextReads_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
        QTest::newRow("dark, light tooltips") << darkPalette(false);
        QTest::newRow("dark, dark tooltips") << darkPalette(true);
    }

    // Every text on the form, and the text and placeholder of every box while it holds the focus
    // (its highlight: white, whatever the scheme, and unlike the box at rest where the scheme's
    // boxes are not white).
    void everyTextReads()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        forms::frmmain* f = testsupport::freshOrderForm();
        QVERIFY(f);
        // The wire fields and the other description show too.
        ui(f)->cmbcontacttype->setCurrentIndex(2);
        f->cmbcontacttype_Click();
        ui(f)->OptCAR9->click();
        ui(f)->chkADDDiscount->click();
        const QStringList atRest = unreadable(textsOf(f));
        QVERIFY2(atRest.isEmpty(), qPrintable(atRest.join(QLatin1Char('\n'))));

        const QColor rest = ui(f)->txtSENCustomer->palette().color(QPalette::Base);
        QList<Pair> focused;
        for (QLineEdit* box : ui(f)->clientArea->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || box->focusPolicy() == Qt::NoFocus)
                continue;
            box->setFocus(Qt::TabFocusReason);
            if (box->palette().color(QPalette::Base) == QColor(Qt::white))
                boxTexts(box, box->objectName() + QStringLiteral(" focused"), focused);
        }
        QVERIFY(focused.size() >= 20);
        const QStringList withFocus = unreadable(focused);
        QVERIFY2(withFocus.isEmpty(), qPrintable(withFocus.join(QLatin1Char('\n'))));
        ui(f)->txtSENCustomer->setFocus(Qt::TabFocusReason);
        if (rest != QColor(Qt::white))
            QVERIFY(platform::contrast(ui(f)->txtSENCustomer->palette().color(QPalette::Base), rest) > 3);
    }
};

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
