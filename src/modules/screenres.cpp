#include "modules/screenres.h"

#include "platform/dialogs.h"
#include "platform/programend.h"
#include "platform/screen.h"

namespace screenres {

bool CheckScreenResolution()
{
    const float height = platform::screen::heightTwips();
    if (height >= 9001.0f)
        return true;
    RefuseScreenResolution();
    return false;
}

void RefuseScreenResolution()
{
    platform::MsgBox(
        QStringLiteral(
            " It's been detected that your screen resolution is set at too samll of a resolution. "
            "PLX Stemledger needs your screen resolution to be at 1024x768 or higher. You must change "
            "your screen resolution to  be able to use PLX Stemledger. PLX Stemlegder will now shutdown."),
        platform::vbCritical);
    // A start refused: status 1, as for a display that cannot be reached.
    platform::EndProgram(1);
}

} // namespace screenres
