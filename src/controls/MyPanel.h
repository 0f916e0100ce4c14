// TMyPanel: the skinned panel every window is laid out on. It fills its
// parent and paints the framed field of the skin bitmap BMP_FOND, cut in a
// 3 x 3 grid whose corners stay at the corners and whose edges and centre
// repeat to cover any size.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class TMyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMyPanel(QWidget* owner);
    ~TMyPanel() override;

    // Always a single space; the panel draws no caption.
    QString caption() const { return QStringLiteral(" "); }

    int skinWidth() const { return W; }
    int skinHeight() const { return H; }
    int tileWidth() const { return tw; }
    int tileHeight() const { return th; }

    // One step of the paint: the source rectangle of the skin copied 1:1 with
    // its top-left corner at `target`.
    struct Tile {
        QRect source;
        QPoint target;
    };
    // The steps for a client area of `client` and a skin of `skin`, in the
    // order they are drawn; later tiles cover earlier ones.
    static QList<Tile> tiling(const QSize& client, const QSize& skin);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The fixed look, applied at construction and again when the panel's
    // window is made (its parent's first show), so it overrides whatever a
    // window's layout set in between.
    void applyFixedLook();
    void followParent();

    QPixmap skin_;
    QWidget* watchedParent_ = nullptr;
    bool shownInParent_ = false;
    int H = 0;  // skin height
    int W = 0;  // skin width
    int th = 0; // tile height: H / 3
    int tw = 0; // tile width: W / 3
};
