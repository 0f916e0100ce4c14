// The Firebird client library, opened with dlopen the first time it is asked
// for. The program needs one entry point of it, fb_get_master_interface; the
// rest is reached through the interfaces the master hands out.
#pragma once

#include <QString>
#include <firebird/Interface.h>

namespace db {

class Client {
public:
    // Opens the library once. Throws db::Error with the loader's own message
    // when it cannot be opened.
    static Client& instance();

    // Name of the library file the loader is asked for.
    static const char* libraryName();

    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    Firebird::IProvider* provider() const { return provider_; }

    // Firebird's own text for a failed status, lines joined by '\n'.
    std::string describe(const Firebird::IStatus* status) const;

private:
    Client();
    void* handle_ = nullptr;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
};

// A status object for one call sequence: wraps Firebird's throwing wrapper
// and turns its exceptions into db::Error.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

    // Runs fn(get()) and converts a Firebird failure into db::Error.
    template <typename Fn> decltype(auto) run(Fn&& fn)
    {
        try {
            return fn(&wrapper_);
        } catch (const Firebird::FbException& e) {
            raise(e.getStatus());
        }
    }

    [[noreturn]] static void raise(const Firebird::IStatus* status);

private:
    Firebird::IStatus* status_;
    Firebird::ThrowStatusWrapper wrapper_;
};

} // namespace db
