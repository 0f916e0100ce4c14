// The search index of one collection: the folded words of every cocktail's
// stored text (table RECHERCHE), so that a typed word finds every word it
// begins by a binary search.
//
// It is kept compact: the words of the cocktails read together are one
// sorted run of bytes, each word's cocktails a run of small numbers (the
// gaps between slots), and the texts themselves stay in the collection: the
// few shown with a result are read again for their line of context.
//
// refresh() brings it in step with the collection: the journal the engine
// keeps (RECHERCHE_JOURNAL, see IndexSchema.h) names the cocktails stored
// or deleted since the last refresh, by this program or any other; their
// text is read again (the bodies' RTF to plain text), written back to
// RECHERCHE for the next reader, and replaced in memory. Family names, and
// the quality and difficulty texts, are read anew on each refresh.
//
// The stored texts of a large collection take seconds to read: startLoading()
// reads them in a thread of its own, on an attachment of its own, while the
// index already answers with what has been read; refresh() takes in what the
// thread has read so far, and the journal once it has read everything.
#pragma once

#include "search/IndexSchema.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

namespace search {

class PlainText;
struct Batch;
class Loader;

// Words in one sorted run of bytes, and for each the slots of the cocktails
// holding it: varints of (gap to the previous slot) << 1 | found in the name.
struct Segment {
    std::string words;
    std::vector<quint32> wordEnd; // where each word ends in `words`
    std::string postings;
    std::vector<quint32> postingEnd;

    size_t size() const { return wordEnd.size(); }
    std::string_view word(size_t i) const;
    // The first word not before `w`.
    size_t lowerBound(std::string_view w) const;
    // Calls f(slot, inName) for each cocktail holding word i.
    template <class F> void eachPosting(size_t i, F f) const;
    size_t bytes() const;
};

class Index {
public:
    explicit Index(db::Attachment& attachment);
    // Stops the thread of startLoading() and waits for it.
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    db::Attachment& attachment() const { return attachment_; }

    // Called while many cocktails are read: how many are done, of how many.
    using Progress = std::function<void(int done, int total)>;
    // Above this many cocktails to read, a refresh reports its progress.
    static constexpr int kLongRefresh = 300;

    // Starts reading the stored texts in a thread with its own attachment
    // to the collection; nothing happens when they are read or being read.
    void startLoading();
    // Ends that thread and waits for it; what it read is forgotten unless
    // it was taken in whole.
    void stopLoading();
    // The thread still reads: searches find only what it has read so far.
    bool loading() const { return loader_ != nullptr; }
    // While loading: the cocktails read so far, and of how many in all
    // (0 until known).
    int loadedCount() const;
    int loadTotal() const;

    // Reads what changed since the last refresh (everything the first time).
    // While the thread of startLoading() runs, only takes in what it read.
    // If it failed, the texts are read here instead.
    void refresh(const Progress& progress = {});
    // Forgets every stored text and reads every cocktail again.
    void rebuild(const Progress& progress = {});

    // The cocktails whose text holds every one of the (folded) words at the
    // start of a word, the name and the family name included: those whose
    // name holds the most of them first, then by name. At most `limit`
    // slots; *total receives how many match in all.
    std::vector<int> search(const QStringList& words, int limit, int* total = nullptr) const;

    int count() const { return held_; } // cocktails held
    double cocktailId(int slot) const { return cocktails_[size_t(slot)].id; }
    double familyId(int slot) const { return cocktails_[size_t(slot)].family; }
    int quality(int slot) const { return cocktails_[size_t(slot)].quality; }
    int difficulty(int slot) const { return cocktails_[size_t(slot)].difficulty; }
    QString name(int slot) const;
    QString familyName(double family) const;
    QString qualityText(int number) const { return qualities_.value(number); }
    QString difficultyText(int number) const { return difficulties_.value(number); }
    // The slot holding a cocktail, -1 when none.
    int slotOf(double cocktail) const;

    // One line of context around the first match in the cocktail's
    // ingredients line, garnish, bodies, name or family (in that order), as
    // rich text with the matched words in bold. The stored texts are read
    // from the collection, all of them in one transaction.
    QString context(int slot, const QStringList& words) const;
    QStringList contexts(const std::vector<int>& shown, const QStringList& words) const;

    // Bytes held for the words and the cocktails (not counting the
    // allocator's own).
    size_t bytes() const;

private:
    struct Cocktail {
        double id = 0;
        double family = 0;
        qint16 quality = 0;
        qint16 difficulty = 0;
    };
    struct Family {
        QString name;
        std::vector<std::string> words;
    };
    using Change = search::JournalChange;
    // Each cocktail met: its slot (-1 once deleted) and the journal number
    // of the text held.
    struct Where {
        int slot = -1;
        qint64 number = 0;
    };

    void reset();
    void readLookups(db::Transaction& t);
    void takeIn(Batch&& batch);
    void takeInLoaded();
    void apply(db::Transaction& t, const std::vector<Change>& changes, const Progress& progress);
    void applyOne(db::Transaction& t, const Change& change);
    void applyMany(db::Transaction& t, const std::vector<Change>& changes,
                   const Progress& progress);
    // The stored text of the cocktail row a statement stands on (columns
    // DESCRIPTION, PERSONNES, TXT_ACCOMPAGNEMENT, INGREDIENTS, PREPARATION).
    QString textOf(const db::Statement& row);
    void store(db::Transaction& t, double id, double family, int quality, int difficulty,
               qint64 number, const QString& text);
    // Puts one cocktail's text in memory, in place of the one held.
    void put(double id, double family, int quality, int difficulty, qint64 number,
             const QByteArray& text);
    void drop(double id);
    // The statements a refresh runs once per cocktail, prepared once per
    // refresh (preparing costs more than running them) and released at its
    // end, so that none outlives the connection.
    enum Prepared { StoredRow, CocktailRow, StoreRow, DeleteRow, kPreparedCount };
    db::Statement& prepared(Prepared which);
    std::unique_ptr<db::Statement> prepared_[kPreparedCount];
    // Cocktails put one by one go into recent_; many of them, or many read
    // at once, into a batch of their own.
    void sealRecent();

    db::Attachment& attachment_;
    std::unique_ptr<PlainText> plain_;
    std::unique_ptr<Loader> loader_;
    bool loaded_ = false;
    qint64 seen_ = 0;                 // the journal up to here is in memory
    std::vector<Cocktail> cocktails_; // by slot
    std::string names_;               // Windows-1252, one after the other
    std::vector<quint32> nameEnd_;
    std::string sortKeys_; // the folded names
    std::vector<quint32> sortKeyEnd_;
    int dead_ = 0; // slots whose cocktail was replaced or deleted
    int held_ = 0;
    std::vector<quint64> alive_; // a bit per slot: the cocktail's latest text
    std::unordered_map<qint64, Where> where_;
    std::vector<Segment> segments_;
    std::map<std::string, std::vector<quint32>, std::less<>> recent_; // slot << 1 | in name
    size_t recentSlots_ = 0;
    std::unique_ptr<Batch> building_; // while many are put at once
    std::unordered_map<qint64, std::vector<quint32>> familySlots_;
    std::unordered_map<qint64, Family> families_;
    QHash<int, QString> qualities_;
    QHash<int, QString> difficulties_;
};

// The index of the data module's collection, made on first use and kept
// until the collection is opened again.
Index& indexOf(db::Attachment& attachment);

// Ends the thread reading the index of indexOf(), if one runs; for the ways
// out of the program, before the engine closes its attachments.
void stopLoading();

} // namespace search
