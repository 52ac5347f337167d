/*
 * Reads the font families on a second thread, which is joined before the count is used.
 */
#include "platform/session/earlystart.h"

#include <QAccessible>
#include <QFontDatabase>

namespace platform {

EarlyStart::EarlyStart()
    : m_fonts([this] { m_families = QFontDatabase::families().size(); })
{
    QAccessible::isActive();
}

EarlyStart::~EarlyStart()
{
    // After waitForFonts() the thread is no longer joinable.
    if (m_fonts.joinable())
        m_fonts.join();
}

qsizetype EarlyStart::waitForFonts()
{
    if (m_fonts.joinable())
        m_fonts.join();
    return m_families;
}

} // namespace platform
