#include "app/Backups.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Messages.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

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

const QString kMarkName = QStringLiteral(".sauvegarde-a-faire");
// Locked by the end-of-run backup process while it runs; holds its number.
const QString kRunningName = QStringLiteral(".sauvegarde-en-cours");
// Where the backup process finds its copy of the lock: any number will do,
// as long as it is one the process has no other use for.
constexpr int kRunningDescriptor = 3;

// Why a step failed, in French, and the words of the engine or of the
// system behind it, for whoever looks into the cause.
struct Why {
    QString text;            // the end of a French sentence, without its full stop
    QString detail;          // may be empty
    bool fromSystem = false; // the detail is the system's, not the engine's
};

QString asEndOfSentence(QString s)
{
    s = s.trimmed();
    while (s.endsWith(u'.'))
        s.chop(1);
    if (!s.isEmpty() && s.size() > 1 && s[1].isLower()) s[0] = s[0].toLower();
    return s;
}

Why whyOf(int error)
{
    const QString system = QString::fromLocal8Bit(std::strerror(error));
    const QString cause = db::systemCause(error);
    return {cause.isEmpty() ? asEndOfSentence(system) : cause, system, true};
}

// A failure of the step itself, with the system's error number.
class StepError : public std::runtime_error {
public:
    explicit StepError(Why why) : std::runtime_error(why.text.toStdString()), why(std::move(why)) {}
    Why why;
};

[[noreturn]] void failWith(int error)
{
    throw StepError(whyOf(error));
}

Why whyOf(const std::exception& e)
{
    if (const auto* step = dynamic_cast<const StepError*>(&e)) return step->why;
    const QString text = QString::fromUtf8(e.what()).trimmed();
    if (dynamic_cast<const Error*>(&e)) return {asEndOfSentence(text), {}};
    QString detail = db::engineReportOf(text);
    const QString summary = detail.isEmpty() ? text : text.section(QStringLiteral("\n\n"), 0, 0);
    if (detail.isEmpty() && summary != text) detail = text.section(QStringLiteral("\n\n"), 1);
    QString cause;
    if (const auto* engine = dynamic_cast<const db::Error*>(&e))
        cause = db::systemCause(engine->systemError(), engine->systemText());
    // the service's report has the system's words, in English
    if (cause.isEmpty()) cause = db::systemCause(0, detail.toStdString());
    return {cause.isEmpty() ? asEndOfSentence(summary) : cause, detail};
}

QString withDetail(const QString& text, const Why& why)
{
    if (why.detail.isEmpty()) return text;
    return text +
           (why.fromSystem ? QStringLiteral("\n\nDétail du système : ")
                           : QStringLiteral("\n\nDétail du moteur : ")) +
           why.detail;
}

QString quoted(const QString& path)
{
    return QStringLiteral("« %1 »").arg(QFileInfo(path).fileName());
}

QByteArray sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) failWith(errno ? errno : EIO);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        throw StepError({QStringLiteral("le fichier n'a pas pu être lu"), f.errorString(), true});
    return hash.result().toHex();
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `bytes` whole and on the disk under `path`, through a hidden file
// beside it renamed once written, then reads it back; throws StepError
// with the system's reason, and then leaves nothing.
void writeChecked(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QString part =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    int error = 0;
    const int fd = ::open(partName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) failWith(errno);
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += n;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(partName.constData());
        failWith(error);
    }
    syncFolder(target.absolutePath());
    QFile back(path);
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes) {
        QFile::remove(path);
        throw StepError({QStringLiteral("le fichier relu ne contient pas ce qui y a été écrit"),
                         back.errorString(), true});
    }
}

void renameOver(const QString& from, const QString& to)
{
    // rename(2) replaces the target in one step: there is never a moment
    // without a whole file under the name.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failWith(errno);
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
                progress_(
                    QStringLiteral("%1 : %2 familles sur %3")
                        .arg(phase(), french.toString(done), french.toString(total_.families)));
            else if (table_ == QLatin1String("RECETTES") && total_.cocktails >= 0)
                progress_(
                    QStringLiteral("%1 : %2 cocktails sur %3")
                        .arg(phase(), french.toString(done), french.toString(total_.cocktails)));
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
    if (okF && okC && b.sha256.size() == 64) return true;
    b.counts = Counts{};
    b.sha256.clear();
    return false;
}

QString markOf(const QString& collection)
{
    return folderFor(collection) + u'/' + kMarkName;
}

// The backups' folder, the user's alone.
void makeFolder(const QString& dir)
{
    if (!QDir().mkpath(dir)) failWith(errno ? errno : EACCES);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString runningFileOf(const QString& collection)
{
    return folderFor(collection) + u'/' + kRunningName;
}

// The lock file, opened for reading; -1 when there is none.
int openRunningFile(const QString& collection)
{
    return ::open(QFile::encodeName(runningFileOf(collection)).constData(),
                  O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

pid_t pidIn(int fd)
{
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    return pid_t(std::strtol(text, nullptr, 10));
}

} // namespace

qint64 startEndOfRunBackup(const QString& collection, const QString& program,
                           const QStringList& arguments, const QStringList& environment)
{
    const QString cannot =
        QStringLiteral("La sauvegarde de fin de séance de la collection %1 n'a pas pu être "
                       "lancée : %2.");
    int fd = -1;
    try {
        makeFolder(folderFor(collection));
        fd = ::open(QFile::encodeName(runningFileOf(collection)).constData(),
                    O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) failWith(errno);
        // above the descriptor the process gets it as, so that it is copied
        // there (a copy onto itself would keep its close-on-exec flag)
        const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kRunningDescriptor + 1);
        const int error = errno;
        ::close(fd);
        fd = high;
        if (fd < 0) failWith(error);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) failWith(errno);
        // no number in it until it is the number of the process holding it
        if (::ftruncate(fd, 0) != 0) failWith(errno);
    } catch (const StepError& e) {
        if (fd >= 0) ::close(fd);
        throw Error(withDetail(cannot.arg(collection, e.why.text), e.why));
    }

    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<QByteArray> env;
    // The backup process takes the collection's lock folder as its own
    // user of it, not the name of this one's, which is gone with it.
    const bool ownLockFolder = db::lockFolderChosenHere();
    for (char** e = environ; *e; ++e)
        if (!ownLockFolder || std::strncmp(*e, "FIREBIRD_LOCK=", 14) != 0) env.emplace_back(*e);
    for (const QString& e : environment)
        env.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, kRunningDescriptor);
    // Nothing else of the program's: the engine's descriptors of the
    // collection would carry its locks into the process, which could then
    // never open the collection itself.
    posix_spawn_file_actions_addclosefrom_np(&actions, kRunningDescriptor + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // the program blocks these and takes them on a thread of its own; the
    // backup process sets them up for itself
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // a session of its own: the terminal that closes with the program does
    // not end it
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        ::close(fd);
        const Why why = whyOf(error);
        throw Error(withDetail(cannot.arg(collection, why.text), why));
    }
    const QByteArray number = QByteArray::number(qint64(pid)) + '\n';
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, number.constData(), number.size(), 0);
    // the process keeps the lock through its own copy
    ::close(fd);
    return pid;
}

bool endOfRunBackupRunning(const QString& collection)
{
    const int fd = openRunningFile(collection);
    if (fd < 0) return false;
    const bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return running;
}

bool stopEndOfRunBackup(const QString& collection, std::chrono::milliseconds within)
{
    const int fd = openRunningFile(collection);
    if (fd < 0) return true;
    const auto until = std::chrono::steady_clock::now() + within;
    bool stopped = false;
    bool free = false;
    while (!(free = ::flock(fd, LOCK_EX | LOCK_NB) == 0) &&
           std::chrono::steady_clock::now() < until) {
        // The number is that of the holder of the lock: written once the
        // process is started, and only while the lock is held.
        if (!stopped) {
            if (const pid_t pid = pidIn(fd); pid > 1) {
                stopped = ::kill(pid, SIGTERM) == 0;
                // held by job control, it would take the signal only when let go
                ::kill(pid, SIGCONT);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    return free;
}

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

void noteChange(const QString& collection)
{
    const QString mark = markOf(collection);
    if (QFileInfo::exists(mark)) return;
    try {
        makeFolder(folderFor(collection));
        writeChecked(mark, QByteArrayLiteral("La collection a changé depuis sa dernière "
                                             "sauvegarde.\n"));
    } catch (const StepError& e) {
        throw Error(withDetail(QStringLiteral("Impossible de noter dans %1 qu'une sauvegarde est "
                                              "à faire : %2.")
                                   .arg(folderFor(collection), e.why.text),
                               e.why));
    }
}

bool changesPending(const QString& collection)
{
    return QFileInfo::exists(markOf(collection));
}

Manager::Manager(QString collection, db::ServiceLogin login)
    : replaceFile(renameOver), collection_(std::move(collection)), login_(std::move(login))
{
}

void Manager::removeLeftovers() const
{
    removeBackupLeftovers();
    // a restore's copy being written, and the collection kept aside while
    // the restored one is put in its place (the backup made before the
    // restore holds the same)
    for (const char* suffix : {".restauration", ".avant-restauration"}) {
        const QString stale = collection_ + QLatin1String(suffix);
        if (QFileInfo(stale).isFile()) QFile::remove(stale);
    }
}

void Manager::removeBackupLeftovers() const
{
    const QDir dir(folder());
    if (dir.exists()) {
        // hidden: the backup being written, its numbers being written, the
        // folder of its verification
        for (const QFileInfo& stale : dir.entryInfoList(
                 {QStringLiteral(".Sauvegarde *"), QStringLiteral(".verification-*"),
                  QStringLiteral(".") + kMarkName + QStringLiteral(".part")},
                 QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
            if (stale.isDir() && !stale.isSymLink())
                QDir(stale.filePath()).removeRecursively();
            else
                QFile::remove(stale.filePath());
        }
        // numbers whose backup never got its name
        for (const QString& name :
             dir.entryList({QStringLiteral("Sauvegarde *.fbk") + kInfoSuffix}, QDir::Files))
            if (!QFileInfo::exists(dir.filePath(name.chopped(kInfoSuffix.size()))))
                QFile::remove(dir.filePath(name));
    }
}

Backup Manager::backUp(const Progress& progress, const QString& spare)
{
    const QString dir = folder();
    const QString failed = QStringLiteral("La sauvegarde de la collection a échoué");
    const QString othersKept = QStringLiteral("Les sauvegardes précédentes sont conservées.");
    try {
        makeFolder(dir);
    } catch (const StepError& e) {
        throw Error(withDetail(QStringLiteral("%1 : le dossier des sauvegardes %2 n'a pas pu être "
                                              "créé : %3.")
                                   .arg(failed, dir, e.why.text),
                               e.why));
    }
    // What a run that ended half-way left behind: only one program at a
    // time has the collection, so nothing else is writing these.
    removeBackupLeftovers();

    Backup b;
    b.taken = QDateTime::currentDateTime();
    const QString stem = kPrefix + b.taken.toString(kTimeFormat);
    b.file = dir + u'/' + stem + QStringLiteral(".fbk");
    for (int n = 2; QFileInfo::exists(b.file) || QFileInfo::exists(b.file + kInfoSuffix); ++n)
        b.file = dir + u'/' + stem + QStringLiteral(" (%1).fbk").arg(n);
    const QString part =
        dir + QStringLiteral("/.") + QFileInfo(b.file).fileName() + QStringLiteral(".part");

    Counts expected;
    try {
        say(progress, QStringLiteral("Comptage des familles et des cocktails"));
        expected = countsOf(collection_, login_);
    } catch (const std::exception& e) {
        const Why why = whyOf(e);
        throw Error(withDetail(QStringLiteral("%1 pendant la lecture de la collection %2 : %3. %4")
                                   .arg(failed, collection_, why.text, othersKept),
                               why));
    }

    StepReporter steps(progress, QStringLiteral("Sauvegarde"), QStringLiteral("Vérification"),
                       expected);
    const auto onLine = [&](const QString& l) { steps.line(l); };
    // Each step, in the words of the message that says it failed.
    QString step =
        QStringLiteral("pendant l'écriture de %1 dans le dossier %2").arg(quoted(b.file), dir);
    try {
        say(progress, QStringLiteral("Sauvegarde : structure de la collection"));
        db::backupDatabase(collection_, part, login_, onLine);

        step = QStringLiteral("pendant sa vérification, en la relisant dans un fichier temporaire "
                              "du dossier %1 (la collection n'est pas en cause)")
                   .arg(dir);
        QTemporaryDir check(dir + QStringLiteral("/.verification-XXXXXX"));
        if (!check.isValid()) failWith(errno ? errno : EIO);
        const QString restored = check.filePath(QStringLiteral("verification.gdb"));
        say(progress, QStringLiteral("Vérification : lecture de la sauvegarde"));
        db::restoreDatabase(part, restored, login_, onLine);
        say(progress, QStringLiteral("Vérification : comptage des familles et des cocktails"));
        b.counts = countsOf(restored, login_);
        if (b.counts != expected)
            throw Error(QStringLiteral("elle contient %1 familles et %2 cocktails, la collection "
                                       "%3 familles et %4 cocktails")
                            .arg(b.counts.families)
                            .arg(b.counts.cocktails)
                            .arg(expected.families)
                            .arg(expected.cocktails));
        check.remove();
        b.sha256 = sha256Of(part);

        step = QStringLiteral("pendant l'écriture de %1 dans le dossier %2")
                   .arg(quoted(b.file + kInfoSuffix), dir);
        writeChecked(b.file + kInfoSuffix, QStringLiteral("familles=%1\ncocktails=%2\nsha256=%3\n")
                                               .arg(b.counts.families)
                                               .arg(b.counts.cocktails)
                                               .arg(QString::fromLatin1(b.sha256))
                                               .toUtf8());
        step = QStringLiteral("pendant la mise en place de %1 dans le dossier %2")
                   .arg(quoted(b.file), dir);
        try {
            replaceFile(part, b.file);
            syncFolder(dir);
        } catch (...) {
            QFile::remove(b.file + kInfoSuffix);
            throw;
        }
    } catch (const std::exception& e) {
        QFile::remove(part);
        const Why why = whyOf(e);
        throw Error(withDetail(QStringLiteral("La sauvegarde du %1 a échoué %2 : %3. Elle n'est "
                                              "pas gardée. %4")
                                   .arg(dateText(b.taken), step, why.text, othersKept),
                               why));
    }

    // Every change stored so far is in a verified backup.
    QFile::remove(markOf(collection_));
    removeUnkept(spare);
    return b;
}

void Manager::removeUnkept(const QString& spare)
{
    const QList<Backup> all = list();
    QList<QDateTime> taken;
    for (const Backup& b : all)
        taken << b.taken;
    const QList<int> keep = backupsToKeep(taken, QDateTime::currentDateTime());
    for (int i = 0; i < all.size(); ++i) {
        if (keep.contains(i) || all[i].file == spare) continue;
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
        if (!b.taken.isValid()) continue;
        // without its numbers, it is still a backup the engine can restore
        readInfo(b.file + kInfoSuffix, b);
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
    if (!backup.numbersKnown()) return; // nothing to compare with: the engine's reading checks
    QByteArray sha;
    try {
        sha = sha256Of(backup.file);
    } catch (const StepError& e) {
        throw Error(withDetail(QStringLiteral("La sauvegarde du %1 (%2) n'a pas pu être lue : "
                                              "%3. La collection n'a pas été modifiée.")
                                   .arg(dateText(backup.taken), quoted(backup.file), e.why.text),
                               e.why));
    }
    if (sha != backup.sha256)
        throw Error(QStringLiteral("La sauvegarde du %1 est endommagée : son contenu a changé "
                                   "depuis qu'elle a été vérifiée. La collection n'a pas été "
                                   "modifiée.")
                        .arg(dateText(backup.taken)));
}

Backup Manager::restore(const Backup& chosen, const std::function<void()>& closeCollection,
                        const std::function<void()>& reopenCollection, const Progress& progress)
{
    const QString unchanged = QStringLiteral("La collection n'a pas été modifiée.");
    // 1. The chosen backup, whole and as verified, into a file beside the
    // collection (the rename below stays on one file system), before
    // anything else changes.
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
        if (chosen.numbersKnown() && got != chosen.counts)
            throw Error(QStringLiteral("elle donne %1 familles et %2 cocktails au lieu de %3 et %4")
                            .arg(got.families)
                            .arg(got.cocktails)
                            .arg(chosen.counts.families)
                            .arg(chosen.counts.cocktails));
    } catch (const std::exception& e) {
        QFile::remove(temp);
        const Why why = whyOf(e);
        throw Error(withDetail(QStringLiteral("La sauvegarde du %1 n'a pas pu être restaurée "
                                              "dans %2 : %3. %4")
                                   .arg(dateText(chosen.taken), temp, why.text, unchanged),
                               why));
    }

    // 2. What undoes this restore; the chosen backup is kept whatever the
    // keeping rule says.
    Backup undo;
    try {
        undo = backUp(progress, chosen.file);
    } catch (const Error& e) {
        QFile::remove(temp);
        throw Error(QStringLiteral("Avant de restaurer, la collection actuelle doit être "
                                   "sauvegardée. %1 %2")
                        .arg(e.text(), unchanged));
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
        const Why why = whyOf(e);
        throw Error(withDetail(QStringLiteral("Impossible de fermer la collection pour la "
                                              "remplacer : %1. %2")
                                   .arg(why.text, unchanged),
                               why));
    }
    QFile::remove(previous);
    if (::link(QFile::encodeName(collection_).constData(),
               QFile::encodeName(previous).constData()) != 0) {
        const Why why = whyOf(errno);
        QFile::remove(temp);
        reopenCollection();
        throw Error(withDetail(QStringLiteral("Impossible de garder la collection actuelle sous "
                                              "le nom %1 : %2. %3")
                                   .arg(previous, why.text, unchanged),
                               why));
    }
    try {
        replaceFile(temp, collection_);
    } catch (const std::exception& e) {
        QFile::remove(previous);
        QFile::remove(temp);
        reopenCollection();
        const Why why = whyOf(e);
        throw Error(withDetail(QStringLiteral("Impossible de remplacer la collection par %1 : %2. "
                                              "%3")
                                   .arg(temp, why.text, unchanged),
                               why));
    }
    try {
        reopenCollection();
    } catch (const std::exception& e) {
        const Why why = whyOf(e);
        renameOver(previous, collection_);
        reopenCollection();
        throw Error(withDetail(QStringLiteral("La collection restaurée n'a pas pu être ouverte "
                                              "(%1) : la collection d'avant a été remise en "
                                              "place.")
                                   .arg(why.text),
                               why));
    }
    QFile::remove(previous);
    return undo;
}

} // namespace backups
