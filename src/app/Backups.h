// Backups of the collection, in Firebird's own backup format, in the folder
// "Sauvegardes" beside it, and the restore of one of them.
//
// A backup is two files: "Sauvegarde 2026-12-16 22h31m05.fbk", written by
// the engine, and beside it the same name + ".info", a few "key=value" lines
// with the numbers of families and cocktails the backup holds and the
// SHA-256 of the backup's bytes. The numbers let the restore window list the
// backups without restoring each; the checksum refuses a backup whose bytes
// changed since it was verified (the engine itself does not notice every
// damage: a backup cut short restores half the cocktails without a word).
// A backup is made only when both files are written and read back; each is
// written under a hidden name and renamed once whole, the backup file last.
// A backup file without its numbers (copied there by hand, or whose numbers
// were lost) is still listed, with its numbers unknown, and restorable.
//
// A collection changed since its last verified backup carries a mark in the
// backups' folder, set before the first change is stored and removed by the
// next verified backup: a run that ended before its backup (a signal, a lost
// display, a killed process) leaves the mark for the next run.
#pragma once

#include "toolkit/db/Services.h"

#include <chrono>
#include <functional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

namespace backups {

// A failure, with the French text the error box shows.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

struct Counts {
    qint64 families = -1;
    qint64 cocktails = -1;
    bool operator==(const Counts&) const = default;
};

struct Backup {
    QString file; // the .fbk
    QDateTime taken;
    Counts counts;     // -1 each when its numbers are unknown
    QByteArray sha256; // hex; empty when unknown
    bool numbersKnown() const { return !sha256.isEmpty(); }
};

// A collection on a Firebird server ("host:/path", "host/port:path") is
// backed up on the server, not here: only a local file is.
bool isLocalCollection(const QString& collection);

// The folder of the collection's backups.
QString folderFor(const QString& collection);

// The keeping rule: the 10 newest backups, and the newest of each of the
// 12 calendar months up to the one of `now`. Returns the indexes into
// `taken` of the backups to keep, in increasing order.
QList<int> backupsToKeep(const QList<QDateTime>& taken, const QDateTime& now);

// Notes, beside the backups, that the collection is about to change: the
// mark stays until a backup of the collection has been verified. Does
// nothing when the mark is there already; throws Error when it cannot be
// written.
void noteChange(const QString& collection);

// Whether a change was noted that no verified backup holds yet.
bool changesPending(const QString& collection);

// Families and cocktails of a database file, read through an attachment of
// its own (the engine shares the file with the program's attachment).
Counts countsOf(const QString& database, const db::ServiceLogin& login);

// The backup at the end of a run is made by a process of its own, which
// starts while the program ends and works once the program has let the
// collection go: the person who quits does not wait for it. The mark of
// pending changes is written before that process starts and removed only by
// the verified backup, so a backup process that is killed or fails leaves
// the mark, and the next run makes the backup at its end.
//
// The backup process holds a lock on a hidden file of the backups' folder
// for as long as it runs (taken by the program before the process starts, so
// that there is no moment without it), with its process number inside.

// Starts `program` with `arguments` (and `environment`) as the backup
// process of `collection`'s end of run, in a session of its own, with the
// termination signals at their defaults. Returns its process number; throws
// Error when it could not be started.
qint64 startEndOfRunBackup(const QString& collection, const QString& program,
                           const QStringList& arguments, const QStringList& environment);

// Whether the end-of-run backup of an earlier run is still at work.
bool endOfRunBackupRunning(const QString& collection);

// Before a run opens the collection (the engine lets one process at a time
// have it): an end-of-run backup still at work is stopped (its mark stays:
// this run makes the backup at its end) and waited for, at most `within`.
// Returns false when it is still there after that.
bool stopEndOfRunBackup(const QString& collection, std::chrono::milliseconds within);

// What is being done, in French, for a progress window.
using Progress = std::function<void(const QString& step)>;

class Manager {
public:
    Manager(QString collection, db::ServiceLogin login);

    const QString& collection() const { return collection_; }
    QString folder() const { return folderFor(collection_); }

    // Backs the collection up, verifies the backup by restoring it into a
    // temporary file and comparing its numbers of families and cocktails
    // with the collection's, writes and reads back its numbers, then removes
    // the mark of pending changes and applies the keeping rule (never to
    // `spare`). Older backups are never removed when anything failed, and
    // nothing of a failed backup stays.
    Backup backUp(const Progress& progress = {}, const QString& spare = {});

    // The backups, newest first.
    QList<Backup> list() const;

    // Removes what an interrupted backup or restore left: the hidden files
    // of the backups' folder, numbers without their backup, and the
    // temporary files of a restore beside the collection. Only for the one
    // program that has the collection open.
    void removeLeftovers() const;

    // Puts `chosen` in place of the collection:
    //  1. checks the chosen backup's bytes, restores it into a temporary
    //     file beside the collection and checks its numbers;
    //  2. backs the collection up (the backup that undoes this restore);
    //  3. closeCollection(), then the temporary file replaces the
    //     collection by a rename, then reopenCollection().
    // A backup refused in step 1 changes nothing, in the backups' folder
    // either. On any failure the collection file is the one it was
    // (reopened when it had been closed), and the Error says what failed.
    // Returns the backup made in step 2.
    Backup restore(const Backup& chosen, const std::function<void()>& closeCollection,
                   const std::function<void()>& reopenCollection, const Progress& progress = {});

    // Renames `from` over `to` (replacing it); throws Error. Tests put a
    // failing one in its place.
    std::function<void(const QString& from, const QString& to)> replaceFile;

private:
    void removeUnkept(const QString& spare);
    void removeBackupLeftovers() const;
    void checkBytes(const Backup& backup) const;

    QString collection_;
    db::ServiceLogin login_;
};

} // namespace backups
