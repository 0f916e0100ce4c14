#include "app/Backups.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace backups {

namespace {

const QString kFolderName = QStringLiteral("Sauvegardes");
const QString kPrefix = QStringLiteral("Sauvegarde ");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH'h'mm'm'ss");
const QString kInfoSuffix = QStringLiteral(".info");
constexpr int kKeepNewest = 10;
constexpr int kKeepMonths = 12;

const QRegularExpression& backupName()
{
    static const QRegularExpression re(QStringLiteral(
        "^Sauvegarde (\\d{4}-\\d\\d-\\d\\d \\d\\dh\\d\\dm\\d\\d)( \\(\\d+\\))?\\.fbk$"));
    return re;
}

QString dateText(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy à HH:mm:ss"));
}

QString engineText(const std::exception& e)
{
    return QString::fromUtf8(e.what()).trimmed();
}

QByteArray sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible de lire %1 : %2").arg(path, f.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        throw Error(QStringLiteral("Impossible de lire %1 : %2").arg(path, f.errorString()));
    return hash.result().toHex();
}

void renameOver(const QString& from, const QString& to)
{
    // rename(2) replaces the target in one step: there is never a moment
    // without a whole file under the name.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw Error(QStringLiteral("Impossible de renommer %1 en %2 : %3.")
                        .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

// Turns the engine's report into the step a person can follow: which table
// is being written or read back, and how many of its rows so far.
class StepReporter {
public:
    StepReporter(const Progress& progress, QString writing, QString reading, Counts total)
        : progress_(progress), writing_(std::move(writing)), reading_(std::move(reading)),
          total_(total)
    {
    }
    void line(const QString& l)
    {
        if (!progress_) return;
        static const QRegularExpression table(
            QStringLiteral("^(writing|restoring) data for table (\\S+)"));
        static const QRegularExpression records(
            QStringLiteral("^(\\d+) records (written|restored)"));
        if (const auto m = table.match(l); m.hasMatch()) {
            reading_now_ = m.captured(1) == QLatin1String("restoring");
            table_ = m.captured(2);
            progress_(QStringLiteral("%1 : table %2").arg(phase(), table_));
        } else if (const auto m = records.match(l); m.hasMatch() && !table_.isEmpty()) {
            const QLocale french(QLocale::French, QLocale::France);
            const qint64 done = m.captured(1).toLongLong();
            if (table_ == QLatin1String("FAMILLE") && total_.families >= 0)
                progress_(QStringLiteral("%1 : %2 familles sur %3")
                              .arg(phase(), french.toString(done), french.toString(total_.families)));
            else if (table_ == QLatin1String("RECETTES") && total_.cocktails >= 0)
                progress_(QStringLiteral("%1 : %2 cocktails sur %3")
                              .arg(phase(), french.toString(done),
                                   french.toString(total_.cocktails)));
            else
                progress_(QStringLiteral("%1 : table %2, %3 enregistrements")
                              .arg(phase(), table_, french.toString(done)));
        }
    }

private:
    QString phase() const { return reading_now_ ? reading_ : writing_; }
    const Progress& progress_;
    QString writing_, reading_, table_;
    Counts total_;
    bool reading_now_ = false;
};

void say(const Progress& progress, const QString& step)
{
    if (progress) progress(step);
}

bool readInfo(const QString& path, Backup& b)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    std::map<QString, QString> values;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) values[line.left(eq)] = line.mid(eq + 1);
    }
    bool okF = false, okC = false;
    b.counts.families = values[QStringLiteral("familles")].toLongLong(&okF);
    b.counts.cocktails = values[QStringLiteral("cocktails")].toLongLong(&okC);
    b.sha256 = values[QStringLiteral("sha256")].toLatin1();
    return okF && okC && b.sha256.size() == 64;
}

} // namespace

bool isLocalCollection(const QString& collection)
{
    // "host:/path", "host/3050:/path" and "inet://host/path" name a server;
    // a file's path is absolute, or at least has no host part.
    return collection.startsWith(u'/') || !collection.contains(u':');
}

QString folderFor(const QString& collection)
{
    return QFileInfo(collection).absolutePath() + u'/' + kFolderName;
}

QList<int> backupsToKeep(const QList<QDateTime>& taken, const QDateTime& now)
{
    QList<int> order(taken.size());
    for (int i = 0; i < taken.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return taken[a] > taken[b]; });
    QList<int> keep = order.mid(0, kKeepNewest);
    const QDate today = now.date();
    for (int k = 0; k < kKeepMonths; ++k) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-k);
        // `order` is newest first: the first one of the month is its newest
        for (int i : order) {
            const QDate d = taken[i].date();
            if (d.year() == month.year() && d.month() == month.month()) {
                if (!keep.contains(i)) keep.append(i);
                break;
            }
        }
    }
    std::sort(keep.begin(), keep.end());
    return keep;
}

Counts countsOf(const QString& database, const db::ServiceLogin& login)
{
    db::Attachment a;
    a.connect(database, login.user, login.password);
    db::Transaction t;
    t.start(a);
    Counts c;
    for (auto [sql, target] : {std::pair{"select count(*) from FAMILLE", &c.families},
                               std::pair{"select count(*) from RECETTES", &c.cocktails}}) {
        db::Statement s(a, QString::fromLatin1(sql));
        s.execute(t);
        if (s.fetch()) *target = s.value(0).toInt();
        s.close();
    }
    t.commit();
    a.disconnect();
    return c;
}

Manager::Manager(QString collection, db::ServiceLogin login)
    : replaceFile(renameOver), collection_(std::move(collection)), login_(std::move(login))
{
}

Backup Manager::backUp(const Progress& progress, const QString& spare)
{
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        throw Error(QStringLiteral("Impossible de créer le dossier des sauvegardes %1.").arg(dir));
    // The collection's copies are the user's alone.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // What a run that ended half-way left behind: only one program at a
    // time has the collection, so nothing else is writing these.
    const QDir folderDir(dir);
    for (const QFileInfo& stale : folderDir.entryInfoList(
             {QStringLiteral(".Sauvegarde *"), QStringLiteral(".verification-*")},
             QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (stale.isDir())
            QDir(stale.filePath()).removeRecursively();
        else
            QFile::remove(stale.filePath());
    }

    Backup b;
    b.taken = QDateTime::currentDateTime();
    const QString stem = kPrefix + b.taken.toString(kTimeFormat);
    b.file = dir + u'/' + stem + QStringLiteral(".fbk");
    for (int n = 2; QFileInfo::exists(b.file) || QFileInfo::exists(b.file + kInfoSuffix); ++n)
        b.file = dir + u'/' + stem + QStringLiteral(" (%1).fbk").arg(n);
    const QString part =
        dir + QStringLiteral("/.") + QFileInfo(b.file).fileName() + QStringLiteral(".part");

    const QString failed = QStringLiteral("La sauvegarde de la collection a échoué");
    Counts expected;
    try {
        say(progress, QStringLiteral("Comptage des familles et des cocktails"));
        expected = countsOf(collection_, login_);
    } catch (const std::exception& e) {
        throw Error(QStringLiteral("%1 : impossible de lire la collection %2. Les sauvegardes "
                                   "précédentes sont conservées.\n\n%3")
                        .arg(failed, collection_, engineText(e)));
    }

    StepReporter steps(progress, QStringLiteral("Sauvegarde"), QStringLiteral("Vérification"),
                       expected);
    const auto onLine = [&](const QString& l) { steps.line(l); };
    try {
        say(progress, QStringLiteral("Sauvegarde : structure de la collection"));
        db::backupDatabase(collection_, part, login_, onLine);
    } catch (const std::exception& e) {
        QFile::remove(part);
        throw Error(QStringLiteral("%1 : impossible d'écrire %2. Les sauvegardes précédentes "
                                   "sont conservées.\n\n%3")
                        .arg(failed, part, engineText(e)));
    }

    try {
        QTemporaryDir check(dir + QStringLiteral("/.verification-XXXXXX"));
        if (!check.isValid())
            throw Error(
                QStringLiteral("Impossible de créer un fichier temporaire dans %1.").arg(dir));
        const QString restored = check.filePath(QStringLiteral("verification.gdb"));
        say(progress, QStringLiteral("Vérification : lecture de la sauvegarde"));
        try {
            db::restoreDatabase(part, restored, login_, onLine);
            say(progress, QStringLiteral("Vérification : comptage des familles et des cocktails"));
            b.counts = countsOf(restored, login_);
        } catch (const db::Error& e) {
            throw Error(
                QStringLiteral("Elle ne peut pas être relue. %1").arg(engineText(e)));
        }
        if (b.counts != expected)
            throw Error(QStringLiteral("Elle contient %1 familles et %2 cocktails, la collection "
                                       "%3 familles et %4 cocktails.")
                            .arg(b.counts.families)
                            .arg(b.counts.cocktails)
                            .arg(expected.families)
                            .arg(expected.cocktails));
        b.sha256 = sha256Of(part);

        QSaveFile info(b.file + kInfoSuffix);
        if (!info.open(QIODevice::WriteOnly | QIODevice::Text))
            throw Error(QStringLiteral("impossible d'écrire %1 (%2)")
                            .arg(info.fileName(), info.errorString()));
        info.write(QStringLiteral("familles=%1\ncocktails=%2\nsha256=%3\n")
                       .arg(b.counts.families)
                       .arg(b.counts.cocktails)
                       .arg(QString::fromLatin1(b.sha256))
                       .toUtf8());
        if (!info.commit())
            throw Error(QStringLiteral("impossible d'écrire %1 (%2)")
                            .arg(info.fileName(), info.errorString()));
        try {
            replaceFile(part, b.file);
        } catch (...) {
            QFile::remove(b.file + kInfoSuffix);
            throw;
        }
    } catch (const std::exception& e) {
        QFile::remove(part);
        throw Error(QStringLiteral("La sauvegarde du %1 n'a pas pu être vérifiée : elle n'est "
                                   "pas gardée ; les sauvegardes précédentes sont conservées."
                                   "\n\n%2")
                        .arg(dateText(b.taken), engineText(e)));
    }

    removeUnkept(spare);
    return b;
}

void Manager::removeUnkept(const QString& spare)
{
    // numbers whose backup never got its name (a run ended between the two)
    const QDir dir(folder());
    for (const QString& name : dir.entryList({QStringLiteral("Sauvegarde *.fbk") + kInfoSuffix},
                                             QDir::Files))
        if (!QFileInfo::exists(dir.filePath(name.chopped(kInfoSuffix.size()))))
            QFile::remove(dir.filePath(name));
    const QList<Backup> all = list();
    QList<QDateTime> taken;
    for (const Backup& b : all)
        taken << b.taken;
    const QList<int> keep = backupsToKeep(taken, QDateTime::currentDateTime());
    for (int i = 0; i < all.size(); ++i) {
        if (keep.contains(i) || all[i].file == spare) continue;
        // the backup first: a backup without its numbers is no longer listed
        QFile::remove(all[i].file);
        QFile::remove(all[i].file + kInfoSuffix);
    }
}

QList<Backup> Manager::list() const
{
    QList<Backup> out;
    QList<int> sameSecond; // the n of "(n)" of each, 1 for none
    const QDir dir(folder());
    for (const QString& name : dir.entryList({QStringLiteral("Sauvegarde *.fbk")}, QDir::Files)) {
        const auto m = backupName().match(name);
        if (!m.hasMatch()) continue;
        Backup b;
        b.file = dir.filePath(name);
        b.taken = QDateTime::fromString(m.captured(1), kTimeFormat);
        if (!b.taken.isValid() || !readInfo(b.file + kInfoSuffix, b)) continue;
        out << b;
        sameSecond << (m.captured(2).isEmpty() ? 1 : m.captured(2).mid(2).chopped(1).toInt());
    }
    QList<int> order(out.size());
    for (int i = 0; i < out.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return out[a].taken != out[b].taken ? out[a].taken > out[b].taken
                                            : sameSecond[a] > sameSecond[b];
    });
    QList<Backup> sorted;
    for (int i : order)
        sorted << out[i];
    return sorted;
}

void Manager::checkBytes(const Backup& backup) const
{
    if (sha256Of(backup.file) != backup.sha256)
        throw Error(QStringLiteral("La sauvegarde du %1 est endommagée : son contenu a changé "
                                   "depuis qu'elle a été vérifiée. La collection n'a pas été "
                                   "modifiée.")
                        .arg(dateText(backup.taken)));
}

Backup Manager::restore(const Backup& chosen, const std::function<void()>& closeCollection,
                        const std::function<void()>& reopenCollection, const Progress& progress)
{
    const QString unchanged = QStringLiteral("La collection n'a pas été modifiée.");
    // 1. What undoes this restore; the chosen backup is kept whatever the
    // keeping rule says.
    Backup undo;
    try {
        undo = backUp(progress, chosen.file);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Avant de restaurer, la collection actuelle doit être "
                                   "sauvegardée. %1 %2")
                        .arg(e.text(), unchanged));
    }

    // 2. The chosen backup, whole and as verified, into a file beside the
    // collection (the rename below stays on one file system).
    say(progress, QStringLiteral("Contrôle de la sauvegarde choisie"));
    checkBytes(chosen);
    const QString temp = collection_ + QStringLiteral(".restauration");
    QFile::remove(temp); // what an interrupted restore left
    StepReporter steps(progress, QStringLiteral("Restauration"), QStringLiteral("Restauration"),
                       chosen.counts);
    try {
        db::restoreDatabase(chosen.file, temp, login_, [&](const QString& l) { steps.line(l); });
        say(progress, QStringLiteral("Restauration : comptage des familles et des cocktails"));
        const Counts got = countsOf(temp, login_);
        if (got != chosen.counts)
            throw Error(QStringLiteral("Elle donne %1 familles et %2 cocktails au lieu de %3 et %4.")
                            .arg(got.families)
                            .arg(got.cocktails)
                            .arg(chosen.counts.families)
                            .arg(chosen.counts.cocktails));
    } catch (const std::exception& e) {
        QFile::remove(temp);
        throw Error(QStringLiteral("La sauvegarde du %1 n'a pas pu être restaurée dans %2. %4\n\n%3")
                        .arg(dateText(chosen.taken), temp, engineText(e), unchanged));
    }

    // 3. The swap. The collection's file stays reachable under a second name
    // until the restored one has been opened, so it can be put back.
    say(progress, QStringLiteral("Remplacement de la collection"));
    const QString previous = collection_ + QStringLiteral(".avant-restauration");
    try {
        closeCollection();
    } catch (const std::exception& e) {
        QFile::remove(temp);
        try {
            reopenCollection();
        } catch (...) {
        }
        throw Error(QStringLiteral("Impossible de fermer la collection pour la remplacer. %2\n\n%1")
                        .arg(engineText(e), unchanged));
    }
    QFile::remove(previous);
    if (::link(QFile::encodeName(collection_).constData(),
               QFile::encodeName(previous).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temp);
        reopenCollection();
        throw Error(QStringLiteral("Impossible de garder la collection actuelle sous le nom %1 : "
                                   "%2. %3")
                        .arg(previous, why, unchanged));
    }
    try {
        replaceFile(temp, collection_);
    } catch (const std::exception& e) {
        QFile::remove(previous);
        QFile::remove(temp);
        reopenCollection();
        throw Error(QStringLiteral("Impossible de remplacer la collection. %2\n\n%1")
                        .arg(engineText(e), unchanged));
    }
    try {
        reopenCollection();
    } catch (const std::exception& e) {
        const QString why = engineText(e);
        renameOver(previous, collection_);
        reopenCollection();
        throw Error(QStringLiteral("La collection restaurée n'a pas pu être ouverte : la "
                                   "collection d'avant a été remise en place.\n\n%1")
                        .arg(why));
    }
    QFile::remove(previous);
    return undo;
}

} // namespace backups
