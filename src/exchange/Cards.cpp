/*
 * Turns recipes into cards and cards back into recipes. cardFromRecipe fits each text field to its
 * column with columnText and builds both bodies as RTF through listBody, which puts a styled
 * heading above a bulleted or numbered list. recipeOfCard goes the other way: bodyLines parses
 * each body as RTF, or as Windows-1252 plain text when parsing throws, and drops the heading, step
 * numbers and empty lines. bodyRtf hands a stored body to a word processor as RTF in either case.
 */
#include "exchange/Cards.h"

#include "exchange/Ingredients.h"
#include "exchange/SchemaOrg.h"
#include "toolkit/rtf/Rtf.h"
#include "toolkit/text/Codepage.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace exchange {

namespace {

// The sample cards: Arial 10 points, the heading bold in 12 points and dark red.
const QColor kHeadingColour(128, 0, 0);

// Bold marks the quantity and unit of each ingredient, as on the sample cards.
QByteArray listBody(const QString& heading, const QStringList& lines, QTextListFormat::Style style,
                    bool boldQuantities = false)
{
    // A scratch document: it is built, written out as RTF and then discarded.
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    doc.setDefaultFont(font);
    QTextCursor cursor(&doc);
    QTextCharFormat headingFormat;
    headingFormat.setFontWeight(QFont::Bold);
    headingFormat.setFontPointSize(12);
    headingFormat.setForeground(kHeadingColour);
    cursor.insertText(heading, headingFormat);
    // With no lines the body is the heading alone, and no list block is made.
    if (!lines.isEmpty()) {
        QTextCharFormat body;
        body.setFontPointSize(10);
        // The new block puts the list on its own paragraph after the heading, and the body format
        // keeps list text at plain 10 points instead of the heading's bold red 12 points.
        cursor.insertBlock(QTextBlockFormat(), body);
        QTextListFormat list;
        list.setStyle(style);
        list.setIndent(1);
        cursor.createList(list);
        for (int i = 0; i < lines.size(); ++i) {
            // The first item goes into the block made above. Each later item gets a new block,
            // which stays in the same list because the cursor's block already belongs to it.
            if (i > 0) cursor.insertBlock();
            // quantityLength gives how many leading characters to bold; with 0, mid(0) writes the
            // whole line plain.
            const int bold = boldQuantities ? quantityLength(lines[i]) : 0;
            if (bold > 0) {
                QTextCharFormat strong = body;
                strong.setFontWeight(QFont::Bold);
                cursor.insertText(lines[i].left(bold), strong);
            }
            cursor.insertText(lines[i].mid(bold), body);
        }
    }
    return rtf::write(doc);
}

} // namespace

QString columnText(const QString& text, int width)
{
    QString out;
    out.reserve(text.size());
    // simplified runs first, so line breaks and runs of whitespace become single spaces before
    // filtering. Code points below 0x20 are always dropped.
    for (QChar c : text.simplified()) {
        if (text::isCp1252(c) && c.unicode() >= 0x20) {
            out += c;
            continue;
        }
        // é without its accent would be é: only letters the code page lacks get here
        const QString folded = QString(c).normalized(QString::NormalizationForm_KD);
        for (QChar f : folded)
            if (text::isCp1252(f) && f.unicode() >= 0x20 && f.category() != QChar::Mark_NonSpacing)
                out += f;
    }
    // Simplified again because dropped characters can leave double spaces. The cut counts QChar
    // units and is then trimmed, so the result may be shorter than `width`.
    out = out.simplified();
    if (out.size() > width) out = out.left(width).trimmed();
    return out;
}

QString personsOf(const QString& yield)
{
    // A count of 1 gives the singular and 4 gives "Pour 4 verres"; any other count keeps the yield
    // text, fitted to the column.
    const int n = yieldCount(yield);
    if (n == 1) return QStringLiteral("Pour 1 verre");
    if (n > 1) return QStringLiteral("Pour %1 verres").arg(n);
    return columnText(yield, kPersonsWidth);
}

Card cardFromRecipe(const Recipe& recipe, const QByteArray& picture)
{
    Card card;
    card.name = columnText(recipe.name, kNameWidth);
    card.family = columnText(recipe.category, kNameWidth);
    card.persons = personsOf(recipe.yield);
    // Missing dates become today, and modified is raised to created when it is earlier. For
    // example, a missing created date with a past modified date gives today for both.
    const QDate today = QDate::currentDate();
    card.created = recipe.created.isValid() ? recipe.created : today;
    card.modified = recipe.modified.isValid() ? recipe.modified : today;
    if (card.modified < card.created) card.modified = card.created;
    // Only the ingredients get bold quantities; the steps use a numbered list without bold.
    card.ingredients = listBody(QStringLiteral("Ingrédients"), recipe.ingredients,
                                QTextListFormat::ListDisc, true);
    card.preparation =
        listBody(QStringLiteral("Préparation"), recipe.steps, QTextListFormat::ListDecimal);
    card.picture = picture;
    return card;
}

QStringList bodyLines(const QByteArray& body)
{
    // An empty body gives no lines and is not parsed.
    if (body.isEmpty()) return {};
    QTextDocument doc;
    try {
        // Bytes the RTF reader rejects are read as Windows-1252 plain text, one block per line.
        rtf::read(body, doc);
    } catch (const rtf::Error&) {
        doc.setPlainText(text::fromCp1252(body));
    }
    QStringList lines;
    static const QRegularExpression number(QStringLiteral("^\\d+\\s*[.)]\\s+"));
    // a body written as a list: its items are the lines, the rest is comment
    bool hasList = false;
    // First pass: stop at the first non-empty block that belongs to a list.
    for (QTextBlock b = doc.begin(); b.isValid() && !hasList; b = b.next())
        hasList = b.textList() && !b.text().trimmed().isEmpty();
    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // When a list exists, every block outside it (the heading, loose comments) is skipped.
        if (hasList && !b.textList()) continue;
        QString line = b.text().simplified();
        // U+FFFC is the object replacement character left where an image sits.
        line.remove(QChar(0xFFFC)); // a picture in the text
        line = line.trimmed();
        if (line.isEmpty()) continue;
        // Only the first non-empty line outside a list can be a heading. The match ignores letter
        // case and a trailing colon, so "PRÉPARATION :" is dropped, while any other first line is
        // kept.
        if (first && !b.textList()) {
            QString h = line;
            if (h.endsWith(QLatin1Char(':'))) h = h.chopped(1).trimmed();
            first = false;
            if (h.compare(QStringLiteral("Ingrédients"), Qt::CaseInsensitive) == 0 ||
                h.compare(QStringLiteral("Préparation"), Qt::CaseInsensitive) == 0)
                continue;
        }
        first = false;
        // Removes a leading "1. " or "2) ". The pattern needs whitespace after the mark, so "1.5
        // cl rhum" keeps its quantity. A line left empty is dropped.
        line.remove(number);
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

Recipe recipeOfCard(const Card& card)
{
    Recipe r;
    r.name = card.name;
    r.category = card.family;
    QString yield = card.persons;
    // "Pour " is stripped regardless of case, so "Pour 4 verres" becomes "4 verres".
    if (yield.startsWith(QLatin1String("Pour "), Qt::CaseInsensitive)) yield = yield.mid(5);
    r.yield = yield.trimmed();
    // Ingredient lines also go through ingredientLines; the steps keep bodyLines' output as it is.
    r.ingredients = ingredientLines(bodyLines(card.ingredients));
    r.steps = bodyLines(card.preparation);
    r.created = card.created;
    r.modified = card.modified;
    return r;
}

QByteArray bodyRtf(const QByteArray& body)
{
    // A body starting with "{\rtf" passes through untouched. Anything else is decoded as
    // Windows-1252 plain text and written as RTF.
    if (body.startsWith("{\\rtf")) return body;
    QTextDocument doc;
    doc.setPlainText(text::fromCp1252(body));
    return rtf::write(doc);
}

} // namespace exchange
