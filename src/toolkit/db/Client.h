// The Firebird client library, opened with dlopen the first time it is asked
// for. The program needs one entry point of it, fb_get_master_interface; the
// rest is reached through the interfaces the master hands out.
//
// The client also sees to the end of the process: Firebird's own exit
// handlers shut the engine down with whatever is still attached, and that
// can wait for ever. Every attachment still open when exit() runs is
// committed and detached first, and the whole end is bounded in time.
#pragma once

#include "toolkit/db/Error.h"

#include <chrono>
#include <firebird/Interface.h>
#include <QString>
#include <utility>

namespace db {

class Attachment;

// The folder of the engine's lock files for one collection file: one per
// collection (named from its canonical path), so unrelated collections never
// wait on each other, while every process on the same file shares it.
QString lockFolderFor(const QString& databasePath);

// Whether a collection path names a database on a server, as Firebird writes
// it ("host:/path/FILE.GDB", "host/3051:/path/FILE.GDB", "inet://host/...").
// Such a path is reached through the server, never as a file of this machine.
bool isServerPath(const QString& path);

// A lock folder that cannot be trusted: a link, a file, a folder of another
// user or one others may write into. The text names the folder and the cause.
class LockFolderError : public Error {
public:
    LockFolderError(const QString& folder, const QString& cause);
    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// Creates the lock folder, or checks the one found, down from the first
// folder below the temporary (or runtime) folder: each one a real folder of
// this user, closed to everyone else. Throws LockFolderError otherwise.
// The program removes a collection's lock folder when the last of its
// processes using it ends; the folders above it stay.
void makeLockFolder(const QString& lockFolder);

// For a process started without a session's runtime folder (no
// XDG_RUNTIME_DIR): names the program's private folder below the temporary
// folder (made or checked as makeLockFolder does) as the runtime folder of
// this process and of those it starts, before the windowing library looks
// for one; the library would otherwise make its own and say so on standard
// error. The lock folders stay where they are without it. Leaves the
// environment as it is when that folder cannot be trusted: opening a
// collection then reports why.
void provideRuntimeFolder();

// Whether FIREBIRD_LOCK names a lock folder this process chose for its
// collection, rather than one its own environment gave it. A process it
// starts on another collection, or after it ends, must choose its own: the
// folder goes with its last user, and an engine that finds it gone makes it
// again as the engine's server user's, where no later run may use it.
bool lockFolderChosenHere();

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

    // Called before every attach or create: chooses the lock folder (a
    // local file only) and makes sure the end of the process is watched.
    void beforeAttach(const QString& databasePath);
    // Attachments register while they are open, so the end of the process
    // can close what is left.
    void attached(Attachment* a);
    // An attach that is still running was given up.
    void attachAbandoned();
    void detached(Attachment* a);

    // Commits and detaches every attachment still open, without telling
    // anything above this layer, then shuts the engine down. Ends the process
    // with exitCode if all of that has not finished within the time given.
    void closeEverything(std::chrono::milliseconds within, int exitCode);

private:
    Client();
    // Before the first attachment of the process: the engine keeps its lock
    // files in the collection's private lock folder (lockFolderFor), unless
    // FIREBIRD_LOCK was set in the environment the process started with. The
    // engine reads the folder once, so later collections of the same process
    // share the first one's. Throws LockFolderError for an untrusted folder.
    void prepareLockFolder(const QString& databasePath);

    // At the end of the process, once the engine has let its files go:
    // removes the lock folder when no other process uses it.
    void releaseLockFolder();

    void* handle_ = nullptr;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
    bool lockFolderChosen_ = false;
    // The lock folder chosen, its users file held shared while this process
    // uses it, and the folder's device and inode.
    int lockUsers_ = -1;
    QString lockFolder_;
    std::pair<quint64, quint64> lockFolderId_;
    void registerExitHandler();
    int exitHandlers_ = 0;
    bool attachAbandoned_ = false;
};

// Ends the process with exitCode unless it has ended by itself after the
// given time. Used on the ways out, where nothing may wait without end.
void endProcessWithin(std::chrono::milliseconds within, int exitCode);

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
