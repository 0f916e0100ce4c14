// The windows of backups: the progress window a backup or a restore shows
// when it takes more than a second, and the list of backups to restore from.
#pragma once

#include "app/Backups.h"

#include <functional>
#include <QDialog>

class QTreeWidget;
class TMyButton;
class TMyLabel;
class TMyPanel;

// The step reached by a backup or a restore. It cannot be closed: it goes
// when the work is done.
class TFrmProgressionSauvegarde : public QDialog {
    Q_OBJECT
public:
    TFrmProgressionSauvegarde(QWidget* owner, const QString& caption);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1; // what is being done
    TMyLabel* MyLabel2; // the step reached

    void setStep(const QString& step);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// Runs `work` on a thread of its own while the caller waits without taking
// any input; after a second, the progress window shows the step reached.
// `onGuiThread` lets the work run something on the caller's thread (closing
// and reopening the collection) and waits for it. Exceptions of the work
// come out here.
using GuiCall = std::function<void(const std::function<void()>&)>;
void runWithProgress(
    QWidget* owner, const QString& caption,
    const std::function<void(const backups::Progress&, const GuiCall& onGuiThread)>& work);

// The backups of the collection, newest first, with their date, time and
// numbers of families and cocktails; "Restaurer" closes it with the
// selected one.
class TFrmRestauration : public QDialog {
    Q_OBJECT
public:
    TFrmRestauration(QWidget* owner, const QList<backups::Backup>& list);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QTreeWidget* ListeSauvegardes;
    TMyButton* BtnRestaurer;
    TMyButton* BtnAnnuler;

    // The chosen backup, once the window was accepted.
    const backups::Backup* selected() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<backups::Backup> list_;
};
