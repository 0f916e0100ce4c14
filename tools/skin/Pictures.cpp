// Draws the main window's button pictures and the cocktail-glass icon.
#include "Pictures.h"

#include <cmath>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Every picture starts as a square of `size` pixels in premultiplied ARGB, cleared to transparent
// so that anything left unpainted stays see-through around the drawing.
QImage canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Open door: a mahogany frame around a warmly lit opening, the leaf swung
// out toward the viewer on its right-hand hinges.
QImage door()
{
    QImage image = canvas(48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The light beyond the door.
    QLinearGradient light(QPointF(0, 6), QPointF(0, 45));
    light.setColorAt(0, QColor(255, 242, 190));
    light.setColorAt(1, QColor(250, 196, 86));
    // The light fills exactly the opening of the frame drawn later (x 8 to 28, y 6 to 46), so the
    // frame's band covers its edges.
    p.fillRect(QRectF(8, 6, 20, 40), light);
    // Light falling on the floor in front of the door.
    QPainterPath floor;
    // The floor patch is a trapezoid 1.5 px high below the opening that shifts left toward the
    // bottom, painted at alpha 170 so it looks faint.
    floor.moveTo(8, 46);
    floor.lineTo(28, 46);
    floor.lineTo(22, 47.5);
    floor.lineTo(3, 47.5);
    floor.closeSubpath();
    p.fillPath(floor, QColor(250, 206, 110, 170));

    // The frame.
    const QColor wood(118, 62, 40), woodDark(70, 34, 22);
    p.setPen(QPen(woodDark, 1));
    p.setBrush(wood);
    QPainterPath frame;
    frame.addRect(QRectF(5, 3, 26, 43.5));
    frame.addRect(QRectF(8, 6, 20, 40.5));
    // With the odd-even rule the inner rectangle becomes a hole, so only the 3 px band is filled
    // with wood and the light painted earlier shows through the opening.
    frame.setFillRule(Qt::OddEvenFill);
    p.drawPath(frame);

    // The leaf, nearer the viewer at its free edge, so taller there.
    QPolygonF leaf;
    // The hinge edge at x 30 runs from y 6 to 46, matching the opening, while the free edge at x
    // 44 is 45.5 px tall (1.5 to 47), which gives the perspective.
    leaf << QPointF(30, 6) << QPointF(44, 1.5) << QPointF(44, 47) << QPointF(30, 46);
    QLinearGradient grain(QPointF(30, 0), QPointF(44, 0));
    grain.setColorAt(0, QColor(126, 66, 40));
    grain.setColorAt(1, QColor(178, 100, 58));
    p.setBrush(grain);
    p.setPen(QPen(woodDark, 1));
    p.drawPolygon(leaf);
    // Two sunken panels following the leaf's perspective.
    p.setPen(QPen(QColor(96, 48, 28), 1));
    p.setBrush(QColor(150, 80, 46));
    // Each panel's right edge at x 41.5 is lengthened or shortened so its top and bottom slope
    // with the leaf's.
    p.drawPolygon(QPolygonF() << QPointF(32.5, 9) << QPointF(41.5, 6) << QPointF(41.5, 22)
                              << QPointF(32.5, 23));
    p.drawPolygon(QPolygonF() << QPointF(32.5, 28) << QPointF(41.5, 28) << QPointF(41.5, 43)
                              << QPointF(32.5, 42));
    // The knob.
    QRadialGradient brass(QPointF(40.5, 25), 2.4);
    // The gradient's centre (40.5, 25) sits half a pixel up and left of the knob's centre (41,
    // 25.5), which puts the bright spot on its upper left.
    brass.setColorAt(0, QColor(255, 240, 170));
    brass.setColorAt(1, QColor(190, 130, 30));
    p.setPen(QPen(QColor(110, 70, 10), 0.7));
    p.setBrush(brass);
    p.drawEllipse(QPointF(41, 25.5), 2, 2);
    return image;
}

// A recipe sheet: cream paper with a folded corner and lines of text.
void sheet(QPainter& p, const QRectF& box)
{
    // The outline skips the top-right corner by `fold` px along both the top and the right edge.
    const qreal fold = 8;
    QPainterPath paper;
    paper.moveTo(box.topLeft());
    paper.lineTo(box.right() - fold, box.top());
    paper.lineTo(box.right(), box.top() + fold);
    paper.lineTo(box.bottomRight());
    paper.lineTo(box.bottomLeft());
    paper.closeSubpath();
    // A soft shadow to the lower right.
    p.fillPath(paper.translated(1.5, 1.5), QColor(0, 0, 0, 50));
    // The shadow was filled first, 1.5 px down and right, so the paper drawn over it hides it
    // except along the right and bottom edges.
    QLinearGradient cream(box.topLeft(), box.bottomRight());
    cream.setColorAt(0, QColor(255, 253, 246));
    cream.setColorAt(1, QColor(246, 236, 214));
    p.setPen(QPen(QColor(128, 112, 96), 1));
    p.setBrush(cream);
    p.drawPath(paper);
    // The fold.
    QPainterPath corner;
    // The fold triangle shares the paper's cut edge and is filled darker, like the back of the
    // turned page.
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(226, 212, 186));
    p.drawPath(corner);
    // Title line and text lines.
    p.setPen(QPen(QColor(150, 60, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The title line stops fold + 3 px short of the right edge, clear of the folded corner.
    p.drawLine(QPointF(box.left() + 4, box.top() + 5),
               QPointF(box.right() - fold - 3, box.top() + 5));
    p.setPen(QPen(QColor(120, 130, 150), 1, Qt::SolidLine, Qt::RoundCap));
    // Lines are 4 px apart from 10 px below the top while above bottom - 3; the recipe sheet (top
    // 2.5, bottom 42.5) gets seven, y 12.5 to 36.5.
    for (qreal y = box.top() + 10; y < box.bottom() - 3; y += 4)
        p.drawLine(QPointF(box.left() + 4, y), QPointF(box.right() - 4, y));
}

// A cocktail glass with its red drink and a cherry, standing in `box`.
void cocktailGlass(QPainter& p, const QRectF& box, const QColor& drink)
{
    // The bowl is a triangle from the two top corners to the apex at 58% of the height; for the
    // recipe glass (22, 20, 22 x 27) the apex is (33, 35.66).
    const qreal w = box.width(), h = box.height();
    const QPointF apex(box.left() + w / 2, box.top() + h * 0.58);
    QPainterPath bowl;
    bowl.moveTo(box.topLeft());
    bowl.lineTo(box.topRight());
    bowl.lineTo(apex);
    bowl.closeSubpath();
    // The drink fills the bowl up to a little below its rim.
    QPainterPath level;
    // The level rectangle starts 10% below the rim and reaches past the apex, so its intersection
    // with the bowl gives a flat surface with clear glass above it.
    level.addRect(QRectF(box.left(), box.top() + h * 0.1, w, h));
    QLinearGradient liquid(box.topLeft(), QPointF(box.left(), apex.y()));
    liquid.setColorAt(0, drink.lighter(125));
    liquid.setColorAt(1, drink.darker(130));
    // The pale tint covers the whole bowl first and the drink goes over its lower part, both
    // before the outline so the outline stays on top.
    p.fillPath(bowl, QColor(235, 245, 250, 150));
    p.fillPath(bowl.intersected(level), liquid);
    // Cherry on a pick.
    const QPointF cherry(box.left() + w * 0.68, box.top() + h * 0.02);
    p.setPen(QPen(QColor(90, 60, 30), 1));
    p.drawLine(cherry, QPointF(box.left() + w * 0.9, box.top() - h * 0.16));
    // The gradient is centred 0.7 px up and left of the cherry and spans 0.12 of the width against
    // a 0.1 radius, putting the highlight off-centre.
    QRadialGradient red(cherry + QPointF(-0.7, -0.7), w * 0.12);
    red.setColorAt(0, QColor(255, 140, 140));
    red.setColorAt(1, QColor(170, 0, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(cherry, w * 0.1, w * 0.1);
    // Glass outline, stem and foot.
    const QColor glass(70, 80, 95);
    p.setPen(QPen(glass, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without NoBrush, drawing the bowl's outline would refill it over the drink.
    p.setBrush(Qt::NoBrush);
    p.drawPath(bowl);
    // The stem stops 6% above the bottom, where the foot ellipse, centred 5% above it, overlaps
    // its end.
    p.drawLine(apex, QPointF(apex.x(), box.bottom() - h * 0.06));
    p.setBrush(QColor(235, 245, 250, 200));
    p.drawEllipse(QPointF(apex.x(), box.bottom() - h * 0.05), w * 0.3, h * 0.05);
    // A glint on the bowl.
    p.setPen(QPen(QColor(255, 255, 255, 210), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.left() + w * 0.2, box.top() + h * 0.1),
               QPointF(box.left() + w * 0.38, box.top() + h * 0.36));
}

QImage recipe()
{
    QImage image = canvas(48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The glass is drawn after the sheet, so it stands over the sheet's lower right; its box ends
    // at y 47, inside the canvas.
    sheet(p, QRectF(5.5, 2.5, 28, 40));
    cocktailGlass(p, QRectF(22, 20, 22, 27), QColor(214, 28, 44));
    return image;
}

void arrow(QPainter& p, const QPointF& tip, qreal length, bool left)
{
    // s mirrors the shape: with left true the tip is the leftmost point and the arrow extends
    // right. The head is 7 px long and 12 px tall, and the 5 px shaft reaches `length` from the
    // tip.
    const qreal s = left ? 1 : -1;
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip.x() + s * 7, tip.y() - 6);
    path.lineTo(tip.x() + s * 7, tip.y() - 2.5);
    path.lineTo(tip.x() + s * length, tip.y() - 2.5);
    path.lineTo(tip.x() + s * length, tip.y() + 2.5);
    path.lineTo(tip.x() + s * 7, tip.y() + 2.5);
    path.lineTo(tip.x() + s * 7, tip.y() + 6);
    path.closeSubpath();
    QLinearGradient blue(QPointF(0, tip.y() - 6), QPointF(0, tip.y() + 6));
    blue.setColorAt(0, QColor(110, 170, 255));
    blue.setColorAt(1, QColor(20, 70, 190));
    p.setPen(QPen(QColor(10, 40, 120), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(blue);
    p.drawPath(path);
}

QImage browse()
{
    QImage image = canvas(48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p, QRectF(10.5, 1.5, 27, 38));
    cocktailGlass(p, QRectF(21, 17, 17, 21), QColor(214, 28, 44));
    // Both arrows are centred on y 40: the left one spans x 1 to 17 and the right one x 47 back to
    // 31.
    arrow(p, QPointF(1, 40), 16, true);
    arrow(p, QPointF(47, 40), 16, false);
    return image;
}

// A golden ball with a white question mark.
QImage help()
{
    QImage image = canvas(48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // The shadow is offset (1.5, 2) and half a pixel smaller than the ball, so it shows only at
    // the lower right.
    p.drawEllipse(centre + QPointF(1.5, 2), 20.5, 20.5);
    // The gradient's centre is 7 px left and 8 px up from the ball's, and its radius of 26 exceeds
    // the 21 px ball, so the ball darkens toward the lower right.
    QRadialGradient gold(centre + QPointF(-7, -8), 26);
    gold.setColorAt(0, QColor(255, 246, 190));
    gold.setColorAt(0.35, QColor(246, 200, 60));
    gold.setColorAt(0.8, QColor(206, 140, 16));
    gold.setColorAt(1, QColor(150, 92, 6));
    p.setPen(QPen(QColor(128, 80, 6), 1));
    p.setBrush(gold);
    p.drawEllipse(centre, 21, 21);

    QPainterPath mark;
    mark.moveTo(17.5, 18);
    mark.cubicTo(17.5, 10.5, 31, 10.5, 31, 18);
    mark.cubicTo(31, 23, 24, 23.5, 24, 29);
    // Outline first, for contrast on the bright top of the ball.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 95, 10), 6.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 95, 10));
    p.drawEllipse(QPointF(24, 35.5), 3.6, 3.6);
    p.setBrush(Qt::NoBrush);
    // The 4.6 px white stroke over the 6.8 px brown one leaves 1.1 px of brown on each side; the
    // dot's radii, 2.5 over 3.6, leave the same border.
    p.setPen(QPen(Qt::white, 4.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 35.5), 2.5, 2.5);
    return image;
}

// The program's icon: a cocktail glass with an amber-red drink and a slice
// of lemon on its rim.
QImage icon()
{
    QImage image = canvas(32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(3, 5, 26, 26.5);
    const QPointF apex(16, 20);
    QPainterPath bowl;
    bowl.moveTo(box.left(), box.top());
    bowl.lineTo(box.right(), box.top());
    bowl.lineTo(apex);
    bowl.closeSubpath();
    QPainterPath level;
    // The level spans the whole width from 2.5 px below the rim at y 5, so the drink fills the
    // bowl from y 7.5 down to the apex.
    level.addRect(QRectF(0, box.top() + 2.5, 32, 32));
    QLinearGradient drink(QPointF(0, box.top()), QPointF(0, apex.y()));
    drink.setColorAt(0, QColor(255, 120, 60));
    drink.setColorAt(1, QColor(190, 20, 40));
    p.fillPath(bowl, QColor(230, 244, 250, 170));
    p.fillPath(bowl.intersected(level), drink);
    const QColor glass(60, 70, 88);
    p.setPen(QPen(glass, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bowl);
    p.drawLine(apex, QPointF(16, 28.5));
    p.setBrush(QColor(225, 240, 248));
    p.drawEllipse(QPointF(16, 29), 7, 1.8);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 7.5), QPointF(12.5, 13.5));
    // The lemon slice, hooked on the rim.
    QRadialGradient lemon(QPointF(25, 5), 5.5);
    lemon.setColorAt(0, QColor(255, 252, 200));
    lemon.setColorAt(0.75, QColor(255, 226, 60));
    lemon.setColorAt(1, QColor(220, 170, 0));
    p.setPen(QPen(QColor(170, 130, 0), 0.8));
    p.setBrush(lemon);
    // The slice's centre (25, 5) lies on the rim line, and the bowl's right corner (29, 5) falls
    // inside the 5 px disc.
    p.drawEllipse(QPointF(25, 5), 5, 5);
    p.setPen(QPen(QColor(236, 190, 30), 0.7));
    // k times a quarter of pi gives diameters at 0, 45, 90 and 135 degrees, each 7.2 px long
    // through the centre, dividing the slice into eight segments.
    for (int k = 0; k < 4; ++k) {
        const qreal a = k * 3.14159 / 4;
        p.drawLine(QPointF(25 - 3.6 * std::cos(a), 5 - 3.6 * std::sin(a)),
                   QPointF(25 + 3.6 * std::cos(a), 5 + 3.6 * std::sin(a)));
    }
    return image;
}

} // namespace

QList<NamedPicture> pictures()
{
    // Each call draws all five pictures afresh and pairs each with its file name, in this order.
    return {
        {QStringLiteral("GLYPH_QUITTER.png"), door()},
        {QStringLiteral("GLYPH_GESTION.png"), recipe()},
        {QStringLiteral("GLYPH_VISUALISATION.png"), browse()},
        {QStringLiteral("GLYPH_AIDE.png"), help()},
        {QStringLiteral("ICON_COCKTAIL.png"), icon()},
    };
}
