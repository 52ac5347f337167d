#include "platform/session/programend.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::function<void()>& sink()
{
    static std::function<void()> s;
    return s;
}
} // namespace

void EndProgram(int status)
{
    if (sink()) {
        sink()();
        return;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        w->hide();
    // Like the old End statement: no handler, destructor or event runs after this point.
    std::fflush(nullptr);
    std::_Exit(status);
}

void setEndProgramSink(std::function<void()> s)
{
    sink() = std::move(s);
}

} // namespace platform
