// Writing a new, empty collection file: the four tables, their keys, the
// cascading delete from a family to its cocktails, the two generators and
// the grade rows; and the search index's and the shelf's tables beside them.
#pragma once

#include <QString>
#include <QStringList>

namespace mkdb {

struct Grade {
    int number;
    QString text;
};

// The grade rows written into QUALITE (texts up to 15 characters) and
// DIFFICULTE (up to 25), numbered from 1.
const QList<Grade>& qualityGrades();
const QList<Grade>& difficultyGrades();

// The data-definition statements, in the order they run.
QStringList schemaStatements();

// Creates the database file at path (character set NONE, SQL dialect 3)
// with the schema and the grade rows. Refuses to overwrite an existing file.
// Throws db::Error.
// path may also name a database on a server ("host/port:/path/FILE.GDB").
void createDatabase(const QString& path, const QString& user, const QString& password);

// Removes a collection that could not be written whole: the file, or on a
// server the database the server keeps.
void dropDatabase(const QString& path, const QString& user, const QString& password);

} // namespace mkdb
