// The embedded engine finds its ICU library by asking the loader for one
// file name after the other, versions 5.2, then 4.19 down to 4.0, 5.19 ...
// up to the installed one, each in three spellings (libicuuc.so.4,
// libicuuc.so.4_19, libicuuc.so.419) and each twice: about 470 names on a
// system with ICU 72. Every name the loader does not find costs it a mapping
// of its cache and a look in each library folder, about a third of a
// millisecond of processor time, 150 ms in all, during the first attach.
//
// The program's own dlopen (exported by every program built on the db layer)
// answers at once for an ICU library name that no library folder holds and
// no loaded library has as its name: the loader would not have found it
// either. Every other name goes to the loader, as before.
#pragma once

#include <string>
#include <vector>

namespace db::librarysearch {

// Whether the name is one the engine asks for while it looks for ICU:
// libicuuc.so.<version> or libicui18n.so.<version>, without a folder.
bool isIcuName(const char* file);

// The names of the ICU library files found in the folders given, in the
// subfolders the loader also looks in (glibc-hwcaps/*, tls, x86_64...), and
// among the names in the loader's cache file.
// Sorted, without repeats.
std::vector<std::string> icuFilesIn(const std::vector<std::string>& folders,
                                    const std::string& cacheFile);

// The folders the loader looks in for a name without a folder: those of
// LD_LIBRARY_PATH, of the loader's configuration and the system's own.
std::vector<std::string> loaderFolders();

// Whether a library loaded in the process answers to that name.
bool loaded(const char* file);

// What became of the ICU names asked for since the start of the process:
// answered here, or passed to the loader, which found them or not.
struct Counts {
    int answered = 0;
    int loaded = 0;
    int notFound = 0;
};
Counts counts();

} // namespace db::librarysearch
