// Start-up work that need not wait for the order form. Qt reads the system's font list (the font
// configuration and every installed font) the first time a text is laid out, and connects to the
// accessibility bus the first time a control reports a change; both came in the middle of building
// the form. The font list is now read on a thread of its own while the program goes on, and the
// accessibility bus is joined before the form is built: without a session bus that starts a helper
// process, which is quicker while the program is still small, and the font list is read meanwhile.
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
