// What the clerk must be told, as the modules below the forms return it and the forms show it in
// a message box: the text, the box's style (its icon: 0 none, 16 critical, 48 warning, 64
// information) and its title, and the control (by its object name) that gets the focus
// afterwards, which `reveal` brings into view first. It needs Qt Core alone, so that what returns
// it links no window system.
#pragma once

#include <QString>

namespace platform {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbCritical = 16,
    vbExclamation = 48,
    vbInformation = 64,
};

// The program's name as its messages' titles and its window titles give it.
inline QString programTitle()
{
    return QStringLiteral("PLX Stemledger");
}

struct Notice
{
    Notice() = default;
    Notice(const QString& text, int style, const QString& title = QString(), const QString& focus = QString(),
        bool reveal = false)
        : text(text)
        , style(style)
        , title(title)
        , focus(focus)
        , reveal(reveal)
    { }

    QString text;
    int style = vbOKOnly;
    QString title;
    QString focus;
    bool reveal = false;
};

} // namespace platform
