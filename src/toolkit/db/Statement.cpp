/*
 * Runs one SQL statement through the Firebird object interface, turning the caller's Values into
 * the engine's input message and each output row back into Values. The constructor turns named
 * parameters into positional ones; prepare() asks the engine for the statement and its input and
 * output layouts and caches the output column types, offsets and lengths. execute() prepares if
 * needed, records the transaction, binds the values and then either opens a cursor or runs the
 * statement at once. fetch() and decodeRow() read rows from one shared output buffer into row_. A
 * statement prepared on an earlier generation of the attachment is neither freed through the
 * engine nor fetched from; it is only released.
 */
#include "toolkit/db/Statement.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/SqlParams.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

#include <cmath>
#include <cstring>
#include <ibase.h>
#include <limits>

namespace db {

namespace {

constexpr int kIscDateOffset = 2400001; // Julian day of 17 November 1858, day 0
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;

bool isUtf8Charset(unsigned cs)
{
    return cs == kCharsetUnicodeFss || cs == kCharsetUtf8;
}

// Text columns in a UTF-8 character set take any string; every other column goes through
// Windows-1252, and the error names the first character that has no byte there. When that
// character is a surrogate pair, both halves are quoted.
QByteArray encodeText(const QString& s, unsigned charset)
{
    if (isUtf8Charset(charset))
        return s.toUtf8();
    qsizetype bad = -1;
    QByteArray bytes = text::toCp1252(s, &bad);
    if (bad >= 0)
        throw Error(QStringLiteral("Le caractère « %1 » ne peut pas être enregistré : la base de "
                                   "données n'accepte que les caractères Windows-1252")
                        .arg(s.mid(bad, s[bad].isHighSurrogate() ? 2 : 1))
                        .toStdString());
    return bytes;
}

QString decodeText(const char* p, qsizetype n, unsigned charset)
{
    if (isUtf8Charset(charset))
        return QString::fromUtf8(p, n);
    return text::fromCp1252(QByteArrayView(p, n));
}

ISC_DATE encodeDate(const QDate& d)
{
    // An ISC date counts days from the base day: 17 November 1858 gives 0, and 18 November 1858
    // gives 1.
    return ISC_DATE(d.toJulianDay() - kIscDateOffset);
}

QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kIscDateOffset);
}

ISC_TIME encodeTime(const QTime& t)
{
    // ISC time counts tenths of a millisecond: 01:00:00 is 3,600,000 ms, which is sent as
    // 36,000,000.
    return ISC_TIME(qint64(t.msecsSinceStartOfDay()) * 10);
}

QTime decodeTime(ISC_TIME t)
{
    // Dividing by 10 drops anything finer than a millisecond.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

bool isNumeric(const Value& v)
{
    return std::holds_alternative<qint64>(v.storage()) ||
           std::holds_alternative<double>(v.storage());
}

// What one parameter will be sent as.
struct Bound {
    bool null = false;
    unsigned type = 0;    // SQL_* without the nullable bit
    unsigned length = 0;  // for text
    int scale = 0;
    unsigned subType = 0;
    unsigned charset = 0;
    bool adjusted = false; // differs from what the statement declared
    QByteArray bytes;      // text, or blob contents
    qint64 integer = 0;
    double real = 0;
    QDate date;
    QDateTime stamp;
    ISC_QUAD blob{};
    bool haveBlobId = false;
};

// Turns the parameter into a VARCHAR of the string's own byte length and marks it adjusted, so the
// engine gets the text and converts it itself. An empty string still declares a length of 1.
void sendAsText(Bound& b, const QString& s)
{
    b.type = SQL_VARYING;
    b.bytes = encodeText(s, b.charset);
    b.length = unsigned(std::max<qsizetype>(1, b.bytes.size()));
    b.scale = 0;
    b.subType = 0;
    b.adjusted = true;
}

} // namespace


// The SQL is parsed once here. values_ gets one slot per occurrence, so a repeated name has
// several slots, and every slot starts out null.
Statement::Statement(Attachment& attachment, const QString& sql)
    : attachment_(attachment), sql_(sql)
{
    ParsedSql parsed = parseNamedParams(sql);
    parsedSql_ = parsed.sql;
    params_ = parsed.params;
    values_.resize(params_.size());
}

Statement::~Statement()
{
    try {
        release();
    } catch (...) {
    }
}

// boundMeta_ is either inMeta_ itself or a copy built by bind(). Only the copy is released here,
// so inMeta_ is never released twice.
void Statement::release()
{
    close();
    if (boundMeta_ && boundMeta_ != inMeta_)
        boundMeta_->release();
    boundMeta_ = nullptr;
    if (inMeta_)
        inMeta_->release();
    if (outMeta_)
        outMeta_->release();
    inMeta_ = outMeta_ = nullptr;
    // free() is tried only while the attachment that prepared the statement is still connected.
    // When the attachment is gone, or free() fails, the interface is only released.
    if (stmt_) {
        // An attachment that has gone took its statements with it.
        if (attachment_.connected() && preparedFor_ == attachment_.generation()) {
            Status status;
            try {
                status.run([&](Firebird::ThrowStatusWrapper* st) { stmt_->free(st); });
                stmt_ = nullptr;
            } catch (...) {
            }
        }
        if (stmt_)
            stmt_->release();
        stmt_ = nullptr;
    }
    preparedFor_ = 0;
}

// Every slot with a matching name is set, because one name can appear several times in the SQL.
bool Statement::setParam(const QString& name, const Value& value)
{
    bool found = false;
    for (qsizetype i = 0; i < params_.size(); ++i)
        if (params_[i].compare(name, Qt::CaseInsensitive) == 0) {
            values_[i] = value;
            found = true;
        }
    return found;
}

void Statement::setParam(int index, const Value& value)
{
    // at() throws std::out_of_range for an index outside the slots.
    values_.at(index) = value;
}

void Statement::clearParams()
{
    for (auto& v : values_)
        v = Value();
}

// The select's alias is searched first, so "SELECT A AS B" is found as B before any column whose
// own name is B.
int Statement::columnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].alias.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Statement::prepare(Transaction& transaction)
{
    if (!attachment_.connected())
        throw Error(QStringLiteral("Aucune collection n'est ouverte.").toStdString());
    // An existing prepare is reused only within the same attachment generation. After a reconnect,
    // everything is released and prepared again.
    if (stmt_ && preparedFor_ == attachment_.generation())
        return;
    release();
    Status status;
    status.run([&](Firebird::ThrowStatusWrapper* st) {
        // If the Windows-1252 conversion gives no bytes for non-empty text, the SQL is sent as
        // UTF-8 instead.
        QByteArray text = text::toCp1252(parsedSql_);
        if (text.isEmpty() && !parsedSql_.isEmpty())
            text = parsedSql_.toUtf8();
        stmt_ = attachment_.handle()->prepare(st, transaction.handle(), 0, text.constData(),
                                              SQL_DIALECT_V6,
                                              Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        type_ = stmt_->getType(st);
        inMeta_ = stmt_->getInputMetadata(st);
        outMeta_ = stmt_->getOutputMetadata(st);

        const unsigned nOut = outMeta_->getCount(st);
        columns_.clear();
        outOffsets_.assign(nOut, 0);
        outNullOffsets_.assign(nOut, 0);
        outTypes_.assign(nOut, 0);
        outLengths_.assign(nOut, 0);
        outSubTypes_.assign(nOut, 0);
        outCharsets_.assign(nOut, 0);
        outScales_.assign(nOut, 0);
        for (unsigned i = 0; i < nOut; ++i) {
            Column c;
            c.name = QString::fromUtf8(outMeta_->getField(st, i));
            c.alias = QString::fromUtf8(outMeta_->getAlias(st, i));
            c.relation = QString::fromUtf8(outMeta_->getRelation(st, i));
            c.nullable = outMeta_->isNullable(st, i);
            // Clearing the low bit removes the nullable flag, so SQL_VARYING and SQL_VARYING|1
            // fall into the same case.
            const unsigned t = outMeta_->getType(st, i) & ~1u;
            const int scale = outMeta_->getScale(st, i);
            const unsigned sub = unsigned(outMeta_->getSubType(st, i));
            const unsigned cs = outMeta_->getCharSet(st, i);
            outTypes_[i] = t;
            outScales_[i] = scale;
            outSubTypes_[i] = sub;
            outCharsets_[i] = cs;
            outLengths_[i] = outMeta_->getLength(st, i);
            outOffsets_[i] = outMeta_->getOffset(st, i);
            outNullOffsets_[i] = outMeta_->getNullOffset(st, i);
            switch (t) {
            case SQL_TEXT:
            case SQL_VARYING:
                c.type = ColumnType::Text;
                // The declared length is in bytes. A UTF-8 column reports up to 4 bytes per
                // character, so a byte length of 200 gives 50 characters.
                c.length = int(outLengths_[i] / (isUtf8Charset(cs) ? 4 : 1));
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // Integers stored with a negative scale (NUMERIC or DECIMAL) are reported as
                // Double, matching what decodeRow() returns for them.
                c.type = scale < 0 ? ColumnType::Double : ColumnType::Integer;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.type = ColumnType::Double;
                break;
            case SQL_TYPE_DATE:
                c.type = ColumnType::Date;
                break;
            case SQL_TYPE_TIME:
                c.type = ColumnType::Time;
                break;
            case SQL_TIMESTAMP:
                c.type = ColumnType::Timestamp;
                break;
            case SQL_BLOB:
                c.type = sub == 1 ? ColumnType::TextBlob : ColumnType::Blob;
                break;
            case SQL_BOOLEAN:
                c.type = ColumnType::Boolean;
                break;
            default:
                c.type = ColumnType::Other;
            }
            columns_ << c;
        }
        // One output buffer, sized from the output layout, is reused for every row. decodeRow()
        // copies the values out before the next fetch overwrites them.
        outBuffer_ = QByteArray(int(outMeta_->getMessageLength(st)), '\0');
    });
    preparedFor_ = attachment_.generation();
}

void Statement::bind(Firebird::ThrowStatusWrapper* st)
{
    // The engine's parameter count must equal the number of '?' markers parsed. A mismatch throws
    // before anything is sent.
    const unsigned n = inMeta_->getCount(st);
    if (n != unsigned(values_.size()))
        throw Error(QStringLiteral("Le nombre de paramètres ne correspond pas à la requête.")
                        .toStdString());
    std::vector<Bound> bound(n);
    bool adjusted = false;
    for (unsigned i = 0; i < n; ++i) {
        Bound& b = bound[i];
        const Value& v = values_[i];
        b.type = inMeta_->getType(st, i) & ~1u;
        b.length = inMeta_->getLength(st, i);
        b.scale = inMeta_->getScale(st, i);
        b.subType = unsigned(inMeta_->getSubType(st, i));
        b.charset = inMeta_->getCharSet(st, i);
        // The declared type is recorded even for a null, but nothing more is converted.
        if (v.isNull()) {
            b.null = true;
            continue;
        }
        switch (b.type) {
        case SQL_TEXT:
        case SQL_VARYING:
            b.bytes = encodeText(v.toString(), b.charset);
            if (unsigned(b.bytes.size()) > b.length) {
                // Sent at its own length: the engine itself then refuses
                // what does not fit the column, with its own message.
                b.type = SQL_VARYING;
                b.length = unsigned(b.bytes.size());
                b.adjusted = true;
            }
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            bool ok = isNumeric(v);
            double d = v.toDouble();
            // A numeric column also takes text such as " 12.5 ". Text that does not parse goes to
            // the engine as text, which then converts it or rejects it.
            if (!ok && v.isText())
                d = v.toString().trimmed().toDouble(&ok);
            if (!ok) {
                sendAsText(b, v.toString());
                break;
            }
            // Removes the scale. For NUMERIC(9,2) the scale is -2, so 12.34 becomes 1234, which is
            // whole, and goes as the integer 1234. 12.345 becomes 1234.5, which is not whole, so
            // it goes as a double and the engine does the rounding.
            const double scaled = d * std::pow(10.0, -b.scale);
            const double r = std::round(scaled);
            const double lo = b.type == SQL_SHORT ? -32768.0
                              : b.type == SQL_LONG ? -2147483648.0
                                                   : -9.2233720368547e18;
            // The upper bound is one less than the magnitude of the lower bound: 32767 for SHORT.
            const double hi = -lo - 1;
            if (std::fabs(scaled - r) > 1e-6 || r < lo || r > hi) {
                b.type = SQL_DOUBLE;
                b.scale = 0;
                b.length = sizeof(double);
                b.real = d;
                b.adjusted = true;
            } else if (std::holds_alternative<qint64>(v.storage()) && b.scale == 0) {
                b.integer = v.toInt();
            } else {
                b.integer = qint64(r);
            }
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            bool ok = isNumeric(v);
            b.real = v.toDouble();
            if (!ok && v.isText())
                b.real = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                sendAsText(b, v.toString());
            break;
        }
        case SQL_TYPE_DATE:
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIME:
            // Only date and date-time Values are converted here. Any other value goes as text, so
            // the engine parses strings such as "2020-01-31" itself.
            if (std::holds_alternative<QDate>(v.storage()) ||
                std::holds_alternative<QDateTime>(v.storage())) {
                b.stamp = v.toDateTime();
                b.date = v.toDate();
            } else {
                sendAsText(b, v.toString());
            }
            break;
        case SQL_BLOB:
            // A blob id that is already known is passed on as it is. Bytes and text are kept and
            // written as a new blob in the second pass.
            if (v.isBlobId()) {
                b.blob = v.blobId().quad;
                b.haveBlobId = true;
            } else if (v.isBytes()) {
                b.bytes = v.toBytes();
            } else {
                b.bytes = encodeText(v.toString(), b.charset);
            }
            break;
        case SQL_BOOLEAN:
            b.integer = v.toInt() != 0;
            break;
        default:
            sendAsText(b, v.toString());
        }
        adjusted = adjusted || b.adjusted;
    }

    // A copy built for an earlier execution is released before it is replaced.
    if (boundMeta_ && boundMeta_ != inMeta_)
        boundMeta_->release();
    boundMeta_ = inMeta_;
    // When any parameter changed type or length, a copy of the input layout is built with the
    // changed fields. The low bit is set on the type so the copy keeps a null indicator. The
    // builder is released on both success and failure.
    if (adjusted) {
        Firebird::IMetadataBuilder* builder = inMeta_->getBuilder(st);
        try {
            for (unsigned i = 0; i < n; ++i) {
                const Bound& b = bound[i];
                if (!b.adjusted)
                    continue;
                builder->setType(st, i, b.type | 1);
                builder->setScale(st, i, 0);
                builder->setSubType(st, i, 0);
                builder->setLength(st, i, b.length);
                builder->setCharSet(st, i, b.charset);
            }
            boundMeta_ = builder->getMetadata(st);
        } catch (...) {
            builder->release();
            throw;
        }
        builder->release();
    }

    // The message is sized from boundMeta_, so it follows any adjusted lengths.
    inBuffer_ = QByteArray(int(boundMeta_->getMessageLength(st)), '\0');
    char* buf = inBuffer_.data();
    for (unsigned i = 0; i < n; ++i) {
        Bound& b = bound[i];
        char* p = buf + boundMeta_->getOffset(st, i);
        auto* nullFlag = reinterpret_cast<short*>(buf + boundMeta_->getNullOffset(st, i));
        *nullFlag = b.null ? -1 : 0;
        if (b.null)
            continue;
        switch (b.type) {
        case SQL_TEXT:
            // CHAR is padded with spaces up to its declared length.
            std::memset(p, ' ', b.length);
            std::memcpy(p, b.bytes.constData(), size_t(b.bytes.size()));
            break;
        case SQL_VARYING: {
            // VARCHAR data is a 16-bit byte count followed by the bytes.
            const auto len = ISC_USHORT(b.bytes.size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, b.bytes.constData(), len);
            break;
        }
        case SQL_SHORT: {
            const auto x = ISC_SHORT(b.integer);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            const auto x = ISC_LONG(b.integer);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_INT64: {
            const auto x = ISC_INT64(b.integer);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_FLOAT: {
            const auto x = float(b.real);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            std::memcpy(p, &b.real, sizeof b.real);
            break;
        case SQL_TYPE_DATE: {
            const ISC_DATE x = encodeDate(b.date);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME x = encodeTime(b.stamp.time());
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x{encodeDate(b.stamp.date()), encodeTime(b.stamp.time())};
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_BLOB: {
            // writeBlob needs transaction_, which execute() sets before it calls bind().
            ISC_QUAD id = b.haveBlobId ? b.blob
                                       : attachment_.writeBlob(transaction_->handle(), b.bytes);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        case SQL_BOOLEAN:
            *reinterpret_cast<unsigned char*>(p) = b.integer ? 1 : 0;
            break;
        default:
            *nullFlag = -1;
        }
    }
}

void Statement::execute(Transaction& transaction)
{
    if (!transaction.active())
        throw Error(QStringLiteral("Aucune transaction n'est en cours.").toStdString());
    // Any cursor from an earlier run is closed first, and its end listener is removed.
    close();
    prepare(transaction);
    transaction_ = &transaction;
    Status status;
    status.run([&](Firebird::ThrowStatusWrapper* st) {
        bind(st);
        // A select opens a cursor, and its rows are read by fetch(). Any other statement runs now
        // and writes its output row, if it has columns, straight into outBuffer_.
        if (type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd) {
            cursor_ = stmt_->openCursor(st, transaction.handle(), boundMeta_, inBuffer_.data(),
                                        outMeta_, 0);
        } else {
            stmt_->execute(st, transaction.handle(), boundMeta_, inBuffer_.data(), outMeta_,
                           outBuffer_.data());
            pendingRow_ = !columns_.isEmpty();
        }
    });
    // Only a cursor needs the listener: when the transaction ends, the cursor is closed before its
    // handle goes away.
    if (cursor_)
        endListener_ = transaction.addEndListener([this] { close(); });
}

bool Statement::fetch()
{
    // The output row of a statement that is not a select is returned once, as if it came from a
    // cursor.
    if (pendingRow_) {
        pendingRow_ = false;
        decodeRow();
        return true;
    }
    if (!cursor_)
        return false;
    // A cursor of a connection that has gone since has no more rows to give:
    // what was read from it stays, and nothing more comes.
    if (preparedFor_ != attachment_.generation()) {
        close();
        return false;
    }
    Status status;
    const int r = status.run([&](Firebird::ThrowStatusWrapper* st) {
        return cursor_->fetchNext(st, outBuffer_.data());
    });
    // Any result other than RESULT_OK, such as the end of the rows, closes the cursor and ends the
    // reading.
    if (r != Firebird::IStatus::RESULT_OK) {
        close();
        return false;
    }
    decodeRow();
    return true;
}

void Statement::decodeRow()
{
    const qsizetype n = columns_.size();
    // Every value starts as a null Value, so a column flagged null is simply skipped.
    row_.assign(size_t(n), Value());
    const char* buf = outBuffer_.constData();
    for (qsizetype i = 0; i < n; ++i) {
        short isNull = 0;
        std::memcpy(&isNull, buf + outNullOffsets_[i], sizeof isNull);
        if (isNull)
            continue;
        const char* p = buf + outOffsets_[i];
        const int scale = outScales_[i];
        // For a scaled column, 1234 stored at scale -2 gives the double 12.34. At scale 0, the
        // integer is kept as a qint64.
        auto scaled = [scale](qint64 x) -> Value {
            if (scale < 0)
                return Value(double(x) / std::pow(10.0, -scale));
            return Value(x);
        };
        Value& out = row_[size_t(i)];
        switch (outTypes_[i]) {
        case SQL_TEXT: {
            qsizetype len = outLengths_[i];
            // CHAR values come back without their trailing spaces, including any spaces that are
            // part of the stored text.
            while (len > 0 && p[len - 1] == ' ')
                --len;
            out = decodeText(p, len, outCharsets_[i]);
            break;
        }
        case SQL_VARYING: {
            ISC_USHORT len = 0;
            std::memcpy(&len, p, sizeof len);
            out = decodeText(p + sizeof len, len, outCharsets_[i]);
            break;
        }
        case SQL_SHORT: {
            ISC_SHORT x;
            std::memcpy(&x, p, sizeof x);
            out = scaled(x);
            break;
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, p, sizeof x);
            out = scaled(x);
            break;
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, p, sizeof x);
            out = scaled(x);
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            out = double(x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            out = x;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, p, sizeof x);
            out = decodeDate(x);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, p, sizeof x);
            // TIME columns come back as "HH:mm:ss" text, so milliseconds are dropped.
            out = decodeTime(x).toString(QStringLiteral("HH:mm:ss"));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, p, sizeof x);
            out = QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
            break;
        }
        case SQL_BLOB: {
            BlobId id;
            std::memcpy(&id.quad, p, sizeof id.quad);
            out = id;
            break;
        }
        case SQL_BOOLEAN:
            // A boolean comes back as the integer 0 or 1.
            out = qint64(*reinterpret_cast<const unsigned char*>(p) != 0);
            break;
        default:
            break;
        }
    }
}

void Statement::close()
{
    pendingRow_ = false;
    // The listener is removed even when there is no cursor, so a finished statement is never
    // called when its transaction ends.
    if (endListener_ && transaction_) {
        transaction_->removeEndListener(endListener_);
        endListener_ = 0;
    }
    if (!cursor_)
        return;
    // cursor_ is cleared before the engine is asked to close it. If close() throws, the cursor is
    // not left behind, and the interface is released instead.
    Firebird::IResultSet* c = cursor_;
    cursor_ = nullptr;
    // The cursor of an attachment that has gone (a lost connection) is only
    // let go: the engine cannot close it, and the client library may wait
    // without end when asked to.
    if (preparedFor_ != attachment_.generation()) {
        c->release();
        return;
    }
    Status status;
    try {
        status.run([&](Firebird::ThrowStatusWrapper* st) { c->close(st); });
    } catch (...) {
        c->release();
    }
}

QByteArray Statement::readBlob(const BlobId& id) const
{
    // A blob id is read through the transaction the statement last ran in, and that transaction
    // must still be active.
    if (!transaction_ || !transaction_->active())
        throw Error(QStringLiteral("Aucune transaction n'est en cours.").toStdString());
    return attachment_.readBlob(transaction_->handle(), id.quad);
}

} // namespace db
