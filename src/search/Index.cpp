/*
 * Keeps an in-memory word index of the cocktails' searchable text, mirrored in the RECHERCHE
 * table, which it fills from RECETTES as journalChanges reports changed cocktails. Each stored
 * text gets a slot, and the slot arrays (cocktails_, names_ and nameEnd_, sortKeys_ and
 * sortKeyEnd_, alive_) grow together. A replaced or deleted cocktail leaves its old slot cleared
 * in alive_ instead of removed. Words live in sealed Segments (sorted words with delta-coded
 * postings) and in recent_ for texts added one at a time; search ANDs one bitset per typed word. A
 * first load can run on a Loader thread, whose batches refresh takes in, and contexts reads stored
 * texts back to show the matched line.
 */
#include "search/Index.h"

#include "search/CocktailText.h"
#include "search/Folding.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/PerConnection.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

#include <algorithm>
#include <ibase.h>
#include <malloc.h>
#include <mutex>
#include <string_view>
#include <thread>

namespace search {

namespace {

// Above this many changes, the collection is read in one pass instead of one
// cocktail at a time.
constexpr size_t kScan = 500;

// Stored rows are committed this often while many are written.
constexpr int kCommitEvery = 1000;

// Cocktails read together make one run of sorted words; the thread that
// reads them hands each run over when it is complete.
constexpr int kBatch = 8192;
constexpr int kFirstBatch = 1024;

// Words put one at a time are searched in a tree until there are this many
// slots in it, then made a run of their own.
constexpr size_t kRecentSlots = 20000;

// Ids arrive as doubles and are truncated to integers to key the maps; for example, 42.0 gives 42.
qint64 key(double id)
{
    return qint64(id);
}

// The stored text of a RECHERCHE row: TEXTE, then SUITE when there is more.
QByteArray storedText(const db::Statement& s, int column)
{
    // TEXTE is turned back into Windows-1252 bytes so that it can be joined byte for byte with
    // SUITE. SUITE is read only when it holds a blob id; otherwise TEXTE stands alone.
    QByteArray text = text::toCp1252(s.value(column).toString());
    const db::Value& rest = s.value(column + 1);
    if (rest.isBlobId()) text += s.readBlob(rest.blobId());
    return text;
}

// Callers read the first four of these by position (id, family, quality, difficulty), so their
// order must stay as it is; textOf reads the rest by name.
const QString kCocktailColumns = QStringLiteral(
    "IDRECETTE, IDFAMILLE, QUALITE, DIFFICULTE, DESCRIPTION, PERSONNES, TXT_ACCOMPAGNEMENT, "
    "INGREDIENTS, PREPARATION");

// The words of folded bytes, flagged when met in the name.
void collectWords(const QByteArray& folded, bool inName,
                  std::vector<std::pair<std::string_view, bool>>& out)
{
    // Only spaces are looked for, because foldBytes has already turned every non-word byte into
    // one. The views point into `folded`, which must outlive `out`.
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

// What one stored text puts in the index: its name, the folded name it is
// sorted by, and each of its words once (flagged when one is in the name).
struct Parsed {
    QByteArrayView name;
    QByteArray sortKey;
    QByteArray foldedName, foldedRest; // the words point into these
    std::vector<std::pair<std::string_view, bool>> words;

    // The name is everything before the first separator, or the whole text when there is none.
    // `name` views the caller's bytes, so that text must outlive this object.
    explicit Parsed(QByteArrayView text)
    {
        const qsizetype nameEnd = text.indexOf(char(kSeparator));
        name = nameEnd < 0 ? text : text.first(nameEnd);
        foldedName = foldBytes(name);
        if (nameEnd >= 0) foldedRest = foldBytes(text.sliced(nameEnd + 1));
        // Trimmed so that leading or trailing separators, which fold to spaces, do not change the
        // order.
        sortKey = foldedName.trimmed();
        collectWords(foldedName, true, words);
        collectWords(foldedRest, false, words);
        // Sorting by word puts duplicates side by side, and among equal words true sorts before
        // false, which unique relies on.
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            return a.first < b.first || (a.first == b.first && a.second > b.second);
        });
        // the first of a run carries the name flag if any has it
        words.erase(std::unique(words.begin(), words.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    words.end());
    }
};

bool startsWith(std::string_view s, std::string_view prefix)
{
    // A typed word matches every stored word it begins, so all comparisons are prefix tests.
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Writes 7 bits per byte, low bits first, with the high bit set on every byte but the last. For
// example, 300 becomes 0xAC then 0x02.
void putVarint(std::string& out, quint32 v)
{
    while (v >= 0x80) {
        out.push_back(char(v | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}

// Words met, each with its postings (slot << 1 | in name) in rising slots.
using WordMap = std::unordered_map<std::string, std::vector<quint32>>;

// Works both on a WordMap and on recent_. Pointers to the entries are sorted by word, the words
// are concatenated with their end offsets, and each posting is written as (slot minus previous
// slot) << 1 | name flag. The postings must come in rising slot order because the difference is
// unsigned. For example, slot 5 in the name followed by slot 9 is written as 11, then 8.
template <class Words> Segment sealWords(Words& words)
{
    std::vector<typename Words::value_type*> sorted;
    sorted.reserve(words.size());
    size_t wordBytes = 0;
    size_t postings = 0;
    for (auto& w : words) {
        sorted.push_back(&w);
        wordBytes += w.first.size();
        postings += w.second.size();
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    Segment s;
    s.words.reserve(wordBytes);
    s.wordEnd.reserve(sorted.size());
    // Reserved at about one and a half bytes per posting, then shrunk to the real size once
    // written.
    s.postings.reserve(postings + postings / 2);
    s.postingEnd.reserve(sorted.size());
    for (const auto* w : sorted) {
        s.words += w->first;
        s.wordEnd.push_back(quint32(s.words.size()));
        quint32 last = 0;
        for (quint32 p : w->second) {
            const quint32 slot = p >> 1;
            putVarint(s.postings, (slot - last) << 1 | (p & 1));
            last = slot;
        }
        s.postingEnd.push_back(quint32(s.postings.size()));
    }
    s.postings.shrink_to_fit();
    return s;
}

// Callers pass slots in rising order, which keeps each word's postings rising as sealWords
// requires.
void addWords(WordMap& map, quint32 slot, const Parsed& parsed)
{
    for (const auto& [w, inName] : parsed.words)
        map[std::string(w)].push_back(slot << 1 | (inName ? 1u : 0u));
}

// A fixed-size bitset over slots, stored as 64-bit words; n=65 takes two words. Every operation
// expects the bitsets it combines to have the same size.
class Bits {
public:
    explicit Bits(size_t n) : words_((n + 63) / 64, 0) {}
    void set(size_t i) { words_[i >> 6] |= quint64(1) << (i & 63); }
    void assign(const std::vector<quint64>& bits)
    {
        // Copies no more than either side holds, so words beyond the source stay zero.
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
                // Visits the set bits in rising order: count the trailing zeros for the lowest set
                // bit, then clear that bit with bits & (bits - 1).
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

std::string_view Segment::word(size_t i) const
{
    // Word i runs from the end of word i-1 (or from 0) to wordEnd[i].
    const quint32 from = i == 0 ? 0 : wordEnd[i - 1];
    return std::string_view(words.data() + from, wordEnd[i] - from);
}

// Binary search for the first word not less than w. Because the words are sorted, every word that
// w begins follows it in one run.
size_t Segment::lowerBound(std::string_view w) const
{
    size_t lo = 0, hi = size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (word(mid) < w)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The inverse of sealWords: reads one varint at a time, adds its upper bits to the running slot,
// and passes its low bit as the name flag.
template <class F> void Segment::eachPosting(size_t i, F f) const
{
    const auto* p =
        reinterpret_cast<const unsigned char*>(postings.data()) + (i == 0 ? 0 : postingEnd[i - 1]);
    const auto* end = reinterpret_cast<const unsigned char*>(postings.data()) + postingEnd[i];
    quint32 slot = 0;
    while (p < end) {
        quint32 v = 0;
        int shift = 0;
        while (*p & 0x80) {
            v |= quint32(*p++ & 0x7f) << shift;
            shift += 7;
        }
        v |= quint32(*p++) << shift;
        slot += v >> 1;
        f(slot, (v & 1) != 0);
    }
}

size_t Segment::bytes() const
{
    // Counts capacities rather than sizes, because capacity is what the memory holds.
    return words.capacity() + postings.capacity() +
           (wordEnd.capacity() + postingEnd.capacity()) * sizeof(quint32);
}

// Cocktails read together, in the slots that follow `first`.
struct Batch {
    // Row id, family, quality, difficulty and number, as read from RECHERCHE.
    struct Row {
        double id;
        double family;
        qint16 quality;
        qint16 difficulty;
        qint64 number;
    };
    // Names and sort keys are concatenated with end offsets relative to this batch; takeIn shifts
    // them by what the index already holds.
    quint32 first = 0;
    std::vector<Row> rows;
    std::string names;
    std::vector<quint32> nameEnd;
    std::string sortKeys;
    std::vector<quint32> sortKeyEnd;
    WordMap words;
    Segment segment;

    void add(const Row& row, QByteArrayView text)
    {
        const Parsed parsed(text);
        // Row i of the batch takes slot first + i.
        addWords(words, first + quint32(rows.size()), parsed);
        rows.push_back(row);
        names.append(parsed.name.data(), size_t(parsed.name.size()));
        nameEnd.push_back(quint32(names.size()));
        sortKeys.append(parsed.sortKey.constData(), size_t(parsed.sortKey.size()));
        sortKeyEnd.push_back(quint32(sortKeys.size()));
    }
    void seal()
    {
        segment = sealWords(words);
        // Swapping with an empty map releases the map's buckets, which clear would keep.
        WordMap().swap(words);
    }
};

namespace {

// Reads every stored text in the transaction's snapshot, handing over a
// batch of them every kBatch cocktails, the first one in slot `first`.
// `total` receives their count first when it is wanted. Stops early, with
// false, when `stop` is set.
bool readStored(db::Attachment& a, db::Transaction& t, quint32 first,
                const std::function<void(Batch&&)>& take, const std::function<void(int)>& total,
                const std::atomic<bool>* stop)
{
    if (total) {
        db::Statement c(a, QStringLiteral("select count(*) from RECHERCHE"));
        c.execute(t);
        // No row from count(*) is taken as zero.
        total(c.fetch() ? int(c.value(0).toInt()) : 0);
        c.close();
    }
    db::Statement s(a, QStringLiteral("select IDRECETTE, IDFAMILLE, QUALITE, DIFFICULTE, "
                                      "NUMERO, TEXTE, SUITE from RECHERCHE"));
    s.execute(t);
    Batch batch;
    batch.first = first;
    while (s.fetch()) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            s.close();
            return false;
        }
        batch.add({s.value(0).toDouble(), s.value(1).toDouble(), qint16(s.value(2).toInt()),
                   qint16(s.value(3).toInt()), s.value(4).toInt()},
                  storedText(s, 5));
        // the first batch small, so that the first search has something soon
        if (int(batch.rows.size()) == (batch.first == first ? kFirstBatch : kBatch)) {
            batch.seal();
            // The slot after this batch, so that the next batch continues the numbering.
            const quint32 next = batch.first + quint32(batch.rows.size());
            take(std::move(batch));
            batch = Batch();
            batch.first = next;
        }
    }
    // The last batch is always handed over, even when empty; takeIn adds no rows and keeps no
    // empty segment.
    batch.seal();
    take(std::move(batch));
    return true;
}

} // namespace

// The thread that reads the stored texts, with its own attachment to the
// collection. Whatever goes wrong there stays there: the main thread finds
// the error text once the thread is over.
class Loader {
public:
    // The thread runs in the constructor's initializer list; login is captured by value, so the
    // thread does not depend on the caller's copy.
    explicit Loader(db::Attachment::Login login) : thread_([this, login] { run(login); }) {}
    ~Loader()
    {
        // The thread must be stopped and joined before the members it uses are destroyed.
        stop();
        thread_.join();
    }

    void stop()
    {
        // The flag alone ends readStored at its next fetch. The cancel also ends a fetch already
        // waiting in the engine. The lock keeps run from clearing reading_ while it is used here,
        // and any failure of the cancel is ignored because the flag still stops the read.
        stop_ = true;
        // A query under way in the engine ends at once.
        std::lock_guard lock(mutex_);
        if (reading_ && reading_->handle()) {
            try {
                db::Status status;
                status.run([&](Firebird::ThrowStatusWrapper* st) {
                    reading_->handle()->cancelOperation(st, fb_cancel_raise);
                });
            } catch (...) {
            }
        }
    }

    // The batches read since the last call.
    std::vector<Batch> take()
    {
        std::lock_guard lock(mutex_);
        return std::move(ready_);
    }
    bool finished() const
    {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    // Once finished: empty when everything was read.
    QString error() const
    {
        std::lock_guard lock(mutex_);
        return error_;
    }
    // Atomics, so these are read without the lock while the thread is running.
    qint64 top() const { return top_; }
    int done() const { return done_; }
    int total() const { return total_; }

private:
    void run(const db::Attachment::Login& login)
    {
        QString error;
        try {
            db::Attachment a;
            a.connect(login);
            {
                std::lock_guard lock(mutex_);
                // Published only after connecting, so stop only ever cancels on a live attachment.
                reading_ = &a;
            }
            // Declared after `a`, so it is destroyed first: reading_ is cleared, under the lock,
            // before the attachment it points to goes away.
            struct Release {
                Loader* loader;
                ~Release()
                {
                    std::lock_guard lock(loader->mutex_);
                    loader->reading_ = nullptr;
                }
            } release{this};
            if (!stop_) {
                db::Transaction t;
                t.start(a);
                // The journal top is read in the same transaction as the stored rows, so the index
                // later resumes from exactly the point this snapshot reaches.
                top_ = journalTop(a, t);
                const bool whole = readStored(
                    a, t, 0,
                    [this](Batch&& b) {
                        done_ += int(b.rows.size());
                        std::lock_guard lock(mutex_);
                        ready_.push_back(std::move(b));
                    },
                    [this](int n) { total_ = n; }, &stop_);
                t.commit();
                if (!whole) error = QStringLiteral("interrompu");
            } else {
                error = QStringLiteral("interrompu");
            }
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("erreur inconnue");
        }
        // A stop that arrives after the rows were all read still counts as interrupted.
        if (error.isEmpty() && stop_) error = QStringLiteral("interrompu");
        std::lock_guard lock(mutex_);
        error_ = error;
        finished_ = true;
    }

    mutable std::mutex mutex_;
    std::vector<Batch> ready_;
    bool finished_ = false;
    QString error_;
    db::Attachment* reading_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> top_{0};
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::thread thread_; // last: starts once the rest is made
};

Index::Index(db::Attachment& attachment)
    : attachment_(attachment), plain_(std::make_unique<PlainText>())
{
}

Index::~Index()
{
    stopLoading();
}

// Returns to an empty, unloaded index, so the next refresh reads everything again. The lookups are
// left alone because readLookups refills them on every refresh.
void Index::reset()
{
    loaded_ = false;
    seen_ = 0;
    cocktails_.clear();
    names_.clear();
    nameEnd_.clear();
    sortKeys_.clear();
    sortKeyEnd_.clear();
    dead_ = 0;
    held_ = 0;
    alive_.clear();
    where_.clear();
    segments_.clear();
    recent_.clear();
    recentSlots_ = 0;
    building_.reset();
    familySlots_.clear();
}

void Index::startLoading()
{
    // Does nothing once the index is loaded, while it is already loading, or when slots are
    // already held.
    if (loaded_ || loader_ || !cocktails_.empty()) return;
    loader_ = std::make_unique<Loader>(attachment_.login());
}

void Index::stopLoading()
{
    if (!loader_) return;
    // The batches already taken in form only part of the collection, so they are thrown away as
    // well.
    loader_.reset(); // stops and waits
    reset();
}

int Index::loadedCount() const
{
    // While the thread runs, its own counters report progress; after that, the index's count does.
    return loader_ ? loader_->done() : count();
}

int Index::loadTotal() const
{
    return loader_ ? loader_->total() : count();
}

QString Index::name(int slot) const
{
    // The name of a slot runs from the previous slot's end offset (or 0) to its own.
    const quint32 from = slot == 0 ? 0 : nameEnd_[size_t(slot) - 1];
    return text::fromCp1252(
        QByteArrayView(names_.data() + from, qsizetype(nameEnd_[size_t(slot)] - from)));
}

QString Index::familyName(double family) const
{
    const auto it = families_.find(key(family));
    return it == families_.end() ? QString() : it->second.name;
}

int Index::slotOf(double cocktail) const
{
    const auto it = where_.find(key(cocktail));
    return it == where_.end() ? -1 : it->second.slot;
}

size_t Index::bytes() const
{
    // An estimate: container capacities, plus a fixed allowance for each hash or tree node.
    size_t n = cocktails_.capacity() * sizeof(Cocktail) + names_.capacity() + sortKeys_.capacity() +
               (nameEnd_.capacity() + sortKeyEnd_.capacity()) * sizeof(quint32) +
               alive_.capacity() * sizeof(quint64) +
               where_.size() * (sizeof(std::pair<qint64, Where>) + 2 * sizeof(void*)) +
               where_.bucket_count() * sizeof(void*);
    for (const Segment& s : segments_)
        n += s.bytes();
    for (const auto& [w, p] : recent_)
        n += w.capacity() + p.capacity() * sizeof(quint32) + 64;
    for (const auto& [f, members] : familySlots_)
        n += members.capacity() * sizeof(quint32) + 48;
    return n;
}

void Index::readLookups(db::Transaction& t)
{
    families_.clear();
    db::Statement f(attachment_, QStringLiteral("select IDFAMILLE, FAMILLE from FAMILLE"));
    f.execute(t);
    while (f.fetch()) {
        Family family;
        family.name = f.value(1).toString();
        // Family names are folded to Windows-1252 word bytes, so that search can match a typed
        // word against a family just as against stored words.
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

void Index::takeIn(Batch&& batch)
{
    // Batches must arrive in slot order, each starting at the next free slot.
    Q_ASSERT(batch.first == cocktails_.size());
    const quint32 namesAt = quint32(names_.size());
    const quint32 keysAt = quint32(sortKeys_.size());
    names_ += batch.names;
    sortKeys_ += batch.sortKeys;
    for (size_t i = 0; i < batch.rows.size(); ++i) {
        const Batch::Row& r = batch.rows[i];
        const quint32 slot = quint32(cocktails_.size());
        cocktails_.push_back({r.id, r.family, r.quality, r.difficulty});
        nameEnd_.push_back(namesAt + batch.nameEnd[i]);
        sortKeyEnd_.push_back(keysAt + batch.sortKeyEnd[i]);
        // alive_ gains a 64-bit word whenever a slot crosses into a new one; slot 64, for example,
        // needs a second word.
        if (alive_.size() <= slot >> 6) alive_.push_back(0);
        alive_[slot >> 6] |= quint64(1) << (slot & 63);
        familySlots_[key(r.family)].push_back(slot);
        where_[key(r.id)] = {int(slot), r.number};
        ++held_;
    }
    if (batch.segment.size() > 0) segments_.push_back(std::move(batch.segment));
}

void Index::takeInLoaded()
{
    if (!loader_) return;
    // The thread pushes its last batch before it sets finished_. Reading finished first therefore
    // guarantees that the take below gets every batch when it says true.
    const bool finished = loader_->finished(); // before the last batches are taken
    for (Batch& b : loader_->take())
        takeIn(std::move(b));
    if (!finished) return;
    const QString error = loader_->error();
    const qint64 top = loader_->top();
    loader_.reset();
    if (!error.isEmpty()) {
        // read here instead, where a failure is told
        qWarning("search index: the reading thread stopped: %s", qPrintable(error));
        // After a failed read, the index is emptied and loader_ is gone, so the next refresh reads
        // on this thread.
        reset();
        return;
    }
    cocktails_.shrink_to_fit();
    loaded_ = true;
    // Journal changes after the thread's snapshot are applied by the next refresh.
    seen_ = top;
    // What the thread used while reading goes back to the system.
    malloc_trim(0);
}

void Index::refresh(const Progress& progress)
{
    if (loader_) {
        takeInLoaded();
        if (loader_) {
            // the lookups only, until everything is read
            db::Transaction t;
            t.start(attachment_);
            readLookups(t);
            t.commit();
            return;
        }
    }
    // Replaced cocktails leave dead slots behind; past a point the memory is
    // read again from the stored texts, which is quicker than it sounds.
    if (loaded_ && dead_ > 10000 && dead_ > count()) reset();
    db::Transaction t;
    t.start(attachment_);
    readLookups(t);
    qint64 top = journalTop(attachment_, t);
    // The prepared statements are released on every exit from refresh, including by exception.
    struct Release {
        Index* index;
        ~Release()
        {
            for (auto& p : index->prepared_)
                p.reset();
        }
    } release{this};
    if (!loaded_) {
        reset();
        int total = 0;
        int done = 0;
        readStored(
            attachment_, t, 0,
            [&](Batch&& b) {
                done += int(b.rows.size());
                takeIn(std::move(b));
                // Progress is reported only for large loads.
                if (total > kLongRefresh * 30) progress(done, total);
            },
            progress ? std::function<void(int)>([&](int n) { total = n; })
                     : std::function<void(int)>(),
            nullptr);
    } else {
        // Keeps the journal range from going backward when the index already holds later changes
        // than this snapshot's top.
        top = std::max(top, seen_);
    }
    const std::vector<Change> changes =
        journalChanges(attachment_, t, seen_, top, [this](double id) -> qint64 {
            const auto held = where_.find(key(id));
            return held == where_.end() ? -1 : held->second.number;
        });
    apply(t, changes, progress);
    t.commit();
    seen_ = top;
    loaded_ = true;
}

// Empties RECHERCHE and its journal, then writes one new journal entry per cocktail. The refresh
// that follows therefore sees every cocktail as changed and rewrites every row. The deletion is
// committed before the memory is reset.
void Index::rebuild(const Progress& progress)
{
    stopLoading();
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

void Index::apply(db::Transaction& t, const std::vector<Change>& changes, const Progress& progress)
{
    // Many changes are read in one pass over RECETTES. Meanwhile put writes words into building_
    // instead of recent_, and the build ends as one new segment.
    if (changes.size() > kScan) {
        sealRecent();
        building_ = std::make_unique<Batch>();
        applyMany(t, changes, progress);
        building_->seal();
        if (building_->segment.size() > 0) segments_.push_back(std::move(building_->segment));
        building_.reset();
    } else {
        const bool report = progress && int(changes.size()) > kLongRefresh;
        int done = 0;
        for (const Change& c : changes) {
            applyOne(t, c);
            if (report) progress(++done, int(changes.size()));
        }
        // recent_ becomes a segment once it holds more than kRecentSlots postings.
        if (recentSlots_ > kRecentSlots) sealRecent();
    }
}

void Index::sealRecent()
{
    if (recent_.empty()) return;
    segments_.push_back(sealWords(recent_));
    recent_.clear();
    recentSlots_ = 0;
}

// Columns are read by name, so the one-row statement and the full-pass statement both work here.
// Bodies go through plain_ whether they are blobs or inline, and the fields follow the order of
// Part.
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
        // A stored row whose NUMERO already reaches this change is taken as it is. Its columns are
        // family, quality, difficulty and number, then TEXTE and SUITE at 4 and 5.
        if (s.fetch() && s.value(3).toInt() >= change.number) {
            put(change.id, s.value(0).toDouble(), int(s.value(1).toInt()), int(s.value(2).toInt()),
                s.value(3).toInt(), storedText(s, 4));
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
        // The cursor is closed before the row is written through another statement.
        r.close();
        store(t, change.id, family, quality, difficulty, change.number, text);
        put(change.id, family, quality, difficulty, change.number, text::toCp1252(text));
    } else {
        try {
            db::Statement& d = prepared(DeleteRow);
            d.setParam(QStringLiteral("K"), change.id);
            d.execute(t);
        } catch (const db::Error&) {
            // another reader is deleting it too
        }
        // A cocktail no longer in RECETTES loses its slot, but its where_ entry keeps the change
        // number.
        drop(change.id);
        where_[key(change.id)].number = change.number;
    }
}

void Index::applyMany(db::Transaction& t, const std::vector<Change>& changes,
                      const Progress& progress)
{
    std::unordered_map<qint64, qint64> wanted;
    // When one cocktail has several changes, the last one in the list sets its number.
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
        put(id, family, quality, difficulty, it->second, text::toCp1252(text));
        wanted.erase(it);
        ++done;
        // commitRetaining makes the written rows durable every kCommitEvery cocktails, while the
        // transaction and its snapshot go on.
        if (done % kCommitEvery == 0) t.commitRetaining();
        if (progress && (done % 50 == 0 || done == total)) progress(done, total);
    }
    // What the pass did not meet is gone.
    db::Statement& d = prepared(DeleteRow);
    // Each remaining id had a change but no longer has a row in RECETTES.
    for (const auto& [id, number] : wanted) {
        d.setParam(QStringLiteral("K"), double(id));
        try {
            d.execute(t);
        } catch (const db::Error&) {
        }
        drop(double(id));
        where_[id].number = number;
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
    // For example, a 2500-character text puts 2000 characters in TEXTE and 500 in SUITE; a text of
    // 2000 characters or fewer leaves SUITE null.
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

// Each statement is prepared on first use and kept in prepared_ until refresh releases it. sql is
// indexed by `which`, so its entries follow the order of Prepared. The CocktailRow query is built
// from kCocktailColumns so that its column positions match the full pass in applyMany.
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
    const auto it = where_.find(key(id));
    // Nothing happens for an unknown id or a slot that is already dead.
    if (it == where_.end() || it->second.slot < 0) return;
    const int slot = it->second.slot;
    alive_[size_t(slot) >> 6] &= ~(quint64(1) << (slot & 63));
    ++dead_;
    --held_;
    // The entry stays with slot -1, so the cocktail's change number is still known.
    it->second.slot = -1;
}

void Index::put(double id, double family, int quality, int difficulty, qint64 number,
                const QByteArray& text)
{
    // A changed cocktail always takes a new slot at the end; its old slot only goes dead.
    drop(id);
    const quint32 slot = quint32(cocktails_.size());
    const Parsed parsed(text);
    if (building_) {
        addWords(building_->words, slot, parsed);
    } else {
        for (const auto& [w, inName] : parsed.words) {
            auto at = recent_.find(w);
            if (at == recent_.end())
                at = recent_.emplace(std::string(w), std::vector<quint32>()).first;
            at->second.push_back(slot << 1 | (inName ? 1u : 0u));
        }
        // Counts postings, one for each distinct word of the text, not slots.
        recentSlots_ += parsed.words.size();
    }
    cocktails_.push_back({id, family, qint16(quality), qint16(difficulty)});
    names_.append(parsed.name.data(), size_t(parsed.name.size()));
    nameEnd_.push_back(quint32(names_.size()));
    sortKeys_.append(parsed.sortKey.constData(), size_t(parsed.sortKey.size()));
    sortKeyEnd_.push_back(quint32(sortKeys_.size()));
    where_[key(id)] = {int(slot), number};
    ++held_;
    if (alive_.size() <= slot >> 6) alive_.push_back(0);
    alive_[slot >> 6] |= quint64(1) << (slot & 63);
    familySlots_[key(family)].push_back(slot);
}

// For each typed word, marks every slot whose stored words begin with it, in the segments and in
// recent_, and every member of a family whose name has such a word. The results are ANDed,
// starting from alive_, which also removes dead slots that are still in the postings. Hits rank by
// how many typed words matched in the name, then by sort key, then by id.
std::vector<int> Index::search(const QStringList& typed, int limit, int* total) const
{
    if (total) *total = 0;
    if (typed.isEmpty() || cocktails_.empty()) return {};
    const size_t n = cocktails_.size();
    Bits result(n);
    result.assign(alive_);
    std::vector<Bits> inName;
    inName.reserve(size_t(typed.size()));
    for (const QString& word : typed) {
        const QByteArray bytes = wordBytes(word);
        // A word no stored text can hold matches nothing, so no cocktail can match all the words.
        if (bytes.isEmpty()) return {};
        const std::string_view w(bytes.constData(), size_t(bytes.size()));
        Bits any(n);
        Bits name(n);
        auto add = [&](quint32 slot, bool inName) {
            any.set(slot);
            if (inName) name.set(slot);
        };
        for (const Segment& s : segments_)
            for (size_t i = s.lowerBound(w); i < s.size() && startsWith(s.word(i), w); ++i)
                s.eachPosting(i, add);
        for (auto r = recent_.lower_bound(w); r != recent_.end() && startsWith(r->first, w); ++r)
            for (quint32 p : r->second)
                add(p >> 1, p & 1);
        for (const auto& [family, f] : families_) {
            const bool hit = std::any_of(f.words.begin(), f.words.end(),
                                         [&](const std::string& x) { return startsWith(x, w); });
            // A family match never sets the name bit, so it does not raise a cocktail's rank.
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
    auto sortKey = [this](int slot) {
        const quint32 from = slot == 0 ? 0 : sortKeyEnd_[size_t(slot) - 1];
        return std::string_view(sortKeys_.data() + from, sortKeyEnd_[size_t(slot)] - from);
    };
    auto before = [&](const Hit& a, const Hit& b) {
        if (a.nameWords != b.nameWords) return a.nameWords > b.nameWords;
        const std::string_view x = sortKey(a.slot);
        const std::string_view y = sortKey(b.slot);
        if (x != y) return x < y;
        return cocktails_[size_t(a.slot)].id < cocktails_[size_t(b.slot)].id;
    };
    // A negative limit shows nothing. Only the `shown` best hits are sorted, while total still
    // counts every hit.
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

QString contextOf(const QString& stored, const QString& familyName, const QStringList& typed)
{
    // Fields are tried in this order, and the first line of the first field with a match wins. The
    // name and the family come last, and no match at all gives an empty string.
    const QStringList parts = splitParts(stored);
    const std::pair<QString, QString> order[] = {
        {QStringLiteral("Ingrédients"), parts[int(Part::IngredientsLine)]},
        {QStringLiteral("Accompagnement"), parts[int(Part::Garnish)]},
        {QStringLiteral("Ingrédients"), parts[int(Part::Ingredients)]},
        {QStringLiteral("Préparation"), parts[int(Part::Preparation)]},
        {QStringLiteral("Cocktail"), parts[int(Part::Name)]},
        {QStringLiteral("Famille"), familyName},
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

} // namespace

QString Index::context(int slot, const QStringList& typed) const
{
    return contexts({slot}, typed).value(0);
}

QStringList Index::contexts(const std::vector<int>& shown, const QStringList& typed) const
{
    QStringList out;
    if (shown.empty()) return out;
    // A few statements for all the rows: through a server, each one is a
    // round trip.
    constexpr int kAtOnce = 50;
    // One statement with 50 placeholders serves every chunk of rows.
    QString sql = QStringLiteral("select IDRECETTE, TEXTE, SUITE from RECHERCHE where "
                                 "IDRECETTE in (");
    for (int i = 0; i < kAtOnce; ++i)
        sql += (i > 0 ? QStringLiteral(", :K") : QStringLiteral(":K")) + QString::number(i);
    sql += u')';
    std::unordered_map<qint64, QString> texts;
    db::Transaction t;
    t.start(attachment_);
    db::Statement s(attachment_, sql);
    for (size_t from = 0; from < shown.size(); from += kAtOnce) {
        for (int i = 0; i < kAtOnce; ++i) {
            // In the last chunk, unused placeholders repeat the last shown slot's id, so the IN
            // list stays full. For example, with 120 slots, the third chunk sets 100..119 and
            // repeats 119 thirty times.
            const size_t at = std::min(from + size_t(i), shown.size() - 1);
            s.setParam(i, cocktails_[size_t(shown[at])].id);
        }
        s.execute(t);
        while (s.fetch())
            texts[key(s.value(0).toDouble())] = text::fromCp1252(storedText(s, 1));
    }
    t.commit();
    out.reserve(qsizetype(shown.size()));
    for (int slot : shown) {
        const Cocktail& c = cocktails_[size_t(slot)];
        const auto text = texts.find(key(c.id));
        // A slot with no row in RECHERCHE is searched as an empty text, so only its family name
        // can give a context.
        out << contextOf(text == texts.end() ? QString() : text->second, familyName(c.family),
                         typed);
    }
    return out;
}

namespace {

db::PerConnection<Index>& indexes()
{
    // Built on first use and kept for the rest of the run; it holds one Index for each attachment.
    static db::PerConnection<Index> all;
    return all;
}

} // namespace

Index& indexOf(db::Attachment& attachment)
{
    return indexes().of(attachment);
}

void stopLoading()
{
    // Affects only the current connection's index, and only when there is one.
    if (Index* index = indexes().current()) index->stopLoading();
}

} // namespace search
