// The dialogs a folder on a share needs, which Qt's file dialogs (local only) cannot be: a list of
// the folder's orders to open one from, and the login the server asks for once it has refused the
// desktop's ticket and the guest account (user, domain, password, and whether to remember it in
// the desktop's keyring). Tests answer them through their seams, as the other dialogs'.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// A modal list to choose one of items from; its index, or -1 when the clerk cancels.
int chooseFromList(QWidget* parent, const QString& title, const QString& prompt, const QStringList& items);
using ListSink = std::function<int(const QString& prompt, const QStringList& items)>;
void setListSink(ListSink sink);

struct LoginAnswer
{
    QString user;
    QString domain;
    QString password;
    bool remember = false;
};
// Asks for the login to a server's share. prompt says why (the server refused ...);
// rememberNote, when not empty, says why "Remember" cannot be ticked (no keyring), and the box
// is then unticked and disabled. None when the clerk cancels.
std::optional<LoginAnswer> askLogin(
    QWidget* parent, const QString& prompt, const QString& user, const QString& rememberNote);
using LoginSink
    = std::function<std::optional<LoginAnswer>(const QString& prompt, const QString& rememberNote)>;
void setLoginSink(LoginSink sink);

} // namespace platform
