// A disk that refuses writes, as the database engine running in this process
// sees it: while a WriteLimit lives, no file of the process can be written
// past `bytes` (a write there fails with "File too large" instead of ending
// the process with SIGXFSZ). The limit is on the process, so it reaches the
// embedded engine's own writes; streams that are not regular files (the
// test's output through a pipe or a terminal) are not concerned.
#pragma once

#include <csignal>
#include <sys/resource.h>

class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
        on_ = true;
    }
    ~WriteLimit() { lift(); }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

    // The disk has room again.
    void lift()
    {
        if (!on_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
        on_ = false;
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool on_ = false;
};
