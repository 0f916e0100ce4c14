// The three bitmap button skins.
#include "controls/MyButton.h"

TMyButton::TMyButton(QWidget* owner) : TMyControl(owner)
{
    loadStrip(QStringLiteral("BMP_BUTTONS"));
    // This sets only the default size. The frame width paintEvent uses comes from the strip (its
    // width divided by five), not from this geometry.
    setGeometry(0, 0, 80, 24);
}

TMyParcours::TMyParcours(QWidget* owner) : TMyControl(owner)
{
    loadStrip(QStringLiteral("BMP_PARCOURS"));
    // Apart from the strip it loads, this is identical to TMyParcours1.
    setGeometry(0, 0, 20, 24);
}

TMyParcours1::TMyParcours1(QWidget* owner) : TMyControl(owner)
{
    loadStrip(QStringLiteral("BMP_PARCOURS1"));
    setGeometry(0, 0, 20, 24);
}
