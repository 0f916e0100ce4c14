// A connection to one database: a local file, in the default embedded mode
// (the engine runs inside this process and one process at a time opens the
// file), or a database on a Firebird server, reached through the client
// library's remote provider (see isServerPath).
#pragma once

#include <chrono>
#include <firebird/Interface.h>
#include <functional>
#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>

namespace db {

class Transaction;

class Attachment {
public:
    Attachment() = default;
    // Commits the transactions still open on it and detaches; never throws.
    // The hook of setBeforeDisconnect is not called: its owner may already be
    // partly gone.
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // How long attaching may wait for a collection whose lock files another
    // process holds, before it fails with a lock time-out.
    static constexpr std::chrono::seconds kDefaultWait{10};

    // Attaches with the parameters user_name and password (and, on a server,
    // a connect time-out). Fails with a db::Error whose collectionInUse() is
    // true when another process holds the file, or holds its lock files longer
    // than `wait`; on a server, serverUnreachable() is true when it does not
    // answer within `wait`.
    void connect(const QString& path, const QString& user, const QString& password,
                 std::chrono::milliseconds wait = kDefaultWait);
    // What connect() was last given, for another attachment to the same
    // collection (made in a thread of its own, say).
    struct Login {
        QString path, user, password;
    };
    Login login() const { return {path_, user_, password_}; }
    void connect(const Login& login, std::chrono::milliseconds wait = kDefaultWait)
    {
        connect(login.path, login.user, login.password, wait);
    }
    // Begins attaching on a thread of its own, so that the caller can do
    // other work meanwhile; the next connect() with the same path, user and
    // password takes this attach over, succeeded or failed, as its own (and
    // waits for it as long as it would have waited for its own). A connect()
    // with other arguments, or the end of the attachment, gives it up. Never
    // throws: what fails is thrown by that connect().
    void startConnect(const QString& path, const QString& user, const QString& password);
    void disconnect();
    // The database was dropped through handle(), which ended the attachment:
    // it is let go without a detach.
    void forget();
    bool connected() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }

    // The connection went away under this attachment (a server that stopped,
    // a network that failed). Its transactions are let go without being
    // ended through the engine and without telling their listeners (the rows
    // read so far stay where they are), and the attachment is let go. Never
    // throws; nothing happens when it is not connected.
    void markLost() noexcept;
    // Marked lost and not connected again since.
    bool lost() const { return lost_; }
    // Attaches again with what connect() was last given; on success the hook
    // of setAfterReconnect runs. Throws as connect() does.
    void reconnect();
    // Asks the engine whether the connection still works.
    bool alive() const noexcept;
    // Called after reconnect() has attached again.
    void setAfterReconnect(std::function<void()> fn) { afterReconnect_ = std::move(fn); }

    Firebird::IAttachment* handle() const { return handle_; }

    // Changes whenever the attachment is made again, so prepared statements
    // know when they must be prepared anew.
    quint64 generation() const { return generation_; }

    // Whole blob contents in and out (segments of at most 64 KiB).
    QByteArray readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id) const;
    ISC_QUAD writeBlob(Firebird::ITransaction* tra, const QByteArray& bytes) const;

    // Called before the attachment goes, so a transaction can end first.
    void setBeforeDisconnect(std::function<void()> fn) { beforeDisconnect_ = std::move(fn); }

    // At the end of the process: commits the open transactions and detaches,
    // telling nobody (the windows may be gone). Never throws.
    void closeAtExit() noexcept;

private:
    friend class Transaction;
    struct Pending;
    void abandonStarted() noexcept;
    Firebird::IAttachment* handle_ = nullptr;
    std::shared_ptr<Pending> started_; // begun by startConnect, not taken over yet
    QString startedPath_, startedUser_, startedPassword_;
    QString path_;
    QString user_, password_;
    std::chrono::milliseconds wait_ = kDefaultWait;
    quint64 generation_ = 0;
    bool lost_ = false;
    std::function<void()> beforeDisconnect_;
    std::function<void()> afterReconnect_;
    QList<Transaction*> transactions_; // started on it and not ended
};

} // namespace db
