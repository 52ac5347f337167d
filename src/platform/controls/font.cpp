#include "platform/controls/font.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QTimer>

namespace platform {

void useProgramFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    // What Qt draws in when the family is missing.
    font.setStyleHint(QFont::SansSerif);
    // 10 pixels, given in points: at Qt's 96 logical dots per inch (which Qt keeps under its
    // high-DPI scaling) that is 7.5 points. Qt's own dialogs derive sizes from the point size
    // (the print dialog's page picture takes a quarter of it), which a font set in pixels lacks.
    font.setPointSizeF(10 * 72.0 / 96);
    QApplication::setFont(font);

    // Asking at once whether the font is there would wait for the font list that EarlyStart is
    // still reading, and put the order form's first paint about 6 % later (bench/startup-compare.sh);
    // once the event loop runs, the first window has had the list and the font.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    QTimer::singleShot(0, qApp, [font] {
        const QString used = QFontInfo(font).family();
        if (used != font.family())
            qWarning("stemledger: the font %s is not installed (Debian package %s); the windows are drawn in "
                     "%s, and some of their captions may be cut",
                qPrintable(font.family()), STEMLEDGER_FONT_PACKAGE, qPrintable(used));
    });
}

} // namespace platform
