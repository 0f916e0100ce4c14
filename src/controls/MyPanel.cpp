// TMyPanel: the skinned panel every window is laid out on.
#include "controls/MyPanel.h"

#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Resources.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor fieldColor(187, 204, 205);
const QColor navy(0, 0, 128);

} // namespace

TMyPanel::TMyPanel(QWidget* owner)
    : QWidget(owner), skin_(ui::resourceBitmap(QStringLiteral("BMP_FOND")))
{
    ui::registerFonts();
    H = skin_.height();
    W = skin_.width();
    th = H / 3;
    tw = W / 3;
    // The tiles cover every pixel, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyFixedLook();
}

TMyPanel::~TMyPanel() = default;

void TMyPanel::applyFixedLook()
{
    QFont font = ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true);
    setFont(font);

    // Children that take their parent's colour get the field colour, and
    // their text, like the panel's font, is navy; disabled text keeps the
    // toolkit's grey.
    QPalette colours;
    colours.setColor(QPalette::Window, fieldColor);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            colours.setColor(group, role, navy);
    setPalette(colours);

    setEnabled(true);
    followParent();
    if (parentWidget()) setVisible(true);
}

void TMyPanel::followParent()
{
    // Client alignment: the panel fills its parent's client area and follows
    // it when the parent is resized.
    if (watchedParent_ != parentWidget()) {
        if (watchedParent_) watchedParent_->removeEventFilter(this);
        watchedParent_ = parentWidget();
        if (watchedParent_) watchedParent_->installEventFilter(this);
    }
    if (watchedParent_) setGeometry(watchedParent_->rect());
}

bool TMyPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        shownInParent_ = false;
        applyFixedLook();
    }
    return QWidget::event(event);
}

bool TMyPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedParent_) {
        if (event->type() == QEvent::Resize) setGeometry(watchedParent_->rect());
        // The parent's first show is when its window is made: whatever the
        // window's layout set on the panel since its construction gives way.
        if (event->type() == QEvent::Show && !shownInParent_) {
            shownInParent_ = true;
            applyFixedLook();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<TMyPanel::Tile> TMyPanel::tiling(const QSize& client, const QSize& skin)
{
    const int W = skin.width(), H = skin.height();
    const int tw = W / 3, th = H / 3;
    const int cw = client.width(), ch = client.height();
    QList<Tile> tiles;
    if (tw <= 0 || th <= 0) return tiles;

    // Source tiles, right and bottom edges excluded. The right column and
    // bottom row are taken from the skin's own edges, so with a skin whose
    // sizes are not multiples of 3 a few middle columns and rows never show.
    const QRect topLeft(0, 0, tw, th), topEdge(tw, 0, tw, th), topRight(W - tw, 0, tw, th);
    const QRect leftEdge(0, th, tw, th), centre(tw, th, tw, th), rightEdge(W - tw, th, tw, th);
    const QRect bottomLeft(0, H - th, tw, th), bottomEdge(tw, H - th, tw, th),
        bottomRight(W - tw, H - th, tw, th);

    // Truncated toward zero: no repeated row or column when the client area
    // is smaller than two tiles.
    const int n = (ch - th) / th;
    const int k = (cw - tw) / tw;

    tiles.append({topLeft, {0, 0}});
    for (int i = 1; i <= n; ++i)
        tiles.append({leftEdge, {0, i * th}});
    tiles.append({bottomLeft, {0, ch - th}});
    for (int j = 1; j <= k; ++j) {
        tiles.append({topEdge, {j * tw, 0}});
        for (int i = 1; i <= n; ++i)
            tiles.append({centre, {j * tw, i * th}});
        tiles.append({bottomEdge, {j * tw, ch - th}});
    }
    tiles.append({topRight, {cw - tw, 0}});
    for (int i = 1; i <= n; ++i)
        tiles.append({rightEdge, {cw - tw, i * th}});
    tiles.append({bottomRight, {cw - tw, ch - th}});
    return tiles;
}

void TMyPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const Tile& tile : tiling(size(), skin_.size()))
        painter.drawPixmap(tile.target, skin_, tile.source);
}
