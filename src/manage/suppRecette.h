// TFrmSuppRecette: asks before deleting the current cocktail, and deletes it.
#pragma once

#include <QDialog>

class TMyButton;
class TMyLabel;
class TMyPanel;
namespace dbctrls {
class DBEdit;
}

class TFrmSuppRecette : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSuppRecette(QWidget* owner);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    dbctrls::DBEdit* DBEdit1;
    TMyButton* MyButton1;
    TMyButton* MyButton2;

    void MyButton1Click();
    void MyButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
