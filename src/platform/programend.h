// The end of the program: every window goes and the process ends at once, so nothing of the
// handler that asked for it runs on. Tests replace it with a recorder; then EndProgram returns,
// and callers see programEnded() and stop.
#pragma once

#include <functional>

namespace platform {

void EndProgram();
bool programEnded();

// Replaces the real end; an empty function restores it and forgets an earlier end.
void setEndProgramSink(std::function<void()> sink);

} // namespace platform
