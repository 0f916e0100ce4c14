/*
 * Builds the about dialog in code on the panel that forms::setUpWindow gives for a 406×233 window.
 * That panel holds a scaled picture, a shaded rounded box, caption and value labels laid over that
 * box, a word-wrapped notice and an Ok button. infoLabel gives every caption and value the same
 * 80×13 size, and only the colour and ownFont's last argument tell the two apart. The dialog
 * centres itself each time it is shown, and the button closes it by accepting it.
 */
#include "app/AProposDe.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Resources.h"

#include <QLabel>
#include <QPainter>

using forms::place;

namespace {

// A rectangle with curved corners, filled, with a thin black outline.
class RoundRect : public QWidget {
public:
    RoundRect(QWidget* parent, const QColor& fill) : QWidget(parent), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(fill_);
        // The corner radius is an eighth of the shorter side: for Shape1, 230×105 gives 105 / 8 =
        // 13 pixels.
        const int radius = std::min(width(), height()) / 8;
        // Pulling the edges in by half a pixel puts the one-pixel pen on pixel centres, so the
        // antialiased outline is not clipped at the widget's border.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    QColor fill_;
};

TMyLabel* infoLabel(QWidget* parent, const char* name, QPoint at, const QString& caption,
                    bool value)
{
    auto* l = place(new TMyLabel(parent), name, {at, QSize(80, 13)});
    l->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, value));
    forms::setTextColor(l, value ? QColor(0, 0, 255) : QColor(0, 0, 0));
    l->setCaption(caption);
    return l;
}

} // namespace

TfrmAProposDe::TfrmAProposDe(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAProposDe"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("A Propos de ..."), {406, 233});

    Image = place(new QLabel(MyPanel1), "Image", {61, 49, 44, 48});
    Image->setScaledContents(true);
    Image->setPixmap(ui::resourcePicture(QStringLiteral("ICON_COCKTAIL.png")));

    // Created after Image and before the labels, it sits below the labels placed at x 174 to 254,
    // which are later siblings and so are drawn over it.
    Shape1 = place(new RoundRect(MyPanel1, QColor(249, 216, 153)), "Shape1", {151, 18, 230, 105});

    MyLabel2 = infoLabel(MyPanel1, "MyLabel2", {174, 50}, QStringLiteral("Programme :"), false);
    MyLabel3 = infoLabel(MyPanel1, "MyLabel3", {174, 68}, QStringLiteral("Version :"), false);
    MyLabel4 = infoLabel(MyPanel1, "MyLabel4", {174, 87}, QStringLiteral("Création : "), false);
    MyLabel5 = infoLabel(MyPanel1, "MyLabel5", {254, 51}, QStringLiteral("Brimvale"), true);
    MyLabel6 = infoLabel(MyPanel1, "MyLabel6", {233, 68}, QStringLiteral("1.01"), true);
    MyLabel7 = infoLabel(MyPanel1, "MyLabel7", {238, 87}, QStringLiteral("Octobre 2004"), true);

    // Label1 gets a fixed 251×60 box and word wrap, so the two sentences wrap inside it.
    Label1 = place(new TMyLabel(MyPanel1), "Label1", {25, 142, 251, 60});
    Label1->setAutoSize(false);
    Label1->setWordWrap(true);
    Label1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    forms::setTextColor(Label1, Qt::black);
    Label1->setCaption(QStringLiteral(
        "Brimvale garde vos recettes de cocktails, vos notes et vos illustrations. "
        "L'abus d'alcool est dangereux pour la santé : à consommer avec modération."));

    MyButton1 = place(new TMyButton(MyPanel1), "MyButton1", {302, 151, 81, 24});
    MyButton1->setCaption(QStringLiteral("&Ok"));
    // MyButton1Click accepts, so exec() returns QDialog::Accepted.
    connect(MyButton1, &TMyButton::clicked, this, &TfrmAProposDe::MyButton1Click);
}

void TfrmAProposDe::showEvent(QShowEvent* event)
{
    // Runs on every show, before the base class handles the event.
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TfrmAProposDe::MyButton1Click()
{
    accept();
}
