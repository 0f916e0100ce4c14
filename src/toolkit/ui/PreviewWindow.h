// The report preview: pages one at a time, browsing, zoom, printing on the
// application's printer, printer set-up and export to PDF. The seam's
// showPreview() runs it. Also the routines that print pages and write them to
// a PDF file.
#pragma once

#include "toolkit/ui/PageSource.h"

#include <QDialog>

class QAction;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QScrollArea;

namespace ui {

class PageView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { WholePage, PageWidth, Actual };

    // The pages must outlive the window.
    explicit PreviewWindow(const PageSource& pages, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const PageSource& pages() const { return pages_; }
    int currentPage() const { return current_; } // from 0
    void setCurrentPage(int index);
    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    // Pixels of the screen per millimetre of paper at the current zoom.
    double scale() const;

    // The commands of the tool bar.
    void firstPage() { setCurrentPage(0); }
    void priorPage() { setCurrentPage(current_ - 1); }
    void nextPage() { setCurrentPage(current_ + 1); }
    void lastPage() { setCurrentPage(pages_.pageCount() - 1); }
    void print();
    void setUpPrinter();
    void exportPdf();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& text, void (PreviewWindow::*command)());
    void updateView();

    const PageSource& pages_;
    int current_ = 0;
    Zoom zoom_ = Zoom::WholePage;
    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QAction* first_ = nullptr;
    QAction* prior_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    QAction* print_ = nullptr;
    QAction* export_ = nullptr;
    QAction* wholePage_ = nullptr;
    QAction* pageWidth_ = nullptr;
    QAction* actual_ = nullptr;
};

// Prints the pages the printer's range asks for (all of them by default), in
// the printer's page order, each on paper of its own size at its true size.
// Throws ui::Error when the printer cannot start.
void printPages(const PageSource& pages, QPrinter& printer);
// Writes every page to a PDF file. Throws ui::Error when the file cannot be
// written.
void writePdf(const PageSource& pages, const QString& path);

} // namespace ui
