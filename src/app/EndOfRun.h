// Ending the run when the session asks for it (SIGTERM at logout, Ctrl+C,
// the terminal gone): what "Quitter" leaves behind, without asking.
#pragma once

// Cancels a row being edited (a card or a family card open: nothing
// half-typed is stored), commits everything confirmed, detaches from the
// collection and ends the process, with status 0 when all of that went well.
[[noreturn]] void endRunNow();
