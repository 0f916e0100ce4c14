/*
 * Reads the plain text of an Ingrédients field line by line and writes quantities back out. Each
 * line gets a folded twin from lowered() with one character per character, so a place found by a
 * pattern in the folded text `f` cuts the written text `text` at the same place. readLine tries,
 * in this order, serving notes, headings, labelled lines, instructions and ingredients;
 * readIngredient reads an amount, a unit from unitForms and a name cut by restStart. The rest of
 * the file names ingredients loosely (generalName, covers) and rescales quantities
 * (formatQuantity, scaledLine), liquids through centilitres.
 */
#include "ingredients/Reader.h"

#include "search/Folding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <QRegularExpression>

namespace ingredients {

namespace {

// The line in lower case without accents, character for character, so that
// a place in one is the same place in the other. Typographic apostrophes
// and spaces become plain ones; fractions and ligatures stay.
QString lowered(QStringView text)
{
    // The output has exactly one character for each input character, whichever case below applies;
    // readLine depends on this to cut `text` at positions found in `f`.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x2019: // ’
        case 0x2018: // ‘
        case 0x00B4: // ´
        case 0x02BC: // ʼ
            out += u'\'';
            continue;
        case 0x00A0: // no-break spaces
        case 0x202F:
        case 0x2009:
        case u'\t':
            out += u' ';
            continue;
        case 0x2013: // – and —
        case 0x2014:
            out += u'-';
            continue;
        case 0x2044: // fraction slash
        case 0x2215:
            out += u'/';
            continue;
        default:
            break;
        }
        // Only the first character of a canonical decomposition is kept, so "É" gives "e" and the
        // length stays one; characters without one, such as ligatures and vulgar fractions, are
        // only lowered.
        QChar base = c;
        if (c.isLetter() && c.decompositionTag() == QChar::Canonical) {
            const QString d = c.decomposition();
            if (!d.isEmpty() && d.at(0).isLetter()) base = d.at(0);
        }
        out += base.toLower();
    }
    return out;
}

bool isLetter(QChar c)
{
    // Digits count too, so "4cl" is a single word to wordEnds.
    return c.isLetterOrNumber();
}

// A word ends here: the end of the text, or a character that is not a
// letter or a digit.
bool wordEnds(const QString& f, qsizetype at)
{
    return at >= f.size() || !isLetter(f.at(at));
}

qsizetype skipSpaces(const QString& f, qsizetype at)
{
    while (at < f.size() && f.at(at).isSpace())
        ++at;
    return at;
}

// Matches a pattern of the lowered text exactly at a place; the end of the
// match, or -1.
qsizetype matchAt(const QRegularExpression& re, const QString& f, qsizetype at)
{
    // The anchor option makes the match begin exactly at `at`; a lookbehind may still look at what
    // comes before it.
    const QRegularExpressionMatch m = re.match(f, at, QRegularExpression::NormalMatch,
                                               QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.capturedEnd() : -1;
}

QRegularExpression pattern(const QString& body)
{
    // A unit or word ends where the word does (a dot may close an
    // abbreviation).
    return QRegularExpression(QStringLiteral("(?:%1)(?![\\p{L}\\p{N}])\\.?").arg(body),
                              QRegularExpression::UseUnicodePropertiesOption);
}

struct UnitForm {
    QRegularExpression re;
    QString unit;
};

const QList<UnitForm>& unitForms()
{
    // Built once. readUnit takes the first form that matches, so the longer spoon forms come
    // before "cuillère" and the general words. The tested text is lowered, hence the unaccented
    // spellings, while each unit name keeps its accents.
    static const QList<UnitForm> forms = [] {
        const QString spoon =
            QStringLiteral("(?:cuilleree?s?|cuillers?|cuill?|c)\\.?\\s*a\\.?\\s*");
        const std::pair<const char*, const char*> table[] = {
            // Spoons first: "c. à c." must not be read as anything shorter.
            {"cuillère à café", "%1(?:cafe|the|moka|c)|cac|cc|tsp|teaspoons?"},
            {"cuillère à soupe", "%1(?:soupe|s)|cas|cs|tbsp|tablespoons?"},
            {"cuillère de bar",
             "(?:cuilleree?s?|cuillers?|cuill?\\.?)\\s*(?:de|a)\\s*(?:bar|melange)|bar\\s*spoons?|"
             "barspoons?"},
            {"cuillère", "cuilleree?s?|cuillers?|spoons?"},
            {"cl", "cl|cls|centilitres?"},
            {"ml", "ml|mls|millilitres?|milliliters?"},
            {"dl", "dl|decilitres?"},
            {"l", "l|litres?|liters?"},
            {"oz", "(?:fl\\.?\\s*)?oz|(?:fluid\\s+)?ounces?|onces?"},
            {"trait", "traits?|dash(?:es|s)?"},
            {"goutte", "gouttes?|drops?"},
            {"pincée", "pincees?|pinch(?:es)?"},
            {"feuille", "feuilles?|leaf|leaves"},
            {"brin", "brins?|sprigs?"},
            {"branche", "branches?"},
            {"tige", "tiges?|stalks?"},
            {"tranche", "tranches?|slices?"},
            {"rondelle", "rondelles?|wheels?"},
            {"quartier", "quartiers?|wedges?"},
            {"zeste", "zestes?|zests?|twists?"},
            {"écorce", "ecorces?|peels?"},
            {"morceau", "morceaux|morceau|cubes?"},
            {"boule", "boules?|scoops?"},
            {"verre", "verres?"},
            {"tasse", "tasses?|cups?"},
            {"bouteille", "bouteilles?|bottles?"},
            {"bâton", "batons?|sticks?"},
            {"gousse", "gousses?"},
            {"filet", "filets?|splash(?:es)?"},
            {"larme", "larmes?"},
            {"soupçon", "soupcons?"},
            {"nuage", "nuages?"},
            {"pointe", "pointes?"},
            {"poignée", "poignees?|handfuls?"},
            {"doigt", "doigts?"},
            {"lamelle", "lamelles?"},
            {"sachet", "sachets?"},
            {"boîte", "boites?|canettes?|cans?"},
            {"part", "parts?|parties?"},
            {"mesure", "mesures?|measures?|jiggers?"},
            {"g", "g|gr|grammes?|grams?"},
            {"kg", "kg|kilos?|kilogrammes?"},
        };
        QList<UnitForm> out;
        for (const auto& [unit, body] : table)
            out.append({pattern(QString::fromLatin1(body).replace(QStringLiteral("%1"), spoon)),
                        QString::fromUtf8(unit)});
        return out;
    }();
    return forms;
}

struct Found {
    qsizetype end = -1;
    QString unit;
};

Found readUnit(const QString& f, qsizetype at)
{
    // The first match in table order wins; with none at `at`, the result has end -1 and no unit.
    for (const UnitForm& form : unitForms()) {
        const qsizetype end = matchAt(form.re, f, at);
        if (end >= 0) return {end, form.unit};
    }
    return {};
}

// Number words, and the vulgar fractions.
const QHash<QString, double>& numberWords()
{
    // Whole words of the lowered text, looked up through wordAt; "a" and "an" read as 1, which
    // readIngredient keeps only before a unit.
    static const QHash<QString, double> words = {
        {QStringLiteral("un"), 1},        {QStringLiteral("une"), 1},
        {QStringLiteral("deux"), 2},      {QStringLiteral("trois"), 3},
        {QStringLiteral("quatre"), 4},    {QStringLiteral("cinq"), 5},
        {QStringLiteral("six"), 6},       {QStringLiteral("sept"), 7},
        {QStringLiteral("huit"), 8},      {QStringLiteral("neuf"), 9},
        {QStringLiteral("dix"), 10},      {QStringLiteral("onze"), 11},
        {QStringLiteral("douze"), 12},    {QStringLiteral("quinze"), 15},
        {QStringLiteral("vingt"), 20},    {QStringLiteral("demi"), 0.5},
        {QStringLiteral("demie"), 0.5},   {QStringLiteral("one"), 1},
        {QStringLiteral("two"), 2},       {QStringLiteral("three"), 3},
        {QStringLiteral("four"), 4},      {QStringLiteral("five"), 5},
        {QStringLiteral("seven"), 7},     {QStringLiteral("eight"), 8},
        {QStringLiteral("nine"), 9},      {QStringLiteral("ten"), 10},
        {QStringLiteral("twelve"), 12},   {QStringLiteral("half"), 0.5},
        {QStringLiteral("a"), 1},         {QStringLiteral("an"), 1},
        {QStringLiteral("douzaine"), 12},
    };
    return words;
}

double vulgarFraction(QChar c)
{
    // Each vulgar fraction character maps to its value; any other character gives 0, which callers
    // test with > 0.
    switch (c.unicode()) {
    case 0x00BD:
        return 0.5;
    case 0x00BC:
        return 0.25;
    case 0x00BE:
        return 0.75;
    case 0x2153:
        return 1.0 / 3;
    case 0x2154:
        return 2.0 / 3;
    case 0x2155:
        return 0.2;
    case 0x215B:
        return 0.125;
    case 0x215C:
        return 0.375;
    case 0x215D:
        return 0.625;
    case 0x215E:
        return 0.875;
    default:
        return 0;
    }
}

// The word beginning at a place (letters only), and where it ends.
QString wordAt(const QString& f, qsizetype at, qsizetype* end)
{
    // Letters only: digits and punctuation end the word; at a non-letter the word is empty and
    // *end is `at`.
    qsizetype e = at;
    while (e < f.size() && f.at(e).isLetter())
        ++e;
    *end = e;
    return f.mid(at, e - at);
}

struct Number {
    double value = 0;
    qsizetype end = -1;
    bool word = false; // written in letters
};

// "4", "2,5", "½", "1/2", "1 1/2", "1½", "deux", "une demie", "un et demi".
std::optional<Number> readNumber(const QString& f, qsizetype at)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)(?:[.,](\\d+))?"));
    static const QRegularExpression fraction(QStringLiteral("(\\d+)\\s*/\\s*(\\d+)"));
    static const QRegularExpression andHalf(QStringLiteral("\\s+et\\s+demie?(?![\\p{L}])"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    auto fractionAt = [&](qsizetype p, double* value) -> qsizetype {
        if (p < f.size() && vulgarFraction(f.at(p)) > 0) {
            *value = vulgarFraction(f.at(p));
            return p + 1;
        }
        const QRegularExpressionMatch m = fraction.match(
            f, p, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        // A zero denominator is no fraction: "1/0" falls back to the digits and reads 1.
        if (m.hasMatch() && m.captured(2).toDouble() > 0) {
            *value = m.captured(1).toDouble() / m.captured(2).toDouble();
            return m.capturedEnd();
        }
        return -1;
    };
    // Tried in order: a fraction (a fraction character or "a/b"), then digits with an optional
    // decimal part after a dot or comma, then a number word. Examples: "2,5" gives 2 + 5/10 = 2.5;
    // "1 1/2" reads 1, skips the space, then adds 1/2 for 1.5; "1/2" is caught by the fraction
    // test first and gives 0.5.
    Number n;
    double part = 0;
    qsizetype e = fractionAt(at, &part);
    if (e >= 0) {
        n.value = part;
        n.end = e;
    } else {
        const QRegularExpressionMatch m = digits.match(
            f, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch()) {
            n.value = m.captured(1).toDouble();
            if (m.capturedLength(2) > 0)
                n.value += (m.captured(2)).toDouble() / std::pow(10.0, m.capturedLength(2));
            n.end = m.capturedEnd();
            // "1 1/2", "1½", "1 ½"
            if (m.capturedLength(2) == 0) {
                const qsizetype after = skipSpaces(f, n.end);
                const qsizetype fe = fractionAt(after, &part);
                // Only a proper fraction is added after a whole number: "2 3/4" gives 2.75, while
                // "2 5/4" stays 2.
                if (fe >= 0 && part < 1) {
                    n.value += part;
                    n.end = fe;
                }
            }
        } else {
            qsizetype we = 0;
            const QString w = wordAt(f, at, &we);
            const auto it = numberWords().find(w);
            if (it == numberWords().end()) return std::nullopt;
            n.value = *it;
            n.end = we;
            n.word = true;
            // "une demi", "un demi-"
            if (n.value == 1) {
                qsizetype de = 0;
                const qsizetype after = skipSpaces(f, we);
                const QString next = wordAt(f, after, &de);
                if (next == u"demi" || next == u"demie" || next == u"half") {
                    n.value = 0.5;
                    n.end = de;
                }
            }
        }
    }
    // A number running straight into a digit is refused, as when a number word is glued to digits.
    if (n.end < f.size() && f.at(n.end).isDigit()) return std::nullopt;
    // "et demi" is added only after a whole number of at least one: "deux et demi" gives 2.5, and
    // so does "2 et demie".
    if (n.value >= 1 && std::floor(n.value) == n.value) {
        const QRegularExpressionMatch h =
            andHalf.match(f, n.end, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption);
        if (h.hasMatch()) {
            n.value += 0.5;
            n.end = h.capturedEnd();
        }
    }
    return n;
}

struct Amount {
    Quantity quantity;
    qsizetype end = -1;
};

// Vague amounts: the words are kept, the number is not known.
qsizetype readVague(const QString& f, qsizetype at)
{
    static const QRegularExpression vague(
        QStringLiteral("(?:quelques|plusieurs|un\\s+peu|un\\s+petit\\s+peu|a\\s+few|a\\s+little|"
                       "some|q\\.?\\s*s\\.?|qs)(?![\\p{L}])"),
        QRegularExpression::UseUnicodePropertiesOption);
    // The end of the vague words, or -1; readIngredient keeps them as the amount text with no
    // known quantity.
    return matchAt(vague, f, at);
}

// A quantity at a place: a number, or two for a range ("2 à 3", "2-3",
// "deux ou trois"), maybe after "environ".
std::optional<Amount> readAmount(const QString& f, qsizetype at)
{
    static const QRegularExpression about(
        QStringLiteral("(?:environ|env\\.|about|approx\\.?|~)\\s*"));
    static const QRegularExpression between(QStringLiteral("\\s*(?:a|-|ou|to|or)\\s*"));
    const qsizetype a = matchAt(about, f, at);
    // "environ" and its kin are skipped for reading, but stay in the amount text the caller cuts
    // from `at`.
    const qsizetype start = a >= 0 ? a : at;
    const std::optional<Number> low = readNumber(f, start);
    if (!low) return std::nullopt;
    Amount out;
    // A single number gives a quantity whose low and high are equal.
    out.quantity = {low->value, low->value, true};
    out.end = low->end;
    const qsizetype b = matchAt(between, f, low->end);
    if (b >= 0 && b > low->end) {
        // A second number makes a range only when it is greater: "2 à 3" gives 2 to 3; in "3 à 2"
        // the amount stays 3 and "à 2" is left to the caller.
        const std::optional<Number> high = readNumber(f, b);
        if (high && high->value > low->value && (!high->word || low->word || true)) {
            out.quantity.high = high->value;
            out.end = high->end;
        }
    }
    return out;
}

// Skips "de", "d'", "du", "des", "de la", "de l'", "of" after a unit.
qsizetype skipOf(const QString& f, qsizetype at)
{
    static const QRegularExpression of(
        QStringLiteral("(?:de\\s+la\\s+|de\\s+l'|d'|de\\s+|du\\s+|des\\s+|of\\s+(?:the\\s+)?)"));
    // "de la" and "de l'" come before "de" in the pattern, so the longer article is skipped whole;
    // without a match `at` comes back unchanged.
    const qsizetype e = matchAt(of, f, at);
    return e >= 0 ? skipSpaces(f, e) : at;
}

// Skips an article before a name given without a quantity.
qsizetype skipArticle(const QString& f, qsizetype at)
{
    static const QRegularExpression article(QStringLiteral(
        "(?:de\\s+la\\s+|de\\s+l'|du\\s+|des\\s+|le\\s+|la\\s+|les\\s+|l'|the\\s+)"));
    // Used only when neither amount nor unit was read.
    const qsizetype e = matchAt(article, f, at);
    return e >= 0 ? skipSpaces(f, e) : at;
}

// Where the preparation or note begins in a name: a bracket, a comma, a
// dash between spaces, or a word that prepares or qualifies.
qsizetype restStart(const QString& f, qsizetype from, qsizetype* restFrom)
{
    static const QRegularExpression marker(
        QStringLiteral(
            "\\(|\\[|,|;|\\s-\\s|"
            "(?<![\\p{L}'])(?:coupee?s?|pressee?s?|fraichement|ecrasee?s?|emincee?s?|hachee?s?|"
            "rapee?s?|en\\s+(?:quartiers?|rondelles?|tranches?|des|morceaux|cubes?|julienne|"
            "lamelles?|deux|quatre|huit|\\d)|pour(?!\\s*\\d)|selon|au\\s+gout|a\\s+volonte|"
            "facultati(?:f|ve)|optionnel(?:le)?|bien\\s+(?:frais|fraiche|froide?|glacee?)|"
            "tres\\s+(?:frais|fraiche|froide?)|environ|ou|for|to\\s+(?:top|taste|garnish)|"
            "optional|chilled|if\\s+desired|si\\s+desire|de\\s+preference|bien\\s+mure?s?)"
            "(?![\\p{L}])"),
        QRegularExpression::UseUnicodePropertiesOption);
    // The search is not anchored: the first marker from `from` on ends the name, and *restFrom is
    // where the rest starts, after a comma, semicolon or spaced dash, or at a bracket or marker
    // word. Examples: "citron vert, pressé" gives name "citron vert" and rest "pressé"; "menthe
    // (fraîche)" keeps "(fraîche)"; "rhum ou cachaça" keeps "ou cachaça". With no marker both are
    // the end of the text.
    const QRegularExpressionMatch m = marker.match(f, from);
    if (!m.hasMatch()) {
        *restFrom = f.size();
        return f.size();
    }
    const QString what = m.captured();
    // A comma, a semicolon or a dash is not part of the rest; a bracket is.
    *restFrom = (what == u"," || what == u";" || what.trimmed() == u"-") ? m.capturedEnd()
                                                                         : m.capturedStart();
    return m.capturedStart();
}

bool has(const QString& folded, const QRegularExpression& re)
{
    // Searches anywhere in the text; callers pass lowered text.
    return re.match(folded).hasMatch();
}

const QRegularExpression& optionalWords()
{
    // Matched against an ingredient's rest and name; a match marks the ingredient optional.
    static const QRegularExpression re(
        QStringLiteral("(?<![\\p{L}])(?:facultati(?:f|ve)|optionnel(?:le)?|optional|"
                       "selon\\s+(?:le|votre|vos|les)\\s+gouts?|au\\s+gout|a\\s+volonte|"
                       "si\\s+desire|si\\s+vous\\s+(?:le\\s+)?(?:voulez|souhaitez|aimez)|"
                       "to\\s+taste|if\\s+desired|pas\\s+obligatoire)(?![\\p{L}])"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Lines that say how to make or serve the cocktail: they begin with a verb.
const QRegularExpression& instruction()
{
    // readLine tests this only at the start of the line; "s'" before a letter catches reflexive
    // verbs such as "s'assurer".
    static const QRegularExpression re(
        QStringLiteral(
            "(?:servir|verser|melanger|remuer|agiter|secouer|shaker|frapper|filtrer|passer|"
            "decorer|garnir|completer|allonger|ajouter|remplir|placer|mettre|deposer|presser|"
            "couper|piler|ecraser|laisser|refroidir|rafraichir|givrer|preparer|mixer|battre|"
            "faire|prendre|incorporer|napper|saupoudrer|flamber|tremper|glisser|plonger|"
            "assembler|poser|boire|deguster|chauffer|retirer|se|a\\s+servir|"
            "a\\s+boire|a\\s+deguster|stir|shake|strain|serve|garnish|top|fill|muddle|add|"
            "combine|rim|build|blend|float|double\\s+strain|express|dry\\s+shake)"
            "(?![\\p{L}])|s'(?=\\p{L})"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

QRegularExpression anchored(const QString& body)
{
    // anchoredPattern makes the pattern match the whole text, not a part of it.
    return QRegularExpression(QRegularExpression::anchoredPattern(body),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// True when an anchored pattern (see anchored()) matches the text.
bool whole(const QRegularExpression& re, const QString& text)
{
    // Empty text never matches.
    return !text.isEmpty() && re.match(text).hasMatch();
}

// Whole lines that head a part of the list.
bool isHeadingText(const QString& folded)
{
    // Tested on the line's folded words joined by single spaces: "Pour la décoration" and
    // "Ingrédients pour 2 verres" are headings.
    static const QRegularExpression re = anchored(QStringLiteral(
        "(?:les\\s+)?ingredients?(?:\\s+(?:pour|du|de|for).*)?|garnitures?|decorations?|"
        "pour\\s+(?:la\\s+|le\\s+|les\\s+)?(?:decoration|decorer|decor|garniture|garnir|"
        "sirop|base|service|servir|le\\s+verre|givrage|givrer|mousse|creme|topping)s?|"
        "accompagnements?|preparation|ustensiles|materiel|garnish|for\\s+the\\s+garnish|"
        "ingredients?\\s+list|la\\s+base|base|le\\s+sirop|sirop\\s+maison|topping"));
    return whole(re, folded);
}

// A serving size: "Pour 2 verres", "(pour 4 personnes)", "Serves 2".
bool isServing(const QString& f)
{
    static const QRegularExpression re(
        QStringLiteral("\\(?\\s*(?:pour|serves?|for|makes?|donne)\\s+(?:\\d+|un|une|deux|trois|"
                       "quatre|cinq|six|huit|dix|douze|one|two|four|six|eight)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Must start the line, an opening bracket allowed: "(pour 4 personnes)" and "Serves 2" are
    // notes, while "Ingrédients pour 2" is not.
    return matchAt(re, f, 0) >= 0;
}

// Labels whose value is about serving, not an ingredient: "Verre : tumbler".
bool isServingLabel(const QString& label)
{
    static const QRegularExpression re =
        anchored(QStringLiteral("verres?|glass|service|servir|methode|technique|remarques?|notes?|"
                                "astuces?|conseils?|variantes?|temps|difficulte|type"));
    // The label is what precedes the first colon, in folded words: "Verre : tumbler" becomes a
    // note.
    return whole(re, label);
}

// Labels that head an ingredient on the same line: "Décoration : une cerise".
bool isGarnishLabel(const QString& label)
{
    static const QRegularExpression re =
        anchored(QStringLiteral("decorations?|garnitures?|garnish|pour\\s+(?:la\\s+|le\\s+)?"
                                "(?:decoration|decorer|decor|garniture|garnir|givrer|givrage)|"
                                "accompagnements?|topping"));
    // readLine reads an ingredient after the colon and puts the label first in its rest:
    // "Décoration : une cerise" gives quantity 1, name "cerise" and rest "Décoration".
    return whole(re, label);
}

QString trimmedName(QStringView s)
{
    // Trailing dots, colons, commas, semicolons, dashes and stars are stripped with the spaces
    // between them, again and again: "Sucre : -" gives "Sucre".
    QStringView t = s.trimmed();
    while (!t.isEmpty() && (t.back() == u'.' || t.back() == u':' || t.back() == u',' ||
                            t.back() == u';' || t.back() == u'-' || t.back() == u'*'))
        t = t.chopped(1).trimmed();
    return t.toString();
}

int wordCount(const QString& f)
{
    // Counts words as search::words splits them.
    return int(search::words(f).size());
}

// Splits what follows the quantity and unit into name and rest.
void splitName(const QString& text, const QString& f, qsizetype at, Ingredient& ing)
{
    // The name is cut from the written text at positions found in the folded one. A rest already
    // set, as the "Le jus" of "le jus d'un citron", comes first and the new rest is appended after
    // ", "; trailing dots of the rest are dropped.
    qsizetype restFrom = 0;
    const qsizetype nameEnd = restStart(f, at, &restFrom);
    ing.name = trimmedName(QStringView(text).mid(at, nameEnd - at));
    QString rest = QStringView(text).mid(restFrom).trimmed().toString();
    if (!ing.rest.isEmpty() && !rest.isEmpty())
        ing.rest += QStringLiteral(", ") + rest;
    else if (!rest.isEmpty())
        ing.rest = rest;
    while (ing.rest.endsWith(u'.'))
        ing.rest.chop(1);
}

// Reads an ingredient from `at`; false when the text is no ingredient.
bool readIngredient(const QString& text, const QString& f, qsizetype at, Ingredient& ing)
{
    const qsizetype start = at;
    // "Le jus d'un citron", "le zeste d'une orange": the amount is the fruit's.
    static const QRegularExpression partOf(
        QStringLiteral("(?:le\\s+|la\\s+|l')?(?:jus|zeste|ecorce|pulpe)\\s*(?=de\\s|d')"));
    // Example: "Le jus d'un citron" gives quantity 1, amount "un", rest "Le jus" and name
    // "citron". When no amount follows the "de", the line is read from its start by the general
    // path below.
    const qsizetype partEnd = matchAt(partOf, f, at);
    if (partEnd >= 0) {
        const qsizetype after = skipOf(f, partEnd);
        const std::optional<Amount> amount = readAmount(f, after);
        // The amount must end a word; a number glued to letters sends the line to the general
        // path.
        if (amount && wordEnds(f, amount->end)) {
            ing.quantity = amount->quantity;
            ing.amount = QStringView(text).mid(after, amount->end - after).trimmed().toString();
            ing.rest = text.mid(at, partEnd - at).trimmed();
            splitName(text, f, skipSpaces(f, amount->end), ing);
            return !ing.name.isEmpty();
        }
    }

    bool any = false;
    qsizetype p = at;
    const qsizetype vague = readVague(f, p);
    std::optional<Amount> amount;
    // Vague words give an amount text but no quantity; only without them is a number or range
    // tried.
    if (vague >= 0) {
        ing.amount = text.mid(p, vague - p).trimmed();
        p = skipSpaces(f, vague);
        any = true;
    } else if ((amount = readAmount(f, p))) {
        qsizetype after = amount->end;
        // "une bonne pincée", "un grand verre": the size goes with the amount
        static const QRegularExpression size(
            QStringLiteral("\\s+(?:bonnes?|bons?|petite?s?|grande?s?|grosse?s?|large|small)"
                           "(?![\\p{L}])"),
            QRegularExpression::UseUnicodePropertiesOption);
        const qsizetype sized = matchAt(size, f, after);
        // A size word joins the amount only when a unit follows it: "une bonne pincée" keeps "une
        // bonne" as the amount, while in "un grand citron" the size stays in the name.
        if (sized >= 0 && readUnit(f, skipSpaces(f, sized)).end >= 0) after = sized;
        // a number glued to letters is only a quantity before a unit ("4cl", not "7up")
        const bool glued = !wordEnds(f, after) || (after < f.size() && f.at(after) == u'\'');
        Found unit;
        qsizetype u = after;
        // A hyphen may join amount and unit, as in "demi-cuillère"; it is skipped again before the
        // unit is read below.
        if (u < f.size() && f.at(u) == u'-') ++u; // "demi-cuillère"
        unit = readUnit(f, skipSpaces(f, u));
        const QString word = f.mid(p, after - p).trimmed();
        const bool article = word == u"a" || word == u"an";
        // "a" or "an" alone is an article, not a quantity, unless a unit follows: "a dash of
        // bitters" keeps 1 trait and name "bitters", "an orange" gets no quantity.
        if ((glued && unit.end < 0) || (article && unit.end < 0)) {
            amount.reset();
        } else {
            ing.quantity = amount->quantity;
            ing.amount = text.mid(p, after - p).trimmed();
            p = skipSpaces(f, after);
            if (p < f.size() && f.at(p) == u'-') p = skipSpaces(f, p + 1);
            any = true;
        }
    }
    // The unit is read from p, that is after any amount taken above.
    Found unit = readUnit(f, p);
    if (unit.end >= 0) {
        const qsizetype after = skipSpaces(f, unit.end);
        const qsizetype of = skipOf(f, after);
        // Without a quantity, a unit is one only before "de": "Feuilles de
        // menthe" but not "Verre" alone.
        if (of > after) {
            // Example: "Feuilles de menthe" gives unit feuille and name "menthe"; after a quantity
            // the unit is kept with or without "de".
            ing.unit = unit.unit;
            p = of;
            any = true;
        } else if (any) {
            // "une cuillère à café et demie", "1 cuillère rase de sucre"
            static const QRegularExpression andHalf(QStringLiteral("et\\s+demie?(?![\\p{L}])\\s*"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
            static const QRegularExpression level(
                QStringLiteral("(?:bien\\s+)?(?:rases?|bombees?|pleines?|heaping|level|heaped)"
                               "(?![\\p{L}])"),
                QRegularExpression::UseUnicodePropertiesOption);
            // Example: "1 cuillère à café et demie de sucre" adds 0.5 for a quantity of 1.5 (the
            // amount text stays "1") and name "sucre"; "1 cuillère rase de sucre" puts "rase" in
            // the rest. Without a "de" after these words, p stays right after the unit: "2 cl gin"
            // gives unit cl and name "gin".
            qsizetype q = after;
            // Only a numeric quantity takes the half; vague words leave quantity unknown.
            const qsizetype half = ing.quantity.known ? matchAt(andHalf, f, q) : -1;
            if (half >= 0) q = half;
            const qsizetype lv = matchAt(level, f, q);
            if (lv >= 0) q = skipSpaces(f, lv);
            const qsizetype then = skipOf(f, q);
            ing.unit = unit.unit;
            p = after;
            if (then > q && (half >= 0 || lv >= 0)) {
                if (half >= 0) {
                    ing.quantity.low += 0.5;
                    ing.quantity.high += 0.5;
                }
                const qsizetype from = half >= 0 ? half : after;
                if (lv >= 0) ing.rest = text.mid(from, lv - from).trimmed();
                p = then;
            }
        }
    } else if (any) {
        // Without a unit, a "de" or "of" after the amount is skipped too.
        p = skipOf(f, p);
    }
    // Without amount or unit a leading article goes: "Des glaçons" gives name "glaçons".
    if (!any) p = skipArticle(f, p);
    splitName(text, f, p, ing);
    Q_UNUSED(start);
    return !ing.name.isEmpty();
}

// "Rhum blanc 4 cl", "Gin : 4 cl": the quantity written after the name.
bool readTrailingAmount(const QString& text, const QString& f, Ingredient& ing)
{
    // Walks back from the end to each place where a number starts (a digit or fraction character
    // not preceded by a digit, comma, dot or slash), so the last number is tried first. It
    // succeeds only when amount and unit reach the end of the line; the name is what precedes,
    // without trailing punctuation: "Gin : 4 cl" gives name "Gin" and 4 cl. A number at the very
    // start is never tried here.
    for (qsizetype at = f.size() - 1; at > 0; --at) {
        if (!(f.at(at).isDigit() || vulgarFraction(f.at(at)) > 0)) continue;
        if (at > 0 && (f.at(at - 1).isDigit() || f.at(at - 1) == u',' || f.at(at - 1) == u'.' ||
                       f.at(at - 1) == u'/'))
            continue;
        const std::optional<Amount> amount = readAmount(f, at);
        if (!amount) continue;
        const Found unit = readUnit(f, skipSpaces(f, amount->end));
        if (unit.end < 0) continue;
        if (skipSpaces(f, unit.end) != f.size()) continue;
        const QString before = trimmedName(QStringView(text).first(at));
        if (before.isEmpty()) return false;
        ing.quantity = amount->quantity;
        ing.amount = text.mid(at, amount->end - at).trimmed();
        ing.unit = unit.unit;
        ing.name = before;
        return true;
    }
    return false;
}

} // namespace

ReadLine readLine(const QString& line)
{
    ReadLine out;
    out.ingredient.line = line;
    Ingredient& ing = out.ingredient;

    // Leading bullets and numbering are no part of the ingredient.
    qsizetype b = 0;
    // Bullets are skipped in the folded copy, whose positions are those of the line.
    const QString all = lowered(line);
    while (b < all.size()) {
        const QChar c = all.at(b);
        // A dash counts as a bullet only before a space, so a dash glued to the next word is kept.
        if (c.isSpace() || c == u'•' || c == u'·' || c == u'*' || c == u'>' || c == u'◦' ||
            c == u'▪' || c == u'–' || (c == u'-' && b + 1 < all.size() && all.at(b + 1).isSpace()))
            ++b;
        else
            break;
    }
    qsizetype e = all.size();
    while (e > b && all.at(e - 1).isSpace())
        --e;
    const QString text = line.mid(b, e - b);
    const QString f = all.mid(b, e - b);
    bool letters = false;
    for (QChar c : f)
        letters = letters || c.isLetter();
    // A line without any letter, such as "4 cl" or "---", comes back with its text only and no
    // kind set here.
    if (!letters) return out;

    const QString words = search::words(f).join(u' ');
    // The tests run in this order and the first that applies decides: serving size, heading,
    // labelled line, instruction, then ingredient.
    if (isServing(f)) {
        out.kind = LineKind::Note;
        return out;
    }
    if (isHeadingText(words)) {
        out.kind = LineKind::Heading;
        return out;
    }
    // Only the first colon counts.
    const qsizetype colon = f.indexOf(u':');
    if (colon > 0) {
        const QString label = search::words(QStringView(f).first(colon)).join(u' ');
        const QString after = f.mid(colon + 1).trimmed();
        if (after.isEmpty()) {
            // A short label ending on a colon, with nothing after it and not starting with an
            // amount, heads a part: "Cocktail principal :".
            if (wordCount(label) <= 6 && !readAmount(f, 0)) {
                out.kind = LineKind::Heading;
                return out;
            }
        } else if (isServingLabel(label)) {
            out.kind = LineKind::Note;
            return out;
        } else if (isGarnishLabel(label)) {
            const qsizetype at = skipSpaces(f, colon + 1);
            if (readIngredient(text, f, at, ing)) {
                const QString labelText = trimmedName(QStringView(text).first(colon));
                ing.rest =
                    ing.rest.isEmpty() ? labelText : labelText + QStringLiteral(", ") + ing.rest;
                // Optional is tested on the rest with the label in it; it is lowered again because
                // the rest keeps its written form.
                ing.optional = has(lowered(ing.rest), optionalWords());
                out.kind = LineKind::Ingredient;
                return out;
            }
        }
    }
    if (matchAt(instruction(), f, 0) >= 0) {
        out.kind = LineKind::Note;
        return out;
    }

    // The ingredient is read into a copy and copied into the result only once accepted; a refused
    // line keeps just its text.
    Ingredient read;
    read.line = line;
    if (!readIngredient(text, f, 0, read)) {
        ing = Ingredient{};
        ing.line = line;
        return out;
    }
    // Anything read as a number, amount text or unit counts as quantified.
    const bool quantified = read.quantity.known || !read.amount.isEmpty() || !read.unit.isEmpty();
    if (!quantified) {
        Ingredient trailing;
        trailing.line = line;
        // A quantity after the name replaces the reading from the start: "Rhum blanc 4 cl" gives
        // name "Rhum blanc" and 4 cl.
        if (readTrailingAmount(text, f, trailing)) {
            read = trailing;
        } else {
            // No quantity: a short name is an ingredient ("Glaçons", "Eau
            // gazeuse"); a sentence is a note; anything else is not placed.
            const QString name = lowered(read.name);
            const int n = wordCount(name);
            const bool sentence = text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?');
            // Example: "Le tout doit être bien froid." ends like a sentence and has four words or
            // more, so it is a note.
            if (sentence && wordCount(f) >= 4) {
                out.kind = LineKind::Note;
                return out;
            }
            // "Glaçons" and "Eau gazeuse" pass as ingredients without quantity; a name over six
            // words, a line over ten words or a name holding a colon leaves the line unplaced.
            if (n == 0 || n > 6 || wordCount(f) > 10 || name.contains(u':')) return out;
        }
    }
    // Even with a quantity, a name over twelve words is not taken as an ingredient.
    if (wordCount(lowered(read.name)) > 12) return out;
    read.optional =
        has(lowered(read.rest), optionalWords()) || has(lowered(read.name), optionalWords());
    ing = read;
    out.kind = LineKind::Ingredient;
    return out;
}

QList<ReadLine> readText(const QString& plainText)
{
    QList<ReadLine> out;
    // Windows, Unix and old Mac line ends and the Unicode line and paragraph separators all end a
    // line; blank lines are dropped and the others keep their order.
    const QStringList lines =
        plainText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r|\u2029|\u2028")));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        out << readLine(line);
    }
    return out;
}

namespace {

// Plural marks off: "citrons" is "citron", "eaux" is "eau"; words that end
// in s in the singular ("jus", "cassis", "ananas", "anis") stay.
QString singular(const QString& w)
{
    // Words of three letters or fewer stay ("jus"). A final s goes unless preceded by s, u, i, a,
    // o or y, so "citrons" gives "citron" while "cassis" and "ananas" stay. In words over four
    // letters, "aux" and "eux" lose their x: "noyaux" gives "noyau".
    if (w.size() <= 3) return w;
    const QChar last = w.back();
    const QChar before = w.at(w.size() - 2);
    if (last == u's' && before != u's' && before != u'u' && before != u'i' && before != u'a' &&
        before != u'o' && before != u'y')
        return w.chopped(1);
    if (last == u'x' && (w.endsWith(u"aux") || w.endsWith(u"eux")) && w.size() > 4)
        return w.chopped(1);
    return w;
}

bool isLinkWord(const QString& w)
{
    static const QStringList links = {
        QStringLiteral("de"),  QStringLiteral("d"),   QStringLiteral("du"),  QStringLiteral("des"),
        QStringLiteral("la"),  QStringLiteral("le"),  QStringLiteral("les"), QStringLiteral("l"),
        QStringLiteral("of"),  QStringLiteral("the"), QStringLiteral("a"),   QStringLiteral("au"),
        QStringLiteral("aux"),
    };
    // Compared with folded words; "d" and "l" are what d' and l' leave once words are split at the
    // apostrophe.
    return links.contains(w);
}

// Names whose first word means little alone: the kind is the first two
// meaningful words ("jus de citron", "crème de cassis", "blanc d'œuf").
bool isGenericHead(const QString& folded)
{
    static const QStringList heads = {
        QStringLiteral("jus"),      QStringLiteral("sirop"),     QStringLiteral("creme"),
        QStringLiteral("liqueur"),  QStringLiteral("puree"),     QStringLiteral("nectar"),
        QStringLiteral("blanc"),    QStringLiteral("jaune"),     QStringLiteral("lait"),
        QStringLiteral("eau"),      QStringLiteral("fruit"),     QStringLiteral("noix"),
        QStringLiteral("triple"),   QStringLiteral("ginger"),    QStringLiteral("zeste"),
        QStringLiteral("ecorce"),   QStringLiteral("feuille"),   QStringLiteral("pulpe"),
        QStringLiteral("biere"),    QStringLiteral("vin"),       QStringLiteral("the"),
        QStringLiteral("cafe"),     QStringLiteral("soda"),      QStringLiteral("tonic"),
        QStringLiteral("pate"),     QStringLiteral("confiture"), QStringLiteral("gelee"),
        QStringLiteral("essence"),  QStringLiteral("extrait"),   QStringLiteral("poudre"),
        QStringLiteral("fleur"),    QStringLiteral("bitter"),    QStringLiteral("cherry"),
        QStringLiteral("vermouth"), QStringLiteral("marc"),      QStringLiteral("baton"),
        QStringLiteral("glace"),
    };
    // Callers pass the singular of a folded word.
    return heads.contains(folded);
}

} // namespace

QString foldedName(const QString& name)
{
    // The search's folding of the words, joined by single spaces; names equal after this count as
    // one ingredient in Catalogue::names().
    return search::words(name).join(u' ');
}

QString generalName(const QString& name)
{
    // The words as written, lower case, with their folded twins.
    static const QRegularExpression split(QStringLiteral("[^\\p{L}\\p{N}]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // The words are split at anything that is not a letter or digit and lowered; their folded
    // twins serve only for the tests, and the result keeps the written words.
    const QStringList written = name.toLower().split(split, Qt::SkipEmptyParts);
    QStringList kept;   // as written
    QStringList folded; // the same, folded
    for (const QString& w : written) {
        const QString f = foldedName(w);
        if (f.isEmpty()) continue;
        kept << w;
        folded << f;
    }
    if (kept.isEmpty()) return {};
    // English: "lime juice", "simple syrup", "Angostura bitters" stay whole.
    static const QStringList englishHeads = {
        QStringLiteral("juice"),   QStringLiteral("syrup"), QStringLiteral("liqueur"),
        QStringLiteral("bitters"), QStringLiteral("water"), QStringLiteral("soda"),
        QStringLiteral("beer"),    QStringLiteral("ale"),   QStringLiteral("wine"),
        QStringLiteral("cream"),   QStringLiteral("white"), QStringLiteral("peel"),
        QStringLiteral("twist"),   QStringLiteral("wedge"), QStringLiteral("sec"),
    };
    // A two- or three-word name ending on an English head and without "de" comes back whole, in
    // lower case: "Lime juice" gives "lime juice".
    if (kept.size() >= 2 && kept.size() <= 3 && englishHeads.contains(folded.last()) &&
        !folded.contains(QStringLiteral("de")))
        return QStringList(kept).join(u' ');
    // Otherwise the first word in the singular is the general name ("Citrons verts" gives
    // "citron"), unless it is a generic head.
    QStringList out{singular(kept.first())};
    if (isGenericHead(singular(folded.first()))) {
        // "jus de citron vert" -> "jus de citron"; "eau gazeuse" -> "eau";
        // "triple sec" stays whole.
        int i = 1;
        QStringList link;
        while (i < kept.size() && isLinkWord(folded[i]))
            link << kept[i++];
        // A generic head takes its link words and one more word; without a link, only triple,
        // ginger, tonic and cherry take the next word. Examples: "Jus de citron vert" gives "jus
        // de citron", "Blanc d'œuf" gives "blanc d'œuf", "Eau gazeuse" gives "eau".
        if (i < kept.size() &&
            (!link.isEmpty() || folded.first() == u"triple" || folded.first() == u"ginger" ||
             folded.first() == u"tonic" || folded.first() == u"cherry")) {
            QString joined = out.first();
            for (const QString& l : link)
                joined += (l == u"d" || l == u"l") ? QStringLiteral(" ") + l + u'\''
                                                   : QStringLiteral(" ") + l;
            joined +=
                (joined.endsWith(u'\'') ? QString() : QStringLiteral(" ")) + singular(kept[i]);
            return joined;
        }
    }
    return out.first();
}

bool covers(const QString& shelfName, const QString& ingredientName)
{
    // Both names are compared as folded singular words; the shelf name's leading link words go,
    // and a shelf name with no word left covers nothing.
    QStringList shelf;
    for (const QString& w : search::words(shelfName))
        shelf << singular(w);
    while (!shelf.isEmpty() && isLinkWord(shelf.first()))
        shelf.removeFirst();
    if (shelf.isEmpty()) return false;
    QStringList have;
    for (const QString& w : search::words(ingredientName))
        have << singular(w);
    // The shelf's words begin the ingredient's from `at`; a generic word
    // alone does not cover what its complement makes another thing ("eau"
    // covers "eau gazeuse", not "eau de vie"; "crème" not "crème de cassis").
    auto from = [&](qsizetype at) {
        if (have.size() - at < shelf.size()) return false;
        for (qsizetype i = 0; i < shelf.size(); ++i)
            if (have[at + i] != shelf[i]) return false;
        const qsizetype next = at + shelf.size();
        return !(shelf.size() == 1 && isGenericHead(shelf.first()) && next < have.size() &&
                 isLinkWord(have[next]));
    };
    // Example: "citron" covers "citron vert" from its first word.
    if (from(0)) return true;
    // The part of a fruit or plant: its juice, zest, leaves, a slice...
    static const QStringList parts = {
        QStringLiteral("jus"),      QStringLiteral("zeste"),    QStringLiteral("ecorce"),
        QStringLiteral("quartier"), QStringLiteral("rondelle"), QStringLiteral("tranche"),
        QStringLiteral("pulpe"),    QStringLiteral("feuille"),  QStringLiteral("brin"),
        QStringLiteral("blanc"),    QStringLiteral("jaune"),    QStringLiteral("morceau"),
        QStringLiteral("branche"),  QStringLiteral("tige"),     QStringLiteral("peau"),
        QStringLiteral("chair"),    QStringLiteral("juice"),    QStringLiteral("zest"),
        QStringLiteral("peel"),     QStringLiteral("wedge"),    QStringLiteral("slice"),
        QStringLiteral("twist"),    QStringLiteral("leave"),    QStringLiteral("leaf"),
        QStringLiteral("wheel"),    QStringLiteral("white"),    QStringLiteral("yolk"),
    };
    qsizetype at = 0;
    // Leading part words and the links after them are skipped one by one, retrying after each:
    // "citron" covers "jus de citron vert" once "jus" and "de" are skipped.
    while (at < have.size() && parts.contains(have[at])) {
        ++at;
        while (at < have.size() && isLinkWord(have[at]))
            ++at;
        if (from(at)) return true;
    }
    // English puts the part last ("lime juice"): the prefix above covers it.
    return false;
}

namespace {

bool isLiquid(const QString& unit)
{
    // The five volume units, the ones converted through centilitres.
    return unit == u"cl" || unit == u"ml" || unit == u"dl" || unit == u"l" || unit == u"oz";
}

double inCl(double value, const QString& unit)
{
    // Examples: 20 ml gives 2 cl, 1 dl gives 10 cl, 2 oz gives 6 cl; any other unit comes back
    // unchanged.
    if (unit == u"ml") return value / 10;
    if (unit == u"dl") return value * 10;
    if (unit == u"l") return value * 100;
    if (unit == u"oz") return value * 3; // as bars pour: 1 oz is 3 cl
    return value;
}

// Units counted whole: nobody adds half a dash.
bool isWhole(const QString& unit)
{
    static const QStringList whole = {
        QStringLiteral("trait"),    QStringLiteral("goutte"),  QStringLiteral("feuille"),
        QStringLiteral("brin"),     QStringLiteral("tranche"), QStringLiteral("rondelle"),
        QStringLiteral("quartier"), QStringLiteral("zeste"),   QStringLiteral("écorce"),
        QStringLiteral("morceau"),  QStringLiteral("boule"),   QStringLiteral("pincée"),
        QStringLiteral("lamelle"),  QStringLiteral("branche"), QStringLiteral("tige"),
        QStringLiteral("bâton"),    QStringLiteral("gousse"),  QStringLiteral("filet"),
        QStringLiteral("larme"),    QStringLiteral("soupçon"), QStringLiteral("nuage"),
        QStringLiteral("pointe"),   QStringLiteral("sachet"),  QStringLiteral("doigt"),
        QStringLiteral("g"),
    };
    // Compared with the unit names of unitForms, accents included; formatQuantity rounds these to
    // whole counts of at least one.
    return whole.contains(unit);
}

QString decimal(double v)
{
    // Two decimals, then trailing zeros and the dot removed, and a decimal comma: 2.50 gives
    // "2,5", 3.00 gives "3".
    QString s = QString::number(v, 'f', 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    s.replace(u'.', u',');
    return s;
}

// A count in halves, thirds or quarters as a cook writes it: "1 ½", "¾".
QString withFraction(double v)
{
    // The small epsilon keeps a value a hair under a whole number from flooring one lower.
    // Quarters, halves and three-quarters within 0.01 become glyphs; any other part above 0.01
    // goes to decimal(). Examples: 1.5 gives "1 ½", 0.75 gives "¾", 1.2 gives "1,2".
    const double whole = std::floor(v + 1e-9);
    const double part = v - whole;
    QString glyph;
    if (std::abs(part - 0.25) < 0.01)
        glyph = QStringLiteral("¼");
    else if (std::abs(part - 0.5) < 0.01)
        glyph = QStringLiteral("½");
    else if (std::abs(part - 0.75) < 0.01)
        glyph = QStringLiteral("¾");
    else if (part > 0.01)
        return decimal(v);
    if (whole == 0) return glyph.isEmpty() ? QStringLiteral("0") : glyph;
    return glyph.isEmpty() ? QString::number(qint64(whole))
                           : QString::number(qint64(whole)) + u' ' + glyph;
}

double roundTo(double v, double step)
{
    // Nearest multiple of step: roundTo(2.3, 0.5) gives 2.5.
    return std::round(v / step) * step;
}

QString plural(const QString& unit)
{
    // Metric units and oz never take an s; in a unit of several words only the first word does:
    // "cuillère à café" gives "cuillères à café".
    if (unit.isEmpty() || unit == u"cl" || unit == u"ml" || unit == u"dl" || unit == u"l" ||
        unit == u"oz" || unit == u"g" || unit == u"kg")
        return unit;
    if (unit == u"morceau") return QStringLiteral("morceaux");
    const qsizetype space = unit.indexOf(u' ');
    if (space > 0) return unit.left(space) + u's' + unit.mid(space); // cuillères à café
    return unit + u's';
}

} // namespace

QString formatQuantity(Quantity q, const QString& unit, double factor, UnitSystem system)
{
    // An unknown quantity writes nothing. Both ends are scaled, rounded and shown separately, and
    // a range is written only when its ends still differ after rounding, so 2 to 2.2 cl gives "2
    // cl".
    if (!q.known) return {};
    double low = q.low * factor;
    double high = q.high * factor;
    QString shownUnit = unit;
    std::function<QString(double)> show;
    std::function<double(double)> round;
    // Liquids go to centilitres, then to ounces (a third, in quarters, at least ¼), to litres from
    // 100 cl upward (in steps of 0.05, at least 0.05), or stay in cl (in halves, at least 0.5).
    // Examples: 4 cl at factor 1.5 gives "6 cl", or "2 oz"; 50 cl at factor 3 gives 150 cl, shown
    // "1,5 l".
    if (isLiquid(unit)) {
        low = inCl(low, unit);
        high = inCl(high, unit);
        if (system == UnitSystem::Oz) {
            shownUnit = QStringLiteral("oz");
            round = [](double v) { return std::max(0.25, roundTo(v / 3, 0.25)); };
            show = withFraction;
        } else if (high >= 100) {
            shownUnit = QStringLiteral("l");
            round = [](double v) { return std::max(0.05, roundTo(v / 100, 0.05)); };
            show = decimal;
        } else {
            shownUnit = QStringLiteral("cl");
            round = [](double v) { return std::max(0.5, roundTo(v, 0.5)); };
            show = decimal;
        }
    } else if (isWhole(unit)) {
        // Example: 1.5 traits give 2, and 0.3 gives 1.
        round = [](double v) { return std::max(1.0, std::round(v)); };
        show = [](double v) { return QString::number(qint64(v)); };
    } else {
        // Pieces, spoons, cups: halves, and a quarter below one.
        round = [](double v) { return v < 1 ? std::max(0.25, roundTo(v, 0.25)) : roundTo(v, 0.5); };
        show = withFraction;
    }
    low = round(low);
    high = round(high);
    QString text = show(low);
    if (high > low) text += QStringLiteral(" à ") + show(high);
    // French puts the plural from two on.
    if (!shownUnit.isEmpty()) text += u' ' + (high >= 2 ? plural(shownUnit) : shownUnit);
    return text;
}

QString scaledLine(const Ingredient& ingredient, double factor, UnitSystem system)
{
    // Lines without a known quantity or without a name come back as written; otherwise the amount
    // is rewritten from the quantity and the written amount text is not used.
    if (!ingredient.quantity.known || ingredient.name.isEmpty()) return ingredient.line;
    QString out = formatQuantity(ingredient.quantity, ingredient.unit, factor, system);
    if (!ingredient.unit.isEmpty()) {
        const QString f = lowered(ingredient.name);
        // "d'" before a vowel, h or œ, "de" otherwise: 2 cl of "rhum blanc" at factor 2 gives "4
        // cl de rhum blanc", while "orgeat" gives "d'orgeat".
        const bool vowel = !f.isEmpty() && QStringLiteral("aeiouyhœ").contains(f.at(0));
        out += (vowel ? QStringLiteral(" d'") : QStringLiteral(" de ")) + ingredient.name;
    } else {
        out += u' ' + ingredient.name;
    }
    if (!ingredient.rest.isEmpty()) {
        // A bracketed rest follows after a space, any other rest after a comma.
        out += ingredient.rest.startsWith(u'(') ? QStringLiteral(" ") : QStringLiteral(", ");
        out += ingredient.rest;
    }
    return out;
}

} // namespace ingredients
