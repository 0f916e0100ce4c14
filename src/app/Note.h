// TFrmNote: shows the note kept in note.rtf beside the executable. What the
// user types stays in the window: the file is never written.
#pragma once

#include <QDialog>

class TMyButton;
class TMyPanel;
namespace dbctrls {
class RichEdit;
}

class TFrmNote : public QDialog {
    Q_OBJECT
public:
    explicit TFrmNote(QWidget* owner);

    static QString notePath();

    TMyPanel* MyPanel1;
    dbctrls::RichEdit* RichEdit1;
    TMyButton* MyButton1;

    void FormCreate();
    void MyButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
};
