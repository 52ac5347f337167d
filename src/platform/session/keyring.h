// The desktop's keyring (the Secret Service, through libsecret, loaded when first used), where a
// share's login is kept when the clerk ticks "Remember": never in a settings file. A desktop with
// no keyring running, or one that does not answer within a few seconds, has none: the program
// says so and never waits longer. Tests put a keyring of their own in its place.
#pragma once

#include "platform/core/share.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform::keyring {

class Keyring
{
public:
    virtual ~Keyring() = default;
    // Whether there is a keyring to keep a login in; why not, when there is none.
    virtual bool available(QString* why) = 0;
    virtual std::optional<share::Login> find(const QString& server, const QString& share) = 0;
    // False, with why, when it could not be kept.
    virtual bool keep(const QString& server, const QString& share, const share::Login& login, QString* why)
        = 0;
    virtual void forget(const QString& server, const QString& share) = 0;
};

// The program's keyring: the desktop's, unless a test put another in its place.
Keyring& keyring();
// Puts a keyring in the desktop's place; none puts the desktop's back.
void setKeyring(std::unique_ptr<Keyring> keyring);

} // namespace platform::keyring
