// The collection's cocktails as the bar windows use them: each with its
// family, its grades' texts, its "Pour 6 flûtes" and its read ingredients
// (from the ingredient catalogue, kept in step with the stored texts).
#pragma once

#include "bar/BarModel.h"

#include <unordered_map>
#include <vector>

namespace db {
class Attachment;
}

namespace bar {

class Collection {
public:
    explicit Collection(db::Attachment& attachment);

    // Brings the catalogue in step, then reads the cocktails' rows (no
    // bodies) when it changed; otherwise only the family names, which can be
    // renamed without a cocktail changing.
    void refresh();

    const std::vector<Recipe>& recipes() const { return recipes_; }
    // nullptr when the cocktail is not there (any more).
    const Recipe* recipe(double id) const;

private:
    void readFamilyNames();

    db::Attachment& attachment_;
    bool loaded_ = false;
    quint64 version_ = 0; // the catalogue's, when the rows were read
    std::vector<Recipe> recipes_;
    std::unordered_map<qint64, size_t> at_;
};

// The collection of the attachment, made on first use.
Collection& collectionOf(db::Attachment& attachment);

} // namespace bar
