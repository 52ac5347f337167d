/*
 * Turns the primary screen's logical height into twips, unless a stored override answers first.
 */
#include "platform/session/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::screen {
namespace {
std::optional<float>& override()
{
    static std::optional<float> twips;
    return twips;
}
} // namespace

float heightTwips()
{
    if (override())
        return *override();
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 0.0f;
    // 1080 pixels at 96 dots per inch give 1080 * 1440 / 96 = 16200 twips.
    return static_cast<float>(s->geometry().height() * 1440.0 / s->logicalDotsPerInchY());
}

void setHeightTwipsOverride(std::optional<float> twips)
{
    override() = twips;
}

} // namespace platform::screen
