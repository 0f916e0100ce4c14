// TFrmNouvelleCollection: at the first start of an installed Brimvale, when
// the user has no collection yet, offers to create one, empty or with the
// sample cocktails. "Annuler" ends the program.
#pragma once

#include <QDialog>

class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmNouvelleCollection : public QDialog {
    Q_OBJECT
public:
    // The dialog's results besides Rejected (Annuler, the close box).
    enum Choice { Empty = 10, WithSamples = 11 };

    TFrmNouvelleCollection(QWidget* owner, const QString& path);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    TMyLabel* MyLabel2;
    TMyButton* BtnVide;
    TMyButton* BtnExemples;
    TMyButton* BtnAnnuler;

protected:
    void showEvent(QShowEvent* event) override;
};
