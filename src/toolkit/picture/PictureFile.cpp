// Picture files: the decoder chosen by the file name's extension.
#include "toolkit/picture/Picture.h"
#include "toolkit/text/SystemError.h"

#include <QFile>
#include <QFileInfo>

namespace picture {

namespace {

// Reads the whole file into memory, throwing picture::Error with the device's error text passed
// through text::frenchFileError when the file cannot be opened or read.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible d'ouvrir le fichier « %1 ». %2")
                        .arg(path, text::frenchFileError(file.errorString())));
    QByteArray bytes = file.readAll();
    // readAll gives no sign of failure by itself, so the device's error state is checked
    // afterwards to keep a failed read from passing as a short file.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Impossible de lire le fichier « %1 ». %2")
                        .arg(path, text::frenchFileError(file.errorString())));
    return bytes;
}

} // namespace

Picture loadFromFile(const QString& path)
{
    // The suffix after the last dot, lowercased: "scan.backup.JPG" gives "jpg", and a name without
    // a dot gives an empty suffix.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("bmp")) return Picture::fromBitmap(bmp::read(readFile(path)));
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return Picture::fromJpeg(readFile(path), jpeg::Damage::Refused);
    if (ext == QLatin1String("ico")) return Picture::fromIcon(readFile(path));
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf"))
        return Picture::fromMetafile(readFile(path), ext == QLatin1String("emf"));
    // Unknown or missing extensions throw InvalidPicture before any file is opened.
    throw InvalidPicture(
        QStringLiteral("Unknown picture file extension (.%1)").arg(QFileInfo(path).suffix()));
}

bool hasPictureExtension(const QString& path)
{
    static const QStringList extensions{QStringLiteral("bmp"),  QStringLiteral("jpg"),
                                        QStringLiteral("jpeg"), QStringLiteral("ico"),
                                        QStringLiteral("emf"),  QStringLiteral("wmf")};
    // Matches loadFromFile's lowercase comparison, so a path passing here has a decoder there.
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

void saveToFile(const Picture& picture, const QString& path)
{
    // An empty picture writes nothing, leaving any existing file at the path untouched.
    if (picture.isEmpty()) return;
    const QByteArray bytes = picture.fileData();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Impossible de créer le fichier « %1 ». %2")
                        .arg(path, text::frenchFileError(file.errorString())));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Impossible d'écrire le fichier « %1 ». %2")
                        .arg(path, text::frenchFileError(file.errorString())));
}

} // namespace picture
