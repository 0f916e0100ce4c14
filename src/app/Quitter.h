// TFrmQuitter: the confirmation asked before the program ends.
#pragma once

#include <QDialog>

// Forward declarations suffice here, because the class holds only pointers to these controls.
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmQuitter : public QDialog {
    Q_OBJECT
public:
    explicit TFrmQuitter(QWidget* owner);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    TMyButton* BtnQuitter;
    TMyButton* BtnAnnuler;

    void BtnQuitterClick();
    void BtnAnnulerClick();

protected:
    // Centres the window each time it is shown.
    void showEvent(QShowEvent* event) override;
};
