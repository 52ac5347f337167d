/*
 * Copies the application font and sets it back only when its hinting or shaping differs, which
 * spares widgets a needless font change.
 */
#include "platform/appearance.h"

#include <QApplication>
#include <QFont>

namespace platform {

void setUpAppearance()
{
    QFont font = QApplication::font();
    if (font.hintingPreference() != QFont::PreferFullHinting
        || font.styleStrategy() != QFont::PreferNoShaping) {
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setStyleStrategy(QFont::PreferNoShaping);
        QApplication::setFont(font);
    }
}

} // namespace platform
