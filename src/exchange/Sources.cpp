/*
 * Turns a file or a fetched page into Found entries ready for import. readFile and readAddress
 * read the bytes, decide between JSON and HTML, and hand them to readBytes. readBytes either takes
 * Brimvale's own file card by card or gets schema.org recipes and passes each through foundOf.
 * foundOf tries the recipe's images through pictureBytes, whose rules on where a picture may come
 * from depend on whether the page was a local file or fetched. Both entry points rethrow Error
 * prefixed with the file name or address.
 */
#include "exchange/Sources.h"

#include "exchange/BrimvaleJson.h"
#include "exchange/Cards.h"
#include "exchange/Pictures.h"
#include "exchange/SchemaOrg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace exchange {

namespace {

// Files larger than a page may be are not read.
constexpr qint64 kMaxFileBytes = 200LL * 1024 * 1024;

// Gets a picture's bytes by the kind of address. A data: address is decoded in place. A local file
// is read only when the page itself is local, after its size is checked against
// limits.pictureBytes. Any other address is fetched only for a fetched page, only over https and
// only on the page's own host, compared without case. So a saved page never reaches the web, and a
// web page never reads the disk.
QByteArray pictureBytes(const QString& address, const QUrl& page, bool fetched,
                        const FetchLimits& limits)
{
    if (address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return dataAddressBytes(address);
    QUrl url(address);
    if (url.isLocalFile()) {
        if (!page.isLocalFile())
            throw Error(QStringLiteral("L'image « %1 » est un fichier local nommé par une page du "
                                       "web : elle n'a pas été lue.")
                            .arg(address));
        QFile f(url.toLocalFile());
        if (f.size() > limits.pictureBytes)
            throw Error(
                QStringLiteral("L'image « %1 » est trop volumineuse.").arg(url.toLocalFile()));
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("L'image « %1 » ne peut pas être ouverte : %2")
                            .arg(QDir::toNativeSeparators(url.toLocalFile()), f.errorString()));
        return f.readAll();
    }
    if (!fetched || url.host().compare(page.host(), Qt::CaseInsensitive) != 0 ||
        url.scheme() != QLatin1String("https"))
        throw Error(QStringLiteral("L'image « %1 » est ailleurs sur le web : seules les images du "
                                   "site de la page chargée sont prises.")
                        .arg(address));
    return fetch(url, limits.pictureBytes, limits);
}

// The first image that can be read and stored becomes the card's picture. pictureProblem keeps the
// text of the first failure and is cleared once an image succeeds. Example: with images a and b,
// where a is too large and b is fine, the card gets b and no problem; if both fail, the problem is
// a's. A recipe with no image gives an empty picture and no problem.
Found foundOf(const Recipe& r, const QUrl& address, bool fetched, const FetchLimits& limits)
{
    Found f;
    QByteArray picture;
    for (const QString& image : r.images) {
        try {
            picture = storedPicture(pictureBytes(image, address, fetched, limits),
                                    QStringLiteral("de « %1 »").arg(r.name));
            f.pictureProblem.clear();
            break;
        } catch (const Error& e) {
            if (f.pictureProblem.isEmpty()) f.pictureProblem = e.text();
        }
    }
    f.card = cardFromRecipe(r, picture);
    f.ingredients = int(r.ingredients.size());
    f.steps = int(r.steps.size());
    f.category = f.card.family;
    f.source = address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile())
                                     : address.toString();
    return f;
}

} // namespace

QList<Found> readBytes(const QByteArray& bytes, const QUrl& address, bool json, bool fetched,
                       const FetchLimits& limits)
{
    QList<Recipe> recipes;
    if (json) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw Error(QStringLiteral("Le fichier JSON est endommagé : il ne peut pas être lu "
                                       "au-delà du caractère %1.")
                            .arg(error.offset));
        if (doc.isObject() && isBrimvaleJson(doc.object())) {
            QList<Found> out;
            for (const Card& c : cardsFromJson(doc.object())) {
                Found f;
                f.card = c;
                f.fromRecipe = false;
                f.category = c.family;
                // Minus one marks counts that were not taken, since these cards are not read as
                // recipes.
                f.ingredients = -1;
                f.steps = -1;
                f.source = address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile())
                                                 : address.toString();
                out << f;
            }
            if (out.isEmpty())
                throw Error(QStringLiteral("Le fichier ne contient aucun cocktail."));
            return out;
        }
        // Anything that is not Brimvale's own file is read as schema.org JSON-LD, whether its top
        // level is one object or a list.
        recipes = recipesFromJson(
            doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), address);
        if (recipes.isEmpty())
            throw Error(
                QStringLiteral("Le fichier JSON ne contient aucune recette (schema.org Recipe)."));
    } else {
        // recipesFromHtml throws on its own when the page holds no recipe, so no empty check
        // follows here.
        recipes = recipesFromHtml(bytes, address);
    }
    QList<Found> out;
    for (const Recipe& r : recipes)
        out << foundOf(r, address, fetched, limits);
    return out;
}

QList<Found> readFile(const QString& path)
{
    QFile f(path);
    // A folder is refused by name before any open is tried.
    if (QFileInfo(path).isDir())
        throw Error(QStringLiteral("« %1 » est un dossier.").arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Le fichier « %1 » ne peut pas être ouvert : %2")
                        .arg(QDir::toNativeSeparators(path), f.errorString()));
    if (f.size() > kMaxFileBytes)
        throw Error(QStringLiteral("Le fichier « %1 » est trop volumineux.")
                        .arg(QDir::toNativeSeparators(path)));
    const QByteArray bytes = f.readAll();
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool json = suffix == QLatin1String("json") || suffix == QLatin1String("jsonld");
    // A suffix other than json, jsonld, html or htm is settled by the first non-blank bytes: an
    // opening brace or bracket means JSON, anything else HTML.
    if (suffix != QLatin1String("html") && suffix != QLatin1String("htm") && !json) {
        const QByteArray start = bytes.left(64).trimmed();
        json = start.startsWith('{') || start.startsWith('[') || start.startsWith("\xEF\xBB\xBF{");
    }
    try {
        // The three-byte prefix the sniffing accepts is dropped only from JSON. fetched is false
        // here, so remote pictures of a saved page are refused.
        return readBytes(json && bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes,
                         QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), json, false);
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1 : %2").arg(QFileInfo(path).fileName(), e.text()));
    }
}

QList<Found> readAddress(const QString& text, const FetchLimits& limits)
{
    QUrl address(text.trimmed(), QUrl::StrictMode);
    const QByteArray bytes = fetch(address, limits.pageBytes, limits);
    const QByteArray start = bytes.left(64).trimmed();
    // A fetched address has no suffix to go by, so only a leading brace or bracket among the first
    // 64 bytes makes it JSON.
    const bool json = start.startsWith('{') || start.startsWith('[');
    try {
        return readBytes(bytes, address, json, true, limits);
    } catch (const Error& e) {
        throw Error(QStringLiteral("%1 : %2").arg(address.toString(), e.text()));
    }
}

} // namespace exchange
