#include "app/Note.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/dbctrls/RichEdit.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Locations.h"
#include "toolkit/ui/Ui.h"

using forms::place;

TFrmNote::TFrmNote(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmNote"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Note"), {664, 386});

    RichEdit1 = place(new dbctrls::RichEdit(MyPanel1), "RichEdit1", {10, 8, 641, 327});
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Text that sets no font of its own shows in this one.
    RichEdit1->setControlFont(ui::ownFont(QStringLiteral("Arial"), 16, true), QColor(0, 0, 128));
    RichEdit1->setPlainTextStreaming(true); // its stored setting; switched before loading
    RichEdit1->setContentText(QString()); // one empty line until the note is loaded

    MyButton1 = place(new TMyButton(MyPanel1), "MyButton1", {280, 341, 80, 24});
    MyButton1->setCaption(QStringLiteral("&Ok"));
    connect(MyButton1, &TMyButton::clicked, this, &TFrmNote::MyButton1Click);

    // A note that cannot be read is reported before the window opens, which
    // then shows its one empty line.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

QString TFrmNote::notePath()
{
    return ui::Locations::current().note;
}

void TFrmNote::FormCreate()
{
    RichEdit1->setPlainTextStreaming(false); // rich text, then plain text when it is not
    RichEdit1->loadFromFile(notePath());
}

void TFrmNote::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TFrmNote::MyButton1Click()
{
    accept();
}
