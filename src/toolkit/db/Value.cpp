/*
 * Turns a Value's variant storage into each plain type the layers above read. The three numeric
 * and text conversions pick a branch per held alternative through std::visit, while the date and
 * byte ones test only the alternatives they accept with std::get_if. Every unhandled alternative
 * yields a zero, empty or invalid result, and text and bytes pass through Windows-1252 in both
 * directions.
 */
#include "toolkit/db/Value.h"

#include "toolkit/text/Codepage.h"

#include <cmath>

namespace db {

namespace {
// Merges several lambdas into one callable. The generic const auto& lambda catches only the
// alternatives no exact overload names, because a non-template exact match wins.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

qint64 Value::toInt() const
{
    // Doubles round half away from zero, so 2.5 gives 3 and -2.5 gives -3. Text is trimmed and
    // parsed as a whole number, so " 42 " gives 42 while "4.2" gives 0.
    return std::visit(Overloaded{[](qint64 v) { return v; },
                                 [](double v) { return qint64(std::llround(v)); },
                                 [](const QString& s) { return s.trimmed().toLongLong(); },
                                 [](const auto&) { return qint64(0); }},
                      v_);
}

double Value::toDouble() const
{
    return std::visit(Overloaded{[](qint64 v) { return double(v); }, [](double v) { return v; },
                                 [](const QString& s) {
                                     bool ok = false;
                                     // Parsing uses the C locale, so "12,5" fails and reads as 0.
                                     const double d = s.trimmed().toDouble(&ok);
                                     return ok ? d : 0.0;
                                 },
                                 [](const auto&) { return 0.0; }},
                      v_);
}

QString Value::toString() const
{
    return std::visit(
        Overloaded{[](std::monostate) { return QString(); },
                   [](qint64 v) { return QString::number(v); },
                   [](double v) { return QString::number(v, 'g', 15); },
                   [](const QString& s) { return s; },
                   [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); },
                   [](const QDateTime& d) {
                       return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                   },
                   [](const QByteArray& b) { return text::fromCp1252(b); },
                   [](const BlobId&) { return QString(); }},
        v_);
}

QDate Value::toDate() const
{
    if (auto d = std::get_if<QDate>(&v_))
        return *d;
    if (auto dt = std::get_if<QDateTime>(&v_))
        return dt->date();
    return {};
}

QDateTime Value::toDateTime() const
{
    // A day becomes a time stamp at midnight.
    if (auto d = std::get_if<QDate>(&v_))
        return QDateTime(*d, QTime(0, 0));
    if (auto dt = std::get_if<QDateTime>(&v_))
        return *dt;
    return {};
}

QByteArray Value::toBytes() const
{
    if (auto b = std::get_if<QByteArray>(&v_))
        return *b;
    if (auto s = std::get_if<QString>(&v_))
        return text::toCp1252(*s);
    return {};
}

} // namespace db
