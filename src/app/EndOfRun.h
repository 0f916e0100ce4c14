// Ending the run when the session asks for it (SIGTERM at logout, Ctrl+C,
// the terminal gone): what "Quitter" leaves behind, without asking. And the
// backup that a run which stored something leaves to a process of its own.
#pragma once

#include "toolkit/db/Services.h"

#include <QString>

// Cancels a row being edited (a card or a family card open: nothing
// half-typed is stored), commits everything confirmed, detaches from the
// collection and ends the process, with status 0 when all of that went well.
[[noreturn]] void endRunNow();

// The first argument of the program started as the backup process of a
// run's end; not for people, and not listed with the others.
inline constexpr char kBackupAfterRunOption[] = "--sauvegarde-de-fin";

// Starts this executable as the process that backs `collection` up once this
// process has ended (the mark of pending changes must be written first).
// Throws backups::Error when it could not be started.
void startBackupAfterRun(const QString& collection, const db::ServiceLogin& login);

// main() of that process: `kBackupAfterRunOption PROGRAM-PID COLLECTION`.
// Waits for the program to end and for the engine to let the collection go,
// then makes and verifies the backup (which removes the mark). A failure is
// shown in a message when there is a display, and leaves the mark for the
// next run. Returns the process's status.
int backUpAfterRun(int argc, char** argv);
