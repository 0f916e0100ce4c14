// Draws the 16 x 16 pictures of the rich-text tool bars.
#include "ToolBarPictures.h"

#include <functional>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor outline(70, 70, 80);
const QColor paper(255, 255, 255);
const QColor ink(30, 30, 40);

// body paints onto a cleared, antialiased 16 x 16 canvas; each picture below supplies only its
// body.
QImage draw(const std::function<void(QPainter&)>& body)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    body(p);
    return image;
}

// A page with a folded top-right corner; lines of text when `lines`.
void page(QPainter& p, const QRectF& box, bool lines)
{
    const qreal fold = 4;
    QPainterPath shape;
    shape.moveTo(box.topLeft());
    shape.lineTo(box.right() - fold, box.top());
    shape.lineTo(box.right(), box.top() + fold);
    shape.lineTo(box.bottomRight());
    shape.lineTo(box.bottomLeft());
    shape.closeSubpath();
    p.setPen(QPen(outline, 1));
    p.setBrush(paper);
    p.drawPath(shape);
    p.setBrush(QColor(220, 224, 232));
    QPainterPath corner;
    // The corner path is left open: the brush still fills the triangle, but the pen strokes only
    // its two inner edges, and the diagonal comes from the page outline.
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    p.drawPath(corner);
    if (!lines) return;
    p.setPen(QPen(QColor(130, 145, 175), 1));
    // Lines are 2 px apart from 5 px below the top while above bottom - 1; the 10 px pages in
    // copy() (tops 1.5 and 4.5) get two lines each.
    for (qreal y = box.top() + 5; y < box.bottom() - 1; y += 2)
        p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
}

QImage newDocument()
{
    return draw([](QPainter& p) {
        // The page has no lines, and the orange cross centred at (2.5, 3) overlaps its top-left
        // corner.
        page(p, QRectF(3.5, 1.5, 10, 13), false);
        // A small sparkle: a new, empty document.
        p.setPen(QPen(QColor(230, 160, 20), 1));
        p.drawLine(QPointF(2.5, 1), QPointF(2.5, 5));
        p.drawLine(QPointF(0.5, 3), QPointF(4.5, 3));
    });
}

QImage open()
{
    return draw([](QPainter& p) {
        const QColor dark(160, 110, 20);
        p.setPen(QPen(dark, 1));
        p.setBrush(QColor(232, 186, 70));
        QPainterPath back;
        // The folder's back, with its tab stepping down from x 5.5 to 6.5 along the top.
        back.moveTo(1.5, 13.5);
        back.lineTo(1.5, 3.5);
        back.lineTo(5.5, 3.5);
        back.lineTo(6.5, 5);
        back.lineTo(12.5, 5);
        back.lineTo(12.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        QLinearGradient front(QPointF(0, 7), QPointF(0, 14));
        front.setColorAt(0, QColor(255, 222, 120));
        front.setColorAt(1, QColor(240, 180, 50));
        p.setBrush(front);
        QPolygonF flap;
        // The flap's top edge is shifted 3 px right of its bottom, and it is drawn over the back
        // so the folder looks open.
        flap << QPointF(1.5, 13.5) << QPointF(4.5, 7.5) << QPointF(15.5, 7.5)
             << QPointF(12.5, 13.5);
        p.drawPolygon(flap);
    });
}

QImage save()
{
    return draw([](QPainter& p) {
        // The disk's top-right corner is cut diagonally from (12.5, 1.5) to (14.5, 3.5).
        QPainterPath disk;
        disk.moveTo(1.5, 1.5);
        disk.lineTo(12.5, 1.5);
        disk.lineTo(14.5, 3.5);
        disk.lineTo(14.5, 14.5);
        disk.lineTo(1.5, 14.5);
        disk.closeSubpath();
        p.setPen(QPen(QColor(20, 40, 90), 1));
        p.setBrush(QColor(52, 96, 176));
        p.drawPath(disk);
        // Label and shutter.
        p.setPen(Qt::NoPen);
        // With no pen, the label, the shutter and the slot in the shutter are plain fills laid
        // over the blue body.
        p.setBrush(paper);
        p.drawRect(QRectF(4, 2, 8, 5));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(4, 10, 8, 4.5));
        p.setBrush(QColor(52, 96, 176));
        p.drawRect(QRectF(9, 11, 1.8, 2.8));
    });
}

QImage print()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(outline, 1));
        p.setBrush(paper);
        // The sheet going in is drawn before the body so that it sits behind it; the sheet coming
        // out (y 10.5 to 14.5) is drawn after, in front.
        p.drawRect(QRectF(4.5, 1.5, 7, 6));
        QLinearGradient body(QPointF(0, 6), QPointF(0, 12));
        body.setColorAt(0, QColor(214, 216, 222));
        body.setColorAt(1, QColor(150, 154, 164));
        p.setBrush(body);
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(QPen(QColor(130, 145, 175), 1));
        p.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 190, 80));
        p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
    });
}

QImage undo()
{
    return draw([](QPainter& p) {
        const QColor blue(36, 90, 190);
        QPainterPath curve;
        curve.moveTo(5, 6);
        // The curve starts at (5, 6), inside the triangular head, which is drawn after it so the 2
        // px round-capped stroke seems to come out of the arrow.
        curve.cubicTo(11, 4, 15, 8, 13, 12);
        curve.cubicTo(12, 14, 9, 14.5, 7, 14);
        p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        QPolygonF head;
        head << QPointF(1, 6.5) << QPointF(6.5, 1.5) << QPointF(7, 10.5);
        p.setPen(QPen(blue, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(blue);
        p.drawPolygon(head);
    });
}

QImage cut()
{
    return draw([](QPainter& p) {
        // Blades crossing above two ring handles.
        p.setPen(QPen(QColor(120, 126, 136), 1.4, Qt::SolidLine, Qt::RoundCap));
        // The grey blades cross above the two red rings, and the dark dot at (8, 6.6) sits between
        // them on the centre line.
        p.drawLine(QPointF(5.5, 9.5), QPointF(11, 1));
        p.drawLine(QPointF(10.5, 9.5), QPointF(5, 1));
        p.setPen(QPen(QColor(200, 30, 40), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 70));
        p.drawEllipse(QPointF(8, 6.6), 0.9, 0.9);
    });
}

QImage copy()
{
    return draw([](QPainter& p) {
        // The second page, offset (5, 3), is drawn over the first and hides that page's lower
        // right.
        page(p, QRectF(1.5, 1.5, 8, 10), true);
        page(p, QRectF(6.5, 4.5, 8, 10), true);
    });
}

QImage paste()
{
    return draw([](QPainter& p) {
        p.setPen(QPen(QColor(100, 64, 30), 1));
        p.setBrush(QColor(190, 130, 70));
        // Drawing order: first the board, then its clip across the top, then a lined page over the
        // board's right side.
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(190, 195, 205));
        p.setPen(QPen(outline, 1));
        p.drawRoundedRect(QRectF(4.5, 1.5, 4, 2.5), 0.8, 0.8);
        page(p, QRectF(6.5, 5.5, 8, 9.5), true);
    });
}

QImage letter(const QString& text, bool bold, bool italic, bool underline)
{
    // The lambda captures text and flags by reference; draw calls it before letter returns.
    return draw([&](QPainter& p) {
        // When this family is missing, Qt substitutes another font, so the letter's shape depends
        // on the fonts installed.
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(15);
        font.setBold(bold);
        font.setItalic(italic);
        p.setFont(font);
        p.setPen(ink);
        // The text rectangle is shifted up one pixel and ends at y 14, which leaves the row below
        // for the underline, a 1.5 px bar from x 3 to 13.
        p.drawText(QRectF(0, -1, 16, 15), Qt::AlignCenter, text);
        if (underline) p.fillRect(QRectF(3, 14, 10, 1.5), ink);
    });
}

// Four lines of text placed by `place` (line index, length) -> left edge.
QImage alignment(const std::function<qreal(int, qreal)>& place)
{
    return draw([&](QPainter& p) {
        // With antialiasing off, the bars have no blended edges. There are five bars, 1 px high at
        // y 2, 5, 8, 11 and 14; place maps each bar's index and length to its left edge.
        p.setRenderHint(QPainter::Antialiasing, false);
        const qreal lengths[] = {14, 9, 12, 7, 14};
        for (int i = 0; i < 5; ++i)
            p.fillRect(QRectF(place(i, lengths[i]), 2 + i * 3, lengths[i], 1), ink);
    });
}

QImage bullets()
{
    return draw([](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            // Rows are 5 px apart at y 3, 8 and 13; each bar starts at int(y).
            const qreal y = 3 + i * 5;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(36, 90, 190));
            p.drawEllipse(QPointF(2.5, y), 1.6, 1.6);
            p.fillRect(QRect(6, int(y), 9, 1), ink);
        }
    });
}

} // namespace

QList<NamedPicture> toolBarPictures()
{
    // Fifteen pictures, in this order. The italic letter is drawn both bold and slanted; left bars
    // start at x 1, centred bars at (16 - length) / 2 (3.5 for a 9 px bar), and right bars end at
    // x 15.
    return {
        {QStringLiteral("TOOL_NEW.png"), newDocument()},
        {QStringLiteral("TOOL_OPEN.png"), open()},
        {QStringLiteral("TOOL_SAVE.png"), save()},
        {QStringLiteral("TOOL_PRINT.png"), print()},
        {QStringLiteral("TOOL_UNDO.png"), undo()},
        {QStringLiteral("TOOL_CUT.png"), cut()},
        {QStringLiteral("TOOL_COPY.png"), copy()},
        {QStringLiteral("TOOL_PASTE.png"), paste()},
        {QStringLiteral("TOOL_BOLD.png"), letter(QStringLiteral("B"), true, false, false)},
        {QStringLiteral("TOOL_ITALIC.png"), letter(QStringLiteral("I"), true, true, false)},
        {QStringLiteral("TOOL_UNDERLINE.png"), letter(QStringLiteral("U"), false, false, true)},
        {QStringLiteral("TOOL_LEFT.png"), alignment([](int, qreal) { return 1.0; })},
        {QStringLiteral("TOOL_CENTRE.png"),
         alignment([](int, qreal length) { return (16 - length) / 2; })},
        {QStringLiteral("TOOL_RIGHT.png"),
         alignment([](int, qreal length) { return 15 - length; })},
        {QStringLiteral("TOOL_BULLETS.png"), bullets()},
    };
}
