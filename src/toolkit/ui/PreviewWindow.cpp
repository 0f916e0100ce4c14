// The report preview window, and printing and PDF export of pages.
#include "toolkit/ui/PreviewWindow.h"

#include "toolkit/text/SystemError.h"
#include "toolkit/ui/Error.h"
#include "toolkit/ui/Printer.h"
#include "toolkit/ui/ToolBarImages.h"
#include "toolkit/ui/Ui.h"

#include <algorithm>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Added on both sides of the paper, so the view is 2 * 12 + 4 = 28 pixels larger than the paper
// each way.
constexpr int kGap = 12;   // grey around the paper, pixels
constexpr int kShadow = 4; // the paper's shadow, pixels

QPageLayout paperLayout(const QSizeF& paper)
{
    const QPageSize size(paper, QPageSize::Millimeter);
    // Orientation follows the longer side; for example, 297 × 210 mm is landscape. Zero margins,
    // since the pages draw their own.
    return QPageLayout(
        size, paper.width() > paper.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The paper of a page in device pixels of a paged device.
QRectF paperRect(const QSizeF& paper, const QPagedPaintDevice& device)
{
    // Pixels per millimetre from the device's logical resolution. At 1200 dpi that is about 47.24,
    // so A4's 210 mm is about 9921 pixels wide.
    const double perMm = device.logicalDpiX() / 25.4;
    return QRectF(0, 0, paper.width() * perMm, paper.height() * device.logicalDpiY() / 25.4);
}

} // namespace

// The current page on its paper, at the window's scale.
class PageView : public QWidget {
public:
    PageView(const PreviewWindow& window, QWidget* parent) : QWidget(parent), window_(window) {}

    void fit()
    {
        const QSize size = paperSize();
        // A fixed size makes the scroll area scroll instead of squeezing the view. For example, A4
        // at scale 2 gives 420 × 594 for the paper and 448 × 622 for the view.
        setFixedSize(size.width() + 2 * kGap + kShadow, size.height() + 2 * kGap + kShadow);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        // With no pages only the grey background is drawn, and `paperSize()` stays 0 × 0.
        if (window_.pages().pageCount() == 0) return;
        const QRect paper(QPoint(kGap, kGap), paperSize());
        // The shadow is the paper's rectangle shifted down and right, painted first so the paper
        // covers all but its offset edge.
        painter.fillRect(paper.translated(kShadow, kShadow), QColor(0, 0, 0, 90));
        painter.fillRect(paper, Qt::white);
        window_.pages().paintPage(painter, window_.currentPage(), paper);
        painter.setPen(QColor(120, 120, 120));
        // Shrunk by one pixel so the border lies inside the paper's rectangle.
        painter.drawRect(paper.adjusted(0, 0, -1, -1));
    }

private:
    QSize paperSize() const
    {
        if (window_.pages().pageCount() == 0) return QSize(0, 0);
        const QSizeF mm = window_.pages().pageSize(window_.currentPage());
        // Millimetres times the window's pixels per millimetre, rounded to whole pixels.
        return QSize(qRound(mm.width() * window_.scale()), qRound(mm.height() * window_.scale()));
    }

    const PreviewWindow& window_;
};

PreviewWindow::PreviewWindow(const PageSource& pages, QWidget* parent)
    : QDialog(parent), pages_(pages)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(pages.title().isEmpty()
                       ? QStringLiteral("Aperçu avant impression")
                       : QStringLiteral("Aperçu avant impression - %1").arg(pages.title()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    auto* zooms = new QActionGroup(this);
    // Zoom actions get no command here; the loop below connects each to `setZoom()` with its own
    // value.
    wholePage_ = addCommand(QStringLiteral("Page entière"), nullptr);
    pageWidth_ = addCommand(QStringLiteral("Largeur de page"), nullptr);
    actual_ = addCommand(QStringLiteral("100 %"), nullptr);
    for (auto [action, zoom] :
         {std::pair{wholePage_, Zoom::WholePage}, std::pair{pageWidth_, Zoom::PageWidth},
          std::pair{actual_, Zoom::Actual}}) {
        action->setCheckable(true);
        zooms->addAction(action);
        // The init-capture copies `zoom` into the lambda, since each connection needs its own
        // value.
        connect(action, &QAction::triggered, this, [this, zoom = zoom] { setZoom(zoom); });
        bar->addAction(action);
    }
    // Matches the initial `zoom_`, which is `Zoom::WholePage`.
    wholePage_->setChecked(true);
    bar->addSeparator();

    // Page browsing shows arrows only; the texts go to the tool tips.
    const auto arrow = [&](QAction* action, QStyle::StandardPixmap icon, QKeySequence key) {
        action->setIcon(style()->standardIcon(icon));
        action->setShortcut(key);
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->addWidget(button);
        // Added to the dialog too, so the shortcuts work anywhere in the window.
        addAction(action);
    };
    first_ = addCommand(QStringLiteral("Première page"), &PreviewWindow::firstPage);
    prior_ = addCommand(QStringLiteral("Page précédente"), &PreviewWindow::priorPage);
    next_ = addCommand(QStringLiteral("Page suivante"), &PreviewWindow::nextPage);
    last_ = addCommand(QStringLiteral("Dernière page"), &PreviewWindow::lastPage);
    arrow(first_, QStyle::SP_MediaSkipBackward, QKeySequence(Qt::CTRL | Qt::Key_Home));
    arrow(prior_, QStyle::SP_MediaSeekBackward, QKeySequence(Qt::Key_PageUp));
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    arrow(next_, QStyle::SP_MediaSeekForward, QKeySequence(Qt::Key_PageDown));
    arrow(last_, QStyle::SP_MediaSkipForward, QKeySequence(Qt::CTRL | Qt::Key_End));
    bar->addSeparator();

    print_ = addCommand(QStringLiteral("Imprimer…"), &PreviewWindow::print);
    print_->setIcon(toolBarImage(ImagePrint));
    print_->setShortcut(QKeySequence::Print);
    bar->addAction(print_);
    bar->addAction(
        addCommand(QStringLiteral("Configurer l'impression…"), &PreviewWindow::setUpPrinter));
    export_ = addCommand(QStringLiteral("Exporter en PDF…"), &PreviewWindow::exportPdf);
    bar->addAction(export_);
    bar->addSeparator();
    QAction* close = addCommand(QStringLiteral("Fermer"), nullptr);
    connect(close, &QAction::triggered, this, &QDialog::accept);
    bar->addAction(close);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewArea"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The filter re-fits the page when the viewport changes size, because whole-page and
    // page-width scales depend on it.
    scroll_->viewport()->installEventFilter(this);
    view_ = new PageView(*this, scroll_);
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);

    // Large enough to read a page of A4.
    const QRect screen =
        (parent && parent->screen() ? parent->screen() : QApplication::primaryScreen())
            ->availableGeometry();
    // At most 1000 pixels wide and nine tenths of the available height.
    resize(std::min(screen.width(), 1000), screen.height() * 9 / 10);
    // Sets the page label, enables the commands and sizes the view before the window is first
    // shown.
    updateView();
}

PreviewWindow::~PreviewWindow() = default;

QAction* PreviewWindow::addCommand(const QString& text, void (PreviewWindow::*command)())
{
    auto* action = new QAction(text, this);
    // The tool tip drops the ellipsis, so "Imprimer…" shows as "Imprimer".
    action->setToolTip(QString(text).remove(u'…'));
    if (command) connect(action, &QAction::triggered, this, command);
    return action;
}

void PreviewWindow::setCurrentPage(int index)
{
    // For example, with 5 pages, 7 gives 4 and -1 gives 0. With no pages every index gives 0.
    const int clamped = std::clamp(index, 0, std::max(0, pages_.pageCount() - 1));
    // An unchanged page keeps its scroll position.
    if (clamped == current_) return;
    current_ = clamped;
    updateView();
    // A newly shown page starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    // Keeps the checked action in step when the zoom is set from code rather than from the tool
    // bar.
    wholePage_->setChecked(zoom == Zoom::WholePage);
    pageWidth_->setChecked(zoom == Zoom::PageWidth);
    actual_->setChecked(zoom == Zoom::Actual);
    updateView();
}

double PreviewWindow::scale() const
{
    // Screen pixels per millimetre at true size; at 96 dpi that is about 3.78, so A4 is about 794
    // pixels wide.
    const double actual = logicalDpiX() / 25.4;
    if (pages_.pageCount() == 0 || zoom_ == Zoom::Actual) return actual;
    const QSizeF paper = pages_.pageSize(current_);
    // For example, a 828 × 1028 viewport leaves 800 × 1000. A4 then gets 800 / 210 ≈ 3.81 for page
    // width, while whole page takes the smaller 1000 / 297 ≈ 3.37.
    const QSize room = scroll_->viewport()->size() - QSize(2 * kGap + kShadow, 2 * kGap + kShadow);
    const double width = std::max(1, room.width()) / paper.width();
    if (zoom_ == Zoom::PageWidth) return width;
    return std::min(width, std::max(1, room.height()) / paper.height());
}

void PreviewWindow::updateView()
{
    const int count = pages_.pageCount();
    pageLabel_->setText(count == 0 ? QStringLiteral("Aucune page")
                                   : QStringLiteral("Page %1 sur %2").arg(current_ + 1).arg(count));
    // With no pages, `current_` is 0 and count is 0, so every browsing command is off.
    first_->setEnabled(current_ > 0);
    prior_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < count);
    last_->setEnabled(current_ + 1 < count);
    print_->setEnabled(count > 0);
    export_->setEnabled(count > 0);
    view_->fit();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // At true size the scale does not depend on the viewport, so a resize needs no re-fit.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ != Zoom::Actual)
        view_->fit();
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::print()
{
    QPrinter& printer = currentPrinter();
    printer.setDocName(pages_.title());
    // The print dialog starts from the paper of the page being previewed.
    printer.setPageLayout(paperLayout(pages_.pageSize(current_)));
    // When this returns false nothing is printed.
    if (!ui::current().choosePrintPages(this, printer, pages_.pageCount())) return;
    printPages(pages_, printer);
}

void PreviewWindow::setUpPrinter()
{
    ui::current().setUpPrinter(this, currentPrinter());
}

void PreviewWindow::exportPdf()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Exporter en PDF");
    request.filter = QStringLiteral("Document PDF|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    request.fileName = (pages_.title().isEmpty() ? QStringLiteral("Impression") : pages_.title()) +
                       QStringLiteral(".pdf");
    request.confirmOverwrite = true;
    const QString path = ui::current().saveFileName(this, request);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) writePdf(pages_, path);
}

void printPages(const PageSource& pages, QPrinter& printer)
{
    const int count = pages.pageCount();
    if (count == 0) return;
    int from = 0;
    int to = count - 1;
    // Only a page range with a start narrows printing; the printer's numbers start at 1. For
    // example, with 10 pages, 3 to 0 gives indexes 2 to 9, and 15 to 20 gives 9 to 9.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage() - 1, 0, count - 1);
        to = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : count - 1, from, count - 1);
    }
    printer.setFullPage(true); // the pages carry their own margins
    printer.setPageLayout(paperLayout(pages.pageSize(from)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("L'impression n'a pas pu commencer sur l'imprimante %1")
                        .arg(printer.printerName()));
    const bool reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    // `n` counts printed pages; `index` walks forward from `from`, or backward from `to` for last
    // page first.
    for (int n = 0; n <= to - from; ++n) {
        const int index = reverse ? to - n : from + n;
        if (n > 0) {
            // Each later page gets its own paper before `newPage()`, so pages of mixed sizes print
            // at their own size.
            printer.setPageLayout(paperLayout(pages.pageSize(index)));
            printer.newPage();
        }
        // With full-page printing the target rectangle starts at the paper's corner.
        pages.paintPage(painter, index, paperRect(pages.pageSize(index), printer));
    }
    painter.end();
}

void writePdf(const PageSource& pages, const QString& path)
{
    // Opening the file here lets an open failure be reported with the system's reason.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                        .arg(path, text::frenchFileError(file.errorString())));
    {
        QPdfWriter writer(&file);
        writer.setTitle(pages.title());
        writer.setCreator(QApplication::applicationName());
        // The first page's paper is set before `begin()`; later pages set theirs before
        // `newPage()`.
        if (pages.pageCount() > 0) writer.setPageLayout(paperLayout(pages.pageSize(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Impossible d'écrire le fichier %1").arg(path));
        for (int index = 0; index < pages.pageCount(); ++index) {
            if (index > 0) {
                writer.setPageLayout(paperLayout(pages.pageSize(index)));
                writer.newPage();
            }
            pages.paintPage(painter, index, paperRect(pages.pageSize(index), writer));
        }
        painter.end();
    }
    file.close();
    // Write errors that appear only when the file is flushed are caught here, after closing.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Impossible d'écrire le fichier %1 : %2")
                        .arg(path, text::frenchFileError(file.errorString())));
}

} // namespace ui
