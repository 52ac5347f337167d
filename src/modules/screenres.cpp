#include "modules/screenres.h"

#include "platform/session/dialogs.h"
#include "platform/session/programend.h"
#include "platform/session/screen.h"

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
    platform::EndProgram();
}

} // namespace screenres
