// The shelf: the ingredient names the user has at hand (table ETAGERE) and
// those counted as always there (ETAGERE_TOUJOURS). Names are compared as
// the search compares words: case, accents and ligatures ignored, and only
// the words count ("Glaçons" is "glacons"). Every change is committed at
// once, so that other copies of the program on a shared collection see it
// when they read the shelf again.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace db {
class Attachment;
}

namespace bar {

// The form under which two names are the same name.
QString nameKey(const QString& name);

class Shelf {
public:
    explicit Shelf(db::Attachment& attachment);

    // Reads both lists as they are stored now.
    void read();

    // The names ticked, as stored (one per key, in name order).
    QStringList names() const;
    QStringList alwaysThere() const;

    bool has(const QString& name) const { return names_.contains(nameKey(name)); }
    bool isAlwaysThere(const QString& name) const { return always_.contains(nameKey(name)); }

    // Ticks or unticks a name: stored at once. Rows that name it under
    // another spelling go with an untick.
    void setHas(const QString& name, bool on);
    // Replaces the always-there list.
    void setAlwaysThere(const QStringList& names);

private:
    void replace(const char* table, const QStringList& remove, const QStringList& add);

    db::Attachment& attachment_;
    QHash<QString, QString> names_;  // key -> name as stored
    QHash<QString, QString> always_; // key -> name as stored
};

} // namespace bar
