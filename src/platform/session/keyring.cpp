/*
 * Looks up, stores and clears share logins through libsecret, opened with dlopen on first use.
 * find(), keep() and forget() first ask available(), since the pointers loaded by secret() are
 * usable only when its problem text is empty. The library's calls block, so withinTime() runs them
 * on a detached thread and gives up after Answer. A login is kept as one text of three lines,
 * filed under the case-folded server and share.
 */
#include "platform/session/keyring.h"

// GLib names a field "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <chrono>
#include <dlfcn.h>
#include <future>
#include <mutex>
#include <thread>

namespace platform::keyring {
namespace {

// How long the keyring has to answer: a Secret Service that is registered but hangs must not
// hold the clerk's window.
constexpr auto Answer = std::chrono::seconds(3);

const SecretSchema& schema()
{
    // The schema's name takes part in the match, as no flag turns that off: logins kept under
    // another name are not found. The entry with a null name ends the attribute list.
    static const SecretSchema s = { "org.stemledger.ShareLogin", SECRET_SCHEMA_NONE,
        {
            { "server", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "share", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SecretSchemaAttributeType(0) },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return s;
}

struct Secret
{
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
    decltype(&secret_password_free) free = nullptr;
    void (*errorFree)(GError*) = nullptr;
    QString problem;
};

const Secret& secret()
{
    static Secret s;
    static std::once_flag loaded;
    // Runs once, even when two threads ask together, and a failed load is not tried again. The
    // handle stays open because the pointers are used until the process ends.
    std::call_once(loaded, [] {
        void* handle = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            s.problem
                = QStringLiteral("the desktop's keyring library (package libsecret-1-0) is not installed");
            return;
        }
        s.store = reinterpret_cast<decltype(s.store)>(::dlsym(handle, "secret_password_store_sync"));
        s.lookup = reinterpret_cast<decltype(s.lookup)>(::dlsym(handle, "secret_password_lookup_sync"));
        s.clear = reinterpret_cast<decltype(s.clear)>(::dlsym(handle, "secret_password_clear_sync"));
        s.free = reinterpret_cast<decltype(s.free)>(::dlsym(handle, "secret_password_free"));
        // This one belongs to GLib; dlsym also searches the libraries that libsecret depends on.
        s.errorFree = reinterpret_cast<decltype(s.errorFree)>(::dlsym(handle, "g_error_free"));
        if (!s.store || !s.lookup || !s.clear || !s.free || !s.errorFree)
            s.problem = QStringLiteral("the desktop's keyring library lacks calls the program needs");
    });
    return s;
}

// Runs a call to the keyring on a thread of its own, waiting for it no longer than Answer; none
// when it did not answer in time (the thread is left to end by itself).
template <class Result, class Call> std::optional<Result> withinTime(Call call)
{
    // After a timeout the caller's share of the task goes, and the thread's share keeps the
    // closure alive until the call returns. For the same reason a call must capture by value. A
    // future from std::async would not do, as its destructor waits for the thread.
    auto task = std::make_shared<std::packaged_task<Result()>>(call);
    std::future<Result> answer = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (answer.wait_for(Answer) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

// Takes ownership of error and frees it once the message is copied. No error gives an empty text,
// which callers read as success.
QString errorText(const Secret& s, GError* error)
{
    if (!error)
        return QString();
    const QString text = QString::fromUtf8(error->message);
    s.errorFree(error);
    return text;
}

struct Lookup
{
    std::optional<QByteArray> found;
    QString error;
};

class DesktopKeyring final : public Keyring
{
public:
    bool available(QString* why) override
    {
        // The first verdict stands for the object's life, so the probe below, which may wait the
        // full three seconds, runs once.
        if (m_checked) {
            *why = m_problem;
            return m_problem.isEmpty();
        }
        m_checked = true;
        if (!secret().problem.isEmpty())
            m_problem = secret().problem;
        else if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            m_problem = QStringLiteral("no desktop session (and so no keyring) is running");
        else {
            // The entry need not exist: a lookup that finds nothing sets no error, so only a
            // timeout or a real error counts against the keyring.
            const std::optional<Lookup> probe = run(QStringLiteral("?"), QStringLiteral("?"));
            if (!probe)
                m_problem = QStringLiteral("the desktop's keyring does not answer");
            else if (!probe->error.isEmpty())
                m_problem = QStringLiteral("the desktop's keyring cannot be reached (%1)").arg(probe->error);
        }
        *why = m_problem;
        return m_problem.isEmpty();
    }

    std::optional<share::Login> find(const QString& server, const QString& share) override
    {
        QString why;
        if (!available(&why))
            return std::nullopt;
        const std::optional<Lookup> got = run(server, share);
        if (!got || !got->found)
            return std::nullopt;
        const QList<QByteArray> parts = got->found->split('\n');
        // An empty domain still has its line: user "clerk" with password "pw" is kept as
        // "clerk\n\npw", which gives three parts. Any other number counts as no login.
        if (parts.size() != 3)
            return std::nullopt;
        return share::Login { QString::fromUtf8(parts.at(0)), QString::fromUtf8(parts.at(1)),
            QString::fromUtf8(parts.at(2)) };
    }

    bool keep(const QString& server, const QString& share, const share::Login& login, QString* why) override
    {
        if (!available(why))
            return false;
        const QByteArray text
            = (login.user + QLatin1Char('\n') + login.domain + QLatin1Char('\n') + login.password).toUtf8();
        // run() and forget() fold case the same way, so "NAS" and "nas" share one entry, and
        // keeping a login again replaces it.
        const QByteArray serverKey = server.toCaseFolded().toUtf8();
        const QByteArray shareKey = share.toCaseFolded().toUtf8();
        const QByteArray label = QStringLiteral("Stemledger: %1 on %2").arg(share, server).toUtf8();
        const std::optional<QString> error = withinTime<QString>([=] {
            GError* e = nullptr;
            secret().store(&schema(), SECRET_COLLECTION_DEFAULT, label.constData(), text.constData(), nullptr,
                &e, "server", serverKey.constData(), "share", shareKey.constData(), nullptr);
            return errorText(secret(), e);
        });
        if (!error)
            *why = QStringLiteral("the desktop's keyring does not answer");
        else if (!error->isEmpty())
            *why = *error;
        return error && error->isEmpty();
    }

    void forget(const QString& server, const QString& share) override
    {
        QString why;
        if (!available(&why))
            return;
        const QByteArray serverKey = server.toCaseFolded().toUtf8();
        const QByteArray shareKey = share.toCaseFolded().toUtf8();
        withinTime<bool>([=] {
            GError* e = nullptr;
            secret().clear(&schema(), nullptr, &e, "server", serverKey.constData(), "share",
                shareKey.constData(), nullptr);
            // Called to free the error; the text is dropped, as forget() reports nothing. The bool
            // below only gives withinTime() a result, since std::optional cannot hold void.
            errorText(secret(), e);
            return true;
        });
    }

private:
    static std::optional<Lookup> run(const QString& server, const QString& share)
    {
        const QByteArray serverKey = server.toCaseFolded().toUtf8();
        const QByteArray shareKey = share.toCaseFolded().toUtf8();
        return withinTime<Lookup>([=] {
            GError* e = nullptr;
            gchar* found = secret().lookup(&schema(), nullptr, &e, "server", serverKey.constData(), "share",
                shareKey.constData(), nullptr);
            Lookup l;
            l.error = errorText(secret(), e);
            if (found) {
                l.found = QByteArray(found);
                secret().free(found);
            }
            return l;
        });
    }

    bool m_checked = false;
    QString m_problem;
};

std::unique_ptr<Keyring>& replacement()
{
    static std::unique_ptr<Keyring> k;
    return k;
}

} // namespace

Keyring& keyring()
{
    if (replacement())
        return *replacement();
    static DesktopKeyring desktop;
    return desktop;
}

void setKeyring(std::unique_ptr<Keyring> k)
{
    // Destroys the previous replacement, so a reference keyring() gave to it must no longer be
    // used. The desktop object keeps its cached verdict.
    replacement() = std::move(k);
}

} // namespace platform::keyring
