// Modal message boxes with an OK button only, as the program shows every message to the clerk.
// A style number chooses the icon (0 none, 16 critical, 48 warning, 64 information); an empty
// title shows the application title "Stemledger". Tests replace the real box with a sink that
// records each message and returns at once, so a chain of messages can be checked in order.
#pragma once

#include <QString>

#include <functional>

namespace platform {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbCritical = 16,
    vbExclamation = 48,
    vbInformation = 64,
};

// The title an empty title stands for.
QString applicationTitle();

void MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

using MsgBoxSink = std::function<void(const QString& prompt, int style, const QString& title)>;
// Replaces the real message box; an empty sink restores it. The sink gets the title as shown.
void setMsgBoxSink(MsgBoxSink sink);

} // namespace platform
