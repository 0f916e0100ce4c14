/*
 * Provides the backup windows and the runner behind a backup or a restore. runWithProgress starts
 * the work on a worker thread and keeps the calling thread handling non-input events until the
 * worker sets its finished flag. A 100 ms timer copies the latest step, handed over under a mutex,
 * into a progress window that a single-shot timer shows only after one second. TFrmRestauration
 * lists the given backups one row each, in order, and maps the current row back to its entry in
 * the kept copy of the list.
 */
#include "app/Sauvegardes.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyCtrls.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <thread>

using forms::place;

namespace {

const QColor kNavy(0, 0, 128);

} // namespace

TFrmProgressionSauvegarde::TFrmProgressionSauvegarde(QWidget* owner, const QString& caption)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmProgressionSauvegarde"));
    MyPanel1 = forms::setUpWindow(*this, caption, {420, 110});
    setWindowModality(Qt::ApplicationModal);

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {16, 18, 388, 24});
    MyLabel1->setAutoSize(false);
    MyLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 16, true));
    forms::setTextColor(MyLabel1, kNavy);
    MyLabel1->setCaption(caption + QStringLiteral(" en cours…"));

    MyLabel2 = place(new TMyLabel(MyPanel1), "MyLabel2", {16, 56, 388, 40});
    MyLabel2->setAutoSize(false);
    MyLabel2->setWordWrap(true);
    MyLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TFrmProgressionSauvegarde::setStep(const QString& step)
{
    MyLabel2->setCaption(step);
}

void TFrmProgressionSauvegarde::closeEvent(QCloseEvent* event)
{
    event->ignore(); // the work cannot be stopped half-way
}

void TFrmProgressionSauvegarde::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void runWithProgress(QWidget* owner, const QString& caption,
                     const std::function<void(const backups::Progress&, const GuiCall&)>& work)
{
    // The progress text passed from the worker to the GUI thread. changed marks a step not yet
    // shown, so the refresh timer redraws only when a new step has come.
    struct Shared {
        std::mutex mutex;
        QString step;
        bool changed = false;
    } shared;
    std::exception_ptr error;
    // Atomic because the worker writes it while the waiting loop reads it without a lock.
    std::atomic<bool> finished = false;
    QObject* guiThread = QCoreApplication::instance();

    const backups::Progress progress = [&](const QString& step) {
        std::lock_guard lock(shared.mutex);
        shared.step = step;
        shared.changed = true;
    };
    // Runs fn on the application object's thread and blocks the worker until it returns. An
    // exception thrown there is carried back and rethrown on the worker, where it ends the work
    // like any other. The waiting loop below handles events, so the queued call gets run.
    const GuiCall onGuiThread = [guiThread](const std::function<void()>& fn) {
        std::exception_ptr failed;
        QMetaObject::invokeMethod(
            guiThread,
            [&] {
                try {
                    fn();
                } catch (...) {
                    failed = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failed) std::rethrow_exception(failed);
    };

    std::thread worker([&] {
        try {
            work(progress, onGuiThread);
        } catch (...) {
            error = std::current_exception();
        }
        // Set only after error is stored, so once the loop sees it true, error can be read after
        // the join.
        finished = true;
        // An empty queued call. Without it, WaitForMoreEvents in the loop below would sleep until
        // some other event arrived.
        QMetaObject::invokeMethod(
            guiThread, [] {}, Qt::QueuedConnection); // wakes the wait
    });

    TFrmProgressionSauvegarde window(owner, caption);
    QTimer showLater;
    showLater.setSingleShot(true);
    // If the work ends within the second, the timer is destroyed with this function's locals and
    // the window never appears.
    QObject::connect(&showLater, &QTimer::timeout, &window, [&] {
        window.show();
        window.raise();
    });
    showLater.start(1000);
    QTimer refresh;
    // Polled every 100 ms, so the worker never touches a widget. Several steps within one tick
    // show only the last.
    QObject::connect(&refresh, &QTimer::timeout, &window, [&] {
        std::lock_guard lock(shared.mutex);
        if (shared.changed) window.setStep(shared.step);
        shared.changed = false;
    });
    refresh.start(100);
    // Nothing typed or clicked meanwhile reaches the windows below. Not a
    // nested event loop: the end of a run waits here after the application's
    // loop has been told to quit.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    // Joined before any rethrow, so the thread object is never destroyed while joinable, which
    // would call std::terminate.
    worker.join();
    window.hide();
    if (error) std::rethrow_exception(error);
}

TFrmRestauration::TFrmRestauration(QWidget* owner, const QList<backups::Backup>& list)
    : QDialog(owner), list_(list)
{
    setObjectName(QStringLiteral("FrmRestauration"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Restaurer une sauvegarde"), {460, 320});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {16, 12, 428, 40});
    MyLabel1->setAutoSize(false);
    MyLabel1->setWordWrap(true);
    forms::setTextColor(MyLabel1, kNavy);
    MyLabel1->setCaption(list.isEmpty()
                             ? QStringLiteral("La collection n'a encore aucune sauvegarde.")
                             : QStringLiteral("Choisissez la sauvegarde qui remplacera la "
                                              "collection. La collection actuelle sera d'abord "
                                              "sauvegardée."));

    ListeSauvegardes = place(new QTreeWidget(MyPanel1), "ListeSauvegardes", {16, 56, 428, 216});
    ListeSauvegardes->setRootIsDecorated(false);
    ListeSauvegardes->setAllColumnsShowFocus(true);
    ListeSauvegardes->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Heure"),
                                       QStringLiteral("Familles"), QStringLiteral("Cocktails")});
    // Counts are written with French digit grouping, so 12345 shows as "12 345".
    const QLocale french(QLocale::French, QLocale::France);
    for (const backups::Backup& b : list) {
        auto* item = new QTreeWidgetItem(ListeSauvegardes);
        item->setText(0, b.taken.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(1, b.taken.toString(QStringLiteral("HH:mm:ss")));
        // a backup without its numbers: restorable, its contents unknown
        const QString unknown = QStringLiteral("inconnu");
        item->setText(2, b.numbersKnown() ? french.toString(b.counts.families) : unknown);
        item->setText(3, b.numbersKnown() ? french.toString(b.counts.cocktails) : unknown);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    ListeSauvegardes->header()->setSectionResizeMode(QHeaderView::Stretch);
    // The first row starts as current, so Restaurer works without a click.
    if (!list.isEmpty()) ListeSauvegardes->setCurrentItem(ListeSauvegardes->topLevelItem(0));

    BtnRestaurer = place(new TMyButton(MyPanel1), "BtnRestaurer", {130, 284, 80, 24});
    BtnRestaurer->setCaption(QStringLiteral("&Restaurer"));
    BtnRestaurer->setEnabled(!list.isEmpty());
    // Both Restaurer and a double-click accept only when selected finds a row, so an accepted
    // window always has a backup to give.
    connect(BtnRestaurer, &TMyButton::clicked, this, [this] {
        if (selected()) accept();
    });
    connect(ListeSauvegardes, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (selected()) accept();
    });

    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {250, 284, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyButton::clicked, this, &QDialog::reject);
}

const backups::Backup* TFrmRestauration::selected() const
{
    // A row index maps to list_ because rows were added in the list's order and are never
    // reordered. No current item gives -1, hence nullptr.
    const int row = ListeSauvegardes->indexOfTopLevelItem(ListeSauvegardes->currentItem());
    return row >= 0 && row < list_.size() ? &list_[row] : nullptr;
}

void TFrmRestauration::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}
