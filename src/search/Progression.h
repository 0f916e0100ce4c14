// TFrmProgression: the small window shown while the search index reads many
// cocktails (the first time a collection is opened, or after many changes).
#pragma once

#include "search/Index.h"

#include <QDialog>

class QProgressBar;
class TMyLabel;
class TMyPanel;

class TFrmProgression : public QDialog {
    Q_OBJECT
public:
    explicit TFrmProgression(QWidget* owner);
    ~TFrmProgression() override;

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QProgressBar* ProgressBar1;
    TMyLabel* LblNombre;

    // Shows the window on first call, then moves the bar.
    void step(int done, int total);
};

namespace search {

// Refreshes the index; a long refresh shows its progress in a
// TFrmProgression over `owner`.
void refreshShowingProgress(QWidget* owner, Index& index);

// The first opening of a collection without the search tables creates them
// and reads every cocktail, showing the progress.
void prepareCollection(QWidget* owner, db::Attachment& attachment);

} // namespace search
