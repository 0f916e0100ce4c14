// One value as it travels between the database and the layers above: no value,
// a whole number, a floating-point number, text, a day, a time stamp, bytes,
// or the identifier of a blob not read yet.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstring>
#include <firebird/Interface.h>
#include <variant>

namespace db {

struct BlobId {
    ISC_QUAD quad{};
    bool operator==(const BlobId& o) const { return std::memcmp(&quad, &o.quad, sizeof quad) == 0; }
};

class Value {
public:
    using Storage =
        std::variant<std::monostate, qint64, double, QString, QDate, QDateTime, QByteArray, BlobId>;

    Value() = default;
    Value(qint64 v) : v_(v) {}
    Value(int v) : v_(qint64(v)) {}
    Value(double v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDate& v) : v_(v.isValid() ? Storage(v) : Storage()) {}
    Value(const QDateTime& v) : v_(v.isValid() ? Storage(v) : Storage()) {}
    Value(const QByteArray& v) : v_(v) {}
    Value(const BlobId& v) : v_(v) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBlobId() const { return std::holds_alternative<BlobId>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isBytes() const { return std::holds_alternative<QByteArray>(v_); }
    const Storage& storage() const { return v_; }

    // Conversions used by the layers above. No value reads as 0, an empty
    // text, an invalid date or empty bytes; text that is not a number reads
    // as 0. A blob identifier must be resolved before it is read.
    qint64 toInt() const;
    double toDouble() const;
    QString toString() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const; // text as Windows-1252 bytes
    BlobId blobId() const { return std::get<BlobId>(v_); }

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

} // namespace db
