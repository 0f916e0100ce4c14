// A connection to one database file, in the default embedded mode: the engine
// runs inside this process and one process at a time opens a file.
#pragma once

#include <QByteArray>
#include <QString>
#include <firebird/Interface.h>
#include <functional>

namespace db {

class Attachment {
public:
    Attachment() = default;
    ~Attachment(); // detaches; never throws
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Attaches with exactly the two parameters user_name and password.
    void connect(const QString& path, const QString& user, const QString& password);
    void disconnect();
    bool connected() const { return handle_ != nullptr; }
    const QString& path() const { return path_; }

    Firebird::IAttachment* handle() const { return handle_; }

    // Changes whenever the attachment is made again, so prepared statements
    // know when they must be prepared anew.
    quint64 generation() const { return generation_; }

    // Whole blob contents in and out (segments of at most 64 KiB).
    QByteArray readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id) const;
    ISC_QUAD writeBlob(Firebird::ITransaction* tra, const QByteArray& bytes) const;

    // Called before the attachment goes, so a transaction can end first.
    void setBeforeDisconnect(std::function<void()> fn) { beforeDisconnect_ = std::move(fn); }

private:
    Firebird::IAttachment* handle_ = nullptr;
    QString path_;
    quint64 generation_ = 0;
    std::function<void()> beforeDisconnect_;
};

} // namespace db
