// The table of ingredient lines written for the reader (lines.tsv beside
// this file), with what each must read to, and the judge of one reading.
// The reader's test runs the lines it must get right; the benchmark counts
// how many of all it reads right.
#pragma once

#include "ingredients/Reader.h"

#include <cmath>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace linetable {

struct Row {
    bool must = false;
    ingredients::LineKind kind = ingredients::LineKind::Unknown;
    QString line;
    ingredients::Quantity quantity;
    QString amount;
    QString unit;
    QString name;
    QString rest;
    bool optional = false;
};

inline ingredients::LineKind kindOf(const QString& letter)
{
    using ingredients::LineKind;
    if (letter == u"I") return LineKind::Ingredient;
    if (letter == u"H") return LineKind::Heading;
    if (letter == u"N") return LineKind::Note;
    return LineKind::Unknown;
}

// Empty when the file cannot be read.
inline QList<Row> load(const QString& path)
{
    QList<Row> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList f = line.split(u'\t');
        if (f.size() != 9) continue;
        Row r;
        r.must = f[0] == u"1";
        r.kind = kindOf(f[1]);
        r.line = f[2];
        if (!f[3].isEmpty()) {
            const QStringList range = f[3].split(QStringLiteral(".."));
            r.quantity = {range.first().toDouble(), range.last().toDouble(), true};
        }
        r.amount = f[4];
        r.unit = f[5];
        r.name = f[6];
        r.rest = f[7];
        r.optional = f[8] == u"1";
        rows << r;
    }
    return rows;
}

inline bool same(double a, double b)
{
    return std::abs(a - b) < 1e-3;
}

// What differs between the reading and the row, "" when none.
inline QString differences(const Row& row, const ingredients::ReadLine& read)
{
    QStringList out;
    if (read.kind != row.kind) out << QStringLiteral("kind %1").arg(int(read.kind));
    if (read.ingredient.line != row.line) out << QStringLiteral("line changed");
    if (row.kind != ingredients::LineKind::Ingredient) return out.join(u"; ");
    const ingredients::Ingredient& i = read.ingredient;
    if (i.quantity.known != row.quantity.known ||
        (row.quantity.known &&
         (!same(i.quantity.low, row.quantity.low) || !same(i.quantity.high, row.quantity.high))))
        out << QStringLiteral("quantity %1..%2 known %3")
                   .arg(i.quantity.low)
                   .arg(i.quantity.high)
                   .arg(i.quantity.known);
    if (i.amount != row.amount) out << QStringLiteral("amount \"%1\"").arg(i.amount);
    if (i.unit != row.unit) out << QStringLiteral("unit \"%1\"").arg(i.unit);
    if (i.name != row.name) out << QStringLiteral("name \"%1\"").arg(i.name);
    if (i.rest != row.rest) out << QStringLiteral("rest \"%1\"").arg(i.rest);
    if (i.optional != row.optional) out << QStringLiteral("optional %1").arg(i.optional);
    return out.join(u"; ");
}

} // namespace linetable
