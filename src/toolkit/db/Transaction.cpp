#include "toolkit/db/Transaction.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"

#include <QString>

#include <ibase.h>

namespace db {

Transaction::~Transaction()
{
    try {
        commit();
    } catch (...) {
        // never out of a destructor
    }
    if (handle_) {
        // Not committed: what it did is undone, here or by the engine when
        // the attachment goes.
        try {
            Status status;
            status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->rollback(st); });
            ended();
        } catch (...) {
            abandon();
        }
    }
    // Here the handle is gone, and with it the place in the attachment's
    // list: the attachment never holds on to a transaction that is gone.
}

void Transaction::start(Attachment& attachment)
{
    if (handle_) throw Error(QStringLiteral("Une transaction est déjà en cours.").toStdString());
    if (!attachment.connected() && attachment.lost()) attachment.reconnect();
    if (!attachment.connected())
        throw Error(QStringLiteral("Aucune collection n'est ouverte.").toStdString());
    Client& client = Client::instance();
    Status status;
    handle_ = status.run([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* tpb =
            client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        struct Disposer {
            Firebird::IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } guard{tpb};
        tpb->insertTag(st, isc_tpb_concurrency);
        tpb->insertTag(st, isc_tpb_nowait);
        tpb->insertTag(st, isc_tpb_write);
        return attachment.handle()->startTransaction(st, tpb->getBufferLength(st),
                                                     tpb->getBuffer(st));
    });
    attachment_ = &attachment;
    attachment.transactions_.append(this);
}

void Transaction::ended()
{
    handle_ = nullptr; // commit or rollback released the interface
    undoPending_ = false;
    if (attachment_) attachment_->transactions_.removeOne(this);
}

void Transaction::notifyEnd()
{
    // a listener may remove itself while we go through the list
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy)
        fn();
}

void Transaction::commit()
{
    if (!handle_)
        return;
    // A change that failed and could not be undone then is never committed:
    // it goes first, and while it cannot, nothing ends and the lists stay.
    if (undoPending_)
        rollbackRetaining();
    notifyEnd();
    Status status;
    try {
        status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->commit(st); });
    } catch (const Error& e) {
        if (e.connectionLost() && attachment_) attachment_->markLost();
        throw;
    }
    ended();
}

void Transaction::rollbackAtEnd()
{
    Status status;
    status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->rollback(st); });
    ended();
}

void Transaction::commitRetaining()
{
    if (!handle_) return;
    if (undoPending_) rollbackRetaining(); // throws while it still cannot be undone
    Status status;
    status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->commitRetaining(st); });
}

void Transaction::rollbackRetaining()
{
    if (!handle_) return;
    undoPending_ = true; // until the engine says it is done
    Status status;
    status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->rollbackRetaining(st); });
    undoPending_ = false;
}

void Transaction::run(const QByteArray& sql)
{
    if (!handle_) throw Error(QStringLiteral("Aucune transaction n'est en cours.").toStdString());
    Status status;
    status.run([&](Firebird::ThrowStatusWrapper* st) {
        attachment_->handle()->execute(st, handle_, 0, sql.constData(), SQL_DIALECT_V6, nullptr,
                                       nullptr, nullptr, nullptr);
    });
}

void Transaction::savepoint(const char* name)
{
    run(QByteArray("SAVEPOINT ") + name);
}

void Transaction::rollbackToSavepoint(const char* name)
{
    run(QByteArray("ROLLBACK TO SAVEPOINT ") + name);
}

void Transaction::releaseSavepoint(const char* name)
{
    run(QByteArray("RELEASE SAVEPOINT ") + name + " ONLY");
}

void Transaction::commitAtExit() noexcept
{
    if (!handle_) return;
    try {
        if (undoPending_) {
            rollbackAtEnd(); // a failed change is never committed
            return;
        }
        Status status;
        status.run([&](Firebird::ThrowStatusWrapper* st) { handle_->commit(st); });
    } catch (...) {
        // the engine rolls back what it cannot commit when the attachment
        // goes; the client's side of the handle is let go here
        abandon();
        return;
    }
    ended();
}

void Transaction::abandon() noexcept
{
    if (!handle_) return;
    Firebird::ITransaction* h = handle_;
    ended();
    h->release();
}

int Transaction::addEndListener(Listener fn)
{
    const int id = nextListener_++;
    listeners_.append({id, std::move(fn)});
    return id;
}

void Transaction::removeEndListener(int id)
{
    listeners_.removeIf([id](const auto& p) { return p.first == id; });
}

} // namespace db
