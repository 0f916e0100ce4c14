// The search index of one collection: the stored text of every cocktail
// (table RECHERCHE) held in memory with a sorted list of its folded words,
// so that a typed word finds every word it begins by a binary search.
//
// refresh() brings it in step with the collection: the journal the engine
// keeps (RECHERCHE_JOURNAL, see IndexSchema.h) names the cocktails stored
// or deleted since the last refresh, by this program or any other; their
// text is read again (the bodies' RTF to plain text), written back to
// RECHERCHE for the next reader, and replaced in memory. Family names, and
// the quality and difficulty texts, are read anew on each refresh.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <string>
#include <unordered_map>
#include <vector>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

namespace search {

class PlainText;

class Index {
public:
    explicit Index(db::Attachment& attachment);
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    db::Attachment& attachment() const { return attachment_; }

    // Called while many cocktails are read: how many are done, of how many.
    using Progress = std::function<void(int done, int total)>;
    // Above this many cocktails to read, a refresh reports its progress.
    static constexpr int kLongRefresh = 300;

    // Reads what changed since the last refresh (everything the first time).
    void refresh(const Progress& progress = {});
    // Forgets every stored text and reads every cocktail again.
    void rebuild(const Progress& progress = {});

    // The cocktails whose text holds every one of the (folded) words at the
    // start of a word, the name and the family name included: those whose
    // name holds the most of them first, then by name. At most `limit`
    // slots; *total receives how many match in all.
    std::vector<int> search(const QStringList& words, int limit, int* total = nullptr) const;

    int count() const { return int(slotOf_.size()); } // cocktails held
    double cocktailId(int slot) const { return entries_[size_t(slot)].id; }
    double familyId(int slot) const { return entries_[size_t(slot)].family; }
    int quality(int slot) const { return entries_[size_t(slot)].quality; }
    int difficulty(int slot) const { return entries_[size_t(slot)].difficulty; }
    QString name(int slot) const;
    QString familyName(double family) const;
    QString qualityText(int number) const { return qualities_.value(number); }
    QString difficultyText(int number) const { return difficulties_.value(number); }
    // The slot holding a cocktail, -1 when none.
    int slotOf(double cocktail) const;

    // One line of context around the first match in the cocktail's
    // ingredients line, garnish, bodies, name or family (in that order), as
    // rich text with the matched words in bold.
    QString context(int slot, const QStringList& words) const;

private:
    struct Entry {
        double id = 0;
        double family = 0;
        qint16 quality = 0;
        qint16 difficulty = 0;
        bool alive = false;
        QByteArray text;    // the stored text, Windows-1252
        QByteArray sortKey; // the folded name
    };
    struct Family {
        QString name;
        std::vector<std::string> words;
    };
    struct Change {
        double id;
        qint64 number;
    };
    using Postings = std::vector<quint32>; // slot << 1 | found in the name

    void reset();
    void readLookups(db::Transaction& t);
    void loadStored(db::Transaction& t, const Progress& progress);
    void apply(db::Transaction& t, const std::vector<Change>& changes, const Progress& progress);
    void applyOne(db::Transaction& t, const Change& change);
    void applyMany(db::Transaction& t, const std::vector<Change>& changes,
                   const Progress& progress);
    // The stored text of the cocktail row a statement stands on (columns
    // DESCRIPTION, PERSONNES, TXT_ACCOMPAGNEMENT, INGREDIENTS, PREPARATION).
    QString textOf(const db::Statement& row);
    void store(db::Transaction& t, double id, double family, int quality, int difficulty,
               qint64 number, const QString& text);
    void put(double id, double family, int quality, int difficulty, QByteArray text);
    void drop(double id);
    // The statements a refresh runs once per cocktail, prepared once per
    // refresh (preparing costs more than running them) and released at its
    // end, so that none outlives the connection.
    enum Prepared { StoredRow, CocktailRow, StoreRow, DeleteRow, kPreparedCount };
    db::Statement& prepared(Prepared which);
    std::unique_ptr<db::Statement> prepared_[kPreparedCount];
    void finishWords();

    db::Attachment& attachment_;
    std::unique_ptr<PlainText> plain_;
    bool loaded_ = false;
    qint64 seen_ = 0; // the journal up to here is in memory
    std::vector<Entry> entries_;
    int dead_ = 0;
    std::vector<quint64> alive_; // a bit per slot: the cocktail's latest text
    std::unordered_map<qint64, int> slotOf_;
    std::unordered_map<qint64, qint64> applied_; // journal number of each cocktail's text
    // Words: sorted, and those met since (searched as well until the next merge).
    std::vector<std::string> words_;
    std::vector<Postings> postings_;
    std::map<std::string, Postings> recent_;
    std::unordered_map<std::string, Postings> building_; // while many are read
    bool buildingWords_ = false;
    std::unordered_map<qint64, std::vector<quint32>> familySlots_;
    std::unordered_map<qint64, Family> families_;
    QHash<int, QString> qualities_;
    QHash<int, QString> difficulties_;
};

// The index of the data module's collection, made on first use and kept
// until the collection is opened again.
Index& indexOf(db::Attachment& attachment);

} // namespace search
