// Start-up work that need not wait for the order form. Qt reads the system's font list (the font
// configuration and every installed font) the first time a text is laid out, and connects to the
// accessibility bus the first time a control reports a change; both came in the middle of building
// the form. The font list is read on a thread of its own while the form is built, and the
// accessibility bus is joined before the form is built: without a session bus that starts a helper
// process, which is quicker while the program is still small. Measured on Xvfb, from the start of
// the process to the order form's first paint (bench/startup-compare.sh's probes, 151 alternating
// rounds): 47.3 ms with both, 49.6 ms without the font thread, 49.5 ms without the early join,
// 50.5 ms without either; measured again with bench/startup-compare.sh (two runs of 41 rounds
// each way), the form takes 1.16 times the label window's time with both and 1.24 without either.
#pragma once

#include <QtGlobal>

#include <thread>

namespace platform {

class EarlyStart
{
public:
    // Call once the application object exists, before the first window is built.
    EarlyStart();
    // Waits for the font list if it is still being read.
    ~EarlyStart();

    // Waits for the font list and gives the number of font families its thread read.
    qsizetype waitForFonts();

    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

private:
    // Before the thread, which sets it.
    qsizetype m_families = 0;
    std::thread m_fonts;
};

} // namespace platform
