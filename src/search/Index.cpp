#include "search/Index.h"

#include "search/CocktailText.h"
#include "search/Folding.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

#include <algorithm>
#include <QObject>
#include <QPointer>
#include <string_view>
#include <unordered_set>

namespace search {

namespace {

// A journal row may be committed after one with a higher number (its writer
// drew the number first): each refresh looks this far back again, and skips
// what it has already applied.
constexpr qint64 kLateCommits = 200;

// Above this many changes, the collection is read in one pass instead of one
// cocktail at a time.
constexpr size_t kScan = 500;

// Stored rows are committed this often while many are written.
constexpr int kCommitEvery = 1000;

qint64 key(double id)
{
    return qint64(id);
}

// The stored text of a RECHERCHE row: TEXTE, then SUITE when there is more.
QByteArray storedText(const db::Statement& s, int column)
{
    QByteArray text = text::toCp1252(s.value(column).toString());
    const db::Value& rest = s.value(column + 1);
    if (rest.isBlobId()) text += s.readBlob(rest.blobId());
    return text;
}

const QString kCocktailColumns = QStringLiteral(
    "IDRECETTE, IDFAMILLE, QUALITE, DIFFICULTE, DESCRIPTION, PERSONNES, TXT_ACCOMPAGNEMENT, "
    "INGREDIENTS, PREPARATION");

// The words of folded bytes, each once, flagged when met in the name.
void collectWords(const QByteArray& folded, bool inName,
                  std::vector<std::pair<std::string_view, bool>>& out)
{
    const char* p = folded.constData();
    const char* end = p + folded.size();
    while (p < end) {
        while (p < end && *p == ' ')
            ++p;
        const char* start = p;
        while (p < end && *p != ' ')
            ++p;
        if (p > start) out.emplace_back(std::string_view(start, size_t(p - start)), inName);
    }
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

class Bits {
public:
    explicit Bits(size_t n) : words_((n + 63) / 64, 0) {}
    void set(size_t i) { words_[i >> 6] |= quint64(1) << (i & 63); }
    void assign(const std::vector<quint64>& bits)
    {
        std::copy(bits.begin(), bits.begin() + qsizetype(std::min(bits.size(), words_.size())),
                  words_.begin());
    }
    bool test(size_t i) const { return (words_[i >> 6] >> (i & 63)) & 1; }
    void operator&=(const Bits& o)
    {
        for (size_t i = 0; i < words_.size(); ++i)
            words_[i] &= o.words_[i];
    }
    template <class F> void each(F f) const
    {
        for (size_t w = 0; w < words_.size(); ++w) {
            quint64 bits = words_[w];
            while (bits) {
                const int b = __builtin_ctzll(bits);
                f(w * 64 + size_t(b));
                bits &= bits - 1;
            }
        }
    }

private:
    std::vector<quint64> words_;
};

} // namespace

Index::Index(db::Attachment& attachment)
    : attachment_(attachment), plain_(std::make_unique<PlainText>())
{
}

Index::~Index() = default;

void Index::reset()
{
    loaded_ = false;
    seen_ = 0;
    entries_.clear();
    dead_ = 0;
    alive_.clear();
    slotOf_.clear();
    applied_.clear();
    words_.clear();
    postings_.clear();
    recent_.clear();
    building_.clear();
    familySlots_.clear();
}

QString Index::name(int slot) const
{
    const QByteArray& text = entries_[size_t(slot)].text;
    const qsizetype end = text.indexOf(char(kSeparator));
    return text::fromCp1252(end < 0 ? QByteArrayView(text) : QByteArrayView(text).first(end));
}

QString Index::familyName(double family) const
{
    const auto it = families_.find(key(family));
    return it == families_.end() ? QString() : it->second.name;
}

int Index::slotOf(double cocktail) const
{
    const auto it = slotOf_.find(key(cocktail));
    return it == slotOf_.end() ? -1 : it->second;
}

void Index::readLookups(db::Transaction& t)
{
    families_.clear();
    db::Statement f(attachment_, QStringLiteral("select IDFAMILLE, FAMILLE from FAMILLE"));
    f.execute(t);
    while (f.fetch()) {
        Family family;
        family.name = f.value(1).toString();
        for (const QString& w : words(family.name))
            family.words.push_back(wordBytes(w).toStdString());
        families_[key(f.value(0).toDouble())] = std::move(family);
    }
    qualities_.clear();
    db::Statement q(attachment_, QStringLiteral("select NUMERO, CRITERE from QUALITE"));
    q.execute(t);
    while (q.fetch())
        qualities_.insert(int(q.value(0).toInt()), q.value(1).toString());
    difficulties_.clear();
    db::Statement d(attachment_, QStringLiteral("select NUMERO, VALEUR from DIFFICULTE"));
    d.execute(t);
    while (d.fetch())
        difficulties_.insert(int(d.value(0).toInt()), d.value(1).toString());
}

void Index::refresh(const Progress& progress)
{
    // Replaced cocktails leave dead slots behind; past a point the memory is
    // read again from the stored texts, which is quicker than it sounds.
    if (loaded_ && dead_ > 10000 && dead_ > int(slotOf_.size())) reset();
    db::Transaction t;
    t.start(attachment_);
    readLookups(t);
    qint64 top = 0;
    {
        db::Statement g(attachment_, QStringLiteral("select GEN_ID(GEN_RECHERCHE_JOURNAL, 0) "
                                                    "from RDB$DATABASE"));
        g.execute(t);
        if (g.fetch()) top = g.value(0).toInt();
        g.close();
    }
    struct Release {
        Index* index;
        ~Release()
        {
            for (auto& p : index->prepared_)
                p.reset();
        }
    } release{this};
    if (!loaded_) loadStored(t, progress);
    std::vector<Change> changes;
    {
        // A range of the primary key: the engine walks its index from where
        // the last refresh stopped, and the rows are grouped here.
        db::Statement j(attachment_,
                        QStringLiteral("select IDRECETTE, NUMERO from RECHERCHE_JOURNAL "
                                       "where NUMERO > :SEEN and NUMERO <= :TOP"));
        j.setParam(QStringLiteral("SEEN"), qint64(std::max<qint64>(0, seen_ - kLateCommits)));
        j.setParam(QStringLiteral("TOP"), top);
        j.execute(t);
        std::unordered_map<qint64, size_t> at;
        while (j.fetch()) {
            const Change c{j.value(0).toDouble(), j.value(1).toInt()};
            const auto done = applied_.find(key(c.id));
            if (done != applied_.end() && done->second >= c.number) continue;
            const auto [it, added] = at.try_emplace(key(c.id), changes.size());
            if (added)
                changes.push_back(c);
            else
                changes[it->second].number = std::max(changes[it->second].number, c.number);
        }
    }
    apply(t, changes, progress);
    t.commit();
    seen_ = top;
    loaded_ = true;
}

void Index::rebuild(const Progress& progress)
{
    {
        db::Transaction t;
        t.start(attachment_);
        for (const char* sql :
             {"delete from RECHERCHE", "delete from RECHERCHE_JOURNAL",
              "insert into RECHERCHE_JOURNAL (NUMERO, IDRECETTE) "
              "select GEN_ID(GEN_RECHERCHE_JOURNAL, 1), IDRECETTE from RECETTES"}) {
            db::Statement s(attachment_, QString::fromLatin1(sql));
            s.execute(t);
        }
        t.commit();
    }
    reset();
    refresh(progress);
}

void Index::loadStored(db::Transaction& t, const Progress& progress)
{
    reset();
    buildingWords_ = true;
    // A large collection takes seconds to read: say how far it is.
    int total = 0;
    if (progress) {
        db::Statement c(attachment_, QStringLiteral("select count(*) from RECHERCHE"));
        c.execute(t);
        total = c.fetch() ? int(c.value(0).toInt()) : 0;
        c.close();
    }
    const bool report = total > kLongRefresh * 30;
    int done = 0;
    db::Statement s(attachment_, QStringLiteral("select IDRECETTE, IDFAMILLE, QUALITE, "
                                                "DIFFICULTE, NUMERO, TEXTE, SUITE "
                                                "from RECHERCHE"));
    s.execute(t);
    while (s.fetch()) {
        const double id = s.value(0).toDouble();
        put(id, s.value(1).toDouble(), int(s.value(2).toInt()), int(s.value(3).toInt()),
            storedText(s, 5));
        applied_[key(id)] = s.value(4).toInt();
        if (report && ++done % 2000 == 0) progress(done, total);
    }
}

void Index::apply(db::Transaction& t, const std::vector<Change>& changes, const Progress& progress)
{
    if (changes.size() > kScan) {
        buildingWords_ = true;
        applyMany(t, changes, progress);
    } else {
        const bool report = progress && int(changes.size()) > kLongRefresh;
        int done = 0;
        for (const Change& c : changes) {
            applyOne(t, c);
            if (report) progress(++done, int(changes.size()));
        }
    }
    finishWords();
}

QString Index::textOf(const db::Statement& row)
{
    auto column = [&](const char* name) {
        return row.value(row.columnIndex(QString::fromLatin1(name)));
    };
    auto body = [&](const char* name) {
        const db::Value v = column(name);
        if (v.isBlobId()) return (*plain_)(row.readBlob(v.blobId()));
        return (*plain_)(v.toBytes());
    };
    return joinParts({column("DESCRIPTION").toString(), column("PERSONNES").toString(),
                      column("TXT_ACCOMPAGNEMENT").toString(), body("INGREDIENTS"),
                      body("PREPARATION")});
}

void Index::applyOne(db::Transaction& t, const Change& change)
{
    // Someone else may have read it already.
    {
        db::Statement& s = prepared(StoredRow);
        s.setParam(QStringLiteral("K"), change.id);
        s.execute(t);
        if (s.fetch() && s.value(3).toInt() >= change.number) {
            put(change.id, s.value(0).toDouble(), int(s.value(1).toInt()), int(s.value(2).toInt()),
                storedText(s, 4));
            applied_[key(change.id)] = s.value(3).toInt();
            s.close();
            return;
        }
        s.close();
    }
    db::Statement& r = prepared(CocktailRow);
    r.setParam(QStringLiteral("K"), change.id);
    r.execute(t);
    if (r.fetch()) {
        const QString text = textOf(r);
        const double family = r.value(1).toDouble();
        const int quality = int(r.value(2).toInt());
        const int difficulty = int(r.value(3).toInt());
        r.close();
        store(t, change.id, family, quality, difficulty, change.number, text);
        put(change.id, family, quality, difficulty, text::toCp1252(text));
    } else {
        try {
            db::Statement& d = prepared(DeleteRow);
            d.setParam(QStringLiteral("K"), change.id);
            d.execute(t);
        } catch (const db::Error&) {
            // another reader is deleting it too
        }
        drop(change.id);
    }
    applied_[key(change.id)] = change.number;
}

void Index::applyMany(db::Transaction& t, const std::vector<Change>& changes,
                      const Progress& progress)
{
    std::unordered_map<qint64, qint64> wanted;
    for (const Change& c : changes)
        wanted[key(c.id)] = c.number;
    const int total = int(changes.size());
    int done = 0;
    db::Statement r(attachment_, QStringLiteral("select %1 from RECETTES").arg(kCocktailColumns));
    r.execute(t);
    while (r.fetch()) {
        const double id = r.value(0).toDouble();
        const auto it = wanted.find(key(id));
        if (it == wanted.end()) continue;
        const QString text = textOf(r);
        const double family = r.value(1).toDouble();
        const int quality = int(r.value(2).toInt());
        const int difficulty = int(r.value(3).toInt());
        store(t, id, family, quality, difficulty, it->second, text);
        put(id, family, quality, difficulty, text::toCp1252(text));
        applied_[it->first] = it->second;
        wanted.erase(it);
        ++done;
        if (done % kCommitEvery == 0) t.commitRetaining();
        if (progress && (done % 50 == 0 || done == total)) progress(done, total);
    }
    // What the pass did not meet is gone.
    db::Statement& d = prepared(DeleteRow);
    for (const auto& [id, number] : wanted) {
        d.setParam(QStringLiteral("K"), double(id));
        try {
            d.execute(t);
        } catch (const db::Error&) {
        }
        drop(double(id));
        applied_[id] = number;
        if (progress) progress(++done, total);
    }
}

void Index::store(db::Transaction& t, double id, double family, int quality, int difficulty,
                  qint64 number, const QString& text)
{
    db::Statement& s = prepared(StoreRow);
    s.setParam(QStringLiteral("K"), id);
    s.setParam(QStringLiteral("F"), family);
    s.setParam(QStringLiteral("Q"), quality);
    s.setParam(QStringLiteral("D"), difficulty);
    s.setParam(QStringLiteral("N"), number);
    s.setParam(QStringLiteral("T"), text.left(kStoredInRow));
    s.setParam(QStringLiteral("S"),
               text.size() > kStoredInRow ? db::Value(text.mid(kStoredInRow)) : db::Value());
    try {
        s.execute(t);
    } catch (const db::Error&) {
        // Another reader is writing the same row at this moment: its text
        // is as good as this one. The memory is up to date either way.
    }
}

db::Statement& Index::prepared(Prepared which)
{
    static const char* const sql[kPreparedCount] = {
        "select IDFAMILLE, QUALITE, DIFFICULTE, NUMERO, TEXTE, SUITE from RECHERCHE "
        "where IDRECETTE = :K",
        nullptr, // the cocktail's columns, below
        "update or insert into RECHERCHE (IDRECETTE, IDFAMILLE, QUALITE, DIFFICULTE, NUMERO, "
        "TEXTE, SUITE) values (:K, :F, :Q, :D, :N, :T, :S) matching (IDRECETTE)",
        "delete from RECHERCHE where IDRECETTE = :K",
    };
    std::unique_ptr<db::Statement>& slot = prepared_[which];
    if (!slot)
        slot = std::make_unique<db::Statement>(
            attachment_, which == CocktailRow
                             ? QStringLiteral("select %1 from RECETTES where IDRECETTE = :K")
                                   .arg(kCocktailColumns)
                             : QString::fromLatin1(sql[which]));
    return *slot;
}

void Index::drop(double id)
{
    const auto it = slotOf_.find(key(id));
    if (it == slotOf_.end()) return;
    entries_[size_t(it->second)].alive = false;
    alive_[size_t(it->second) >> 6] &= ~(quint64(1) << (it->second & 63));
    entries_[size_t(it->second)].text.clear();
    ++dead_;
    slotOf_.erase(it);
}

void Index::put(double id, double family, int quality, int difficulty, QByteArray text)
{
    drop(id);
    const quint32 slot = quint32(entries_.size());
    Entry e;
    e.id = id;
    e.family = family;
    e.quality = qint16(quality);
    e.difficulty = qint16(difficulty);
    e.alive = true;
    e.text = std::move(text);
    const qsizetype nameEnd = e.text.indexOf(char(kSeparator));
    const QByteArrayView name =
        nameEnd < 0 ? QByteArrayView(e.text) : QByteArrayView(e.text).first(nameEnd);
    const QByteArray foldedName = foldBytes(name);
    const QByteArray foldedRest =
        nameEnd < 0 ? QByteArray() : foldBytes(QByteArrayView(e.text).sliced(nameEnd + 1));
    e.sortKey = foldedName.trimmed();

    std::vector<std::pair<std::string_view, bool>> found;
    collectWords(foldedName, true, found);
    collectWords(foldedRest, false, found);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second > b.second);
    });
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0 && found[i].first == found[i - 1].first)
            continue; // the first of a run carries the name flag if any has it
        const quint32 posting = slot << 1 | (found[i].second ? 1u : 0u);
        const std::string_view w = found[i].first;
        if (buildingWords_) {
            building_[std::string(w)].push_back(posting);
            continue;
        }
        const auto at = std::lower_bound(
            words_.begin(), words_.end(), w,
            [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
        if (at != words_.end() && *at == w)
            postings_[size_t(at - words_.begin())].push_back(posting);
        else
            recent_[std::string(w)].push_back(posting);
    }
    slotOf_[key(id)] = int(slot);
    if (alive_.size() <= slot >> 6) alive_.push_back(0);
    alive_[slot >> 6] |= quint64(1) << (slot & 63);
    familySlots_[key(family)].push_back(slot);
    entries_.push_back(std::move(e));
}

void Index::finishWords()
{
    // Words met while many were read, and many recent ones, go into the
    // sorted list.
    if (!buildingWords_ && recent_.size() < 2000) return;
    buildingWords_ = false;
    for (auto& [w, p] : recent_)
        building_[w].insert(building_[w].end(), p.begin(), p.end());
    recent_.clear();
    if (building_.empty()) return;
    for (size_t i = 0; i < words_.size(); ++i) {
        auto it = building_.find(words_[i]);
        if (it != building_.end()) {
            postings_[i].insert(postings_[i].end(), it->second.begin(), it->second.end());
            building_.erase(it);
        }
    }
    std::vector<std::pair<std::string, Postings>> all;
    all.reserve(words_.size() + building_.size());
    for (size_t i = 0; i < words_.size(); ++i)
        all.emplace_back(std::move(words_[i]), std::move(postings_[i]));
    for (auto& [w, p] : building_)
        all.emplace_back(w, std::move(p));
    building_.clear();
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    words_.clear();
    postings_.clear();
    words_.reserve(all.size());
    postings_.reserve(all.size());
    for (auto& [w, p] : all) {
        words_.push_back(std::move(w));
        postings_.push_back(std::move(p));
    }
}

std::vector<int> Index::search(const QStringList& typed, int limit, int* total) const
{
    if (total) *total = 0;
    if (typed.isEmpty() || slotOf_.empty()) return {};
    const size_t n = entries_.size();
    Bits result(n);
    result.assign(alive_);
    std::vector<Bits> inName;
    inName.reserve(size_t(typed.size()));
    for (const QString& word : typed) {
        const QByteArray bytes = wordBytes(word);
        if (bytes.isEmpty()) return {};
        const std::string_view w(bytes.constData(), size_t(bytes.size()));
        Bits any(n);
        Bits name(n);
        auto add = [&](const Postings& postings) {
            for (quint32 p : postings) {
                any.set(p >> 1);
                if (p & 1) name.set(p >> 1);
            }
        };
        auto at = std::lower_bound(
            words_.begin(), words_.end(), w,
            [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
        for (; at != words_.end() && startsWith(*at, w); ++at)
            add(postings_[size_t(at - words_.begin())]);
        for (auto r = recent_.lower_bound(std::string(w));
             r != recent_.end() && startsWith(r->first, w); ++r)
            add(r->second);
        for (const auto& [family, f] : families_) {
            const bool hit = std::any_of(f.words.begin(), f.words.end(),
                                         [&](const std::string& x) { return startsWith(x, w); });
            if (!hit) continue;
            const auto members = familySlots_.find(family);
            if (members != familySlots_.end())
                for (quint32 s : members->second)
                    any.set(s);
        }
        result &= any;
        inName.push_back(std::move(name));
    }

    struct Hit {
        int slot;
        int nameWords;
    };
    std::vector<Hit> hits;
    result.each([&](size_t slot) {
        int inNameCount = 0;
        for (const Bits& b : inName)
            inNameCount += b.test(slot) ? 1 : 0;
        hits.push_back({int(slot), inNameCount});
    });
    if (total) *total = int(hits.size());
    auto before = [this](const Hit& a, const Hit& b) {
        if (a.nameWords != b.nameWords) return a.nameWords > b.nameWords;
        const Entry& x = entries_[size_t(a.slot)];
        const Entry& y = entries_[size_t(b.slot)];
        if (x.sortKey != y.sortKey) return x.sortKey < y.sortKey;
        return x.id < y.id;
    };
    const size_t shown = std::min(hits.size(), size_t(std::max(0, limit)));
    std::partial_sort(hits.begin(), hits.begin() + qsizetype(shown), hits.end(), before);
    std::vector<int> out;
    out.reserve(shown);
    for (size_t i = 0; i < shown; ++i)
        out.push_back(hits[i].slot);
    return out;
}

namespace {

QString escaped(QStringView s)
{
    return s.toString().toHtmlEscaped();
}

// The line around the first match, the matches in bold.
QString lineAround(const QString& line, const QList<Span>& spans)
{
    constexpr qsizetype kBefore = 30;
    constexpr qsizetype kLength = 110;
    qsizetype from = std::max<qsizetype>(0, spans.first().start - kBefore);
    if (from > 0) {
        // start on a word
        const qsizetype space = line.indexOf(u' ', from);
        if (space >= 0 && space < spans.first().start) from = space + 1;
    }
    qsizetype to = std::min(line.size(), from + kLength);
    if (to < line.size()) {
        const qsizetype space = line.lastIndexOf(u' ', to);
        const qsizetype firstEnd = spans.first().start + spans.first().length;
        if (space > firstEnd) to = space;
        to = std::max(to, firstEnd);
    }
    QString out;
    if (from > 0) out += QStringLiteral("… ");
    qsizetype at = from;
    for (const Span& s : spans) {
        if (s.start < from || s.start + s.length > to) continue;
        out += escaped(QStringView(line).mid(at, s.start - at));
        out += QStringLiteral("<b>") + escaped(QStringView(line).mid(s.start, s.length)) +
               QStringLiteral("</b>");
        at = s.start + s.length;
    }
    out += escaped(QStringView(line).mid(at, to - at));
    if (to < line.size()) out += QStringLiteral(" …");
    return out;
}

} // namespace

QString Index::context(int slot, const QStringList& typed) const
{
    const Entry& e = entries_[size_t(slot)];
    const QStringList parts = splitParts(text::fromCp1252(e.text));
    const std::pair<QString, QString> order[] = {
        {QStringLiteral("Ingrédients"), parts[int(Part::IngredientsLine)]},
        {QStringLiteral("Accompagnement"), parts[int(Part::Garnish)]},
        {QStringLiteral("Ingrédients"), parts[int(Part::Ingredients)]},
        {QStringLiteral("Préparation"), parts[int(Part::Preparation)]},
        {QStringLiteral("Cocktail"), parts[int(Part::Name)]},
        {QStringLiteral("Famille"), familyName(e.family)},
    };
    for (const auto& [label, text] : order) {
        const QStringList lines = text.split(u'\n');
        for (const QString& line : lines) {
            const QList<Span> spans = matches(line, typed);
            if (spans.isEmpty()) continue;
            return QStringLiteral("<span style=\"color:#000080\">") + escaped(label) +
                   QStringLiteral(" :</span> ") + lineAround(line, spans);
        }
    }
    return {};
}

namespace {

// Ends with the data module that owns it: a new connection is a new index.
class Holder : public QObject {
public:
    Holder(QObject* owner, db::Attachment& a)
        : QObject(owner), index(a), generation(a.generation()), path(a.path())
    {
    }
    Index index;
    quint64 generation;
    QString path;
};

} // namespace

Index& indexOf(db::Attachment& attachment)
{
    static QObject owner;
    static QPointer<Holder> holder;
    if (!holder || &holder->index.attachment() != &attachment ||
        holder->generation != attachment.generation() || holder->path != attachment.path()) {
        delete holder.data();
        holder = new Holder(&owner, attachment);
    }
    return holder->index;
}

} // namespace search
