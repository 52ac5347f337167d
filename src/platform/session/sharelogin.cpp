/*
 * Opens a folder and, while the failure is a refused login, tries again with other credentials.
 * Each new try first hands a login to share::setLogin for the server and share and then opens the
 * same path again, so that order matters. A login from the keyring gets one try; after it the
 * clerk is asked in a loop that ends when the folder opens, the clerk cancels or the failure is of
 * another kind. A refused login is withdrawn again with nullopt.
 */
#include "platform/session/sharelogin.h"

#include "platform/core/share.h"
#include "platform/session/keyring.h"
#include "platform/session/sharedialogs.h"

namespace platform {
namespace {

// Tells a refused login from failures that asking cannot mend: a local folder, a problem in the
// address or another sort of error gives false.
bool refusedLogin(const Folder& folder)
{
    return folder.isShare() && !folder.isOpen() && folder.addressProblem().isEmpty()
        && share::isLoginRefused(folder.error());
}

} // namespace

OpenedFolder openFolderAsking(QWidget* parent, const QByteArray& path)
{
    OpenedFolder opened { Folder::open(path), QString() };
    if (!refusedLogin(opened.folder))
        return opened;
    const QString server = opened.folder.server();
    const QString shareName = opened.folder.shareName();
    keyring::Keyring& keys = keyring::keyring();
    if (const std::optional<share::Login> kept = keys.find(server, shareName)) {
        share::setLogin(server, shareName, kept);
        opened.folder = Folder::open(path);
        if (!refusedLogin(opened.folder))
            return opened;
        share::setLogin(server, shareName, std::nullopt);
    }
    QString why;
    const bool canRemember = keys.available(&why);
    const QString rememberNote = canRemember
        ? QString()
        : QStringLiteral("\"Remember\" is not offered: %1. The login is kept only while the program runs.")
              .arg(why);
    QString prompt
        = QStringLiteral("The server \"%1\" does not let the program into the share \"%2\" with the "
                         "desktop's ticket or as a guest. Log in to it:")
              .arg(server, shareName);
    QString user;
    for (;;) {
        const std::optional<LoginAnswer> answer = askLogin(parent, prompt, user, rememberNote);
        if (!answer)
            return opened;
        // The name typed last is offered again, so the next dialog starts with the focus on the
        // password.
        user = answer->user;
        share::setLogin(server, shareName, share::Login { answer->user, answer->domain, answer->password });
        opened.folder = Folder::open(path);
        if (opened.folder.isOpen()) {
            // The keyring is written only once the folder has opened, so a refused password is not
            // kept there. If keeping it fails, the open folder is still returned, with the reason
            // in note.
            if (answer->remember && canRemember
                && !keys.keep(server, shareName, { answer->user, answer->domain, answer->password }, &why))
                opened.note
                    = QStringLiteral("The login could not be remembered in the desktop's keyring (%1); "
                                     "it is kept only while the program runs.")
                          .arg(why);
            return opened;
        }
        if (!refusedLogin(opened.folder)) {
            share::setLogin(server, shareName, std::nullopt);
            return opened;
        }
        share::setLogin(server, shareName, std::nullopt);
        prompt = QStringLiteral("The server \"%1\" refused the login of \"%2\" to the share \"%3\" (a wrong "
                                "user name or password). Log in to it:")
                     .arg(server, user, shareName);
    }
}

} // namespace platform
