// One thread waits for the signals with sigwait() and passes each on through
// a socket that the event loop watches.
#include "toolkit/ui/TerminationSignals.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ui {

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

} // namespace

void blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void catchTerminationSignals(std::function<void(int)> onSignal)
{
    blockTerminationSignals();
    const sigset_t set = terminationSignals();

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    // Lives as long as the process.
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated,
                     [notifier, fd = ends[0], fn = std::move(onSignal)] {
                         char byte = 0;
                         if (::read(fd, &byte, 1) != 1) return;
                         notifier->setEnabled(false); // the first signal is enough
                         fn(int(byte));
                     });
    std::thread([set, fd = ends[1]] {
        bool first = true;
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            const char byte = char(signal);
            [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
            if (first) {
                first = false;
                // Bounded even when the user-interface thread is stuck.
                std::thread([] {
                    std::this_thread::sleep_for(std::chrono::seconds(5));
                    _exit(1);
                }).detach();
            }
        }
    }).detach();
}

} // namespace ui
