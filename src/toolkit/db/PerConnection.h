// One object for the open connection, made on first use and made again when
// asked for another attachment, or for one connected again since (another
// generation) or to another collection. The object before then goes.
#pragma once

#include "toolkit/db/Attachment.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace db {

// T is made from the attachment and tells it back with attachment().
template <class T> class PerConnection {
public:
    T& of(Attachment& attachment)
    {
        if (!holder_ || &holder_->value.attachment() != &attachment ||
            holder_->generation != attachment.generation() || holder_->path != attachment.path()) {
            delete holder_.data();
            holder_ = new Holder(&owner_, attachment);
        }
        return holder_->value;
    }
    // The one made last, if it is still there; nothing is made.
    T* current() const { return holder_ ? &holder_->value : nullptr; }

private:
    struct Holder : QObject {
        Holder(QObject* owner, Attachment& a)
            : QObject(owner), value(a), generation(a.generation()), path(a.path())
        {
        }
        T value;
        quint64 generation;
        QString path;
    };
    QObject owner_; // goes last, with the object it holds
    QPointer<Holder> holder_;
};

} // namespace db
