// TFrmOptionsLivret: the dialog that starts a booklet. It asks what to print
// (the family shown, or the whole collection) and how (one cocktail a page,
// or two).
#pragma once

#include "reports/EditLivret.h"

#include <QDialog>

class QRadioButton;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmOptionsLivret : public QDialog {
    Q_OBJECT
public:
    // With a family's name, the family is offered first and the whole
    // collection second; without one only the collection is printed.
    TFrmOptionsLivret(QWidget* owner, const QString& familyName);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QRadioButton* RbFamille;
    QRadioButton* RbCollection;
    QRadioButton* RbUnParPage;
    QRadioButton* RbDeuxParPage;
    TMyButton* BtnOk;
    TMyButton* BtnAnnuler;

    bool wholeCollection() const;
    TFrmEditLivret::Layout layout() const;

    void BtnOkClick();
    void BtnAnnulerClick();

    // Asks, then previews the booklet of the family of that key (or of the
    // collection, as chosen). Nothing happens when the dialog is cancelled.
    static void run(QWidget* owner, std::optional<double> family, const QString& familyName);
};
