// One of the three indent markers of a ruler: a small arrow the user drags
// along the ruler. It only reports the mouse; the window moves it.
#pragma once

#include <QWidget>

namespace card {

class RulerMarker : public QWidget {
    Q_OBJECT
public:
    // FirstLine points down from the top of the ruler (10 x 9); Left (10 x 11)
    // and Right (9 x 12) point up from below it.
    enum class Kind { FirstLine, Left, Right };

    RulerMarker(Kind kind, QWidget* ruler);
    Kind kind() const { return kind_; }
    // The character of the "Wingdings" symbol font this marker is drawn
    // with when that font is installed.
    QChar glyph() const;
    static bool hasSymbolFont();

signals:
    // x is relative to the marker, as the press, move or release reports it.
    void mouseDown(int x);
    void mouseMove(int x);
    void mouseUp(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind kind_;
};

} // namespace card
