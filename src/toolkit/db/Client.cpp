// Loading the client library at run time, describing its failures, the lock
// folder of a collection and the bounded end of the process.
#include "toolkit/db/Client.h"

#include "toolkit/db/Attachment.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Messages.h"
#include "toolkit/text/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <ibase.h>
#include <mutex>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace db {

namespace {

std::mutex registryMutex;
std::vector<Attachment*>& liveAttachments()
{
    static std::vector<Attachment*> list;
    return list;
}

// Whether FIREBIRD_LOCK came with the process's environment, read before the
// client sets it itself.
const bool lockFolderFromEnvironment = qEnvironmentVariableIsSet("FIREBIRD_LOCK");

void atExit()
{
    // exit() was called with attachments still open (a lost display makes
    // the windowing library call it; so may any library): what the engine's
    // own exit handlers would do with them must not wait without end.
    bool clean;
    {
        std::lock_guard lock(registryMutex);
        clean = liveAttachments().empty();
    }
    Client::instance().closeEverything(std::chrono::seconds(4), clean ? 0 : 1);
}

} // namespace

bool Error::collectionInUse() const
{
    return has(isc_already_opened) || has(isc_lock_timeout);
}

bool Error::serverUnreachable() const
{
    return has(isc_network_error) || has(isc_net_connect_err) || has(isc_net_connect_listen_err) ||
           has(isc_net_lookup_err);
}

bool Error::connectionLost() const
{
    return has(isc_network_error) || has(isc_net_read_err) || has(isc_net_write_err) ||
           has(isc_conn_lost) || has(isc_att_shutdown) || has(isc_shutdown);
}

bool Error::loginRefused() const
{
    // isc_login_error: the server's answer when it will not say more than
    // that the login failed (its log has the reason).
    return has(isc_login) || has(isc_login_error);
}

bool Error::databaseMissing() const
{
    // ENOENT; a server sends the system's text instead of its number (the
    // server runs in the C locale, as the Debian package starts it).
    return has(isc_io_error) && has(isc_io_open_err) &&
           (systemError_ == ENOENT ||
            systemText_.find("No such file or directory") != std::string::npos);
}

bool Error::updateConflict() const
{
    return has(isc_update_conflict);
}

bool Error::missingReference() const
{
    return has(isc_foreign_key);
}

bool Error::notADatabase() const
{
    // A file shorter than its pages say (cut off) fails as a read without
    // any error of the system ("File size is less than expected").
    return has(isc_bad_db_format) || has(isc_wrong_ods) || has(isc_db_corrupt) ||
           (has(isc_io_error) && !has(isc_io_open_err) && !has(isc_io_create_err) &&
            !has(isc_io_write_err) && systemError_ == 0 && systemText_.empty());
}

bool Error::accessRefused() const
{
    return has(isc_io_error) &&
           (systemError_ == EACCES || systemError_ == EPERM || systemError_ == EROFS ||
            systemText_.find("Permission denied") != std::string::npos ||
            systemText_.find("Read-only file system") != std::string::npos);
}

bool Error::engineUnavailable() const
{
    return has(isc_unavailable);
}

bool Error::rightsRefused() const
{
    return has(isc_no_priv);
}

bool isServerPath(const QString& path)
{
    // Firebird's own forms: "host:/path", "host/port:/path", "[::1]/port:/path"
    // and the URL forms "inet://host/path". A path that starts with '/' is a
    // file of this machine, whatever colons it holds.
    static const QRegularExpression url(QStringLiteral("^(inet[46]?|wnet|xnet)://"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (url.match(path).hasMatch()) return true;
    if (path.startsWith(u'/') || path.startsWith(u'.')) return false;
    static const QRegularExpression host(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+)(/[A-Za-z0-9_-]+)?:."));
    return host.match(path).hasMatch();
}

QString lockFolderFor(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) // not there yet: the folder it will be in
        canonical = QDir(info.absolutePath()).canonicalPath() + u'/' + info.fileName();
    if (!canonical.startsWith(u'/')) canonical = info.absoluteFilePath();
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir::isAbsolutePath(base) || !QFileInfo(base).isWritable())
        base = QDir::tempPath() + QStringLiteral("/brimvale-%1").arg(getuid());
    const QByteArray hash =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString name = info.fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return base + QStringLiteral("/brimvale-firebird/") + name + u'-' + QString::fromLatin1(hash);
}

const char* Client::libraryName()
{
    return "libfbclient.so.2";
}

Client& Client::instance()
{
    static Client client;
    return client;
}

Client::Client()
{
    handle_ = dlopen(libraryName(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle_)
        throw Error(
            QStringLiteral("La bibliothèque cliente de Firebird n'a pas pu être chargée : %1")
                .arg(QString::fromLocal8Bit(dlerror()))
                .toStdString());
    using GetMaster = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle_, "fb_get_master_interface"));
    if (!getMaster)
        throw Error(
            QStringLiteral("La bibliothèque cliente de Firebird n'a pas pu être chargée : %1")
                .arg(QString::fromLocal8Bit(dlerror()))
                .toStdString());
    master_ = getMaster();
    util_ = master_->getUtilInterface();
    provider_ = master_->getDispatcher();
    // The library stays loaded until the process ends: Firebird's own exit
    // handlers run from it.
}

namespace {

// Closes a folder descriptor on every way out.
struct FolderHandle {
    int fd = -1;
    FolderHandle() = default;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle()
    {
        if (fd >= 0) ::close(fd);
    }
    void reset(int other)
    {
        if (fd >= 0) ::close(fd);
        fd = other;
    }
};

// Opens the folder `name` inside the open folder `parent`, creating it first
// when it is missing, without ever following a link, and makes sure it is a
// folder of this user that no one else may enter. Returns the cause, in
// French, when it is not.
QString openPrivateFolder(int parent, const QByteArray& name, FolderHandle& out)
{
    if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("il n'a pas pu être créé (%1)")
            .arg(text::frenchFileError(QString::fromLocal8Bit(std::strerror(errno))));
    const int fd =
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    struct stat st {};
    if (fd < 0) {
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode)) return QStringLiteral("c'est un lien, pas un dossier");
            if (!S_ISDIR(st.st_mode)) return QStringLiteral("c'est un fichier, pas un dossier");
            if (st.st_uid != ::geteuid())
                return QStringLiteral("il appartient à un autre utilisateur");
        }
        return QStringLiteral("il n'a pas pu être ouvert (%1)")
            .arg(text::frenchFileError(QString::fromLocal8Bit(std::strerror(openError))));
    }
    out.reset(fd);
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("c'est un fichier, pas un dossier");
    if (st.st_uid != ::geteuid()) return QStringLiteral("il appartient à un autre utilisateur");
    // Ours, but others could have put anything in it while it was open to them.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("d'autres utilisateurs peuvent y écrire");
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        return QStringLiteral("ses droits n'ont pas pu être restreints (%1)")
            .arg(text::frenchFileError(QString::fromLocal8Bit(std::strerror(errno))));
    return {};
}

} // namespace

LockFolderError::LockFolderError(const QString& folder, const QString& cause)
    : Error(QStringLiteral("Le dossier %1, où Brimvale tient les verrous de la collection, ne "
                           "peut pas servir : %2. Supprimez-le ou faites-le supprimer par son "
                           "propriétaire, puis relancez Brimvale.")
                .arg(folder, cause)
                .toStdString()),
      folder_(folder)
{
}

namespace {

// Held shared by every process of the program that uses a lock folder, for
// as long as it does: the last one to end, alone able to take it exclusively,
// removes the folder.
constexpr char kUsersFile[] = ".brimvale-users";

// Opens the lock folder as makeLockFolder says; the caller owns the
// descriptor returned.
int openLockFolder(const QString& lockFolder)
{
    // Every folder from the first one below the shared temporary folder (or
    // the session's own runtime folder) down to the lock folder itself is
    // opened relative to the one above it: a link swapped in between two
    // checks is never followed, and nothing is created through one.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool underRuntime = !runtime.isEmpty() && lockFolder.startsWith(runtime + u'/');
    const QString root = underRuntime ? runtime : QDir::tempPath();
    const QStringList parts = lockFolder.mid(root.size() + 1).split(u'/', Qt::SkipEmptyParts);
    FolderHandle current;
    current.reset(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.fd < 0)
        throw LockFolderError(root,
                              text::frenchFileError(QString::fromLocal8Bit(std::strerror(errno))));
    QString reached = root;
    for (const QString& part : parts) {
        reached += u'/' + part;
        FolderHandle next;
        const QString cause = openPrivateFolder(current.fd, QFile::encodeName(part), next);
        if (!cause.isEmpty()) throw LockFolderError(reached, cause);
        current.reset(next.fd);
        next.fd = -1;
    }
    return std::exchange(current.fd, -1);
}

} // namespace

void provideRuntimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return;
    // the folder lockFolderFor falls back on: the lock folders stay the same
    const QString folder = QDir::tempPath() + QStringLiteral("/brimvale-%1").arg(getuid());
    try {
        makeLockFolder(folder);
    } catch (const LockFolderError&) {
        return;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

void makeLockFolder(const QString& lockFolder)
{
    FolderHandle folder;
    folder.reset(openLockFolder(lockFolder));
}

void Client::prepareLockFolder(const QString& databasePath)
{
    if (lockFolderChosen_ || lockFolderFromEnvironment) return;
    const QString dir = lockFolderFor(databasePath);
    // Only the user may reach the folders: lock files of another user's
    // collection are none of ours, and ours none of theirs.
    // The folder is ours to use once its users file, still in place, is held
    // shared. Another process may be removing the folder meanwhile: it holds
    // the file exclusively until the file is gone, then removes the folder
    // if nothing else was put in it; either way this one starts again.
    for (int attempt = 1;; ++attempt) {
        FolderHandle folder;
        folder.reset(openLockFolder(dir));
        const int users =
            ::openat(folder.fd, kUsersFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (users < 0 && errno != ENOENT) // ENOENT: the folder was removed meanwhile
            throw LockFolderError(
                dir, QStringLiteral("son fichier %1 n'a pas pu être ouvert (%2)")
                         .arg(QLatin1String(kUsersFile),
                              text::frenchFileError(QString::fromLocal8Bit(std::strerror(errno)))));
        FolderHandle usersHandle;
        usersHandle.reset(users);
        int locked = -1;
        while (users >= 0 && (locked = ::flock(users, LOCK_SH)) != 0 && errno == EINTR) {
        }
        struct stat file {
        }, opened{}, named{};
        if (locked == 0 && ::fstat(users, &file) == 0 && file.st_nlink > 0 &&
            ::fstat(folder.fd, &opened) == 0 &&
            ::stat(QFile::encodeName(dir).constData(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            lockUsers_ = std::exchange(usersHandle.fd, -1);
            lockFolder_ = dir;
            lockFolderId_ = {quint64(opened.st_dev), quint64(opened.st_ino)};
            break;
        }
        if (attempt == 20)
            throw LockFolderError(dir, QStringLiteral("il est sans cesse supprimé et recréé"));
    }
    lockFolderChosen_ = true;
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

bool lockFolderChosenHere()
{
    return !lockFolderFromEnvironment && qEnvironmentVariableIsSet("FIREBIRD_LOCK");
}

void Client::releaseLockFolder()
{
    if (lockUsers_ < 0) return;
    FolderHandle users;
    users.reset(std::exchange(lockUsers_, -1));
    // Another process of the program still uses the folder: it is the
    // last one's to remove.
    if (::flock(users.fd, LOCK_EX | LOCK_NB) != 0) return;
    FolderHandle folder;
    folder.reset(::open(QFile::encodeName(lockFolder_).constData(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (folder.fd < 0 || ::fstat(folder.fd, &st) != 0 ||
        std::pair{quint64(st.st_dev), quint64(st.st_ino)} != lockFolderId_)
        return;
    // The engine's files: each one must be an ordinary file that no process
    // holds (the engine keeps a lock on those it uses), or the folder stays
    // as it is. They are held until they are gone.
    std::vector<std::string> names;
    std::vector<int> held;
    auto closeHeld = [&held] {
        for (int fd : held)
            ::close(fd);
    };
    bool removable = true;
    if (DIR* listing = ::fdopendir(::dup(folder.fd))) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || name == kUsersFile) continue;
            struct stat file {};
            const int fd =
                ::openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) held.push_back(fd);
            if (fd < 0 || ::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) ||
                ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                removable = false;
                break;
            }
            names.push_back(name);
        }
        ::closedir(listing);
    } else {
        removable = false;
    }
    if (removable) {
        // The users file goes last: until then, a process that starts waits
        // on it, and finds it gone.
        for (const std::string& name : names)
            ::unlinkat(folder.fd, name.c_str(), 0);
        ::unlinkat(folder.fd, kUsersFile, 0);
        // Fails, leaving it to them, when a process that started meanwhile
        // has put its own users file in it.
        ::rmdir(QFile::encodeName(lockFolder_).constData());
    }
    closeHeld();
}

void Client::registerExitHandler()
{
    // Handlers run in the reverse order of their registration: the latest
    // one runs before whatever the engine registered up to then. Running
    // more than once is harmless.
    if (exitHandlers_ < 8) {
        ++exitHandlers_;
        std::atexit(atExit);
    }
}

void Client::beforeAttach(const QString& databasePath)
{
    // A collection on a server is the server's to lock.
    if (!isServerPath(databasePath)) prepareLockFolder(databasePath);
    std::lock_guard lock(registryMutex);
    if (exitHandlers_ == 0) // an attach that never returns is covered too
        registerExitHandler();
}

void Client::attached(Attachment* a)
{
    std::lock_guard lock(registryMutex);
    liveAttachments().push_back(a);
    if (exitHandlers_ < 2) // the engine is loaded now: run before its handlers
        registerExitHandler();
}

void Client::attachAbandoned()
{
    // A thread waits inside the engine, which the engine's own handlers at
    // exit would wait for in turn.
    std::lock_guard lock(registryMutex);
    attachAbandoned_ = true;
    registerExitHandler();
}

void Client::detached(Attachment* a)
{
    std::lock_guard lock(registryMutex);
    std::erase(liveAttachments(), a);
}

void Client::closeEverything(std::chrono::milliseconds within, int exitCode)
{
    endProcessWithin(within, exitCode);
    std::vector<Attachment*> open;
    {
        std::lock_guard lock(registryMutex);
        open = liveAttachments();
    }
    for (Attachment* a : open)
        a->closeAtExit();
    if (attachAbandoned_) {
        // A thread still waits inside the engine for lock files another
        // process holds; the engine's shutdown would wait for it in turn.
        std::fflush(nullptr);
        _exit(exitCode);
    }
    // The engine's threads and files go now, while the watch runs, rather
    // than in the unbounded handlers at exit.
    Firebird::IStatus* status = master_->getStatus();
    Firebird::CheckStatusWrapper st(status);
    provider_->shutdown(&st, unsigned(within.count()), fb_shutrsn_app_stopped);
    status->dispose();
    releaseLockFolder();
}

void endProcessWithin(std::chrono::milliseconds within, int exitCode)
{
    std::thread([within, exitCode] {
        std::this_thread::sleep_for(within);
        _exit(exitCode);
    }).detach();
}

std::string Client::describe(const Firebird::IStatus* status) const
{
    char buffer[2048];
    const unsigned n =
        util_->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    std::string text(buffer, std::min<unsigned>(n, sizeof buffer - 1));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

Status::Status() : status_(Client::instance().master()->getStatus()), wrapper_(status_) {}

Status::~Status()
{
    status_->dispose();
}

void Status::raise(const Firebird::IStatus* status)
{
    // Every error code of the vector: the second and later ones tell apart
    // failures that share the first (an I/O error because the file is held).
    std::vector<long> codes;
    long systemError = 0;
    std::string systemText;
    for (const intptr_t* v = const_cast<Firebird::IStatus*>(status)->getErrors();
         v && v[0] != isc_arg_end;) {
        if (v[0] == isc_arg_gds) codes.push_back(static_cast<long>(v[1]));
        if (v[0] == isc_arg_unix && !systemError) systemError = static_cast<long>(v[1]);
        // Through a server, the system's error comes as its text.
        if (v[0] == isc_arg_interpreted && systemText.empty())
            systemText = reinterpret_cast<const char*>(v[1]);
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    const QString report = QString::fromUtf8(Client::instance().describe(status));
    const std::string text = frenchText(codes, report, systemError, systemText).toStdString();
    Error error(text, std::move(codes));
    error.setSystemError(systemError, systemText);
    throw error;
}

} // namespace db
