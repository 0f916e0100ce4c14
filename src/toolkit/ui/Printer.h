// The application's current printer: the one reports print on, chosen in the
// printer set-up dialog and kept for the rest of the run (nothing is stored).
#pragma once

class QPrinter;

namespace ui {

// Created at first use on the system's default printer; lives until the
// application object goes.
QPrinter& currentPrinter();

} // namespace ui
