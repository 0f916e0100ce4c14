// The three bitmap button skins: push buttons (TMyButton) and the two kinds
// of record-navigation arrows (TMyParcours, TMyParcours1). All behaviour is
// TMyControl's; each loads its own strip and takes its default size.
#pragma once

#include "controls/MyCtrls.h"

// Push button, 80 x 24, strip BMP_BUTTONS.
class TMyButton : public TMyControl {
    Q_OBJECT
public:
    explicit TMyButton(QWidget* owner);
};

// Navigation arrow on a grey-green surround, 20 x 24, strip BMP_PARCOURS.
class TMyParcours : public TMyControl {
    Q_OBJECT
public:
    explicit TMyParcours(QWidget* owner);
};

// Navigation arrow on a pale teal surround, 20 x 24, strip BMP_PARCOURS1.
class TMyParcours1 : public TMyControl {
    Q_OBJECT
public:
    explicit TMyParcours1(QWidget* owner);
};
