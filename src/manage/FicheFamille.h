// TFrmFicheFamille: the family card, which names a family the management
// window has just appended or put into edit, and stores it.
#pragma once

#include <QDialog>

class TMyButton;
class TMyLabel;
class TMyPanel;
namespace dbctrls {
class DBEdit;
}

class TFrmFicheFamille : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFicheFamille(QWidget* owner);
    ~TFrmFicheFamille() override; // FormDestroy

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel2;
    dbctrls::DBEdit* DBEdit1;
    TMyButton* BtnOk;
    TMyButton* BtnAnnuler;

    void BtnOkClick();
    void BtnAnnulerClick();
    void FormDestroy();

protected:
    void showEvent(QShowEvent* event) override;
};
