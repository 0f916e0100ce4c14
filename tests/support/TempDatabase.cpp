/*
 * Creates the collection file in the object's temporary folder, reached directly or through the
 * shared test server.
 */
#include "support/TempDatabase.h"

#include "mkdb/Schema.h"
#include "support/FirebirdServer.h"

TempDatabase::TempDatabase(const QString& fileName)
{
    file_ = dir_.filePath(fileName);
    path_ = FirebirdServer::testsUseServer() ? FirebirdServer::shared().pathOf(file_) : file_;
    mkdb::createDatabase(path_, user(), password());
}
