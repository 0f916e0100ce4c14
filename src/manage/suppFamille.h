// TFrmSuppFamille: asks before deleting the current family, and deletes it
// (the database deletes its cocktails with it).
#pragma once

#include <QDialog>

class TMyButton;
class TMyLabel;
class TMyPanel;
namespace ui {
class Label;
}
namespace dbctrls {
class DBEdit;
}

class TFrmSuppFamille : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSuppFamille(QWidget* owner);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    dbctrls::DBEdit* DBEdit1;
    ui::Label* Label1;
    TMyButton* MyButton1;
    TMyButton* MyButton2;

    void MyButton1Click();
    void MyButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
