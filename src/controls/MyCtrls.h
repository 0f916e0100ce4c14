// TMyLabel, the transparent label of the skinned windows, and TMyControl,
// the base of the bitmap buttons: a control painted from a horizontal strip
// of five frames (normal, pressed, disabled, focused, hover) with its
// caption drawn over the frame.
#pragma once

#include "toolkit/ui/Label.h"

#include <QPixmap>
#include <QWidget>

// A label whose skin shows through behind its text; with no font of its own
// it takes the panel's navy bold font.
class TMyLabel : public ui::Label {
    Q_OBJECT
public:
    explicit TMyLabel(QWidget* owner);
};

class TMyControl : public QWidget {
    Q_OBJECT
public:
    // The frames of the strip, left to right. Frame 3 (normal with a focus
    // ring) is part of every strip but no state selects it.
    enum Frame { Normal = 0, Pressed = 1, Disabled = 2, Focused = 3, Hover = 4 };

    explicit TMyControl(QWidget* owner);
    ~TMyControl() override;

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    bool pressed() const { return pressed_; }
    bool hover() const { return hover_; }
    // The frame the last paint chose.
    int frameIndex() const { return frameIndex_; }
    int frameWidth() const { return fw_; }
    const QPixmap& strip() const { return strip_; }

signals:
    // Raised by the mouse handling before the control's own reaction.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMove(Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void clicked();
    void doubleClicked();

protected:
    // Loads the strip from the program's resources; derived constructors call it.
    void loadStrip(const QString& resourceName);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void leftButtonDown();
    // Inside: 0 <= x < width, 0 <= y <= height (the row just below counts).
    bool inside(const QPoint& position) const;
    int fontPointSize() const;

    QPixmap strip_;
    int fw_ = 0;
    bool pressed_ = false;
    bool hover_ = false;
    int frameIndex_ = Normal;
    QString caption_;
};
