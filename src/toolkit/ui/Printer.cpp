// The application's current printer.
#include "toolkit/ui/Printer.h"

#include <QCoreApplication>
#include <QPrinter>

namespace ui {

namespace {

QPrinter* printer = nullptr;

void deletePrinter()
{
    delete printer;
    printer = nullptr;
}

} // namespace

QPrinter& currentPrinter()
{
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        // The printer is deleted and the pointer cleared when the application object goes. A later
        // call would create a fresh one.
        qAddPostRoutine(deletePrinter);
    }
    return *printer;
}

} // namespace ui
