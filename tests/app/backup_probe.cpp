// backup_probe COLLECTION BACKUP [FILE_SIZE_LIMIT]: opens the collection as
// the program does, then restores the backup file (one of the collection's
// own) in its place, printing each step on its own line, then "restored" or
// "failed: " and the message. With "-" for BACKUP, backs the collection up
// instead, then prints "backed up". With a limit, no file of the process
// may grow past that many bytes, as on a disk that is full.
#include "app/Backups.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Transaction.h"

#include <csignal>
#include <iostream>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    if (argc > 3) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        const rlim_t limit = std::stoull(argv[3]);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    const QString collection = QString::fromLocal8Bit(argv[1]);
    const QString chosenFile = QString::fromLocal8Bit(argv[2]);
    const db::ServiceLogin login{QStringLiteral("sysdba"), QStringLiteral("vermouths")};
    try {
        db::Attachment a;
        db::Transaction t;
        a.connect(collection, login.user, login.password);
        t.start(a);
        backups::Manager manager(collection, login);
        const auto say = [](const QString& step) { std::cout << step.toStdString() << std::endl; };
        if (chosenFile == QLatin1String("-")) {
            manager.backUp(say);
            std::cout << "backed up" << std::endl;
            return 0;
        }
        backups::Backup chosen;
        for (const backups::Backup& b : manager.list())
            if (b.file == chosenFile) chosen = b;
        if (chosen.file.isEmpty()) {
            std::cout << "failed: no such backup" << std::endl;
            return 1;
        }
        manager.restore(
            chosen,
            [&] {
                t.commit();
                a.disconnect();
            },
            [&] {
                a.connect(collection, login.user, login.password);
                t.start(a);
            },
            say);
        std::cout << "restored" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cout << "failed: " << e.what() << std::endl;
        return 1;
    }
}
