/*
 * Turns a screen height in twips into a critical refusal or no notice at all: 9001 itself passes,
 * while 600 pixels at 15 twips each make 9000 and are refused.
 */
#include "modules/screenres.h"

namespace screenres {

std::optional<platform::Notice> CheckScreenResolution(float heightTwips)
{
    if (heightTwips >= 9001.0f)
        return std::nullopt;
    return RefuseScreenResolution();
}

platform::Notice RefuseScreenResolution()
{
    return {
        QStringLiteral(
            " It's been detected that your screen resolution is set at too samll of a resolution. "
            "PLX Stemledger needs your screen resolution to be at 1024x768 or higher. You must change "
            "your screen resolution to  be able to use PLX Stemledger. PLX Stemlegder will now shutdown."),
        platform::vbCritical
    };
}

} // namespace screenres
