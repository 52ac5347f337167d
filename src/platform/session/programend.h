// The end of the program: every window goes and the process ends at once, so nothing of the
// handler that asked for it runs on. Tests replace it with a recorder; then EndProgram returns,
// and the caller stops by itself.
#pragma once

#include <functional>

namespace platform {

// Ends the program with the given exit status.
void EndProgram(int status);

// Replaces the real end; an empty function restores it.
void setEndProgramSink(std::function<void()> sink);

} // namespace platform
