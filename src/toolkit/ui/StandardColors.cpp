// The sixteen standard colours of the toolkit.
#include "toolkit/ui/StandardColors.h"

namespace ui {

const QList<NamedColor>& standardColors()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // thread-safe; every later call returns a reference to the same list, so callers may keep it
    // for the whole run.
    static const QList<NamedColor> colors = {
        {QStringLiteral("Noir"), QColor(0, 0, 0)},
        {QStringLiteral("Marron"), QColor(128, 0, 0)},
        {QStringLiteral("Vert"), QColor(0, 128, 0)},
        {QStringLiteral("Olive"), QColor(128, 128, 0)},
        {QStringLiteral("Bleu marine"), QColor(0, 0, 128)},
        {QStringLiteral("Violet"), QColor(128, 0, 128)},
        {QStringLiteral("Sarcelle"), QColor(0, 128, 128)},
        {QStringLiteral("Gris"), QColor(128, 128, 128)},
        {QStringLiteral("Argent"), QColor(192, 192, 192)},
        {QStringLiteral("Rouge"), QColor(255, 0, 0)},
        {QStringLiteral("Citron vert"), QColor(0, 255, 0)},
        {QStringLiteral("Jaune"), QColor(255, 255, 0)},
        {QStringLiteral("Bleu"), QColor(0, 0, 255)},
        {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Bleu clair"), QColor(0, 255, 255)},
        {QStringLiteral("Blanc"), QColor(255, 255, 255)},
    };
    // Row order is display order: the first eight use channel values 0 or 128 only, Argent uses
    // 192, and the rest use 0 or 255.
    return colors;
}

} // namespace ui
