#include "toolkit/db/Attachment.h"

#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"

#include <QFile>
#include <ibase.h>

namespace db {

Attachment::~Attachment()
{
    try {
        disconnect();
    } catch (...) {
        // a destructor never lets an error out; the engine has already
        // released the file when detaching fails this late
    }
}

void Attachment::connect(const QString& path, const QString& user, const QString& password)
{
    if (handle_)
        disconnect();
    Client& client = Client::instance();
    Status status;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray userBytes = user.toUtf8();
    const QByteArray passwordBytes = password.toUtf8();
    handle_ = status.run([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* dpb =
            client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        struct Disposer {
            Firebird::IXpbBuilder* b;
            ~Disposer() { b->dispose(); }
        } guard{dpb};
        dpb->insertString(st, isc_dpb_user_name, userBytes.constData());
        dpb->insertString(st, isc_dpb_password, passwordBytes.constData());
        return client.provider()->attachDatabase(st, file.constData(), dpb->getBufferLength(st),
                                                 dpb->getBuffer(st));
    });
    path_ = path;
    ++generation_;
}

void Attachment::disconnect()
{
    if (!handle_)
        return;
    if (beforeDisconnect_)
        beforeDisconnect_();
    Status status;
    Firebird::IAttachment* h = handle_;
    handle_ = nullptr;
    ++generation_;
    try {
        status.run([&](Firebird::ThrowStatusWrapper* st) { h->detach(st); });
    } catch (...) {
        h->release();
        throw;
    }
}

QByteArray Attachment::readBlob(Firebird::ITransaction* tra, const ISC_QUAD& id) const
{
    Status status;
    return status.run([&](Firebird::ThrowStatusWrapper* st) {
        ISC_QUAD copy = id;
        Firebird::IBlob* blob = handle_->openBlob(st, tra, &copy, 0, nullptr);
        QByteArray out;
        try {
            char buffer[32768];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(st, sizeof buffer, buffer, &got);
                if (r == Firebird::IStatus::RESULT_NO_DATA)
                    break;
                out.append(buffer, got);
            }
            blob->close(st);
        } catch (...) {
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
