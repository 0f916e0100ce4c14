/*
 * Keeps in memory what each cocktail of a collection is made of, keyed by the integer of its id,
 * and brings it up to date on each refresh. refresh opens its own transaction, rereads the
 * families, loads every stored RECHERCHE text on the first call, then asks the journal for changes
 * between seen_ and its current top, telling it through applied_ which text number each cocktail
 * already holds. A change is taken from RECHERCHE when the stored NUMERO is at least the
 * journal's, else from RECETTES through the RTF converter, and dropped when RECETTES has no row.
 * Each put, and each drop that removes something, raises version_, which also invalidates the
 * cached names().
 */
#include "ingredients/Catalogue.h"

#include "search/CocktailText.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/PerConnection.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

#include <algorithm>
#include <iterator>

namespace ingredients {

namespace {

// Above this many changes, RECETTES is read in one pass instead of one
// cocktail at a time.
constexpr size_t kScan = 500;

// Ids come from the database as doubles; the maps use their integer part, so 42.0 read from a
// table and the journal's 42 land on the same entry.
qint64 key(double id)
{
    return qint64(id);
}

// The stored text of a RECHERCHE row: TEXTE, then SUITE when there is more.
QString storedText(const db::Statement& s, int column)
{
    // TEXTE is at `column` and SUITE right after it; SUITE adds to the text only when it holds a
    // blob id, whose bytes are read as Windows-1252.
    QString text = s.value(column).toString();
    const db::Value& rest = s.value(column + 1);
    if (rest.isBlobId()) text += text::fromCp1252(s.readBlob(rest.blobId()));
    return text;
}

// applyOne and applyMany read RECETTES columns by position in this order (0 id, 1 family, 2
// quality, 3 difficulty, 4 name, 5 body), so this list and those reads change together.
const QString kCocktailColumns =
    QStringLiteral("IDRECETTE, IDFAMILLE, QUALITE, DIFFICULTE, DESCRIPTION, INGREDIENTS");

} // namespace

Catalogue::Catalogue(db::Attachment& attachment)
    : attachment_(attachment), plain_(std::make_unique<search::PlainText>())
{
}

Catalogue::~Catalogue() = default;

void Catalogue::reset()
{
    // Everything held is cleared except families_ and version_; version_ keeps growing across a
    // reload, so a window still sees the change.
    loaded_ = false;
    seen_ = 0;
    cocktails_.clear();
    applied_.clear();
    strings_.clear();
    stringsKept_ = 0;
}

// Interning: an equal string already in the set is returned instead, so every cocktail using the
// same text shares one implicitly shared buffer. Empty strings are never stored.
// forgetUnusedStrings relies on this sharing to tell which entries nobody else holds.
QString Catalogue::shared(const QString& s)
{
    if (s.isEmpty()) return {};
    const auto it = strings_.constFind(s);
    if (it != strings_.constEnd()) return *it;
    strings_.insert(s);
    return s;
}

void Catalogue::put(double id, double family, int quality, int difficulty, const QString& name,
                    const QString& ingredientsText)
{
    // Replaces whatever cocktail the key held, freeing it, and raises version_ even when the text
    // read is the same as before.
    auto c = std::make_unique<Cocktail>();
    c->id = id;
    c->family = family;
    c->quality = quality;
    c->difficulty = difficulty;
    c->name = name;
    c->lines = readText(ingredientsText);
    // Drops spare capacity of the line list, since each cocktail stays held until it is replaced
    // or dropped.
    c->lines.squeeze();
    for (ReadLine& l : c->lines) {
        Ingredient& i = l.ingredient;
        i.line = shared(i.line);
        i.amount = shared(i.amount);
        i.name = shared(i.name);
        i.rest = shared(i.rest);
    }
    cocktails_[key(id)] = std::move(c);
    ++version_;
}

void Catalogue::drop(double id)
{
    // version_ moves only when a cocktail was actually held.
    if (cocktails_.erase(key(id)) > 0) ++version_;
}

void Catalogue::readFamilies(db::Transaction& t)
{
    QHash<qint64, QString> families;
    db::Statement f(attachment_, QStringLiteral("select IDFAMILLE, FAMILLE from FAMILLE"));
    f.execute(t);
    while (f.fetch())
        families.insert(key(f.value(0).toDouble()), f.value(1).toString());
    // version_ moves only when a family was added, removed or renamed.
    if (families != families_) {
        families_ = std::move(families);
        ++version_;
    }
}

// The journal top is read before the changes, so anything journalled after it is asked for next
// time rather than missed. The first call loads RECHERCHE wholly and then still applies the
// journal from seen_ 0, which replaces any cocktail whose stored text is older. The callback gives
// the journal the number of each cocktail's text held, or -1 for one never read. seen_ and loaded_
// change only after the commit: if a step throws, the same range is asked for again.
void Catalogue::refresh()
{
    db::Transaction t;
    t.start(attachment_);
    readFamilies(t);
    const qint64 top = search::journalTop(attachment_, t);
    if (!loaded_) loadStored(t);
    const std::vector<Change> changes =
        search::journalChanges(attachment_, t, seen_, top, [this](double id) -> qint64 {
            const auto held = applied_.find(key(id));
            return held == applied_.end() ? -1 : held->second;
        });
    // Beyond kScan changes, each table is scanned once instead of being queried once per cocktail.
    if (changes.size() > kScan) {
        applyMany(t, changes);
    } else {
        for (const Change& c : changes)
            applyOne(t, c);
    }
    t.commit();
    seen_ = top;
    loaded_ = true;
    forgetUnusedStrings();
}

void Catalogue::forgetUnusedStrings()
{
    // Texts of cocktails changed or deleted since stay in the set alone: once
    // it has doubled, those nobody else holds go.
    if (strings_.size() < 2 * stringsKept_ + 1024) return;
    // With 3000 strings kept at the last pruning, the next pruning waits for 7024; the first waits
    // for 1024. isDetached is true when the set holds the only reference to that text.
    for (auto it = strings_.cbegin(); it != strings_.cend();)
        it = it->isDetached() ? strings_.erase(it) : std::next(it);
    stringsKept_ = strings_.size();
}

void Catalogue::loadStored(db::Transaction& t)
{
    // Starting from nothing, cocktails deleted since an earlier load do not linger.
    reset();
    db::Statement s(attachment_, QStringLiteral("select IDRECETTE, IDFAMILLE, QUALITE, "
                                                "DIFFICULTE, NUMERO, TEXTE, SUITE "
                                                "from RECHERCHE"));
    s.execute(t);
    while (s.fetch()) {
        const double id = s.value(0).toDouble();
        // splitParts cuts the stored text into its parts, indexed by search::Part; only the name
        // and the Ingrédients part are kept.
        const QStringList parts = search::splitParts(storedText(s, 5));
        put(id, s.value(1).toDouble(), int(s.value(2).toInt()), int(s.value(3).toInt()),
            parts[int(search::Part::Name)], parts[int(search::Part::Ingredients)]);
        // The NUMERO stored with the text is what applyOne and applyMany later compare with the
        // journal.
        applied_[key(id)] = s.value(4).toInt();
    }
}

void Catalogue::applyOne(db::Transaction& t, const Change& change)
{
    // The search may have stored the new text already: cheaper than the RTF.
    {
        db::Statement s(attachment_,
                        QStringLiteral("select IDFAMILLE, QUALITE, DIFFICULTE, NUMERO, TEXTE, "
                                       "SUITE from RECHERCHE where IDRECETTE = :K"));
        s.setParam(QStringLiteral("K"), change.id);
        s.execute(t);
        // The stored text is used only when its NUMERO is at least this change's journal number;
        // an older or missing row falls through to RECETTES.
        if (s.fetch() && s.value(3).toInt() >= change.number) {
            const QStringList parts = search::splitParts(storedText(s, 4));
            put(change.id, s.value(0).toDouble(), int(s.value(1).toInt()), int(s.value(2).toInt()),
                parts[int(search::Part::Name)], parts[int(search::Part::Ingredients)]);
            // applied_ records the stored NUMERO, which may be newer than the change itself.
            applied_[key(change.id)] = s.value(3).toInt();
            s.close();
            return;
        }
        s.close();
    }
    db::Statement r(
        attachment_,
        QStringLiteral("select %1 from RECETTES where IDRECETTE = :K").arg(kCocktailColumns));
    r.setParam(QStringLiteral("K"), change.id);
    r.execute(t);
    if (r.fetch()) {
        // The Ingrédients body comes inline or as a blob id; either way its bytes go through the
        // RTF-to-plain-text converter.
        const db::Value body = r.value(5);
        const QString text =
            body.isBlobId() ? (*plain_)(r.readBlob(body.blobId())) : (*plain_)(body.toBytes());
        put(change.id, r.value(1).toDouble(), int(r.value(2).toInt()), int(r.value(3).toInt()),
            r.value(4).toString(), text);
        r.close();
    } else {
        // No row in RECETTES means the cocktail was deleted.
        drop(change.id);
    }
    // The journal number is recorded even for a deleted cocktail, so the callback in refresh
    // reports it next time.
    applied_[key(change.id)] = change.number;
}

void Catalogue::applyMany(db::Transaction& t, const std::vector<Change>& changes)
{
    // One number per cocktail: when an id appears in several changes, the last one listed wins.
    std::unordered_map<qint64, qint64> wanted;
    for (const Change& c : changes)
        wanted[key(c.id)] = c.number;
    // Those whose stored text is as new as their journal are read from it.
    {
        db::Statement s(attachment_, QStringLiteral("select IDRECETTE, IDFAMILLE, QUALITE, "
                                                    "DIFFICULTE, NUMERO, TEXTE, SUITE "
                                                    "from RECHERCHE"));
        s.execute(t);
        while (s.fetch()) {
            const double id = s.value(0).toDouble();
            const auto it = wanted.find(key(id));
            // Skipped here: cocktails not changed, and those whose stored text is older than their
            // latest change.
            if (it == wanted.end() || s.value(4).toInt() < it->second) continue;
            const QStringList parts = search::splitParts(storedText(s, 5));
            put(id, s.value(1).toDouble(), int(s.value(2).toInt()), int(s.value(3).toInt()),
                parts[int(search::Part::Name)], parts[int(search::Part::Ingredients)]);
            applied_[it->first] = s.value(4).toInt();
            // Each cocktail read is removed from wanted, so the RECETTES scan and the final drops
            // see only what is left.
            wanted.erase(it);
        }
    }
    // Every change was served from RECHERCHE, so RECETTES need not be scanned.
    if (wanted.empty()) return;
    db::Statement r(attachment_, QStringLiteral("select %1 from RECETTES").arg(kCocktailColumns));
    r.execute(t);
    while (r.fetch()) {
        const double id = r.value(0).toDouble();
        const auto it = wanted.find(key(id));
        if (it == wanted.end()) continue;
        const db::Value body = r.value(5);
        const QString text =
            body.isBlobId() ? (*plain_)(r.readBlob(body.blobId())) : (*plain_)(body.toBytes());
        put(id, r.value(1).toDouble(), int(r.value(2).toInt()), int(r.value(3).toInt()),
            r.value(4).toString(), text);
        // applied_ gets the journal number, since the text was just read from the cocktail itself.
        applied_[it->first] = it->second;
        wanted.erase(it);
    }
    // What the pass did not meet is gone.
    for (const auto& [id, number] : wanted) {
        drop(double(id));
        applied_[id] = number;
    }
}

QList<const Cocktail*> Catalogue::cocktails() const
{
    // The pointers belong to cocktails_: put frees the cocktail it replaces and drop the one it
    // removes, so they hold only until the next refresh.
    QList<const Cocktail*> out;
    out.reserve(qsizetype(cocktails_.size()));
    for (const auto& [id, c] : cocktails_)
        out << c.get();
    return out;
}

const Cocktail* Catalogue::cocktail(double id) const
{
    const auto it = cocktails_.find(key(id));
    return it == cocktails_.end() ? nullptr : it->second.get();
}

QList<Ingredient> Catalogue::ingredientsOf(double id) const
{
    QList<Ingredient> out;
    if (const Cocktail* c = cocktail(id))
        for (const ReadLine& l : c->lines)
            if (l.kind == LineKind::Ingredient) out << l.ingredient;
    return out;
}

QList<NameUse> Catalogue::names() const
{
    // The result is cached against version_; namesVersion_ starts at the highest value, so the
    // first call computes.
    if (namesVersion_ == version_) return names_;
    struct Count {
        int cocktails = 0;
        const Cocktail* last = nullptr;
        QHash<QString, int> forms; // written form -> cocktails
    };
    QHash<QString, Count> counts;
    QHash<QString, QString> foldedOf; // written name -> folded, computed once
    // The lines of one cocktail are walked together, so Count::last is enough to count each folded
    // name once per cocktail, its first written form counted with it. Example: "Citron vert" in
    // three cocktails and "citron vert" in one give one folded entry used by 4 cocktails.
    for (const auto& [id, c] : cocktails_) {
        for (const ReadLine& l : c->lines) {
            if (l.kind != LineKind::Ingredient) continue;
            const QString& name = l.ingredient.name;
            auto f = foldedOf.constFind(name);
            // Each written name is folded once and looked up afterwards.
            if (f == foldedOf.constEnd()) f = foldedOf.insert(name, foldedName(name));
            // A name that folds to nothing is no ingredient name.
            if (f->isEmpty()) continue;
            Count& n = counts[*f];
            if (n.last == c.get()) continue; // once per cocktail
            n.last = c.get();
            ++n.cocktails;
            ++n.forms[name];
        }
    }
    QList<NameUse> out;
    out.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        NameUse use;
        use.folded = it.key();
        use.cocktails = it->cocktails;
        // The form used by most cocktails is shown, and on a tie the one sorting first. Starting
        // at -1, the first form always takes the place; in the example above "Citron vert" wins
        // with 3 against 1.
        int best = -1;
        for (auto form = it->forms.cbegin(); form != it->forms.cend(); ++form)
            if (form.value() > best || (form.value() == best && form.key() < use.name)) {
                best = form.value();
                use.name = form.key();
            }
        out << use;
    }
    std::sort(out.begin(), out.end(),
              [](const NameUse& a, const NameUse& b) { return a.folded < b.folded; });
    names_ = out;
    namesVersion_ = version_;
    return out;
}

QString Catalogue::familyName(double family) const
{
    return families_.value(key(family));
}

Catalogue& catalogueOf(db::Attachment& attachment)
{
    // One catalogue per connection, held by this function-local static; catalogues.of makes it on
    // first use.
    static db::PerConnection<Catalogue> catalogues;
    return catalogues.of(attachment);
}

} // namespace ingredients
