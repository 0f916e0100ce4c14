// TfrmAProposDe: the about box.
#pragma once

#include <QDialog>

class QLabel;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TfrmAProposDe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAProposDe(QWidget* owner);

    // Set once in the constructor; each widget is created with MyPanel1 or the dialog's panel as
    // its parent.
    TMyPanel* MyPanel1;
    QLabel* Image;
    // A plain QWidget, because its real type exists only inside AProposDe.cpp.
    QWidget* Shape1;
    TMyLabel* MyLabel2;
    TMyLabel* MyLabel3;
    TMyLabel* MyLabel4;
    TMyLabel* MyLabel5;
    TMyLabel* MyLabel6;
    TMyLabel* MyLabel7;
    TMyLabel* Label1;
    TMyButton* MyButton1;

    void MyButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
