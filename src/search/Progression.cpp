/*
 * Provides the progress window shown while the search index reads many cocktails, and the two
 * helpers that open it. refreshShowingProgress() creates the window only once the index first
 * reports progress, so a refresh that never reports shows nothing. prepareCollection() gives a
 * collection without the search tables its tables and a first full read.
 */
#include "search/Progression.h"

#include "controls/Forms.h"
#include "controls/MyCtrls.h"
#include "controls/MyPanel.h"
#include "search/IndexSchema.h"
#include "toolkit/ui/Fonts.h"

#include <memory>
#include <QCoreApplication>
#include <QProgressBar>

using forms::place;

TFrmProgression::TFrmProgression(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmProgression"));
    // A title bar but no close button, so the window cannot be dismissed while the read goes on.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Rechercher"), {420, 112});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {20, 16, 380, 20});
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 13, true));
    forms::setTextColor(MyLabel1, QColor(0, 0, 128));
    MyLabel1->setCaption(QStringLiteral("Préparation de la recherche dans les cocktails..."));

    ProgressBar1 = place(new QProgressBar(MyPanel1), "ProgressBar1", {20, 46, 380, 18});
    ProgressBar1->setTextVisible(false);

    LblNombre = place(new TMyLabel(MyPanel1), "LblNombre", {20, 76, 380, 16});
    forms::setTextColor(LblNombre, QColor(0, 0, 128));
}

TFrmProgression::~TFrmProgression() = default;

void TFrmProgression::step(int done, int total)
{
    // The first call centres and shows the window; later calls only move the bar and the count.
    if (!isVisible()) {
        forms::centreOnScreen(*this);
        show();
    }
    // A total of 0 would set the maximum equal to the minimum, which makes QProgressBar show a
    // busy indicator; clamping to 1 keeps an ordinary bar.
    ProgressBar1->setMaximum(std::max(total, 1));
    ProgressBar1->setValue(done);
    LblNombre->setCaption(QStringLiteral("%1 cocktails sur %2").arg(done).arg(total));
    // Painted, with no click getting through to the windows beneath.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace search {

void refreshShowingProgress(QWidget* owner, Index& index)
{
    // The window is made only inside the callback and is destroyed when refresh() returns, which
    // closes it.
    std::unique_ptr<TFrmProgression> window;
    index.refresh([&](int done, int total) {
        if (!window) window = std::make_unique<TFrmProgression>(owner);
        window->step(done, total);
    });
}

void prepareCollection(QWidget* owner, db::Attachment& attachment)
{
    // A collection that already has the tables is left as it is; the caller's own refresh brings
    // its index up to date.
    if (hasSchema(attachment)) return;
    createSchema(attachment);
    // The journal now names every cocktail, so this refresh reads them all and shows its progress.
    refreshShowingProgress(owner, indexOf(attachment));
}

} // namespace search
