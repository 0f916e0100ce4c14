/*
 * Describes one column through its FieldDef and reads and writes the dataset's current row through
 * DataSet::fieldValue and setFieldValue, so every getter sees the edit buffer while editing.
 * Incoming values of any kind pass through convert, which brings them to the column's type and
 * turns empty text or bytes into no value; format gives the text shown and edited, with dates as
 * day/month/year. isValidChar filters typed characters by type before convert parses them, and
 * canModify joins the calculated flag with the dataset's own permission.
 */
#include "toolkit/dataset/Field.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/Error.h"
#include "toolkit/text/Codepage.h"

#include <cmath>

namespace ds {

int Field::displayWidth() const
{
    // An explicit width wins; otherwise text uses its size in characters, a date 10 for dd/MM/yyyy
    // and a date-time 19 for dd/MM/yyyy HH:mm:ss.
    if (def_.displayWidth > 0)
        return def_.displayWidth;
    switch (def_.type) {
    case FieldType::String:
        return def_.size;
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 19;
    default:
        return 10;
    }
}

bool Field::canModify() const
{
    return !def_.calculated && dataSet_.canModify();
}

bool Field::isValidChar(QChar c) const
{
    switch (def_.type) {
    case FieldType::String:
    case FieldType::Memo:
        // Same rule as convert: only characters with a Windows-1252 byte.
        return text::isCp1252(c);
    case FieldType::SmallInt:
    case FieldType::Integer:
        // Only the kinds of characters are checked, not their order; convert does the parsing.
        return c.isDigit() || c == u'+' || c == u'-';
    case FieldType::Double:
        return c.isDigit() || c == u'+' || c == u'-' || c == u'.' || c == u',' || c == u'e' ||
               c == u'E';
    case FieldType::Date:
    case FieldType::DateTime:
        return c.isDigit() || c == u'/' || c == u':' || c == u' ';
    case FieldType::Blob:
        return true;
    }
    return true;
}

bool Field::isNull() const
{
    return dataSet_.fieldValue(*this).isNull();
}

db::Value Field::value() const
{
    return dataSet_.fieldValue(*this);
}

QString Field::asString() const
{
    return format(value());
}

qint64 Field::asInteger() const
{
    return value().toInt();
}

double Field::asFloat() const
{
    return value().toDouble();
}

QDate Field::asDate() const
{
    return value().toDate();
}

QDateTime Field::asDateTime() const
{
    return value().toDateTime();
}

QByteArray Field::asBytes() const
{
    return value().toBytes();
}

QString Field::displayText() const
{
    return asString();
}

QString Field::format(const db::Value& v) const
{
    if (v.isNull())
        return {};
    switch (def_.type) {
    case FieldType::Double: {
        const double d = v.toDouble();
        // Whole numbers below 1e15 show without a decimal part, e.g. 12.0 as "12"; others use up
        // to 15 significant digits, e.g. 12.5 as "12.5". The bound keeps the cast within qint64.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QString::number(v.toInt());
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

db::Value Field::convert(const db::Value& v) const
{
    // No value and blob ids pass unchanged; a blob id is read later by the dataset through
    // resolve.
    if (v.isNull() || v.isBlobId())
        return v;
    switch (def_.type) {
    case FieldType::String:
    case FieldType::Memo: {
        // Bytes are decoded as Windows-1252 text; empty bytes store no value.
        if (v.isBytes()) {
            if (v.toBytes().isEmpty())
                return {};
            return db::Value(text::fromCp1252(v.toBytes()));
        }
        const QString s = v.toString();
        if (s.isEmpty())
            return {};
        // bad receives the position of the first character without a Windows-1252 byte; the
        // message quotes two units for a surrogate pair so the character shows whole.
        qsizetype bad = -1;
        text::toCp1252(s, &bad);
        if (bad >= 0)
            throw Error(QStringLiteral("Le caractère « %1 » ne peut pas être enregistré dans le "
                                       "champ '%2' : seuls les caractères Windows-1252 sont "
                                       "acceptés")
                            .arg(s.mid(bad, s[bad].isHighSurrogate() ? 2 : 1), displayName()));
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
        // Blank text stores no value rather than 0.
        if (v.isText() && v.toString().trimmed().isEmpty())
            return {};
        return db::Value(v.toInt());
    case FieldType::Double:
        if (v.isText() && v.toString().trimmed().isEmpty())
            return {};
        return db::Value(v.toDouble());
    case FieldType::Date: {
        if (v.isText()) {
            // Text must match dd/MM/yyyy after trimming; a date that does not exist gives no
            // value.
            const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
            return d.isValid() ? db::Value(d) : db::Value();
        }
        return db::Value(v.toDate());
    }
    case FieldType::DateTime:
        if (v.isText())
            return db::Value(QDateTime::fromString(v.toString().trimmed(),
                                                   QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        return db::Value(v.toDateTime());
    case FieldType::Blob: {
        // Empty bytes store no value.
        const QByteArray b = v.toBytes();
        return b.isEmpty() ? db::Value() : db::Value(b);
    }
    }
    return v;
}

void Field::setValue(const db::Value& v)
{
    dataSet_.setFieldValue(*this, v);
}

void Field::setAsString(const QString& s)
{
    setValue(db::Value(s));
}

void Field::setAsDateTime(const QDateTime& d)
{
    setValue(db::Value(d));
}

void Field::setAsBytes(const QByteArray& b)
{
    setValue(db::Value(b));
}

} // namespace ds
