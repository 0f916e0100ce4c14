#include "toolkit/db/Services.h"

#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"

#include <ibase.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <vector>

namespace db {

namespace {

const std::string kMalformed =
    QStringLiteral("La réponse du gestionnaire de services du moteur est illisible.").toStdString();

struct XpbGuard {
    Firebird::IXpbBuilder* b;
    ~XpbGuard() { b->dispose(); }
};

// One service run: attach to the services manager of the engine in this
// process, start the action (always verbose), read its report to the end,
// detach. The engine does not report every failure as one: a backup file
// that ends too early makes the restore stop where the file ends and the
// service end as if all went well. So the run counts as done only when the
// report has the line the action writes last (`lastLine`, in the engine's
// own words, which are not translated).
void runService(const QString& database, const ServiceLogin& login, const ServiceOutput& output,
                const char* lastLine,
                const std::function<void(Firebird::ThrowStatusWrapper*, Firebird::IXpbBuilder*)>&
                    describeAction)
{
    Client& client = Client::instance();
    // The service attaches to the file inside this process: it must take the
    // same lock files as the program's own attachment.
    client.beforeAttach(database);
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    const QByteArray databaseName = QFile::encodeName(database);

    Status status;
    Firebird::IService* service = status.run([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* spb =
            client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
        XpbGuard guard{spb};
        spb->insertString(st, isc_spb_user_name, user.constData());
        spb->insertString(st, isc_spb_password, password.constData());
        // The database whose own users the service is to check, if it has any.
        spb->insertString(st, isc_spb_expected_db, databaseName.constData());
        return client.provider()->attachServiceManager(st, "service_mgr", spb->getBufferLength(st),
                                                       spb->getBuffer(st));
    });
    struct Detach {
        Firebird::IService* s;
        ~Detach()
        {
            Status status;
            try {
                status.run([&](Firebird::ThrowStatusWrapper* st) { s->detach(st); });
            } catch (...) {
                s->release();
            }
        }
    } detach{service};

    status.run([&](Firebird::ThrowStatusWrapper* st) {
        Firebird::IXpbBuilder* spb =
            client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
        XpbGuard guard{spb};
        describeAction(st, spb);
        // verbose, with the count of rows every 5,000 rows
        spb->insertInt(st, isc_spb_verbint, 5000);
        service->start(st, spb->getBufferLength(st), spb->getBuffer(st));
    });

    // The report, one line per call; an empty line ends it. A failure of the
    // action comes back as the failure of the last call.
    const unsigned char items[] = {isc_info_svc_line};
    // The engine takes the length of the reply buffer as 16 bits.
    std::vector<unsigned char> buffer(32 * 1024);
    QByteArray partial;
    QStringList lastLines; // for the message of a run that stopped short
    bool complete = false;
    for (;;) {
        status.run([&](Firebird::ThrowStatusWrapper* st) {
            service->query(st, 0, nullptr, sizeof items, items, unsigned(buffer.size()),
                           buffer.data());
        });
        const unsigned char* p = buffer.data();
        const unsigned char* end = p + buffer.size();
        bool finished = false;
        bool truncated = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char tag = *p++;
            if (tag == isc_info_truncated) {
                truncated = true;
                break;
            }
            if (tag == isc_info_data_not_ready) continue;
            if (end - p < 2) throw Error(kMalformed);
            const unsigned length = unsigned(p[0]) | (unsigned(p[1]) << 8);
            p += 2;
            if (length > unsigned(end - p)) throw Error(kMalformed);
            if (tag == isc_info_svc_line) {
                if (length == 0 && partial.isEmpty()) {
                    finished = true;
                } else {
                    partial.append(reinterpret_cast<const char*>(p), int(length));
                    QString line = QString::fromUtf8(partial).trimmed();
                    partial.clear();
                    if (line.startsWith(QLatin1String("gbak:"))) line = line.mid(5).trimmed();
                    if (line.startsWith(QLatin1String(lastLine))) complete = true;
                    lastLines.append(line);
                    if (lastLines.size() > 3) lastLines.removeFirst();
                    if (output) output(line);
                }
            }
            p += length;
        }
        if (finished) break;
        if (truncated) continue; // the rest of the line comes with the next call
    }
    if (!complete)
        throw Error(QStringLiteral("Le moteur s'est arrêté avant la fin du travail.\n\nDétail "
                                   "du moteur : %1")
                        .arg(lastLines.join(QLatin1String(" / ")))
                        .toStdString());
}

} // namespace

void backupDatabase(const QString& database, const QString& backupFile, const ServiceLogin& login,
                    const ServiceOutput& output)
{
    const QByteArray databaseName = QFile::encodeName(database);
    const QByteArray fileName = QFile::encodeName(backupFile);
    runService(database, login, output, "closing file, committing, and finishing",
               [&](Firebird::ThrowStatusWrapper* st, Firebird::IXpbBuilder* spb) {
                   spb->insertTag(st, isc_action_svc_backup);
                   spb->insertString(st, isc_spb_dbname, databaseName.constData());
                   spb->insertString(st, isc_spb_bkp_file, fileName.constData());
               });
}

void restoreDatabase(const QString& backupFile, const QString& database, const ServiceLogin& login,
                     const ServiceOutput& output)
{
    const QByteArray databaseName = QFile::encodeName(database);
    const QByteArray fileName = QFile::encodeName(backupFile);
    const bool existed = QFileInfo::exists(database);
    try {
        runService(database, login, output, "finishing, closing, and going home",
                   [&](Firebird::ThrowStatusWrapper* st, Firebird::IXpbBuilder* spb) {
                       spb->insertTag(st, isc_action_svc_restore);
                       spb->insertString(st, isc_spb_bkp_file, fileName.constData());
                       spb->insertString(st, isc_spb_dbname, databaseName.constData());
                       spb->insertInt(st, isc_spb_options, isc_spb_res_create);
                   });
    } catch (...) {
        // What a restore cut short left behind is no database to keep.
        if (!existed) QFile::remove(database);
        throw;
    }
}

} // namespace db
