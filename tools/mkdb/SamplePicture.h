// The illustrations of the sample collection: one glass of the drink on a
// soft backdrop, painted from a handful of parameters per cocktail.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

namespace mkdb {

enum class Glass {
    Highball,
    Tumbler,  // old fashioned
    Cocktail, // the V-shaped martini glass
    Flute,
    Coupe,
    Wine,
    Irish,     // stemmed glass mug with a handle
    CopperMug, // opaque: only the top of the drink shows
    Hurricane,
    Shot,
};

enum class Ice { None, Cubes, Crushed };

// Garnish flags, combined with |. Two wheels go on both sides of the rim.
namespace garnish {
enum : unsigned {
    LimeWheel = 1u << 0,
    LemonWheel = 1u << 1,
    OrangeWheel = 1u << 2,
    GrapefruitWheel = 1u << 3,
    LemonTwist = 1u << 4,
    OrangeTwist = 1u << 5,
    Mint = 1u << 6,
    Cherry = 1u << 7,
    Olive = 1u << 8,
    Umbrella = 1u << 9,
    Straw = 1u << 10,
    Celery = 1u << 11,
    Pineapple = 1u << 12,
    CoffeeBeans = 1u << 13,
    SaltRim = 1u << 14,
    BitterDrops = 1u << 15,
};
} // namespace garnish

struct CocktailLook {
    Glass glass = Glass::Highball;
    QRgb top = 0xf0f0e0;    // the drink just under its surface (0xRRGGBB)
    QRgb bottom = 0xe0e0c0; // the drink at the bottom of the glass
    bool layered = false;   // a sharp line between the two colours instead of a blend
    qreal level = 0.85;     // part of the bowl's height the drink fills
    Ice ice = Ice::None;
    int foam = 0; // pixels of cream or froth floating on top
    QRgb foamColour = 0xfbf3e6;
    bool bubbles = false;
    unsigned garnish = 0;
    QRgb backdrop = 0xf3e9dc;
};

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 400;

// The same look and seed always give the same picture; the seed places the
// ice, the bubbles and the lights of the backdrop.
QImage drawCocktail(const CocktailLook& look, quint32 seed);

// A JPEG file (quality 85) in memory. Throws SampleError.
QByteArray encodeJpeg(const QImage& image);

} // namespace mkdb
