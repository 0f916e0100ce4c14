// Draws the skin bitmaps.
#include "SkinBitmaps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The frame: a mauve leaning to mahogany, with amber trim.
const QColor frameBand(132, 74, 88);
const QColor frameLight(192, 138, 152);
const QColor frameShadow(86, 43, 56);
const QColor frameOutline(54, 24, 34);
const QColor amber(218, 164, 76);
const QColor rimDark(118, 134, 137);
const QColor rimLight(236, 243, 243);

// Fills the part of `ring` on the upper-left of the diagonals through the
// top-right and bottom-left corners with `light`, the rest with `dark`:
// the two halves of a bevel.
void bevel(QPainter& p, const QPainterPath& ring, const QRectF& box, const QColor& light,
           const QColor& dark)
{
    const qreal side = std::min(box.width(), box.height()) / 2;
    QPolygonF upperLeft;
    upperLeft << box.topLeft() << box.topRight() << QPointF(box.right() - side, box.top() + side)
              << QPointF(box.left() + side, box.bottom() - side) << box.bottomLeft();
    QPainterPath lightPart;
    lightPart.addPolygon(upperLeft);
    lightPart.closeSubpath();
    p.fillPath(ring.intersected(lightPart), light);
    p.fillPath(ring.subtracted(lightPart), dark);
}

QPainterPath ring(const QRectF& outer, qreal outerRadius, const QRectF& inner, qreal innerRadius)
{
    QPainterPath a, b;
    if (outerRadius > 0)
        a.addRoundedRect(outer, outerRadius, outerRadius);
    else
        a.addRect(outer);
    if (innerRadius > 0)
        b.addRoundedRect(inner, innerRadius, innerRadius);
    else
        b.addRect(inner);
    return a.subtracted(b);
}

void rivet(QPainter& p, QPointF centre)
{
    QRadialGradient shine(centre + QPointF(-0.8, -0.8), 3.2);
    shine.setColorAt(0, QColor(255, 236, 170));
    shine.setColorAt(0.6, amber);
    shine.setColorAt(1, QColor(140, 90, 30));
    p.setPen(QPen(frameOutline, 0.6));
    p.setBrush(shine);
    p.drawEllipse(centre, 2.6, 2.6);
}

struct Look {
    QColor top, bottom, outline, sheen;
    bool gloss;
};

// One button face in `shape`, filling `box`: a vertical gradient, an outline,
// and for raised looks a soft gloss on the upper half.
void face(QPainter& p, const QPainterPath& shape, const QRectF& box, const Look& look)
{
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    p.fillPath(shape, fill);
    if (look.gloss) {
        QLinearGradient gloss(box.topLeft(), QPointF(box.left(), box.center().y()));
        QColor white(255, 255, 255, 90);
        gloss.setColorAt(0, white);
        white.setAlpha(10);
        gloss.setColorAt(1, white);
        QPainterPath upper;
        upper.addRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.5));
        p.fillPath(shape.intersected(upper), gloss);
    } else {
        // Sunken: the top edge lies in shadow.
        QLinearGradient shade(box.topLeft(), QPointF(box.left(), box.top() + 5));
        shade.setColorAt(0, QColor(0, 0, 0, 110));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillPath(shape, shade);
    }
    if (look.sheen.isValid()) {
        p.setPen(QPen(look.sheen, 1));
        p.setBrush(Qt::NoBrush);
        p.save();
        p.setClipRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.45));
        p.drawPath(shape.translated(0, 1).intersected(shape));
        p.restore();
    }
    p.setPen(QPen(look.outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

const Look normalLook{QColor(152, 72, 58), QColor(96, 36, 28), QColor(58, 20, 16),
                      QColor(214, 150, 126, 160), true};
const Look pressedLook{QColor(74, 26, 20), QColor(112, 44, 34), QColor(36, 10, 8), QColor(), false};
const Look disabledLook{QColor(214, 210, 204), QColor(214, 210, 204), QColor(150, 146, 140),
                        QColor(), true};
const Look hoverLook{QColor(190, 104, 70), QColor(132, 58, 38), QColor(72, 28, 18),
                     QColor(240, 190, 150, 170), true};

// The five frames of a strip, each `frame` wide, shaped by `shapeAt`.
template <typename Shape> QImage strip(int frame, int height, const QColor& surround, Shape shapeAt)
{
    QImage image(frame * 5, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(surround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Look looks[5] = {normalLook, pressedLook, disabledLook, normalLook, hoverLook};
    for (int i = 0; i < 5; ++i) {
        const QRectF box(i * frame + 0.5, 0.5, frame - 1, height - 1);
        const QPainterPath shape = shapeAt(box);
        // Disabled: flat, no gloss.
        Look look = looks[i];
        if (i == 2) look.gloss = false, look.sheen = QColor();
        face(p, shape, box, look);
        if (i == 2) {
            // Flat grey: no shading at all, only the outline.
            p.fillPath(shape, look.top);
            p.setPen(QPen(look.outline, 1));
            p.drawPath(shape);
        }
        if (i == 3) {
            // The focus ring: cream dots inside the outline.
            QPen dots(QColor(255, 251, 240), 1, Qt::CustomDashLine);
            dots.setDashPattern({1, 2});
            p.setPen(dots);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.drawPath(shapeAt(box.adjusted(3, 3, -3, -3)));
            p.setRenderHint(QPainter::Antialiasing);
        }
    }
    return image;
}

} // namespace

QImage drawFond()
{
    const int W = 389, H = 235;
    const qreal band = 11, radius = 7;
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(skinField);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF outer(0, 0, W, H);
    const QRectF field(band, band, W - 2 * band, H - 2 * band);

    // The band, with the inner edge: an amber trim, then the field sunk below it.
    p.fillPath(ring(outer, 0, field, radius), frameBand);
    const QRectF trim = field.adjusted(-3, -3, 3, 3);
    p.fillPath(ring(trim, radius + 3, trim.adjusted(1.5, 1.5, -1.5, -1.5), radius + 1.5), amber);
    bevel(p, ring(field.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, field, radius), outer,
          frameShadow, frameLight);
    bevel(p, ring(field, radius, field.adjusted(1, 1, -1, -1), radius - 1), outer, rimDark,
          rimLight);

    // The raised tab in the bottom-right corner, grown out of the band, with
    // its grip mark and a stud. It stays inside the outer bevel, with its own
    // outline all round, so that it sits within the frame.
    const QRectF tab(field.right() - 28, field.bottom() - 19, 28 + band - 4, 19 + band - 4);
    QPainterPath tabShape;
    tabShape.addRoundedRect(tab, 5, 5);
    p.setPen(QPen(frameOutline, 1));
    p.setBrush(frameBand);
    p.drawPath(tabShape.translated(-0.5, -0.5));
    QPainterPath tabFace;
    tabFace.addRoundedRect(tab.adjusted(1.5, 1.5, 0, 0), 4, 4);
    QPainterPath tabInner;
    tabInner.addRoundedRect(tab.adjusted(2.5, 2.5, 0, 0), 3.5, 3.5);
    p.fillPath(tabFace.subtracted(tabInner), frameLight);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int gx = int(tab.right()) - 4, gy = int(tab.bottom()) - 4;
    for (int k = 0; k < 3; ++k) {
        const int d = 4 + 4 * k;
        p.setPen(frameLight);
        p.drawLine(gx - d, gy, gx, gy - d);
        p.setPen(frameOutline);
        p.drawLine(gx - d + 1, gy, gx, gy - d + 1);
    }
    p.setRenderHint(QPainter::Antialiasing);

    // The raised outer bevel and outline, over everything.
    bevel(p, ring(outer.adjusted(1, 1, -1, -1), 0, outer.adjusted(3, 3, -3, -3), 0), outer,
          frameLight, frameShadow);
    p.fillPath(ring(outer, 0, outer.adjusted(1, 1, -1, -1), 0), frameOutline);

    // Rivets in three corners of the band; the fourth carries the tab's stud.
    for (QPointF at : {QPointF(5.5, 5.5), QPointF(W - 5.5, 5.5), QPointF(5.5, H - 5.5)})
        rivet(p, at);
    rivet(p, QPointF(tab.left() + 7, tab.top() + 7));
    return image;
}

QImage drawButtonStrip()
{
    return strip(80, 24, skinField, [](const QRectF& box) {
        QPainterPath pill;
        const qreal r = box.height() / 2;
        pill.addRoundedRect(box, r, r);
        return pill;
    });
}

QImage drawParcoursStrip(const QColor& surround)
{
    return strip(20, 24, surround, [](const QRectF& box) {
        QPainterPath oval;
        oval.addEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
        return oval;
    });
}
