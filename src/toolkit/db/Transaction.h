// The one transaction the program works in: snapshot isolation
// ("concurrency"), lock conflicts failing at once ("nowait"), read-write.
#pragma once

#include <QByteArray>
#include <firebird/Interface.h>
#include <functional>
#include <QList>

namespace db {

class Attachment;

class Transaction {
public:
    Transaction() = default;
    // Commits an open transaction, else rolls it back, else lets it go; in
    // every case it leaves its attachment's list. Never throws.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Starts on the attachment; one whose connection was lost is attached
    // again first (Attachment::reconnect).
    void start(Attachment& attachment);
    // When the commit fails because the connection is lost, the attachment
    // is marked lost (the transaction ends with it) before the error goes on.
    void commit();
    // Makes everything done so far permanent and goes on in the same
    // transaction: open cursors keep their rows and their place. The snapshot
    // stays the one taken at start(): what other attachments commit later is
    // not seen until commit() and a new start().
    void commitRetaining();
    bool active() const { return handle_ != nullptr; }

    // Undoes everything done since the transaction started or was last
    // committed, and goes on in the same transaction: open cursors keep their
    // rows and their place. When the engine cannot do it now (the disk
    // refuses its writes), the work stays to be undone: no later commit makes
    // it permanent. commit() and commitRetaining() first try the undo again
    // and fail while it cannot be done; the end of the run rolls back.
    void rollbackRetaining();
    bool undoPending() const { return undoPending_; }

    // A named point in the transaction: the work done after it can be undone
    // alone, the work before it kept. A commit releases every savepoint.
    void savepoint(const char* name);
    void rollbackToSavepoint(const char* name);
    void releaseSavepoint(const char* name);

    Attachment* attachment() const { return attachment_; }
    Firebird::ITransaction* handle() const { return handle_; }

    // Called, in order of registration, just before the transaction ends:
    // every query running in it closes itself.
    using Listener = std::function<void()>;
    int addEndListener(Listener fn);
    void removeEndListener(int id);

private:
    friend class Attachment;
    // Commits without telling the listeners (the end of the process).
    void commitAtExit() noexcept;
    // Lets the handle go without the engine and without the listeners: the
    // connection under it is gone, or the attachment itself goes.
    void abandon() noexcept;
    void ended();
    void notifyEnd();
    void run(const QByteArray& sql);
    void rollbackAtEnd();

    Attachment* attachment_ = nullptr;
    Firebird::ITransaction* handle_ = nullptr;
    QList<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    bool undoPending_ = false;
};

} // namespace db
