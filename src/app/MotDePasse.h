// TFrmMotDePasse: asks for the password of a collection on a server, when the
// settings hold none. What is typed is never shown (the field echoes dots)
// and lives only as long as the dialog and the connection attempt.
#pragma once

#include <QDialog>

class QLineEdit;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmMotDePasse : public QDialog {
    Q_OBJECT
public:
    TFrmMotDePasse(QWidget* owner, const QString& collection, const QString& user);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    TMyLabel* MyLabel2;
    QLineEdit* EditMotDePasse;
    TMyButton* BtnOk;
    TMyButton* BtnAnnuler;

    QString password() const;

    void BtnOkClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* event) override;
};
