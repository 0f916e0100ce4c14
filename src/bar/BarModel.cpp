/*
 * Works out from the cocktails' read ingredients and a shelf coverage which cocktails can be made,
 * how ingredient names group, a scaled shopping list and a short summary of ingredients. Recipes
 * carry folded names filled by prepare(). keyAt uses them and falls back to folding when they are
 * out of step with the items. Coverage caches the answer for each folded name, so later lookups of
 * that name skip the scan of the shelf's names. needed() decides which items count for the
 * shopping list and the summary.
 */
#include "bar/BarModel.h"

#include "bar/Shelf.h"

#include <algorithm>
#include <map>
#include <QRegularExpression>
#include <QSet>

using ingredients::foldedName;

namespace bar {

namespace {

// Centilitres in one of each unit of volume; 0 for other units. An ounce
// is counted as 3 cl, as bars do.
double centilitres(const QString& unit)
{
    if (unit == u"cl") return 1;
    if (unit == u"ml") return 0.1;
    if (unit == u"dl") return 10;
    if (unit == u"l") return 100;
    if (unit == u"oz") return 3;
    return 0;
}

// The folded name of a recipe's item, prepared or not.
QString keyAt(const Recipe& recipe, qsizetype i)
{
    // The keys are trusted only when their count matches the items, for example when prepare() was
    // not called. Otherwise each name is folded here.
    return recipe.keys.size() == recipe.items.size() ? recipe.keys.at(i)
                                                     : foldedName(recipe.items.at(i).name);
}

} // namespace

void prepare(Recipe& recipe)
{
    // Cleared first so a second call does not append a second set of keys.
    recipe.keys.clear();
    recipe.keys.reserve(recipe.items.size());
    for (const ingredients::Ingredient& item : recipe.items)
        recipe.keys << foldedName(item.name);
}

QList<const ingredients::Ingredient*> needed(const Recipe& recipe)
{
    QList<const ingredients::Ingredient*> out;
    for (const ingredients::Ingredient& item : recipe.items)
        if (!item.optional && !foldedName(item.name).isEmpty()) out << &item;
    return out;
}

int glassesOf(const QString& glassesText)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = number.match(glassesText);
    // Takes the first run of digits: "Pour 6 flûtes" gives 6. No digits or a 0 gives 1, so callers
    // can divide by the result.
    const int n = m.hasMatch() ? m.captured().toInt() : 0;
    return n > 0 ? n : 1;
}

Coverage::Coverage(const QStringList& names, const QStringList& alwaysThere)
    : names_(names + alwaysThere)
{
}

Coverage::Coverage(const Shelf& shelf) : Coverage(shelf.names(), shelf.alwaysThere()) {}

bool Coverage::covers(const QString& ingredientName) const
{
    return coversKey(foldedName(ingredientName), ingredientName);
}

bool Coverage::coversKey(const QString& key, const QString& ingredientName) const
{
    // The cache is keyed by folded name, so spellings that fold alike share the answer computed
    // for whichever came first. known_ is mutable, so a const Coverage still fills it.
    const auto known = known_.constFind(key);
    if (known != known_.cend()) return *known;
    const bool covered = std::any_of(names_.cbegin(), names_.cend(), [&](const QString& name) {
        return ingredients::covers(name, ingredientName);
    });
    known_.insert(key, covered);
    return covered;
}

Makeable whatCanBeMade(const std::vector<Recipe>& recipes, const Coverage& coverage)
{
    Makeable out;
    QStringList missing; // folded names, a few at most
    for (int i = 0; i < int(recipes.size()); ++i) {
        const Recipe& r = recipes[size_t(i)];
        missing.clear();
        QString missingName;
        bool any = false;
        // The scan stops at the second distinct missing key. Such a cocktail goes in neither list,
        // so further misses would change nothing.
        for (qsizetype j = 0; j < r.items.size() && missing.size() < 2; ++j) {
            const ingredients::Ingredient& item = r.items.at(j);
            if (item.optional) continue;
            const QString key = keyAt(r, j);
            if (key.isEmpty()) continue;
            any = true;
            // A key already counted as missing is skipped, so a name written twice counts once.
            // For example, for items A (covered), B, B, missing holds only B, and the cocktail
            // goes to missingOne with B's name.
            if (coverage.coversKey(key, item.name) || missing.contains(key)) continue;
            missing << key;
            missingName = item.name;
        }
        // A cocktail with no needed, named item is dropped rather than counted as ready.
        if (!any) continue;
        if (missing.isEmpty())
            out.ready.push_back(i);
        else if (missing.size() == 1)
            out.missingOne.push_back({i, missingName});
    }
    return out;
}

// The std::map keys are folded names, so groups and their kinds come out in the order of their
// folded keys. Optional items are counted here too.
QList<Group> groupNames(const std::vector<Recipe>& recipes)
{
    struct KindCount {
        QString name;
        int cocktails = 0;
    };
    struct GroupCount {
        QString general;
        int cocktails = 0;
        std::map<QString, KindCount> kinds; // by folded name
    };
    std::map<QString, GroupCount> groups; // by folded general name
    // Each name's general name, worked out once.
    QHash<QString, std::pair<QString, QString>> generalOf; // kind key -> general, its key
    for (const Recipe& recipe : recipes) {
        // The sets are per recipe, so a cocktail using two kinds of one group adds one to the
        // group and one to each kind.
        QSet<QString> kindsSeen, groupsSeen;
        for (qsizetype j = 0; j < recipe.items.size(); ++j) {
            const ingredients::Ingredient& item = recipe.items.at(j);
            const QString kindKey = keyAt(recipe, j);
            if (kindKey.isEmpty()) continue;
            auto found = generalOf.constFind(kindKey);
            if (found == generalOf.cend()) {
                const QString g = ingredients::generalName(item.name);
                // generalName is asked once per kind key; later items with the same fold reuse the
                // answer.
                found = generalOf.insert(kindKey, {g, foldedName(g)});
            }
            const QString& general = found->first;
            QString groupKey = found->second;
            // A name whose general name folds to empty becomes its own group, keyed by its own
            // fold.
            if (groupKey.isEmpty()) groupKey = kindKey;
            GroupCount& g = groups[groupKey];
            // The group's label comes from the first item seen: its general name, or the item's
            // own name when that is empty.
            if (g.general.isEmpty()) g.general = general.isEmpty() ? item.name : general;
            if (!groupsSeen.contains(groupKey)) {
                groupsSeen.insert(groupKey);
                ++g.cocktails;
            }
            KindCount& k = g.kinds[kindKey];
            if (k.name.isEmpty()) k.name = item.name;
            if (!kindsSeen.contains(kindKey)) {
                kindsSeen.insert(kindKey);
                ++k.cocktails;
            }
        }
    }
    QList<Group> out;
    out.reserve(int(groups.size()));
    for (auto& [key, g] : groups) {
        Group group{g.general, g.cocktails, {}};
        for (auto& [kindKey, k] : g.kinds)
            group.kinds.append({k.name, k.cocktails});
        out.append(std::move(group));
    }
    return out;
}

QList<Need> shoppingList(const QList<Choice>& choices, const Coverage& coverage)
{
    QList<Need> out;
    QHash<QString, int> at; // folded name + unit -> index in out
    for (const Choice& choice : choices) {
        if (!choice.recipe || choice.glasses <= 0) continue;
        // Scales the recipe's quantities to the chosen glasses. For example, for "Pour 6 flûtes"
        // and 9 glasses, factor is 1.5, so 2 oz becomes 2 × 1.5 × 3 = 9 cl.
        const double factor = double(choice.glasses) / glassesOf(choice.recipe->glassesText);
        for (const ingredients::Ingredient* item : needed(*choice.recipe)) {
            if (coverage.covers(item->name)) continue;
            const double toCl = centilitres(item->unit);
            const QString unit = toCl > 0 ? QStringLiteral("cl") : item->unit;
            // The key pairs the folded name with the unit, so one ingredient in cl and in another
            // unit gets two lines, while ml, dl, l and oz all merge into cl.
            const QString key = foldedName(item->name) + u'\x1F' + unit;
            auto found = at.constFind(key);
            if (found == at.cend()) {
                Need fresh;
                fresh.name = item->name;
                fresh.unit = unit;
                // A line starts known. One unknown contribution makes it unknown for good, while
                // the known amounts keep being added.
                fresh.quantity.known = true;
                found = at.insert(key, int(out.size()));
                out.append(fresh);
            }
            Need& need = out[*found];
            if (item->quantity.known) {
                const double scale = factor * (toCl > 0 ? toCl : 1);
                need.quantity.low += item->quantity.low * scale;
                need.quantity.high += item->quantity.high * scale;
            } else {
                need.quantity.known = false;
            }
            // Each cocktail is listed once per line, in the order it first needed the ingredient.
            if (!need.cocktails.contains(choice.recipe->name))
                need.cocktails << choice.recipe->name;
        }
    }
    // The result is sorted by folded name, then unit, whatever the order of the choices.
    std::sort(out.begin(), out.end(), [](const Need& a, const Need& b) {
        const QString ka = foldedName(a.name), kb = foldedName(b.name);
        return ka != kb ? ka < kb : a.unit < b.unit;
    });
    return out;
}

QString needQuantity(const Need& need, ingredients::UnitSystem system)
{
    if (!need.quantity.known) return QString();
    // The factor is 1.0 because the quantities were already scaled and converted when summed.
    return ingredients::formatQuantity(need.quantity, need.unit, 1.0, system);
}

QString mainIngredients(const Recipe& recipe, int count)
{
    QList<const ingredients::Ingredient*> items = needed(recipe);
    // The comparator only ranks a volume item before a non-volume one, so stable_sort keeps the
    // written order within each of the two sets.
    std::stable_sort(items.begin(), items.end(), [](const auto* a, const auto* b) {
        return centilitres(a->unit) > 0 && centilitres(b->unit) == 0;
    });
    QStringList names;
    QSet<QString> seen;
    for (const ingredients::Ingredient* item : items) {
        const QString key = foldedName(item->name);
        if (seen.contains(key)) continue;
        seen.insert(key);
        names << item->name;
        // A count of zero or less never matches here, so every distinct name is listed.
        if (names.size() == count) break;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace bar
