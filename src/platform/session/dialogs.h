// Modal message boxes with an OK button only, as the program shows every message to the clerk.
// A style number chooses the icon (0 none, 16 critical, 48 warning, 64 information); an empty
// title shows the application title "Stemledger". Tests replace the real box with a sink that
// records each message and returns at once, so a chain of messages can be checked in order.
// The program's questions (Yes or No, or buttons of their own such as "Replace" and "Cancel") and
// the file dialog that chooses an order file to open and the folder dialog have seams of the same kind,
// through which tests answer them.
#pragma once

#include "platform/core/notice.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// The title an empty title stands for.
QString applicationTitle();

void MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
// A notice's text in its box, with its style and title; the focus is the caller's to move.
inline void MsgBox(const Notice& notice)
{
    MsgBox(notice.text, notice.style, notice.title);
}

using MsgBoxSink = std::function<void(const QString& prompt, int style, const QString& title)>;
// Replaces the real message box; an empty sink restores it. The sink gets the title as shown.
void setMsgBoxSink(MsgBoxSink sink);

// A modal question with Yes and No, No the default (Escape answers No); true for Yes.
bool AskYesNo(const QString& prompt, const QString& title);
using QuestionSink = std::function<bool(const QString& prompt, const QString& title)>;
// Answers the questions in place of the clerk; an empty sink restores the real box. Gives the
// sink it replaces.
QuestionSink setQuestionSink(QuestionSink sink);

// A modal question, with the warning icon, whose buttons carry the given texts, in that order;
// the button at `cancel` is the default, and Escape or closing the box answers it. The index of
// the button the clerk pressed.
int AskChoice(const QString& prompt, const QString& title, const QStringList& buttons, int cancel);
using ChoiceSink
    = std::function<int(const QString& prompt, const QString& title, const QStringList& buttons, int cancel)>;
// Answers these questions in place of the clerk; an empty sink restores the real box.
void setChoiceSink(ChoiceSink sink);

// The file dialog for choosing a file to open, starting in folder, with filters such as
// "Order files (*.DAT);;All files (*)"; the chosen file's path, empty when the clerk cancels.
QString chooseFileToOpen(
    QWidget* parent, const QString& title, const QString& folder, const QString& filters);
using OpenFileSink = std::function<QString(const QString& folder, const QString& filters)>;
// Chooses the file in place of the clerk; an empty sink restores the real dialog.
void setOpenFileSink(OpenFileSink sink);

// The orders folder's dialog: a field holding folder (a path, or a share's address), and beside it
// the desktop's folder dialog, which puts the folder chosen there into the field. The field's text
// (a path or an address), empty when the clerk cancels.
QString chooseFolder(QWidget* parent, const QString& title, const QString& folder);
using FolderSink = std::function<QString(const QString& folder)>;
// Chooses the folder in place of the clerk; an empty sink restores the real dialog.
void setFolderSink(FolderSink sink);

} // namespace platform
