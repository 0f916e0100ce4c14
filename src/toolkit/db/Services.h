// The engine's services manager: backing a database file up into Firebird's
// own backup format (the one gbak reads and writes) and restoring such a
// backup into a new database file. The engine of this process does the work
// (the embedded "service_mgr"), so a collection this process has open is
// backed up consistently, in one snapshot, while it stays open.
//
// The service's report comes back line by line, as gbak prints it with its
// verbose option (with the number of rows done every 5,000 rows); each line
// is handed to the caller as it arrives, so a window can show the step
// reached.
#pragma once

#include <functional>
#include <QString>

namespace db {

struct ServiceLogin {
    QString user;
    QString password;
};

// Receives each line of the service's report, without gbak's "gbak:" and
// line break.
using ServiceOutput = std::function<void(const QString& line)>;

// Writes the backup of `database` into `backupFile` (replaced if it exists).
// Throws db::Error with the engine's text when the service fails; `output`
// then has had the lines the service wrote up to the failure.
void backupDatabase(const QString& database, const QString& backupFile, const ServiceLogin& login,
                    const ServiceOutput& output = {});

// Creates `database` from `backupFile`; the database file must not exist.
// Throws db::Error when the backup cannot be read whole (a damaged or cut
// backup) or the new file cannot be written, and removes what was written
// of the new file. The engine asks on its standard input for the next
// volume of a backup that ends too early: a caller that can check the
// backup's bytes first (a checksum) should.
void restoreDatabase(const QString& backupFile, const QString& database, const ServiceLogin& login,
                     const ServiceOutput& output = {});

} // namespace db
