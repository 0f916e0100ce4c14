/*
 * Manages one engine attachment. It connects on a detached thread with a bounded wait;
 * startConnect can begin that attach early, and connect takes it over when path, user and password
 * match. It also handles loss, disconnection and exit, and reads and writes blobs in segments. The
 * caller and the thread share a Pending under its mutex, and that decides which side detaches an
 * attachment that arrives late. generation_ grows at each connect, loss, disconnect and forget, so
 * callers can tell that the connection was made again. Registered transactions are abandoned on
 * loss or on a failed detach, and committed at exit.
 */
#include "toolkit/db/Attachment.h"

#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"

#include "toolkit/db/Transaction.h"

#include <condition_variable>
#include <exception>
#include <ibase.h>
#include <memory>
#include <mutex>
#include <QFile>
#include <thread>

namespace db {

Attachment::~Attachment()
{
    // An attach still running, or finished but not yet taken, is let go first so that closing
    // leaves none behind.
    abandonStarted();
    // The same steps as at the end of the process: the transactions still
    // registered are alive (a transaction unregisters itself whatever its
    // end), and nothing above this layer is called.
    closeAtExit();
}

// One attach call, run on a thread of its own so the caller can stop waiting
// for it: the engine waits without end for lock files that a wedged process
// keeps locked. An attachment that arrives after the caller gave up is
// detached at once.
struct Attachment::Pending {
    std::mutex mutex;
    std::condition_variable done;
    // The thread sets finished and the caller sets abandoned, both under the mutex. Whichever side
    // sees the other's flag is the one that disposes of the result.
    bool finished = false;
    bool abandoned = false;
    // connect clears this once it takes the result, so abandonStarted cannot detach it a second
    // time.
    Firebird::IAttachment* result = nullptr;
    std::exception_ptr error;
};

namespace {

// A server that does not answer is given up by the client library itself
// a little before the wait for it ends (whole seconds, at least one).
int connectTimeoutFor(bool onServer, std::chrono::milliseconds wait)
{
    // A 10 s wait gives 9. A 1500 ms wait truncates to 1, minus 1 gives 0, which is raised to 1.
    // Local files get 0, which leaves the timeout out of the attach parameters.
    return onServer ? int(std::max<qint64>(
                          1, std::chrono::duration_cast<std::chrono::seconds>(wait).count() - 1))
                    : 0;
}

template <typename PendingT>
void runAttach(const std::shared_ptr<PendingT>& pending, const QByteArray& file,
               const QByteArray& userBytes, const QByteArray& passwordBytes, int connectTimeout)
{
    // Every argument is captured by copy, and pending is shared, so the thread can outlive the
    // caller and its arguments.
    std::thread([pending, file, userBytes, passwordBytes, connectTimeout] {
        Firebird::IAttachment* result = nullptr;
        std::exception_ptr error;
        try {
            Client& client = Client::instance();
            Status status;
            result = status.run([&](Firebird::ThrowStatusWrapper* st) {
                Firebird::IXpbBuilder* dpb =
                    client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
                // Disposes of the parameter builder on every exit, including a throw from
                // attachDatabase.
                struct Disposer {
                    Firebird::IXpbBuilder* b;
                    ~Disposer() { b->dispose(); }
                } guard{dpb};
                dpb->insertString(st, isc_dpb_user_name, userBytes.constData());
                dpb->insertString(st, isc_dpb_password, passwordBytes.constData());
                if (connectTimeout > 0) dpb->insertInt(st, isc_dpb_connect_timeout, connectTimeout);
                return client.provider()->attachDatabase(
                    st, file.constData(), dpb->getBufferLength(st), dpb->getBuffer(st));
            });
        } catch (...) {
            error = std::current_exception();
        }
        // Checking abandoned and publishing the result happen under one lock. So either the thread
        // sees the caller gone and detaches the result itself, or the caller finds it stored.
        std::lock_guard lock(pending->mutex);
        if (pending->abandoned && result) {
            Status status;
            try {
                status.run([&](Firebird::ThrowStatusWrapper* st) { result->detach(st); });
            } catch (...) {
                result->release();
            }
            result = nullptr;
        }
        pending->result = result;
        pending->error = error;
        pending->finished = true;
        pending->done.notify_all();
    }).detach();
}

QByteArray fileArgument(const QString& path, bool onServer)
{
    // Server paths are passed as UTF-8, local ones in the file system's encoding.
    return onServer ? path.toUtf8() : QFile::encodeName(path);
}

} // namespace

void Attachment::startConnect(const QString& path, const QString& user, const QString& password)
{
    abandonStarted();
    auto pending = std::make_shared<Pending>();
    const bool onServer = isServerPath(path);
    try {
        Client::instance().beforeAttach(path);
        runAttach(pending, fileArgument(path, onServer), user.toUtf8(), password.toUtf8(),
                  connectTimeoutFor(onServer, kDefaultWait));
    } catch (...) {
        // thrown by the connect() that takes this attach over
        pending->error = std::current_exception();
        // Marked finished so that connect does not wait for a thread that never started.
        pending->finished = true;
    }
    started_ = std::move(pending);
    startedPath_ = path;
    startedUser_ = user;
    startedPassword_ = password;
}

void Attachment::abandonStarted() noexcept
{
    if (!started_) return;
    // Moved out first, so started_ is empty on every return path.
    const std::shared_ptr<Pending> pending = std::move(started_);
    started_.reset();
    Firebird::IAttachment* result = nullptr;
    {
        std::lock_guard lock(pending->mutex);
        if (!pending->finished) {
            pending->abandoned = true; // the thread detaches what it gets
            try {
                Client::instance().attachAbandoned();
            } catch (...) {
            }
            return;
        }
        // A finished result nobody took is swapped out under the lock and detached outside it.
        std::swap(result, pending->result);
    }
    if (!result) return;
    try {
        Status status;
        status.run([&](Firebird::ThrowStatusWrapper* st) { result->detach(st); });
    } catch (...) {
        result->release();
    }
}

void Attachment::connect(const QString& path, const QString& user, const QString& password,
                         std::chrono::milliseconds wait)
{
    if (handle_) disconnect();
    Client& client = Client::instance();
    const bool onServer = isServerPath(path);
    std::shared_ptr<Pending> pending;
    // A started attach is reused only when all three values match. Its connect timeout was worked
    // out from kDefaultWait, not from this wait.
    if (started_ && startedPath_ == path && startedUser_ == user && startedPassword_ == password) {
        pending = std::move(started_);
        started_.reset();
    } else {
        abandonStarted();
        client.beforeAttach(path);
        pending = std::make_shared<Pending>();
        runAttach(pending, fileArgument(path, onServer), user.toUtf8(), password.toUtf8(),
                  connectTimeoutFor(onServer, wait));
    }

    std::unique_lock lock(pending->mutex);
    // On timeout the thread keeps running, and abandoned makes it detach whatever it gets later. A
    // server path reports a network error, a local one a lock timeout.
    if (!pending->done.wait_for(lock, wait, [&] { return pending->finished; })) {
        pending->abandoned = true;
        client.attachAbandoned();
        if (onServer)
            throw Error(QStringLiteral("Le serveur de la collection %1 ne répond pas.")
                            .arg(path)
                            .toStdString(),
                        isc_network_error);
        throw Error(QStringLiteral("La collection %1 est utilisée par un autre programme : ses "
                                   "fichiers de verrou restent pris.")
                        .arg(path)
                        .toStdString(),
                    isc_lock_timeout);
    }
    // The attach's own error passes on. path_ and the other stored values keep those of the
    // previous connection.
    if (pending->error) std::rethrow_exception(pending->error);
    handle_ = pending->result;
    pending->result = nullptr;
    path_ = path;
    user_ = user;
    password_ = password;
    wait_ = wait;
    lost_ = false;
    ++generation_;
    client.attached(this);
}

void Attachment::markLost() noexcept
{
    if (!handle_) return;
    lost_ = true;
    // The loop walks a copy because abandon unregisters each transaction from transactions_.
    for (Transaction* t : QList<Transaction*>(transactions_))
        t->abandon();
    Firebird::IAttachment* h = handle_;
    handle_ = nullptr;
    ++generation_;
    Client::instance().detached(this);
    // The engine cannot reach the other end any more; only the client's
    // side of the attachment is released.
    h->release();
}

void Attachment::reconnect()
{
    // Does nothing while attached. The path, user, password and wait are those of the last
    // successful connect.
    if (handle_) return;
    connect(path_, user_, password_, wait_);
    if (afterReconnect_) afterReconnect_();
}

bool Attachment::alive() const noexcept
{
    if (!handle_) return false;
    try {
        Status status;
        status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->ping(st); });
        return true;
    } catch (...) {
        return false;
    }
}

void Attachment::disconnect()
{
    if (!handle_) {
        lost_ = false; // let go on purpose: nothing to attach again
        return;
    }
    if (beforeDisconnect_) beforeDisconnect_();
    if (!handle_) return; // the hook found the connection lost
    Status status;
    Firebird::IAttachment* h = handle_;
    // Cleared before detaching, so the attachment reads as disconnected even when the detach
    // throws.
    handle_ = nullptr;
    lost_ = false;
    ++generation_;
    Client::instance().detached(this);
    try {
        status.run([&](Firebird::ThrowStatusWrapper* st) { h->detach(st); });
    } catch (...) {
        // Whatever is still open on it goes with it.
        for (Transaction* t : QList<Transaction*>(transactions_))
            t->abandon();
        h->release();
        throw;
    }
}

void Attachment::forget()
{
    if (!handle_) return;
    // Drops the handle without detaching or releasing it.
    handle_ = nullptr;
    ++generation_;
    Client::instance().detached(this);
}

void Attachment::closeAtExit() noexcept
{
    if (!handle_) return;
    try {
        // Each transaction still registered is committed before the detach.
        for (Transaction* t : QList<Transaction*>(transactions_))
            t->commitAtExit();
        Status status;
        Firebird::IAttachment* h = handle_;
        handle_ = nullptr;
        Client::instance().detached(this);
        try {
            status.run([&](Firebird::ThrowStatusWrapper* st) { h->detach(st); });
        } catch (...) {
            h->release();
        }
    } catch (...) {
        // nothing more can be done this late; the engine releases the file
        // when the process goes
    }
}

QByteArray Attachment::readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id) const
{
    Status status;
    return status.run([&](Firebird::ThrowStatusWrapper* st) {
        // A copy is passed because openBlob takes a non-const pointer to the id.
        ISC_QUAD copy = id;
        Firebird::IBlob* blob = handle_->openBlob(st, tra, &copy, 0, nullptr);
        QByteArray out;
        try {
            // Reads 32 KiB segments until the engine reports no more data.
            char buffer[32768];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(st, sizeof buffer, buffer, &got);
                if (r == Firebird::IStatus::RESULT_NO_DATA) break;
                out.append(buffer, got);
            }
            blob->close(st);
        } catch (...) {
            // On error the blob is released, not closed, and the error passes on.
            blob->release();
            throw;
        }
        return out;
    });
}

ISC_QUAD Attachment::writeBlob(Firebird::ITransaction* tra, const QByteArray& bytes) const
{
    Status status;
    return status.run([&](Firebird::ThrowStatusWrapper* st) {
        ISC_QUAD id{};
        Firebird::IBlob* blob = handle_->createBlob(st, tra, &id, 0, nullptr);
        try {
            // A 100000-byte value goes as segments of 65535 and 34465 bytes. An empty one writes
            // no segment and still yields a blob id.
            constexpr qsizetype kSegment = 65535;
            for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
                const auto len = unsigned(std::min(kSegment, bytes.size() - at));
                blob->putSegment(st, len, bytes.constData() + at);
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
        return id;
    });
}

} // namespace db
