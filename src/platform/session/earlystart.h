// Start-up work that need not wait for the order form. Qt reads the system's font list (the font
// configuration and every installed font) the first time a text is laid out, and connects to the
// accessibility bus the first time a control reports a change; both came in the middle of building
// the form. The font list is read on a thread of its own while the form is built, and the
// accessibility bus is joined before the form is built: without a session bus that starts a helper
// process, which is quicker while the program is still small. Measured on Xvfb, from the start of
// the process to the order form's first paint (bench/startup-compare.sh's probes, 151 alternating
// rounds): 47.3 ms with both, 49.6 ms without the font thread, 49.5 ms without the early join,
// 50.5 ms without either.
#pragma once

#include <thread>

namespace platform {

class EarlyStart
{
public:
    // Call once the application object exists, before the first window is built.
    EarlyStart();
    // Waits for the font list if it is still being read.
    ~EarlyStart();

    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

private:
    std::thread m_fonts;
};

} // namespace platform
