#include "support/TempDatabase.h"

#include "mkdb/Schema.h"

TempDatabase::TempDatabase(const QString& fileName)
{
    path_ = dir_.filePath(fileName);
    mkdb::createDatabase(path_, user(), password());
}
