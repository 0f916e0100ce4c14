/*
 * Finds schema.org Recipe data in a page or in JSON and turns each one found into a Recipe.
 * recipesFromHtml decodes and tokenizes the page, parses every application/ld+json script, and
 * searches the parsed JSON recursively for objects whose @type is Recipe. Only when that finds
 * nothing are microdata items read, meaning elements with itemscope and a Recipe itemtype. Image
 * addresses are resolved against the given base or the page's <base href>. It throws Error when no
 * recipe with a name is found, and reports the first JSON-LD parse failure when there was one.
 */
#include "exchange/SchemaOrg.h"

#include "exchange/Html.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace exchange {

namespace {

QString textOf(const QJsonValue& v)
{
    // Strings lose markup and entities. Whole numbers print without a decimal point: 4.0 gives
    // "4", and 4.5 gives "4.5".
    if (v.isString()) return html::plain(v.toString());
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isArray()) {
        // The first item with non-empty text wins.
        for (const QJsonValue& item : v.toArray())
            if (const QString s = textOf(item); !s.isEmpty()) return s;
        return {};
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // The first key present wins, even when its text comes out empty. Booleans and null give
        // empty text.
        for (const char* key : {"name", "text", "@value", "value"})
            if (o.contains(QLatin1String(key))) return textOf(o.value(QLatin1String(key)));
    }
    return {};
}

QDate dateOf(const QString& text)
{
    // Only the first ten characters are read as an ISO date, so a timestamp that carries a time of
    // day still gives its date. Anything else gives a null date.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    return d.isValid() ? d : QDate();
}

QString resolved(const QString& address, const QUrl& base)
{
    const QString a = address.trimmed();
    if (a.isEmpty()) return {};
    // data: addresses are kept as written. Relative ones are resolved against base when base is
    // valid, and addresses that fail to parse give empty text, which callers drop.
    if (a.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) return a;
    const QUrl url(a);
    if (!url.isValid()) return {};
    return base.isValid() ? base.resolved(url).toString() : url.toString();
}

void addImages(const QJsonValue& v, const QUrl& base, QStringList& out)
{
    if (v.isString()) {
        if (const QString s = resolved(v.toString(), base); !s.isEmpty()) out << s;
    } else if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            addImages(item, base, out);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // For an ImageObject, the first of url, contentUrl and @id that holds a string not
        // starting with '#' is used, and the rest are ignored.
        for (const char* key : {"url", "contentUrl", "@id"}) {
            const QJsonValue u = o.value(QLatin1String(key));
            if (u.isString() && !u.toString().startsWith(QLatin1Char('#'))) {
                addImages(u, base, out);
                return;
            }
        }
    }
}

void addSteps(const QJsonValue& v, QStringList& out)
{
    if (v.isString()) {
        // A single string may hold several steps as HTML or as lines, so each of its lines becomes
        // a step.
        out << html::plainLines(v.toString());
    } else if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            addSteps(item, out);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // HowToSection and ItemList hold their steps in itemListElement
        if (o.contains(QLatin1String("itemListElement"))) {
            addSteps(o.value(QLatin1String("itemListElement")), out);
            return;
        }
        if (o.contains(QLatin1String("item")) && o.value(QLatin1String("item")).isObject()) {
            addSteps(o.value(QLatin1String("item")), out);
            return;
        }
        // A single step is its first non-empty text, name or description; values that are not
        // strings give nothing here.
        for (const char* key : {"text", "name", "description"}) {
            const QString s = html::plain(o.value(QLatin1String(key)).toString());
            if (!s.isEmpty()) {
                out << s;
                return;
            }
        }
    }
}

void addLines(const QJsonValue& v, QStringList& out)
{
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            addLines(item, out);
    } else if (v.isString()) {
        // a single text holding every ingredient, one a line
        out << html::plainLines(v.toString());
    } else if (const QString s = textOf(v); !s.isEmpty()) {
        // A number or an object gives one line, and only when textOf finds text in it.
        out << s;
    }
}

Recipe recipeOf(const QJsonObject& o, const QUrl& base)
{
    Recipe r;
    r.name = textOf(o.value(QLatin1String("name")));
    // headline is used only when name gives no text.
    if (r.name.isEmpty()) r.name = textOf(o.value(QLatin1String("headline")));
    r.category = textOf(o.value(QLatin1String("recipeCategory")));
    r.description = textOf(o.value(QLatin1String("description")));
    const QJsonValue yield = o.value(QLatin1String("recipeYield"));
    if (yield.isArray()) {
        // sites write ["4", "4 verres"]: the one that says the most
        for (const QJsonValue& y : yield.toArray())
            if (const QString s = textOf(y); s.size() > r.yield.size()) r.yield = s;
    } else {
        r.yield = textOf(yield);
    }
    QJsonValue ingredients = o.value(QLatin1String("recipeIngredient"));
    // "ingredients" is used only when "recipeIngredient" is absent, not when it is present but
    // empty.
    if (ingredients.isUndefined()) ingredients = o.value(QLatin1String("ingredients"));
    addLines(ingredients, r.ingredients);
    addSteps(o.value(QLatin1String("recipeInstructions")), r.steps);
    addImages(o.value(QLatin1String("image")), base, r.images);
    r.created = dateOf(o.value(QLatin1String("dateCreated")).toString());
    r.modified = dateOf(o.value(QLatin1String("dateModified")).toString());
    return r;
}

void collect(const QJsonValue& v, const QUrl& base, QList<Recipe>& out, int depth)
{
    // Bounds the recursion on deeply nested JSON.
    if (depth > 32) return;
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            collect(item, base, out, depth + 1);
        return;
    }
    if (!v.isObject()) return;
    const QJsonObject o = v.toObject();
    if (isRecipeType(o.value(QLatin1String("@type")))) {
        Recipe r = recipeOf(o, base);
        // A Recipe object is not searched further, so recipes nested inside it are not listed
        // separately. A recipe with no name is dropped.
        if (!r.name.isEmpty()) out << r;
        return;
    }
    // @graph, mainEntity, ItemList items, or any other nesting
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.value().isObject() || it.value().isArray())
            collect(it.value(), base, out, depth + 1);
}

// --- microdata ---

bool isRecipeItem(const html::Token& t)
{
    // itemscope is a bare attribute stored with an empty value, so presence is what counts. The
    // itemtype check ignores case and accepts any prefix, such as both http and https.
    return t.kind == html::Token::Open && t.attrs.contains(QStringLiteral("itemscope")) &&
           t.attrs.value(QStringLiteral("itemtype"))
               .contains(QLatin1String("schema.org/Recipe"), Qt::CaseInsensitive);
}

QString propValue(const QList<html::Token>& tokens, int i, const QUrl& base)
{
    const html::Token& t = tokens[i];
    // Checked in this order: the content attribute, src of img or source, href of a or link,
    // datetime of time, empty for any other meta, and otherwise the element's text.
    if (t.attrs.contains(QStringLiteral("content")))
        return t.attrs.value(QStringLiteral("content"));
    if (t.name == QLatin1String("img") || t.name == QLatin1String("source"))
        return resolved(t.attrs.value(QStringLiteral("src")), base);
    if (t.name == QLatin1String("a") || t.name == QLatin1String("link"))
        return resolved(t.attrs.value(QStringLiteral("href")), base);
    if (t.name == QLatin1String("time") && t.attrs.contains(QStringLiteral("datetime")))
        return t.attrs.value(QStringLiteral("datetime"));
    if (t.name == QLatin1String("meta")) return {};
    return html::textBetween(tokens, i, t.end);
}

Recipe recipeOfMicrodata(const QList<html::Token>& tokens, int item, const QUrl& base)
{
    Recipe r;
    const int end = tokens[item].end;
    // Single-valued properties keep the first value found; ingredients, steps and images
    // accumulate.
    for (int i = item + 1; i < end && i < tokens.size(); ++i) {
        const html::Token& t = tokens[i];
        if (t.kind != html::Token::Open) continue;
        if (isRecipeItem(t)) { // a recipe inside a recipe is its own
            i = t.end;
            continue;
        }
        const QStringList props =
            t.attrs.value(QStringLiteral("itemprop")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& prop : props) {
            if (prop == QLatin1String("name") && r.name.isEmpty()) {
                r.name = propValue(tokens, i, base).simplified();
            } else if (prop == QLatin1String("recipeCategory") && r.category.isEmpty()) {
                r.category = propValue(tokens, i, base).simplified();
            } else if (prop == QLatin1String("recipeYield") && r.yield.isEmpty()) {
                r.yield = propValue(tokens, i, base).simplified();
            } else if (prop == QLatin1String("description") && r.description.isEmpty()) {
                r.description = propValue(tokens, i, base).simplified();
            } else if (prop == QLatin1String("recipeIngredient") ||
                       prop == QLatin1String("ingredients")) {
                const QString s = propValue(tokens, i, base).simplified();
                if (!s.isEmpty()) r.ingredients << s;
            } else if (prop == QLatin1String("recipeInstructions")) {
                const QString text = t.attrs.contains(QStringLiteral("content"))
                                         ? t.attrs.value(QStringLiteral("content"))
                                         : html::textBetween(tokens, i, t.end);
                // The whole element's text is split into steps, and the scan then moves to its
                // end. break leaves any other names in this itemprop unread.
                r.steps << text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                i = t.end; // its HowToSteps are read as its text
                break;
            } else if (prop == QLatin1String("image")) {
                QString s = propValue(tokens, i, base);
                // The container's own value would be its text, so a nested url or contentUrl
                // replaces it.
                if (t.attrs.contains(QStringLiteral("itemscope"))) { // an ImageObject
                    for (int k = i + 1; k < t.end; ++k) {
                        const QString p = tokens[k].attrs.value(QStringLiteral("itemprop"));
                        if (p == QLatin1String("url") || p == QLatin1String("contentUrl")) {
                            s = propValue(tokens, k, base);
                            break;
                        }
                    }
                }
                if (!s.isEmpty()) r.images << resolved(s, base);
            } else if (prop == QLatin1String("dateCreated")) {
                // A date that does not parse overwrites an earlier one with a null date.
                r.created = dateOf(propValue(tokens, i, base));
            } else if (prop == QLatin1String("dateModified")) {
                r.modified = dateOf(propValue(tokens, i, base));
            }
        }
    }
    return r;
}

} // namespace

bool isRecipeType(const QJsonValue& type)
{
    // An array matches when any entry matches, so ["Recipe", "NewsArticle"] counts.
    if (type.isArray()) {
        for (const QJsonValue& t : type.toArray())
            if (isRecipeType(t)) return true;
        return false;
    }
    const QString s = type.toString();
    return s == QLatin1String("Recipe") || s.endsWith(QLatin1String("schema.org/Recipe")) ||
           s == QLatin1String("schema:Recipe");
}

int yieldCount(const QString& yield)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // Uses the first run of digits: "4 verres" gives 4 and "2 à 3" gives 2. No digits, zero, a
    // failed toInt, or 10000 and above all give 0.
    const QRegularExpressionMatch m = number.match(yield);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const int n = m.captured().toInt(&ok);
    return ok && n > 0 && n < 10000 ? n : 0;
}

QList<Recipe> recipesFromJson(const QJsonValue& value, const QUrl& base)
{
    QList<Recipe> out;
    collect(value, base, out, 0);
    return out;
}

QList<Recipe> recipesFromHtml(const QByteArray& bytes, const QUrl& base)
{
    const QString page = html::decodePage(bytes);
    const QList<html::Token> tokens = html::tokenize(page);
    QUrl pageBase = base;
    QList<Recipe> found;
    QString damage;
    for (int i = 0; i < tokens.size(); ++i) {
        const html::Token& t = tokens[i];
        if (t.kind != html::Token::Open) continue;
        if (t.name == QLatin1String("base") && t.attrs.contains(QStringLiteral("href"))) {
            // A <base href> is resolved against the given address and applies to the scripts and
            // items that follow.
            pageBase = base.resolved(QUrl(t.attrs.value(QStringLiteral("href"))));
            continue;
        }
        // Only scripts typed application/ld+json (any case, with surrounding spaces ignored) that
        // are followed by their raw text token are parsed.
        if (t.name != QLatin1String("script") ||
            t.attrs.value(QStringLiteral("type"))
                    .trimmed()
                    .compare(QLatin1String("application/ld+json"), Qt::CaseInsensitive) != 0 ||
            i + 1 >= tokens.size())
            continue;
        QString json = tokens[i + 1].text.trimmed();
        // some sites wrap the data in a comment or CDATA
        for (const char* wrap : {"<!--", "//<![CDATA[", "<![CDATA["})
            if (json.startsWith(QLatin1String(wrap))) json.remove(0, int(qstrlen(wrap)));
        for (const char* wrap : {"-->", "//]]>", "]]>"})
            if (json.endsWith(QLatin1String(wrap))) json.chop(int(qstrlen(wrap)));
        // raw line breaks and tabs inside strings are not JSON, but sites
        // write them; outside strings they are white space anyway
        json.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\t'), QLatin1Char(' '));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
        // Only the first parse error is remembered; its offset counts bytes of the cleaned UTF-8
        // text.
        if (error.error != QJsonParseError::NoError) {
            if (damage.isEmpty())
                damage = QStringLiteral("illisible au-delà du caractère %1").arg(error.offset);
            continue;
        }
        // A top-level array or object is passed on; any other document gives an empty object.
        found << recipesFromJson(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()),
                                 pageBase);
    }
    // Microdata is read only when JSON-LD gave no recipe.
    if (found.isEmpty()) {
        for (int i = 0; i < tokens.size(); ++i) {
            if (!isRecipeItem(tokens[i])) continue;
            Recipe r = recipeOfMicrodata(tokens, i, pageBase);
            if (!r.name.isEmpty()) found << r;
            // Jumps to the item's end so that items nested in it are not read again as separate
            // recipes.
            i = tokens[i].end;
        }
    }
    // A damaged JSON-LD block is reported only when nothing at all could be read.
    if (found.isEmpty() && !damage.isEmpty())
        throw Error(QStringLiteral("Les données de recette de la page sont endommagées (JSON-LD "
                                   "%1) : aucune recette n'a pu être lue.")
                        .arg(damage));
    if (found.isEmpty())
        throw Error(QStringLiteral("La page ne contient aucune recette (ni données schema.org "
                                   "Recipe en JSON-LD, ni microdonnées)."));
    return found;
}

} // namespace exchange
