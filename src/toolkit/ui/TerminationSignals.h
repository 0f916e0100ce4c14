// SIGTERM (the session's logout), SIGINT (Ctrl+C in the terminal) and SIGHUP
// (the terminal gone) reach the program as one call on the user-interface
// thread, from whatever event loop runs then, modal ones included.
#pragma once

#include <functional>

namespace ui {

// Call first thing in main(), before any thread exists (the application
// object starts some): the three signals are blocked in every thread, as
// threads inherit the mask, so none interrupts a library's thread and the
// handlers a library installs for them never run.
void blockTerminationSignals();

// Once the application object exists: one thread of its own takes the
// signals and hands them to onSignal on the user-interface thread. onSignal
// is expected to end the process; if the user-interface thread does not get
// to it, the process ends with status 1 five seconds after the signal.
void catchTerminationSignals(std::function<void(int signal)> onSignal);

} // namespace ui
