// brimvale-skin OUTDIR: draws the skin bitmaps and the program's pictures and
// writes them into OUTDIR (the committed copies live in resources/).
#include "Pictures.h"
#include "Quantize.h"
#include "SkinBitmaps.h"
#include "ToolBarPictures.h"

#include <cstdio>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>

namespace {

// Builds the path from the folder and the name, and saves with the format Qt picks from the file's
// extension. On failure it prints the path to stderr and returns false, leaving the caller free to
// go on.
bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (image.save(path)) return true;
    std::fprintf(stderr, "brimvale-skin: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts for the letters of a few pictures; no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The argument count is checked only after the application is built, since Qt takes its own
    // options, such as -platform, out of argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brimvale-skin OUTDIR\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath of "." creates the folder and any missing parents, and also succeeds when the folder
    // already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brimvale-skin: cannot make %s\n", argv[1]);
        return 1;
    }

    const QColor greyGreen(164, 182, 160);
    const QColor paleTeal(176, 214, 210);
    // Results are joined with &=, so every file is still attempted after a failure.
    bool ok = true;
    // The first three bitmaps pass through toIndexed8 with a one-colour list each. BMP_PARCOURS1
    // below is kept as 24-bit RGB instead.
    ok &= save(toIndexed8(drawFond(), {skinField.rgb()}), folder, QStringLiteral("BMP_FOND.bmp"));
    ok &= save(toIndexed8(drawButtonStrip(), {skinField.rgb()}), folder,
               QStringLiteral("BMP_BUTTONS.bmp"));
    ok &= save(toIndexed8(drawParcoursStrip(greyGreen), {greyGreen.rgb()}), folder,
               QStringLiteral("BMP_PARCOURS.bmp"));
    ok &= save(drawParcoursStrip(paleTeal).convertToFormat(QImage::Format_RGB888), folder,
               QStringLiteral("BMP_PARCOURS1.bmp"));

    // The program's pictures are written first, then the tool-bar pictures, each under its own
    // file name.
    for (const NamedPicture& picture : pictures())
        ok &= save(picture.image, folder, picture.fileName);
    for (const NamedPicture& picture : toolBarPictures())
        ok &= save(picture.image, folder, picture.fileName);
    // Returns 0 only if every save succeeded.
    return ok ? 0 : 1;
}
