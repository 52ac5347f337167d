#include "modules/screenres.h"

#include "forms/formrefs.h"
#include "platform/dialogs.h"
#include "platform/programend.h"
#include "platform/screen.h"

namespace screenres {

void CheckScreenResolution()
{
    const float height = platform::screen::heightTwips();
    if (height < 9001.0f)
        RefuseScreenResolution();
}

void RefuseScreenResolution()
{
    platform::MsgBox(
        QStringLiteral(
            " It's been detected that your screen resolution is set at too samll of a resolution. "
            "PLX Stemledger needs your screen resolution to be at 1024x768 or higher. You must change "
            "your screen resolution to  be able to use PLX Stemledger. PLX Stemlegder will now shutdown."),
        platform::vbCritical);
    // The form being created is dropped by the reference once its start-up returns.
    if (forms::frmmain* form = frmmain.peek()) {
        frmmain.clear();
        form->hide();
    }
    platform::EndProgram();
}

} // namespace screenres
