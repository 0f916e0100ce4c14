#include "toolkit/db/LibrarySearch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <glob.h>
#include <link.h>
#include <sstream>

// Plain C and C++ only here: this runs inside every dlopen of the process,
// also before the application object exists.

namespace db::librarysearch {

namespace {

std::atomic<int> answeredCount{0};
std::atomic<int> loadedCount{0};
std::atomic<int> notFoundCount{0};

bool startsWith(const char* s, const char* prefix)
{
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// The subfolders of a library folder where the loader also looks:
// glibc-hwcaps/<level>, and the older tls, x86_64, haswell, avx512_1.
bool loaderSubfolder(const char* name)
{
    return std::strcmp(name, "glibc-hwcaps") == 0 || std::strcmp(name, "tls") == 0 ||
           startsWith(name, "x86") || std::strcmp(name, "haswell") == 0 ||
           startsWith(name, "avx512");
}

void collect(const std::string& folder, int depth, bool allSubfolders,
             std::vector<std::string>& names)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> subfolders;
    while (const dirent* e = readdir(dir)) {
        if (startsWith(e->d_name, "libicu")) {
            names.emplace_back(e->d_name);
        } else if (depth > 0 && e->d_name[0] != '.' &&
                   (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN) &&
                   (allSubfolders || loaderSubfolder(e->d_name))) {
            subfolders.emplace_back(e->d_name);
        }
    }
    closedir(dir);
    for (const std::string& sub : subfolders)
        collect(folder + '/' + sub, depth - 1, sub == "glibc-hwcaps", names);
}

// The cache file holds the names and paths of the libraries it knows as
// strings ended by a zero byte.
void collectFromCache(const std::string& cacheFile, std::vector<std::string>& names)
{
    std::ifstream in(cacheFile, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = bytes.find("libicu"); at != std::string::npos;
         at = bytes.find("libicu", at + 1)) {
        const size_t end = bytes.find('\0', at);
        if (end == std::string::npos) break;
        names.push_back(bytes.substr(at, end - at));
    }
}

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The loader's configuration: one folder a line, "include <pattern>" lines.
void readConfiguration(const std::string& file, std::vector<std::string>& folders, int depth)
{
    std::ifstream in(file);
    if (depth > 8 || !in) return;
    const std::string base = file.substr(0, file.rfind('/'));
    std::string line;
    while (std::getline(in, line)) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::string text = trimmed(line);
        if (text.empty()) continue;
        if (text.rfind("include", 0) == 0 && text.size() > 8 &&
            (text[7] == ' ' || text[7] == '\t')) {
            std::string pattern = trimmed(text.substr(8));
            if (pattern.empty()) continue;
            if (pattern[0] != '/') pattern = base + '/' + pattern;
            glob_t matches{};
            if (glob(pattern.c_str(), 0, nullptr, &matches) == 0)
                for (size_t i = 0; i < matches.gl_pathc; ++i)
                    readConfiguration(matches.gl_pathv[i], folders, depth + 1);
            globfree(&matches);
        } else if (text[0] == '/') {
            // "folder=type" in old configurations
            folders.push_back(text.substr(0, text.find('=')));
        }
    }
}

const std::vector<std::string>& installedIcu()
{
    static const std::vector<std::string> names = icuFilesIn(loaderFolders(), "/etc/ld.so.cache");
    return names;
}

bool installed(const char* file)
{
    const auto& names = installedIcu();
    return std::binary_search(names.begin(), names.end(), std::string(file));
}

// A loaded library answers to the name it was loaded by, which for a library
// found by its name is that name (libicuuc.so.72), and to its DT_SONAME, the
// same name without the last numbers of its file name (libicuuc.so.72.1).
int matchLoaded(dl_phdr_info* info, size_t, void* data)
{
    const char* file = static_cast<const char*>(data);
    if (!info->dlpi_name) return 0;
    const char* slash = std::strrchr(info->dlpi_name, '/');
    const char* base = slash ? slash + 1 : info->dlpi_name;
    const size_t n = std::strlen(file);
    return std::strncmp(base, file, n) == 0 && (base[n] == '\0' || base[n] == '.');
}

using DlopenFn = void* (*)(const char*, int);

DlopenFn loaderDlopen()
{
    static const DlopenFn next = reinterpret_cast<DlopenFn>(dlsym(RTLD_NEXT, "dlopen"));
    return next;
}

} // namespace

bool isIcuName(const char* file)
{
    if (!file || std::strchr(file, '/')) return false;
    const char* version = nullptr;
    if (startsWith(file, "libicuuc.so."))
        version = file + std::strlen("libicuuc.so.");
    else if (startsWith(file, "libicui18n.so."))
        version = file + std::strlen("libicui18n.so.");
    return version && *version;
}

std::vector<std::string> icuFilesIn(const std::vector<std::string>& folders,
                                    const std::string& cacheFile)
{
    std::vector<std::string> names;
    for (const std::string& folder : folders)
        collect(folder, 2, false, names);
    if (!cacheFile.empty()) collectFromCache(cacheFile, names);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> loaderFolders()
{
    std::vector<std::string> folders;
    if (const char* path = std::getenv("LD_LIBRARY_PATH")) {
        std::string item;
        std::istringstream in(path);
        while (std::getline(in, item, ':'))
            folders.push_back(item.empty() ? "." : item);
    }
    readConfiguration("/etc/ld.so.conf", folders, 0);
    for (const char* f : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64",
                          "/usr/lib64", "/lib", "/usr/lib"})
        folders.emplace_back(f);
    return folders;
}

bool loaded(const char* file)
{
    return dl_iterate_phdr(matchLoaded, const_cast<char*>(file)) != 0;
}

Counts counts()
{
    return {answeredCount.load(), loadedCount.load(), notFoundCount.load()};
}

} // namespace db::librarysearch

using namespace db::librarysearch;

// Every dlopen of the process comes here (the program exports the symbol).
extern "C" void* dlopen(const char* file, int mode)
{
    const DlopenFn next = loaderDlopen();
    if (!isIcuName(file)) return next(file, mode);
    if (!installed(file) && !loaded(file)) {
        ++answeredCount;
        // The loader's own failure, so that dlerror() describes it, for a
        // path it tries once, without a search.
        const std::string path = std::string("/usr/lib/x86_64-linux-gnu/") + file;
        return next(path.c_str(), mode);
    }
    void* handle = next(file, mode);
    ++(handle ? loadedCount : notFoundCount);
    return handle;
}
