// A push button of the program's skin as wide as its place: the bar windows'
// captions ("Ce que je peux préparer") are longer than the 80 pixels of the
// skin's frame, which is drawn with its two ends kept and its middle stretched.
#pragma once

#include "controls/MyButton.h"

class TBarButton : public TMyButton {
    Q_OBJECT
public:
    explicit TBarButton(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
};
