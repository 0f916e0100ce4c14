// Loading the client library at run time and describing its failures.
#include "toolkit/db/Client.h"

#include "toolkit/db/Error.h"

#include <QDir>
#include <dlfcn.h>
#include <unistd.h>

namespace db {

namespace {

// Firebird keeps its lock files in one directory per machine unless told
// otherwise; a directory of our own per user keeps a second user of the same
// machine from being locked out by the first one's files.
void preparePerUserLockDirectory()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath();
    const QString dir = base + QStringLiteral("/brimvale-firebird-%1").arg(getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

} // namespace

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
    preparePerUserLockDirectory();
    handle_ = dlopen(libraryName(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle_)
        throw Error(dlerror());
    using GetMaster = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<GetMaster>(dlsym(handle_, "fb_get_master_interface"));
    if (!getMaster)
        throw Error(dlerror());
    master_ = getMaster();
    util_ = master_->getUtilInterface();
    provider_ = master_->getDispatcher();
    // The library stays loaded until the process ends: Firebird's own exit
    // handlers run from it.
}

std::string Client::describe(const Firebird::IStatus* status) const
{
    char buffer[2048];
    const unsigned n = util_->formatStatus(buffer, sizeof buffer,
                                           const_cast<Firebird::IStatus*>(status));
    std::string text(buffer, std::min<unsigned>(n, sizeof buffer - 1));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

Status::Status()
    : status_(Client::instance().master()->getStatus()), wrapper_(status_)
{
}

Status::~Status()
{
    status_->dispose();
}

void Status::raise(const Firebird::IStatus* status)
{
    const intptr_t* errors = const_cast<Firebird::IStatus*>(status)->getErrors();
    long code = 0;
    if (errors && errors[0] == 1 /* isc_arg_gds */)
        code = static_cast<long>(errors[1]);
    throw Error(Client::instance().describe(status), code);
}

} // namespace db
