// TFrmToujours: the names counted as always there (water, ice, sugar...),
// one per line, for the user to change.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmToujours : public QDialog {
    Q_OBJECT
public:
    TFrmToujours(QWidget* owner, const QStringList& names);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QPlainTextEdit* EditNoms;
    TMyButton* BtnOk;
    TMyButton* BtnAnnuler;

    // The names as typed, blank lines left out.
    QStringList names() const;
};
