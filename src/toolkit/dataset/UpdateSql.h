// The four statements that store a query's rows: insert, modify, delete and
// refresh. ":FIELD" takes the field's current value in the row being stored,
// ":OLD_FIELD" its value as last read from the database.
#pragma once

#include <QObject>
#include <QStringList>

namespace ds {

class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr) : QObject(parent) {}

    // Each statement is its lines joined by line breaks.
    QStringList insertSql, modifySql, deleteSql, refreshSql;
};

} // namespace ds
