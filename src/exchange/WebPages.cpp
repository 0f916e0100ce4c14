/*
 * Writes a folder of static pages from cards. The constructor makes the folder and reserves the
 * index stem. add is called once per card: it writes the card's picture and page under a stem
 * unique within this writer and records the card in index_. finish, called last, writes index.html
 * from those records, grouped by family. Each page carries the card's schema.org Recipe as JSON-LD
 * beside readable HTML of its rich-text bodies, so a browser can show it and a recipe reader can
 * import it.
 */
#include "exchange/WebPages.h"

#include "exchange/Cards.h"
#include "exchange/Pictures.h"
#include "toolkit/picture/Picture.h"
#include "toolkit/rtf/Rtf.h"
#include "toolkit/text/Codepage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextDocument>

namespace exchange {

namespace {

// One style sheet is inlined into every card page and into the index, so each file stands alone.
const char kStyle[] =
    "body{font-family:Arial,Helvetica,sans-serif;max-width:48em;margin:2em auto;padding:0 1em;"
    "color:#222}h1{color:#800000}h2{color:#000080;border-bottom:1px solid #ccc}"
    "img.cocktail{max-width:100%;height:auto;float:right;margin:0 0 1em 1em}"
    ".infos{color:#555}.corps{clear:none}nav{margin-top:2em}";

// The body of a rich text as HTML: what is between Qt's <body> and </body>.
QString bodyHtml(const QByteArray& rtfBytes)
{
    // An empty body gives an empty string rather than an empty document's HTML.
    if (rtfBytes.isEmpty()) return {};
    QTextDocument doc;
    try {
        rtf::read(rtfBytes, doc);
    } catch (const rtf::Error&) {
        // Text that is not readable RTF is shown as plain text, decoded as code page 1252.
        doc.setPlainText(text::fromCp1252(rtfBytes));
    }
    // pictures inside a body are not carried to the page
    QString html = doc.toHtml();
    // The contents start after the '>' closing the body tag, which may carry attributes, and end
    // at the last </body>. If either is missing, the escaped plain text is used instead.
    const qsizetype open = html.indexOf(QLatin1String("<body"));
    const qsizetype start = open < 0 ? -1 : html.indexOf(QLatin1Char('>'), open);
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"));
    if (start < 0 || end < start) return escapeHtml(doc.toPlainText());
    html = html.mid(start + 1, end - start - 1);
    // Static, so the pattern is compiled once.
    static const QRegularExpression images(QStringLiteral("<img[^>]*>"));
    html.remove(images);
    return html;
}

// Turns a name into a file stem. NFKD splits accented letters so their marks can be dropped, ASCII
// letters and digits are lowered, and every run of anything else becomes one hyphen, never leading
// or trailing. "Piña Colada!" gives "pina-colada". The result is cut to 60 characters. A name with
// no ASCII letter or digit gives an empty string.
QString folded(const QString& name)
{
    QString out;
    for (QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out += c.toLower();
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out.left(60);
}

// Gives indented JSON that can sit inside a script element. The "<!--" replacement writes its '!'
// as a JSON escape, so the parsed text is unchanged.
QString jsonForScript(const QJsonObject& o)
{
    // "</" would end the script element early
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented))
        .replace(QLatin1String("</"), QLatin1String("<\\/"))
        .replace(QLatin1String("<!--"), QLatin1String("<\\u0021--"));
}

} // namespace

QString escapeHtml(const QString& text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves the single quote alone, so it is escaped here too, which makes the text
    // fit for attributes in either kind of quote.
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QJsonObject recipeJsonLd(const Card& card, const QString& image)
{
    // Ingredients, steps and yield come from the card's recipe form; name, category and dates are
    // taken from the card itself.
    const Recipe r = recipeOfCard(card);
    QJsonObject o;
    o.insert(QStringLiteral("@context"), QStringLiteral("https://schema.org"));
    o.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
    o.insert(QStringLiteral("name"), card.name);
    o.insert(QStringLiteral("recipeCategory"), card.family);
    o.insert(QStringLiteral("recipeIngredient"), QJsonArray::fromStringList(r.ingredients));
    QJsonArray steps;
    // Each step becomes a HowToStep numbered from 1. The optional keys after the steps are left
    // out rather than written empty.
    for (int i = 0; i < r.steps.size(); ++i) {
        QJsonObject step;
        step.insert(QStringLiteral("@type"), QStringLiteral("HowToStep"));
        step.insert(QStringLiteral("position"), i + 1);
        step.insert(QStringLiteral("text"), r.steps[i]);
        steps.append(step);
    }
    o.insert(QStringLiteral("recipeInstructions"), steps);
    if (!r.yield.isEmpty()) o.insert(QStringLiteral("recipeYield"), r.yield);
    if (!image.isEmpty()) o.insert(QStringLiteral("image"), image);
    if (card.created.isValid())
        o.insert(QStringLiteral("dateCreated"), card.created.toString(Qt::ISODate));
    if (card.modified.isValid())
        o.insert(QStringLiteral("dateModified"), card.modified.toString(Qt::ISODate));
    return o;
}

WebPagesWriter::WebPagesWriter(const QString& folder, QHash<int, QString> qualities,
                               QHash<int, QString> difficulties)
    : folder_(folder), qualities_(std::move(qualities)), difficulties_(std::move(difficulties))
{
    if (!QDir().mkpath(folder_))
        throw Error(QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(folder_));
    // Reserved so that no card page can take the name index.html, which finish writes.
    stems_.insert(QStringLiteral("index"));
}

// Example: three cards named Mojito get mojito, mojito-2 and mojito-3. A card named Index gets
// index-2, and a name that folds to nothing uses cocktail. A stem stays taken even if the writing
// that follows fails.
QString WebPagesWriter::uniqueStem(const QString& name)
{
    QString base = folded(name);
    if (base.isEmpty()) base = QStringLiteral("cocktail");
    QString stem = base;
    for (int n = 2; stems_.contains(stem); ++n)
        stem = QStringLiteral("%1-%2").arg(base).arg(n);
    stems_.insert(stem);
    return stem;
}

void WebPagesWriter::write(const QString& fileName, const QByteArray& bytes)
{
    QFile f(QDir(folder_).filePath(fileName));
    // The file is truncated first. A short write or a failed flush throws just as a failed open
    // does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
        !f.flush())
        throw Error(QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2")
                        .arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
}

void WebPagesWriter::add(const Card& card)
{
    // The picture and the page share the stem, so mojito.html shows the mojito picture file, which
    // has its own extension.
    const QString stem = uniqueStem(card.name);
    QString image;
    if (!card.picture.isEmpty()) {
        QByteArray file = card.picture;
        // Bytes that do not start with those two bytes go through the picture column reader to get
        // file data before their extension is chosen.
        if (!file.startsWith("\xFF\xD8")) // a bitmap, maybe behind its 8-byte header
            file = picture::readColumnValue(card.picture).fileData();
        image = stem + QLatin1Char('.') + pictureExtension(file);
        write(image, file);
    }
    const QString page = stem + QStringLiteral(".html");
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n");
    h += QStringLiteral("<title>%1</title>\n").arg(escapeHtml(card.name));
    h += QStringLiteral("<style>%1</style>\n").arg(QLatin1String(kStyle));
    // The JSON-LD names the picture by the same relative file name the img element uses.
    h += QStringLiteral("<script type=\"application/ld+json\">\n%1</script>\n")
             .arg(jsonForScript(recipeJsonLd(card, image)));
    h += QStringLiteral("</head>\n<body>\n");
    // The family links back to the index, which finish writes later.
    h += QStringLiteral("<p><a href=\"index.html\">%1</a></p>\n").arg(escapeHtml(card.family));
    h += QStringLiteral("<h1>%1</h1>\n").arg(escapeHtml(card.name));
    if (!image.isEmpty())
        h += QStringLiteral("<img class=\"cocktail\" src=\"%1\" alt=\"%2\">\n")
                 .arg(escapeHtml(image), escapeHtml(card.name));
    h += QStringLiteral("<p class=\"infos\">");
    QStringList infos;
    // Quality and difficulty appear only when their code has a text in the tables given to the
    // constructor. When no info applies, the paragraph stays empty.
    if (qualities_.contains(card.quality))
        infos << QStringLiteral("Qualité : %1").arg(escapeHtml(qualities_.value(card.quality)));
    if (difficulties_.contains(card.difficulty))
        infos << QStringLiteral("Difficulté : %1")
                     .arg(escapeHtml(difficulties_.value(card.difficulty)));
    if (card.created.isValid())
        infos << QStringLiteral("Créé le %1")
                     .arg(card.created.toString(QStringLiteral("dd/MM/yyyy")));
    if (card.modified.isValid())
        infos << QStringLiteral("modifié le %1")
                     .arg(card.modified.toString(QStringLiteral("dd/MM/yyyy")));
    h += infos.join(QStringLiteral(" · ")) + QStringLiteral("</p>\n");
    if (!card.persons.isEmpty())
        h += QStringLiteral("<p><b>Ingrédients :</b> %1</p>\n").arg(escapeHtml(card.persons));
    h += QStringLiteral("<div class=\"corps\">%1</div>\n").arg(bodyHtml(card.ingredients));
    h += QStringLiteral("<div class=\"corps\">%1</div>\n").arg(bodyHtml(card.preparation));
    if (!card.garnish.isEmpty())
        h += QStringLiteral("<p><b>Accompagnement :</b> %1</p>\n").arg(escapeHtml(card.garnish));
    h += QStringLiteral("</body>\n</html>\n");
    write(page, h.toUtf8());
    // The card is recorded only after its page is written, so a card whose write threw is neither
    // indexed nor counted.
    index_.append({card.family, card.name, page});
}

void WebPagesWriter::finish()
{
    QList<Entry> sorted = index_;
    // Cards are sorted by family first, then by name, both by the locale. The stable sort keeps
    // cards with equal family and name in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        const int f = QString::localeAwareCompare(a.family, b.family);
        return f != 0 ? f < 0 : QString::localeAwareCompare(a.name, b.name) < 0;
    });
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
                        "<title>Cocktails</title>\n");
    h += QStringLiteral("<style>%1</style>\n</head>\n<body>\n<h1>Cocktails</h1>\n")
             .arg(QLatin1String(kStyle));
    QString family;
    bool open = false;
    // A new heading and list start whenever the family changes. open tells whether a list is still
    // to be closed, so with no cards the page holds only its title.
    for (const Entry& e : sorted) {
        if (!open || e.family != family) {
            if (open) h += QStringLiteral("</ul>\n");
            h += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(escapeHtml(e.family));
            family = e.family;
            open = true;
        }
        h += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                 .arg(escapeHtml(e.page), escapeHtml(e.name));
    }
    if (open) h += QStringLiteral("</ul>\n");
    h += QStringLiteral("</body>\n</html>\n");
    write(QStringLiteral("index.html"), h.toUtf8());
}

} // namespace exchange
