// Paints a glass in layers, back to front: backdrop and shadow, what stands in
// the glass (straw, pick, stick), the drink with its ice, foam and bubbles, the
// glass itself, then what sits on the rim. Coordinates are pixels of the
// 320 x 400 picture; a glass is described by the right half of its bowl.
#include "SamplePicture.h"

#include "SampleError.h"

#include <algorithm>
#include <cmath>
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <vector>

namespace mkdb {

namespace {

// Horizontal centre of the picture; every glass is drawn symmetric about this vertical axis.
constexpr qreal kCx = kPictureWidth / 2.0;
// The table edge drawn by backdrop() is at y 320, so glasses stand 32 pixels further down on the
// table top, which gives the picture some depth.
constexpr qreal kTable = 352; // the line where glasses stand

// Geometry of one glass kind, built by shapeOf and read by every drawing step. The bowl profile's
// first point is the rim and its last point is the bottom on the axis, so the profile needs at
// least one point.
struct Shape {
    // Right half of the bowl, (distance from the axis, y), from the rim down to
    // the axis at the bottom.
    std::vector<QPointF> side;
    // The base spans from baseTop to kTable. glass() starts it 2 pixels higher so that it overlaps
    // the bowl.
    qreal baseTop = 0; // a thick flat glass base from here to the table (0: none)
    // The stem ends 6 pixels above the table, where the foot ellipse is centred 5 pixels above it.
    qreal stemTop = 0; // a stem from here to the foot (0: none)
    qreal stemHalf = 3.5;
    // Used both for drawing the base or foot and for sizing the shadow in shadow().
    qreal footHalf = 0; // half-width of the foot or of the thick base
    // glass() draws a thin glass handle, and copperBody() draws its own thicker one.
    bool handle = false;
    // For an opaque glass, drink() paints only the surface in the mouth, and copperBody() replaces
    // glass().
    bool opaque = false;

    qreal rimY() const { return side.front().y(); }
    qreal rimHalf() const { return side.front().x(); }
    qreal bottomY() const { return side.back().y(); }
    // Widest point of the profile. It spans the sheen, volume and copper gradients and sizes the
    // shadow.
    qreal maxHalf() const
    {
        qreal m = 0;
        for (const QPointF& p : side)
            m = std::max(m, p.x());
        return m;
    }
    // Inner half-width of the bowl at height y, read off the profile.
    qreal halfAt(qreal y) const
    {
        // Any y at or above the rim gets the rim width. Any y below the last point falls through
        // and gets 0. Callers subtract a margin and clamp at 0 before using it as a random range.
        if (y <= side.front().y()) return side.front().x();
        for (size_t i = 1; i < side.size(); ++i) {
            const QPointF a = side[i - 1], b = side[i];
            if (y <= b.y()) {
                // Linear interpolation along the profile. For the highball at y 200, the segment
                // from (54, 100) to (51, 300) gives t 0.5 and a half-width of 52.5. A horizontal
                // segment gives t 1 and takes its lower end.
                const qreal t = b.y() > a.y() ? (y - a.y()) / (b.y() - a.y()) : 1;
                return a.x() + t * (b.x() - a.x());
            }
        }
        return 0;
    }
};

// Each case gives the profile and the base, stem or handle that goes with it. Fields left out keep
// the defaults in Shape, so a glass sets either baseTop or stemTop, or neither, as the copper mug
// does.
Shape shapeOf(Glass glass)
{
    switch (glass) {
    case Glass::Highball:
        return {.side = {{54, 100}, {51, 300}, {47, 334}, {38, 340}, {0, 340}},
                .baseTop = 340,
                .footHalf = 47};
    case Glass::Tumbler:
        return {.side = {{72, 200}, {68, 318}, {63, 332}, {50, 336}, {0, 336}},
                .baseTop = 336,
                .footHalf = 64};
    case Glass::Cocktail:
        return {
            .side = {{104, 118}, {60, 168}, {12, 222}, {0, 228}}, .stemTop = 226, .footHalf = 58};
    case Glass::Flute:
        return {.side = {{31, 58}, {32, 150}, {28, 212}, {16, 244}, {0, 252}},
                .stemTop = 250,
                .stemHalf = 3,
                .footHalf = 44};
    case Glass::Coupe:
        return {
            .side = {{94, 176}, {86, 200}, {58, 226}, {0, 236}}, .stemTop = 234, .footHalf = 50};
    case Glass::Wine:
        return {.side = {{54, 96}, {70, 150}, {72, 200}, {57, 244}, {27, 266}, {0, 271}},
                .stemTop = 269,
                .footHalf = 56};
    case Glass::Irish:
        return {.side = {{56, 110}, {56, 250}, {50, 284}, {32, 298}, {0, 300}},
                .stemTop = 298,
                .stemHalf = 8,
                .footHalf = 46,
                .handle = true};
    case Glass::CopperMug:
        return {.side = {{66, 168}, {62, 330}, {57, 344}, {44, 348}, {0, 348}},
                .handle = true,
                .opaque = true};
    case Glass::Hurricane:
        return {.side = {{42, 96},
                         {39, 140},
                         {30, 186},
                         {30, 208},
                         {46, 252},
                         {44, 298},
                         {28, 321},
                         {0, 326}},
                .stemTop = 324,
                .stemHalf = 7,
                .footHalf = 44};
    case Glass::Shot:
        return {
            .side = {{40, 214}, {35, 332}, {30, 337}, {0, 337}}, .baseTop = 337, .footHalf = 34};
    }
    // Reached only for a value outside the enumerators listed above, which then draws as a
    // highball.
    return shapeOf(Glass::Highball);
}

// A smooth curve through the points (Catmull-Rom turned into cubic Béziers).
QPainterPath smoothThrough(const std::vector<QPointF>& pts)
{
    // A Catmull-Rom curve through n points becomes n - 1 cubic Béziers. The first and last points
    // stand in for their own missing neighbours, so the curve starts and ends tangent to its first
    // and last segments.
    QPainterPath path(pts.front());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const QPointF p0 = pts[i ? i - 1 : 0], p1 = pts[i], p2 = pts[i + 1];
        const QPointF p3 = pts[std::min(i + 2, pts.size() - 1)];
        // The control points sit one sixth of the neighbour-to-neighbour chord away from each end.
        // This makes consecutive segments share tangents, so the curve has no corners.
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    return path;
}

// Sides and bottom of the bowl, right rim to left rim.
QPainterPath bowlOutline(const Shape& s)
{
    // The right half goes down from the rim to the axis, and then the mirrored half comes back up
    // to the left rim.
    std::vector<QPointF> pts;
    for (const QPointF& p : s.side)
        pts.emplace_back(kCx + p.x(), p.y());
    // rbegin() + 1 skips the axis point, so the bottom centre appears once and the smoothing gets
    // no zero-length segment.
    for (auto it = s.side.rbegin() + 1; it != s.side.rend(); ++it)
        pts.emplace_back(kCx - it->x(), it->y());
    return smoothThrough(pts);
}

QRectF rimEllipse(const Shape& s)
{
    // The rim ellipse is 12% of the rim half-width tall, with a minimum of 4. The cocktail glass
    // gets 12.48, the shot glass 4.8, and the flute 4, since 3.72 is raised to the minimum.
    const qreal rh = std::max(4.0, s.rimHalf() * 0.12);
    return {kCx - s.rimHalf(), s.rimY() - rh, 2 * s.rimHalf(), 2 * rh};
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QColor colour(QRgb rgb, int alpha = 255)
{
    return withAlpha(QColor(rgb), alpha);
}

class Painter {
public:
    // All painting happens while this object is alive, because the QPainter works on the image
    // throughout. look_ is kept by reference, so the look must outlive the Painter. The same look
    // and seed always give the same random draws.
    Painter(QImage& image, const CocktailLook& look, quint32 seed)
        : p_(&image), look_(look), shape_(shapeOf(look.glass)), rng_(seed)
    {
        p_.setRenderHint(QPainter::Antialiasing);
        bowl_ = bowlOutline(shape_);
        // The outline is copied before the bowl is closed. It stays open, so stroking it draws
        // sides and bottom without a line across the mouth. bowl_ is closed so that it can be
        // filled and used as a clip.
        outline_ = bowl_;
        bowl_.closeSubpath();
        // level is the filled fraction of the bowl height. At 1 the drink is at the rim and at 0
        // it is at the bottom. A highball at level 0.8 gets a top of 100 + 0.2 × 240 = 148.
        liquidTop_ = shape_.rimY() + (1 - look.level) * (shape_.bottomY() - shape_.rimY());
    }

    // The order of these steps is the layering, from back to front. Each step also consumes random
    // numbers in turn, so adding or moving a step changes every random placement after it.
    void paint()
    {
        backdrop();
        shadow();
        standingItems();
        drink();
        if (has(garnish::Olive)) olives();
        if (has(garnish::Mint)) mint();
        surfaceGarnish();
        if (shape_.opaque)
            copperBody();
        else
            glass();
        rimGarnish();
        vignette();
    }

private:
    bool has(unsigned flag) const { return (look_.garnish & flag) != 0; }
    // Uniform in [lo, hi). All randomness goes through rng_, which keeps each picture reproducible
    // from its seed.
    qreal random(qreal lo, qreal hi) { return lo + rng_.generateDouble() * (hi - lo); }

    void backdrop()
    {
        // A wall gradient fills down to y 320, and a darker table gradient runs from there to the
        // bottom, with a light line marking the table edge.
        const QColor base(look_.backdrop);
        QLinearGradient wall(0, 0, 0, 320);
        wall.setColorAt(0, base.lighter(112));
        wall.setColorAt(1, base);
        p_.fillRect(QRectF(0, 0, kPictureWidth, 320), wall);
        // soft out-of-focus lights
        for (int i = 0; i < 9; ++i) {
            // Nine soft white spots land at random on the wall. Their radii of 14 to 44 can spill
            // slightly past the wall, over the table edge.
            const QPointF c(random(0, kPictureWidth), random(10, 290));
            const qreal r = random(14, 44);
            QRadialGradient g(c, r);
            g.setColorAt(0, QColor(255, 255, 255, int(random(40, 80))));
            g.setColorAt(0.7, QColor(255, 255, 255, 20));
            g.setColorAt(1, QColor(255, 255, 255, 0));
            p_.setPen(Qt::NoPen);
            p_.setBrush(g);
            p_.drawEllipse(c, r, r);
        }
        QLinearGradient table(0, 320, 0, kPictureHeight);
        table.setColorAt(0, base.darker(108));
        table.setColorAt(1, base.darker(125));
        p_.fillRect(QRectF(0, 320, kPictureWidth, kPictureHeight - 320), table);
        p_.setPen(QPen(withAlpha(base.lighter(120), 160), 1.5));
        p_.drawLine(QPointF(0, 320.5), QPointF(kPictureWidth, 320.5));
    }

    void shadow()
    {
        // A circle of radius 1.35 times the wider of foot and bowl is squashed vertically to 14%
        // of its height around its own centre. For the cocktail glass, 104 gives 140.4 across and
        // about 20 high. The shadow is offset 12 pixels to the right.
        const qreal rx = std::max(shape_.footHalf, shape_.maxHalf()) * 1.35;
        QRadialGradient g(QPointF(kCx + 12, kTable), rx);
        g.setColorAt(0, QColor(0, 0, 0, 80));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        // save() and restore() keep the squashing transform out of every later drawing step.
        p_.save();
        p_.translate(kCx + 12, kTable);
        p_.scale(1, 0.14);
        p_.translate(-(kCx + 12), -kTable);
        p_.setPen(Qt::NoPen);
        p_.setBrush(g);
        p_.drawEllipse(QPointF(kCx + 12, kTable), rx, rx);
        p_.restore();
    }

    // Things standing in the drink: drawn before it so the drink tints them.
    void standingItems()
    {
        const qreal rim = shape_.rimY(), half = shape_.rimHalf();
        // Sixty percent of the way from the surface down to the bottom. The umbrella stick ends
        // here.
        const qreal deep = liquidTop_ + 0.6 * (shape_.bottomY() - liquidTop_);
        if (has(garnish::Straw)) {
            const QPointF a(kCx + 6, shape_.bottomY() - 12), b(kCx + half + 28, rim - 78);
            // The straw is drawn red, then white dashes are drawn over it. Dash lengths are in pen
            // widths, so 1.2 at width 7 gives alternating stripes about 8.4 pixels long.
            p_.setPen(QPen(QColor(0xd8, 0x2a, 0x3a), 7, Qt::SolidLine, Qt::RoundCap));
            p_.drawLine(a, b);
            QPen stripes(QColor(255, 255, 255, 230), 7, Qt::CustomDashLine, Qt::FlatCap);
            stripes.setDashPattern({1.2, 1.2});
            p_.setPen(stripes);
            p_.drawLine(a, b);
        }
        if (has(garnish::Celery)) {
            // The stalk leans out past the left rim, with three ribs along it and seven random
            // leaf blobs around its top end.
            const QPointF a(kCx - 10, shape_.bottomY() - 10), b(kCx - half - 16, rim - 70);
            p_.setPen(QPen(QColor(0x9c, 0xc8, 0x4e), 13, Qt::SolidLine, Qt::RoundCap));
            p_.drawLine(a, b);
            p_.setPen(QPen(QColor(0x6f, 0x9e, 0x2e), 1.5));
            for (qreal d : {-3.5, 0.0, 3.5})
                p_.drawLine(a + QPointF(d, 0), b + QPointF(d, 0));
            p_.setPen(Qt::NoPen);
            for (int i = 0; i < 7; ++i) {
                p_.setBrush(QColor(0x5f, 0xa0, 0x32).lighter(int(random(90, 130))));
                p_.drawEllipse(b + QPointF(random(-16, 16), random(-18, 6)), 9, 6);
            }
        }
        if (has(garnish::Umbrella))
            umbrella(QPointF(kCx + 8, deep), QPointF(kCx - half * 0.7 - 14, rim - 72));
    }

    // The olives would vanish under a pale drink: they are drawn over it, and
    // the glass drawn afterwards still tints them.
    void olives()
    {
        const qreal half = shape_.rimHalf();
        // The pick ends at the same depth as the umbrella stick. Both olives sit on it at 62% and
        // 82% of its length, each with a red spot of pimento.
        const qreal deep = liquidTop_ + 0.6 * (shape_.bottomY() - liquidTop_);
        const QPointF a(kCx + half * 0.75, shape_.rimY() - 48), b(kCx - half * 0.12, deep);
        p_.setPen(QPen(QColor(0xb8, 0x8a, 0x4e), 3, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(a, b);
        for (qreal t : {0.62, 0.82}) {
            const QPointF c = a + t * (b - a);
            QRadialGradient g(c - QPointF(3, 3), 11);
            g.setColorAt(0, QColor(0xb6, 0xc2, 0x4a));
            g.setColorAt(1, QColor(0x5e, 0x6e, 0x16));
            p_.setPen(Qt::NoPen);
            p_.setBrush(g);
            p_.drawEllipse(c, 10, 8);
            p_.setBrush(QColor(0xc8, 0x2a, 0x1e));
            p_.drawEllipse(c + QPointF(-5, -2), 3, 3);
        }
    }

    void umbrella(QPointF foot, QPointF top)
    {
        p_.setPen(QPen(QColor(0xc9, 0xa0, 0x6c), 2.5, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(foot, top);
        // Three pairs of paper colours, one picked at random per umbrella. Each pair is used in
        // alternating slices.
        static const QRgb papers[][2] = {
            {0xf2578c, 0xffd84a}, {0x2ec4b6, 0xff9f1c}, {0x7a5cfa, 0xf7f052}};
        const auto& pair = papers[rng_.bounded(3)];
        const QLineF stick(foot, top);
        p_.save();
        p_.translate(top);
        // The canopy is turned from pointing up to point along the stick. QLineF::angle is
        // counter-clockwise, while QPainter::rotate turns clockwise on screen, so a vertical stick
        // at 90 degrees needs no turn.
        p_.rotate(90 - stick.angle());
        const QRectF canopy(-40, -16, 80, 36);
        // Six 30-degree slices cover the upper half of the 80 × 36 ellipse, from 0 to 180 degrees.
        // Each slice starts just below the stick top.
        for (int i = 0; i < 6; ++i) {
            QPainterPath slice;
            slice.moveTo(0, 2);
            slice.arcTo(canopy, i * 30, 30);
            slice.closeSubpath();
            p_.setPen(QPen(QColor(255, 255, 255, 200), 1));
            p_.setBrush(QColor(pair[i % 2]));
            p_.drawPath(slice);
        }
        p_.restore();
    }

    void drink()
    {
        // The rectangle spans the whole width and runs 2 pixels past the bottom. The clip to the
        // bowl, not the rectangle, gives the drink its outline.
        const QRectF liquid(0, liquidTop_, kPictureWidth, shape_.bottomY() - liquidTop_ + 2);
        p_.save();
        if (shape_.opaque) {
            // only the surface shows, at the rim of the mug
            const QRectF rim = rimEllipse(shape_).adjusted(3, 2, -3, -1);
            p_.setPen(Qt::NoPen);
            p_.setBrush(colour(look_.top));
            p_.drawEllipse(rim);
            QPainterPath above;
            above.addEllipse(rim);
            above.addRect(QRectF(0, 0, kPictureWidth, rim.center().y()));
            // Winding fill makes this clip the union of the ellipse and the area above its centre.
            // Under the default odd-even rule, the half of the ellipse that overlaps the rectangle
            // would be cut out. Cubes are clipped here so that they show only above the surface.
            above.setFillRule(Qt::WindingFill);
            p_.setClipPath(above);
            if (look_.ice != Ice::None)
                for (int i = 0; i < 3; ++i)
                    cube(
                        QPointF(kCx - 30 + i * 28 + random(-4, 4), rim.center().y() - random(4, 8)),
                        26, random(-25, 25));
            p_.restore();
            return;
        }
        // From here on, everything until the restore() stays inside the bowl, so ice, bubbles and
        // foam never spill outside the glass.
        p_.setClipPath(bowl_);
        QLinearGradient fill(0, liquidTop_, 0, shape_.bottomY());
        fill.setColorAt(0, colour(look_.top, 230));
        // Two stops half a percent apart give an almost sharp line halfway down between the two
        // colours, instead of a blend.
        if (look_.layered) {
            fill.setColorAt(0.5, colour(look_.top, 230));
            fill.setColorAt(0.505, colour(look_.bottom, 235));
        }
        fill.setColorAt(1, colour(look_.bottom, 235));
        p_.fillRect(liquid, fill);
        // volume: darker at the sides of the glass
        const qreal mh = shape_.maxHalf();
        QLinearGradient volume(kCx - mh, 0, kCx + mh, 0);
        volume.setColorAt(0, QColor(0, 0, 0, 50));
        volume.setColorAt(0.35, QColor(0, 0, 0, 0));
        volume.setColorAt(0.7, QColor(0, 0, 0, 0));
        volume.setColorAt(1, QColor(0, 0, 0, 70));
        p_.fillRect(liquid, volume);

        // the surface, seen a little from above
        const qreal hw = shape_.halfAt(liquidTop_);
        const qreal hh = std::max(3.0, hw * 0.12);
        // With foam, the surface takes the foam colour, since the foam band drawn below sits on
        // top of the drink.
        const QColor surface = look_.foam > 0 ? QColor(look_.foamColour).lighter(103)
                                              : withAlpha(QColor(look_.top).lighter(115), 235);
        p_.setPen(QPen(QColor(255, 255, 255, 120), 1));
        p_.setBrush(surface);
        p_.drawEllipse(QPointF(kCx, liquidTop_), hw, hh);
        // ice floats through the surface
        if (look_.ice == Ice::Cubes)
            cubes();
        else if (look_.ice == Ice::Crushed)
            crushedIce();
        if (look_.bubbles) bubbles();
        // The foam band is look_.foam pixels thick, starting at the surface. It is drawn after the
        // ice and bubbles so it covers them, and bubbles() starts 4 pixels below it.
        if (look_.foam > 0) {
            QLinearGradient froth(0, liquidTop_, 0, liquidTop_ + look_.foam);
            froth.setColorAt(0, colour(look_.foamColour));
            froth.setColorAt(0.8, colour(look_.foamColour));
            froth.setColorAt(1, QColor(look_.foamColour).darker(112));
            p_.fillRect(QRectF(0, liquidTop_, kPictureWidth, look_.foam), froth);
        }
        p_.restore();
    }

    void cube(QPointF centre, qreal size, qreal angle)
    {
        p_.save();
        p_.translate(centre);
        p_.rotate(angle);
        // The cube is drawn twice: a wide dark stroke gives an edge against pale drinks, then a
        // white-edged translucent body goes on top. A short highlight line is added near the upper
        // edge.
        const QRectF r(-size / 2, -size / 2, size, size);
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(255, 255, 255, 150));
        g.setColorAt(1, QColor(255, 255, 255, 40));
        p_.setPen(QPen(QColor(110, 130, 150, 110), 2.2));
        p_.setBrush(Qt::NoBrush);
        p_.drawRoundedRect(r, size * 0.18, size * 0.18);
        p_.setPen(QPen(QColor(255, 255, 255, 190), 1.2));
        p_.setBrush(g);
        p_.drawRoundedRect(r, size * 0.18, size * 0.18);
        p_.setPen(QPen(QColor(255, 255, 255, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(QPointF(-size * 0.3, -size * 0.32), QPointF(size * 0.1, -size * 0.32));
        p_.restore();
    }

    void cubes()
    {
        // Cubes are sized from the surface width and held between 16 and 34. For the highball at
        // level 0.8 the surface half-width is 53.28, and 0.62 of that gives 33.03.
        const qreal size = std::clamp(shape_.halfAt(liquidTop_) * 0.62, 16.0, 34.0);
        const qreal step = size * 1.05;
        int row = 0;
        // The first row starts 0.45 of a size above the surface so the cubes float through it.
        // Rows step by 0.95 of a size, there are at most four, and no row starts within 0.7 of a
        // size of the bottom.
        for (qreal y = liquidTop_ - size * 0.45; y < shape_.bottomY() - size * 0.7 && row < 4;
             y += size * 0.95, ++row) {
            const qreal hw = shape_.halfAt(y + size / 2) - 3;
            // As many cubes as fit across the glass at the row's middle, at least one. Alternate
            // rows shift by 18% of a size in opposite directions so they stagger.
            const int n = std::max(1, int(2 * hw / step));
            const qreal first = kCx - (n - 1) * step / 2 + (row % 2 ? size * 0.18 : -size * 0.18);
            for (int i = 0; i < n; ++i)
                cube(QPointF(first + i * step + random(-3, 3), y + size / 2 + random(-3, 3)), size,
                     random(-22, 22));
        }
    }

    void crushedIce()
    {
        const qreal depth = shape_.bottomY() - liquidTop_;
        // The number of shards follows roughly the filled area, held between 25 and 140. The
        // highball at level 0.8 gives 192 × 53.28 / 70, about 146, which is held to 140.
        const int count = int(std::clamp(depth * shape_.halfAt(liquidTop_) / 70, 25.0, 140.0));
        p_.setPen(QPen(QColor(255, 255, 255, 160), 0.8));
        for (int i = 0; i < count; ++i) {
            const qreal y = random(liquidTop_ - 5, shape_.bottomY() - 4);
            const qreal hw = std::max(0.0, shape_.halfAt(y) - 4);
            const QPointF c(kCx + random(-hw, hw), y);
            const qreal r = random(3, 7);
            QPolygonF bit;
            // Each shard is a jittered pentagon, with angle and radius varied per corner.
            for (int k = 0; k < 5; ++k) {
                const qreal a = k * 2 * M_PI / 5 + random(-0.4, 0.4);
                const qreal rr = r * random(0.6, 1.1);
                bit << c + QPointF(rr * std::cos(a), rr * std::sin(a));
            }
            p_.setBrush(QColor(255, 255, 255, int(random(70, 140))));
            p_.drawPolygon(bit);
        }
    }

    void bubbles()
    {
        const qreal from = liquidTop_ + look_.foam + 4;
        p_.setPen(QPen(QColor(255, 255, 255, 180), 0.9));
        p_.setBrush(QColor(255, 255, 255, 50));
        // Bubbles are placed at random between the foam and 4 pixels above the bottom, kept 5
        // pixels inside the profile at their height.
        for (int i = 0; i < 34; ++i) {
            const qreal y = random(from, shape_.bottomY() - 4);
            const qreal hw = std::max(0.0, shape_.halfAt(y) - 5);
            const qreal r = random(0.9, 2.6);
            p_.drawEllipse(QPointF(kCx + random(-hw, hw), y), r, r);
        }
    }

    void mint()
    {
        const QPointF base(kCx - shape_.rimHalf() * 0.25, liquidTop_ + 6);
        // The tip is 46 pixels above whichever is higher, the rim or the surface, so the sprig
        // always rises out of the glass.
        const QPointF tip(base.x() - 6, std::min(shape_.rimY(), liquidTop_) - 46);
        p_.setPen(QPen(QColor(0x4e, 0x7d, 0x2c), 2.2, Qt::SolidLine, Qt::RoundCap));
        p_.drawLine(base, tip);
        // where each leaf grows along the stalk (0 at the drink, 1 at the tip) and
        // the way it points
        struct Leaf {
            qreal along, dx, dy;
        };
        static const Leaf leaves[] = {{0.15, -14, -10}, {0.2, 16, -6},   {0.55, -15, -6},
                                      {0.6, 15, -12},   {0.92, -9, -14}, {0.95, 10, -16}};
        for (const Leaf& leaf : leaves) {
            const QPointF at = base + leaf.along * (tip - base);
            // The leaf's direction comes from its dx and dy. The leaf path is drawn along +x after
            // rotating, about 28 pixels long, with a midrib line.
            const qreal angle = std::atan2(leaf.dy, leaf.dx) * 180 / M_PI;
            p_.save();
            p_.translate(at);
            p_.rotate(angle);
            QPainterPath shape;
            shape.moveTo(0, 0);
            shape.cubicTo(8, -9, 22, -7, 28, 0);
            shape.cubicTo(22, 7, 8, 9, 0, 0);
            QLinearGradient g(0, -8, 0, 8);
            g.setColorAt(0, QColor(0x8c, 0xcf, 0x6a));
            g.setColorAt(1, QColor(0x2f, 0x85, 0x35));
            p_.setPen(Qt::NoPen);
            p_.setBrush(g);
            p_.drawPath(shape);
            p_.setPen(QPen(QColor(0x2a, 0x6a, 0x25), 1));
            p_.drawLine(QPointF(1, 0), QPointF(25, 0));
            p_.restore();
        }
    }

    // Small things floating on the drink.
    void surfaceGarnish()
    {
        if (has(garnish::CoffeeBeans)) {
            for (int i = -1; i <= 1; ++i) {
                // The middle bean sits 1 pixel above the surface and the outer two 1 pixel below,
                // each turned 25 degrees further than the previous one.
                const QPointF c(kCx + i * 13, liquidTop_ + (i == 0 ? -1 : 1));
                p_.save();
                p_.translate(c);
                p_.rotate(i * 25);
                p_.setPen(Qt::NoPen);
                p_.setBrush(QColor(0x4a, 0x2a, 0x14));
                p_.drawEllipse(QPointF(0, 0), 6, 4);
                p_.setPen(QPen(QColor(0x2a, 0x16, 0x0a), 1));
                p_.drawLine(QPointF(-5, 0), QPointF(5, 0));
                p_.restore();
            }
        }
        if (has(garnish::BitterDrops)) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(QColor(0xa0, 0x3a, 0x26));
            for (int i = -1; i <= 1; ++i)
                p_.drawEllipse(QPointF(kCx + i * 18, liquidTop_ + (i ? 1 : -1)), 3.5, 2);
        }
    }

    void glass()
    {
        // The sheen is a translucent white gradient across the widest part, brightest near the
        // left edge, that tints everything drawn inside the bowl so far.
        const qreal mh = shape_.maxHalf();
        QLinearGradient sheen(kCx - mh, 0, kCx + mh, 0);
        sheen.setColorAt(0, QColor(255, 255, 255, 60));
        sheen.setColorAt(0.1, QColor(255, 255, 255, 120));
        sheen.setColorAt(0.2, QColor(255, 255, 255, 25));
        sheen.setColorAt(0.6, QColor(255, 255, 255, 8));
        sheen.setColorAt(0.88, QColor(255, 255, 255, 50));
        sheen.setColorAt(1, QColor(255, 255, 255, 25));
        p_.fillPath(bowl_, sheen);

        // a long reflection down the left side
        p_.save();
        p_.setClipPath(bowl_);
        const QRectF streak(kCx - mh * 0.66, shape_.rimY() + 12, std::max(4.0, mh * 0.1),
                            shape_.bottomY() - shape_.rimY() - 30);
        QLinearGradient fade(0, streak.top(), 0, streak.bottom());
        fade.setColorAt(0, QColor(255, 255, 255, 150));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        p_.setPen(Qt::NoPen);
        p_.setBrush(fade);
        p_.drawRoundedRect(streak, streak.width() / 2, streak.width() / 2);
        p_.restore();

        const QPen light(QColor(255, 255, 255, 215), 2.4);
        const QPen edge(QColor(60, 70, 85, 110), 1.0);
        const QBrush glassBrush(QColor(255, 255, 255, 110));
        // Each solid part is filled with translucent white, then stroked with a wide light pen and
        // a thin dark edge on top.
        auto part = [&](const QPainterPath& path) {
            p_.fillPath(path, glassBrush);
            p_.strokePath(path, light);
            p_.strokePath(path, edge);
        };
        if (shape_.baseTop > 0) {
            QPainterPath base;
            // The rectangle starts 2 pixels above baseTop so the base meets the bowl without a
            // gap, and reaches down to the table.
            base.addRoundedRect(QRectF(kCx - shape_.footHalf, shape_.baseTop - 2,
                                       2 * shape_.footHalf, kTable - shape_.baseTop + 2),
                                4, 4);
            part(base);
        }
        if (shape_.stemTop > 0) {
            QPainterPath stem;
            stem.addRect(QRectF(kCx - shape_.stemHalf, shape_.stemTop, 2 * shape_.stemHalf,
                                kTable - 6 - shape_.stemTop));
            QPainterPath foot;
            foot.addEllipse(QPointF(kCx, kTable - 5), shape_.footHalf, 6);
            // The foot is drawn before the stem so the stem's lower end lies over the foot.
            part(foot);
            part(stem);
        }
        if (shape_.handle) {
            const qreal x = kCx + shape_.rimHalf() - 2, y = shape_.rimY();
            QPainterPath h(QPointF(x, y + 30));
            // The handle leaves the right rim 30 pixels down, bulges 46 pixels outward and comes
            // back 140 pixels down.
            h.cubicTo(x + 46, y + 26, x + 46, y + 144, x - 2, y + 140);
            p_.strokePath(h, QPen(QColor(60, 70, 85, 80), 10, Qt::SolidLine, Qt::RoundCap));
            p_.strokePath(h, QPen(QColor(255, 255, 255, 170), 7, Qt::SolidLine, Qt::RoundCap));
        }
        // Stroked last so the bowl edge lies over the drink, the garnish inside and the base.
        p_.strokePath(outline_, light);
        p_.strokePath(outline_, edge);
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(QColor(255, 255, 255, 225), 2));
        // The rim is stroked twice, white then a thin dark line, like the other glass edges.
        p_.drawEllipse(rimEllipse(shape_));
        p_.setPen(QPen(QColor(60, 70, 85, 90), 0.9));
        p_.drawEllipse(rimEllipse(shape_));
    }

    void copperBody()
    {
        const QRectF rim = rimEllipse(shape_);
        QPainterPath inside;
        inside.addEllipse(rim);
        // The mouth is cut out of the body so that the drink surface painted by drink() stays
        // visible.
        const QPainterPath body = bowl_.subtracted(inside);
        const qreal mh = shape_.maxHalf();
        QLinearGradient copper(kCx - mh, 0, kCx + mh, 0);
        copper.setColorAt(0, QColor(0x7a, 0x3c, 0x1a));
        copper.setColorAt(0.22, QColor(0xd6, 0x86, 0x50));
        copper.setColorAt(0.32, QColor(0xf8, 0xc8, 0x9c));
        copper.setColorAt(0.45, QColor(0xc8, 0x72, 0x3c));
        copper.setColorAt(1, QColor(0x5e, 0x2c, 0x12));

        // handle first, the body hides its ends
        const qreal x = kCx + shape_.rimHalf() - 6, y = shape_.rimY();
        QPainterPath h(QPointF(x, y + 24));
        h.cubicTo(x + 52, y + 20, x + 52, y + 130, x - 2, y + 126);
        p_.strokePath(h, QPen(QColor(0x6a, 0x32, 0x14), 13, Qt::SolidLine, Qt::RoundCap));
        p_.strokePath(h, QPen(QColor(0xd8, 0x8c, 0x58), 7, Qt::SolidLine, Qt::RoundCap));

        p_.fillPath(body, copper);
        // hammered metal
        p_.save();
        p_.setClipPath(body);
        p_.setPen(Qt::NoPen);
        // Seventy random dents, alternating light and dark, are clipped to the body.
        for (int i = 0; i < 70; ++i) {
            const QPointF c(kCx + random(-mh, mh), random(shape_.rimY() + 8, shape_.bottomY()));
            p_.setBrush(i % 2 ? QColor(255, 230, 200, 45) : QColor(60, 20, 0, 40));
            p_.drawEllipse(c, random(3, 7), random(2, 5));
        }
        p_.restore();
        p_.strokePath(outline_, QPen(QColor(0x4e, 0x22, 0x0c), 1.2));
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(QColor(0xf0, 0xb8, 0x8a), 3.5));
        p_.drawEllipse(rim);
        p_.setPen(QPen(QColor(0x6a, 0x32, 0x14), 1));
        p_.drawEllipse(rim.adjusted(-1.5, -1.5, 1.5, 1.5));
    }

    void wheel(QPointF c, qreal r, QRgb rind, QRgb flesh)
    {
        // Layers from outside in: the rind disk, a pale pith ring showing between 0.8 and 0.88 of
        // the radius, the flesh with a lighter centre, nine segment lines and a pale core.
        p_.setPen(QPen(QColor(rind).darker(130), 1));
        p_.setBrush(QColor(rind));
        p_.drawEllipse(c, r, r);
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0xfb, 0xf8, 0xe6));
        p_.drawEllipse(c, r * 0.88, r * 0.88);
        QRadialGradient g(c, r * 0.8);
        g.setColorAt(0, QColor(flesh).lighter(125));
        g.setColorAt(1, QColor(flesh));
        p_.setBrush(g);
        p_.drawEllipse(c, r * 0.8, r * 0.8);
        p_.setPen(QPen(QColor(0xfb, 0xf8, 0xe6), 1.6));
        for (int i = 0; i < 9; ++i) {
            const qreal a = i * 2 * M_PI / 9;
            p_.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * r * 0.8);
        }
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0xfb, 0xf8, 0xe6));
        p_.drawEllipse(c, r * 0.12, r * 0.12);
    }

    void twist(QRgb rind)
    {
        const qreal x0 = kCx + shape_.rimHalf() - 4, y0 = shape_.rimY() - 4;
        QPainterPath curl(QPointF(x0 - 18, y0));
        for (int i = 1; i <= 40; ++i) {
            // Forty short segments hang 70 pixels down from just above the right rim. The x
            // position swings sine-wise by 10 pixels, and an offset that shrinks quadratically
            // draws the start in from 18 pixels left.
            const qreal t = i / 40.0;
            curl.lineTo(x0 + 6 + 10 * std::sin(t * 3.2 * M_PI) - 18 * (1 - t) * (1 - t),
                        y0 + t * 70);
        }
        p_.strokePath(curl, QPen(QColor(rind).darker(125), 7, Qt::SolidLine, Qt::RoundCap));
        p_.strokePath(curl, QPen(QColor(rind), 5, Qt::SolidLine, Qt::RoundCap));
    }

    void pineapple(QPointF at)
    {
        QPolygonF leavesPoly;
        p_.setPen(QPen(QColor(0x2d, 0x6e, 0x2a), 1));
        p_.setBrush(QColor(0x4c, 0x9a, 0x3a));
        // Five crown leaves fan out above the wedge. The leaves further from the middle are
        // shorter, since their tips drop 8 pixels per step.
        for (int i = -2; i <= 2; ++i) {
            QPolygonF leaf;
            leaf << at + QPointF(i * 5 - 4, -16) << at + QPointF(i * 11, -52 + std::abs(i) * 8)
                 << at + QPointF(i * 5 + 4, -16);
            p_.drawPolygon(leaf);
        }
        QPainterPath wedge;
        wedge.moveTo(at + QPointF(-26, -16));
        wedge.quadTo(at + QPointF(0, -26), at + QPointF(26, -16));
        wedge.lineTo(at + QPointF(4, 26));
        wedge.closeSubpath();
        QLinearGradient g(at + QPointF(0, -20), at + QPointF(0, 26));
        g.setColorAt(0, QColor(0xc4, 0x8a, 0x2c));
        g.setColorAt(0.2, QColor(0xf7, 0xd2, 0x4a));
        g.setColorAt(1, QColor(0xfb, 0xe8, 0x8c));
        p_.setPen(QPen(QColor(0xa8, 0x72, 0x20), 1));
        p_.setBrush(g);
        p_.drawPath(wedge);
    }

    void cherry(QPointF c)
    {
        p_.setPen(QPen(QColor(0x5a, 0x4a, 0x1e), 1.8, Qt::SolidLine, Qt::RoundCap));
        p_.setBrush(Qt::NoBrush);
        // The stalk curves up and to the right from the top of the fruit. The fruit is drawn after
        // it, so it covers the stalk's base.
        QPainterPath stalk(c + QPointF(0, -8));
        stalk.cubicTo(c + QPointF(2, -22), c + QPointF(10, -30), c + QPointF(18, -34));
        p_.drawPath(stalk);
        QRadialGradient g(c + QPointF(-3, -3), 12);
        g.setColorAt(0, QColor(0xf0, 0x30, 0x40));
        g.setColorAt(1, QColor(0x80, 0x04, 0x14));
        p_.setPen(Qt::NoPen);
        p_.setBrush(g);
        p_.drawEllipse(c, 10, 10);
        p_.setBrush(QColor(255, 255, 255, 170));
        p_.drawEllipse(c + QPointF(-4, -4), 2.5, 2);
    }

    void rimGarnish()
    {
        const qreal rim = shape_.rimY(), half = shape_.rimHalf();
        if (has(garnish::SaltRim)) {
            const QRectF e = rimEllipse(shape_);
            p_.setPen(Qt::NoPen);
            // 260 grains are placed at random on the rim ellipse. The vertical jitter runs from -1
            // to 5, so the salt spreads mostly down the outside of the glass.
            for (int i = 0; i < 260; ++i) {
                const qreal a = random(0, 2 * M_PI);
                const QPointF at(e.center().x() + e.width() / 2 * std::cos(a),
                                 e.center().y() + e.height() / 2 * std::sin(a) + random(-1, 5));
                p_.setBrush(QColor(255, 255, 255, int(random(160, 255))));
                p_.drawEllipse(at, 1.3, 1.3);
            }
        }
        struct Fruit {
            unsigned flag;
            QRgb rind, flesh;
        };
        static const Fruit fruits[] = {{garnish::LimeWheel, 0x4f9a1e, 0xaed65a},
                                       {garnish::LemonWheel, 0xf0c419, 0xfbe36e},
                                       {garnish::OrangeWheel, 0xec7d12, 0xf9a83e},
                                       {garnish::GrapefruitWheel, 0xf2a055, 0xf0705e}};
        int wheels = 0;
        // The right rim goes to pineapple or a twist when present. Otherwise the first wheel in
        // table order takes it, and every later wheel goes to the left at the same spot. Lime and
        // orange without a twist put lime on the right and orange on the left.
        bool rightTaken =
            has(garnish::Pineapple) || has(garnish::LemonTwist) || has(garnish::OrangeTwist);
        for (const Fruit& f : fruits) {
            if (!has(f.flag)) continue;
            // The wheel radius is half the rim half-width, held between 18 and 28. The cocktail
            // glass's 104 gives 28, and the shot glass's 40 gives 20.
            const qreal r = std::clamp(half * 0.5, 18.0, 28.0);
            const bool right = !rightTaken && wheels == 0;
            const QPointF c = right ? QPointF(kCx + half - r * 0.3, rim - r * 0.45)
                                    : QPointF(kCx - half + r * 0.3, rim - r * 0.45);
            wheel(c, r, f.rind, f.flesh);
            if (right) rightTaken = true;
            ++wheels;
        }
        if (has(garnish::LemonTwist)) twist(0xf2ce2a);
        if (has(garnish::OrangeTwist)) twist(0xef8a22);
        if (has(garnish::Pineapple)) pineapple(QPointF(kCx + half - 2, rim - 4));
        if (has(garnish::Cherry)) {
            // With wheels and a free right side, the cherry sits just right of centre. Otherwise
            // it goes 14 pixels in from the left rim. Either way it is 9 pixels above whichever is
            // higher, the rim or the surface.
            const qreal x = wheels > 0 && !has(garnish::Pineapple) && !has(garnish::LemonTwist) &&
                                    !has(garnish::OrangeTwist)
                                ? kCx + half * 0.1
                                : kCx - half + 14;
            cherry(QPointF(x, std::min(rim, liquidTop_) - 9));
        }
    }

    void vignette()
    {
        // Clear up to 60% of the radius, then darkening toward the edges and corners. The centre
        // is slightly above the middle, at 45% of the height.
        QRadialGradient g(QPointF(kCx, kPictureHeight * 0.45), kPictureHeight * 0.75);
        g.setColorAt(0.6, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 55));
        p_.fillRect(QRectF(0, 0, kPictureWidth, kPictureHeight), g);
    }

    QPainter p_;
    const CocktailLook& look_;
    Shape shape_;
    // Seeded once per picture. Every random(), bounded() and placement draws from it in paint
    // order.
    QRandomGenerator rng_;
    QPainterPath bowl_, outline_;
    // Set once in the constructor and used by every step that places something on the drink
    // surface.
    qreal liquidTop_ = 0;
};

} // namespace

QImage drawCocktail(const CocktailLook& look, quint32 seed)
{
    // RGB32 has no alpha channel. The backdrop colour fills the image first, under everything that
    // gets painted.
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(QColor(look.backdrop));
    {
        Painter painter(image, look, seed);
        painter.paint();
    }
    return image;
}

QByteArray encodeJpeg(const QImage& image)
{
    QByteArray bytes;
    // QBuffer writes straight into bytes, so the returned array holds the whole JPEG file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // At quality 85, a failed save throws SampleError instead of returning empty bytes, which
    // would read as "no picture".
    if (!image.save(&buffer, "JPG", 85))
        throw SampleError(
            QStringLiteral("L'image ne peut pas être codée en JPEG (module JPEG de Qt absent ?).")
                .toStdString());
    return bytes;
}

} // namespace mkdb
