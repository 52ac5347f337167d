#include "platform/session/earlystart.h"

#include <QAccessible>
#include <QFontDatabase>

namespace platform {

EarlyStart::EarlyStart()
    : m_fonts([] { QFontDatabase::families(); })
{
    QAccessible::isActive();
}

EarlyStart::~EarlyStart()
{
    m_fonts.join();
}

} // namespace platform
