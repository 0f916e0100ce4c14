// The program's typefaces mapped onto installed look-alikes.
#include "toolkit/ui/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

namespace {

// The typefaces the windows name, and the installed fonts that stand in for
// them. The bitmap "MS Sans Serif" that fonts-wine ships has no bold, and most
// of the program's text is bold; Liberation Sans has the metrics of the
// TrueType successor of MS Sans Serif and a true bold.
struct Substitute {
    const char* family;
    QStringList lookAlikes;
};
const Substitute substitutes[] = {
    {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}},
    {"Arial", {QStringLiteral("Liberation Sans")}},
    {"Comic Sans MS", {QStringLiteral("Comic Neue")}},
    {"Times New Roman", {QStringLiteral("Liberation Serif")}},
    {"Courier New", {QStringLiteral("Liberation Mono")}},
};

} // namespace

void registerFonts()
{
    static bool done = false;
    if (done) return;
    done = true;

    const QStringList installed = QFontDatabase::families();
    for (const auto& entry : substitutes) {
        const QString family = QString::fromLatin1(entry.family);
        if (!installed.contains(family, Qt::CaseInsensitive))
            QFont::insertSubstitutions(family, entry.lookAlikes);
    }
}

QStringList mappedFamilies()
{
    QStringList names;
    for (const auto& entry : substitutes)
        names << QString::fromLatin1(entry.family);
    return names;
}

QFont ownFont(const QString& family, int pixelSize, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QFont defaultFont()
{
    return ownFont(QStringLiteral("MS Sans Serif"), 11);
}

} // namespace ui
