/*
 * Keeps a cache of rows read through the subclass's doFetch, a current row index and an edit
 * buffer, and moves between the Inactive, Browse, Edit and Insert states, telling each registered
 * DataSource of every change through notify. Rows are fetched only as navigation needs them; when
 * the storage can count and read backwards, last() sizes the cache to the count and fills the
 * unread span [gapStart_, gapStart_ + gap_) from either end on demand. Edits go to buffer_ and
 * reach rows_ only through post, which calls doPost; cancel drops them and removes a row begun by
 * append. Moves first call checkBrowseMode, so leaving an edited row posts or cancels it.
 */
#include "toolkit/dataset/DataSet.h"

#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Error.h"

namespace ds {

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet()
{
    // Each source clears its pointer to this dataset and tells its links, so none is left pointing
    // at a destroyed object.
    for (DataSource* s : sources_)
        s->dataSetDestroyed();
}

Field& DataSet::addField(const FieldDef& def)
{
    // Each Row is sized from fields_.size() when it is read, so the field list must stay fixed
    // while rows exist; the index is the count so far, giving 0..n-1 in order of addition.
    if (active())
        throw Error(QStringLiteral("Impossible d'ajouter un champ à une table ouverte"));
    fields_.push_back(std::make_unique<Field>(*this, int(fields_.size()), def));
    return *fields_.back();
}

Field* DataSet::findField(const QString& name) const
{
    // Linear scan where the first match wins: of two names differing only in case, the later field
    // is never found.
    for (const auto& f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw Error(QStringLiteral("%1 : champ '%2' introuvable").arg(objectName(), name));
}

void DataSet::checkActive() const
{
    if (!active())
        throw Error(QStringLiteral("Opération impossible sur une table fermée"));
}

void DataSet::checkEditing() const
{
    if (!editing())
        throw Error(QStringLiteral("La table n'est pas en mode édition ou insertion"));
}

void DataSet::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    notify(Event::StateChanged);
}

void DataSet::notify(Event event, Field* field)
{
    // While controls are disabled only UpdateRecord gets through, so controls still hand over
    // pending input before a post.
    if (disabled_ > 0 && event != Event::UpdateRecord)
        return;
    // The copy lets a source detach while others are being told: one removed meanwhile is skipped,
    // and one added meanwhile is not told this time.
    const auto sources = sources_;
    for (DataSource* s : sources)
        if (sources_.contains(s))
            s->notify(event, field);
}

void DataSet::enableControls()
{
    // An unmatched call does nothing; nested calls only count down, e.g. two disables and one
    // enable leave disabled_ at 1 and send nothing.
    if (disabled_ == 0 || --disabled_ > 0)
        return;
    // Compares the state at the outermost disable with now: opened or closed sends ActiveChanged,
    // otherwise a changed state sends StateChanged, and when active at both ends DataSetChanged
    // follows so controls re-read the rows.
    const bool wasActive = stateAtDisable_ != State::Inactive;
    if (wasActive != active())
        notify(Event::ActiveChanged);
    else if (stateAtDisable_ != state_)
        notify(Event::StateChanged);
    if (wasActive && active())
        notify(Event::DataSetChanged);
}

void DataSet::addSource(DataSource* source)
{
    if (!sources_.contains(source))
        sources_.append(source);
}

void DataSet::removeSource(DataSource* source)
{
    sources_.removeAll(source);
}

void DataSet::resetBlobCache() const
{
    blobCache_.clear();
    cacheRow_ = -1;
}

void DataSet::open()
{
    if (active())
        return;
    // Every cache and gap is reset before doOpen, so nothing from a previous opening survives.
    rows_.clear();
    current_ = -1;
    allFetched_ = false;
    modified_ = false;
    changedSinceOpen_ = false;
    gapStart_ = gap_ = 0;
    buffer_.clear();
    resetBlobCache();
    doOpen();
    // Set directly rather than through setState, so the only notification of opening is the
    // ActiveChanged at the end.
    state_ = State::Browse;
    // One row is read at once so a non-empty list opens on row 0, an empty one on -1.
    if (fetchOne())
        current_ = 0;
    bof_ = true;
    eof_ = false;
    notify(Event::ActiveChanged);
}

void DataSet::close()
{
    if (!active())
        return;
    // State goes to Inactive before doClose, and only ActiveChanged is sent; allFetched_ is left
    // for open to reset.
    state_ = State::Inactive;
    rows_.clear();
    buffer_.clear();
    current_ = -1;
    modified_ = false;
    gapStart_ = gap_ = 0;
    resetBlobCache();
    doClose();
    notify(Event::ActiveChanged);
}

bool DataSet::fetchOne()
{
    if (allFetched_)
        return false;
    // The cache grows by half its size or more at a time (push_back's own
    // growth): a fixed step made every step copy the whole cache again, and
    // reading a list of 100,000 rows cost ten times more per row than one of
    // 10,000.
    Row row(fields_.size());
    // Once storage reports the end, allFetched_ stops any later call from asking it again.
    if (!doFetch(row)) {
        allFetched_ = true;
        return false;
    }
    rows_.push_back(std::move(row));
    return true;
}

// Returns how many rows were actually added, fewer than asked once the end is reached; a count of
// 0 or less reads nothing.
int DataSet::fetchMore(int count)
{
    int added = 0;
    while (added < count && fetchOne())
        ++added;
    return added;
}

void DataSet::openFromEnd()
{
    // Only a list as it was read: a row stored or deleted since may come
    // again, or not at all, from the cursors, and the count would not say.
    if (allFetched_ || changedSinceOpen_ || gap_ > 0) return;
    // Example: 50 rows read and a count of 1000 resize the cache to 1000 with rows 50..999 unread
    // (gapStart_ 50, gap_ 950), then only row 999 is read from the end.
    const int total = doOpenFromEnd();
    const int read = int(rows_.size());
    if (total <= read) return; // cannot, or nothing left: reading on finds the end
    rows_.resize(size_t(total));
    gapStart_ = read;
    gap_ = total - read;
    allFetched_ = true; // the count is final
    readFromEndTo(total - 1);
}

void DataSet::readRow(int row)
{
    if (rowRead(row) || row < 0 || row >= int(rows_.size())) return;
    // Example with rows 50..999 unread: row 990 gives fromStart 940 and fromEnd 9, so it is read
    // from the end; row 500 gives 450 and 499, and 1996 is not below 450, so rows 50..500 are read
    // from the start.
    const int fromStart = row - gapStart_;
    const int fromEnd = gapStart_ + gap_ - 1 - row;
    // from the end only when much nearer: each block read from there has
    // the engine pass over every row before it
    if (fromEnd * 4 < fromStart)
        readFromEndTo(row);
    else
        readFromStartTo(row);
}

void DataSet::readFromStartTo(int row)
{
    // Continues doFetch where the reading from the start stopped, filling the gap from its low end
    // in order.
    while (gap_ > 0 && gapStart_ <= row) {
        Row read(fields_.size());
        // Storage delivered fewer rows than it counted: the rows still unread are dropped.
        if (!doFetch(read)) {
            dropGap();
            return;
        }
        rows_[size_t(gapStart_)] = std::move(read);
        ++gapStart_;
        --gap_;
    }
}

void DataSet::readFromEndTo(int row)
{
    // Fills the gap from its high end, last row first, each read shrinking the gap by one.
    while (gap_ > 0 && gapStart_ + gap_ - 1 >= row) {
        Row read(fields_.size());
        if (!doFetchFromEnd(read)) {
            dropGap();
            return;
        }
        rows_[size_t(gapStart_ + gap_ - 1)] = std::move(read);
        --gap_;
    }
}

// Fewer rows than counted (the cursors ran out): the rows not read go.
void DataSet::dropGap()
{
    if (gap_ == 0) return;
    rows_.erase(rows_.begin() + gapStart_, rows_.begin() + gapStart_ + gap_);
    // Indexes past the gap move down by its size, indexes inside it land on the first row after
    // those read from the start; with gapStart_ 50 and gap_ 10, 70 becomes 60 and 55 becomes 50.
    const auto shift = [this](int& row) {
        if (row >= gapStart_ + gap_)
            row -= gap_;
        else if (row >= gapStart_)
            row = gapStart_;
    };
    shift(current_);
    shift(beforeInsert_);
    // Keeps the current row in range when nothing followed the dropped rows.
    current_ = std::min(current_, int(rows_.size()) - 1);
    gap_ = 0;
}

void DataSet::rowInserted(int at)
{
    changedSinceOpen_ = true;
    // A row inserted at or before the first unread row pushes the gap right; changedSinceOpen_
    // then forbids any later openFromEnd.
    if (gap_ > 0 && at <= gapStart_) ++gapStart_;
}

void DataSet::rowRemoved(int at)
{
    changedSinceOpen_ = true;
    if (gap_ > 0 && at < gapStart_) --gapStart_;
}

bool DataSet::isEmpty() const
{
    // A closed dataset counts as empty.
    return !active() || rows_.empty();
}

void DataSet::first()
{
    checkActive();
    // A pending edit is posted or cancelled before moving; if posting throws, the move does not
    // happen.
    checkBrowseMode();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = false;
    notify(Event::DataSetChanged);
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    // When the count succeeds allFetched_ is already true and the loop below ends at once;
    // otherwise every remaining row is read from the start.
    openFromEnd();
    while (fetchOne()) {
    }
    current_ = int(rows_.size()) - 1;
    bof_ = false;
    eof_ = true;
    notify(Event::DataSetChanged);
}

int DataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    int moved = 0;
    // A step is only tried when the flag of its direction is clear; otherwise nothing moves,
    // nothing is sent and 0 is returned.
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        while (distance > 0) {
            // Steps through rows already in the cache, or fetches one more; e.g. on row 8 of 10
            // with all fetched, moveBy(5) moves 1 and sets at-last.
            if (current_ + 1 < int(rows_.size()) || fetchOne()) {
                ++current_;
                --distance;
                ++moved;
            } else {
                eof_ = true;
                break;
            }
        }
        while (distance < 0) {
            if (current_ > 0) {
                --current_;
                ++distance;
                --moved;
            } else {
                bof_ = true;
                break;
            }
        }
        // A move may land on a row not read yet from a gap.
        readRow(current_);
        notify(Event::Scrolled);
    }
    return moved;
}

void DataSet::moveTo(int row)
{
    // Goes through moveBy, so fetching and the flags apply as for any step.
    if (row != current_)
        moveBy(row - current_);
}

namespace {
bool sameValue(const Field& f, const db::Value& a, const db::Value& b)
{
    // No value equals only another no value.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    switch (f.type()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Double:
        // Numbers compare as doubles, so an integer 3 equals a stored 3.0; text types fall to the
        // default and compare with case.
        return a.toDouble() == b.toDouble();
    case FieldType::Date:
        return a.toDate() == b.toDate();
    case FieldType::DateTime:
        return a.toDateTime() == b.toDateTime();
    case FieldType::Blob:
        return a.toBytes() == b.toBytes();
    default:
        return a.toString() == b.toString();
    }
}
} // namespace

bool DataSet::locate(const QString& fieldName, const db::Value& value)
{
    checkActive();
    checkBrowseMode();
    const Field& field = fieldByName(fieldName);
    // The sought value is brought to the field's type once, so text "12" matches an integer field
    // holding 12.
    const db::Value wanted = field.convert(value);
    const int saved = current_;
    bool found = false;
    // While disabled, first() and each next() send nothing; enableControls sends the change once
    // at the end.
    disableControls();
    try {
        first();
        // At the last row next() only sets at-last, so that row is compared before the loop ends.
        while (!found && !eof_ && current_ >= 0) {
            found = sameValue(field, fieldValue(field), wanted);
            if (!found)
                next();
        }
        if (!found)
            current_ = saved;
    } catch (...) {
        // Re-enabled on any exception too, so the disable count stays balanced.
        enableControls();
        throw;
    }
    enableControls();
    return found;
}

bool DataSet::relocate(const QString& fieldName, const db::Value& value, bool wasAtFirst,
                       bool wasAtLast)
{
    bool found = false;
    disableControls();
    try {
        // The row that was the last is looked for there first: a long list
        // reached from its end is not read through to find it again.
        if (wasAtLast && !isEmpty()) {
            last();
            const Field& field = fieldByName(fieldName);
            // Only the last row is compared here; a miss falls back to a full scan from the first
            // row.
            found = sameValue(field, fieldValue(field), field.convert(value));
        }
        if (!found) found = locate(fieldName, value);
        if (found) {
            bof_ = wasAtFirst && current_ == 0;
            // fetchOne may still find a row after the current one, which then is no longer the
            // last and at-last stays clear.
            eof_ = wasAtLast && current_ + 1 >= int(rows_.size()) && !fetchOne();
        } else {
            first();
        }
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
    return found;
}

void DataSet::append()
{
    checkActive();
    checkBrowseMode();
    if (!canModify())
        throw Error(QStringLiteral("Impossible de modifier une table en lecture seule"));
    // Remembered so cancel, or a failure below, can go back to the row shown before.
    beforeInsert_ = current_;
    const int at = current_ + 1;
    // Inserted after the current row; on an empty list current is -1 and the new row goes at 0.
    rows_.insert(rows_.begin() + at, Row(fields_.size()));
    rowInserted(at);
    current_ = at;
    buffer_ = Row(fields_.size());
    modified_ = false;
    resetBlobCache();
    // Set directly so StateChanged is sent only once the new row is ready, after doNewRecord and
    // onNewRecord.
    state_ = State::Insert;
    try {
        doNewRecord();
        if (onNewRecord)
            onNewRecord(*this);
        // Defaults set by doNewRecord or onNewRecord do not count, so checkBrowseMode cancels an
        // untouched new row instead of posting it.
        modified_ = false; // a row nobody has touched yet
    } catch (...) {
        // the row was never there
        rows_.erase(rows_.begin() + at);
        rowRemoved(at);
        current_ = beforeInsert_;
        buffer_.clear();
        state_ = State::Browse;
        throw;
    }
    bof_ = eof_ = false;
    notify(Event::StateChanged);
    notify(Event::DataSetChanged);
}

void DataSet::edit()
{
    checkActive();
    if (editing())
        return;
    // Editing an empty list begins a new row instead.
    if (rows_.empty()) {
        append();
        return;
    }
    if (!canModify())
        throw Error(QStringLiteral("Impossible de modifier une table en lecture seule"));
    // The edit works on a copy; rows_ keeps the stored version, which oldValue reads.
    buffer_ = rows_[size_t(current_)];
    modified_ = false;
    setState(State::Edit);
    notify(Event::RecordChanged);
}

void DataSet::updateRecord()
{
    checkEditing();
    // Controls write their pending input through setFieldValue, which marks the row modified.
    notify(Event::UpdateRecord);
}

void DataSet::post()
{
    checkActive();
    // Input still in controls reaches buffer_ before the required fields are checked; a refused
    // row stays in edit.
    updateRecord();
    // A text of blanks alone counts as no value: a name of spaces would be
    // stored and show as an empty row.
    const auto noValue = [](const db::Value& v) {
        return v.isNull() || (v.isText() && v.toString().trimmed().isEmpty());
    };
    for (const auto& f : fields_) {
        if (f->required() && !f->calculated() && noValue(buffer_[size_t(f->index())]))
            throw Error(QStringLiteral("Le champ '%1' doit avoir une valeur").arg(f->displayName()));
    }
    const bool inserting = state_ == State::Insert;
    // Once stored, the row is at its new place in the order and the rows
    // after it have other numbers: the rows not read yet are read first, so
    // that none comes twice or not at all.
    if (gap_ > 0) readFromStartTo(gapStart_ + gap_ - 1);
    Row row = buffer_;
    // The old row is given only for an edit; doPost may change the new row, and that version
    // replaces the cached one below.
    doPost(row, inserting, inserting ? nullptr : &rows_[size_t(current_)]);
    rows_[size_t(current_)] = std::move(row);
    changedSinceOpen_ = true;
    buffer_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    resetBlobCache();
    setState(State::Browse);
    notify(Event::DataSetChanged);
}

void DataSet::cancel()
{
    if (!editing())
        return;
    if (state_ == State::Insert) {
        // A row begun by append was never stored, so it just leaves the cache; current goes back
        // to the row before it, clamped in range, or -1 when none are left.
        rows_.erase(rows_.begin() + current_);
        rowRemoved(current_);
        current_ = rows_.empty() ? -1 : std::clamp(beforeInsert_, 0, int(rows_.size()) - 1);
    }
    buffer_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    resetBlobCache();
    setState(State::Browse);
    notify(Event::DataSetChanged);
}

void DataSet::remove()
{
    checkActive();
    // Removing a row not yet stored is cancelling it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (rows_.empty())
        throw Error(QStringLiteral("Opération impossible sur une table vide"));
    if (gap_ > 0) readFromStartTo(gapStart_ + gap_ - 1); // as for post
    // Storage goes first: if doDelete throws, the row stays in the cache and current.
    doDelete(rows_[size_t(current_)]);
    rows_.erase(rows_.begin() + current_);
    rowRemoved(current_);
    // Removing the last cached row tries to fetch the next; e.g. 5 rows all fetched, current 4:
    // size becomes 4, nothing more comes, current becomes 3, or -1 when the list is now empty.
    if (current_ >= int(rows_.size()) && !fetchOne()) current_ = int(rows_.size()) - 1;
    readRow(current_); // the next row may not be read yet
    buffer_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    resetBlobCache();
    if (state_ != State::Browse)
        setState(State::Browse);
    notify(Event::DataSetChanged);
}

void DataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    if (current_ >= 0)
        doRefresh(rows_[size_t(current_)]);
    resetBlobCache();
    notify(Event::DataSetChanged);
}

void DataSet::checkBrowseMode()
{
    if (!editing())
        return;
    // Hands over pending input first, so modified_ reflects it when choosing post or cancel.
    updateRecord();
    if (modified_)
        post();
    else
        cancel();
}

const DataSet::Row* DataSet::currentStoredRow() const
{
    if (current_ < 0 || current_ >= int(rows_.size()))
        return nullptr;
    return &rows_[size_t(current_)];
}

db::Value DataSet::valueAt(int row, const Field& field)
{
    // While editing, the current row is read from the edit buffer, not the stored row.
    if (row == current_ && editing()) return buffer_[size_t(field.index())];
    readRow(row);
    // Out of range, or a row still unread after the attempt, gives no value.
    if (row < 0 || row >= int(rows_.size()) || !rowRead(row)) return {};
    return rows_[size_t(row)][size_t(field.index())];
}

db::Value DataSet::fieldValue(const Field& field) const
{
    // Closed, or no current row, gives no value.
    if (!active() || current_ < 0)
        return {};
    const db::Value& stored = editing() ? buffer_[size_t(field.index())]
                                        : rows_[size_t(current_)][size_t(field.index())];
    // Only blob ids are resolved; each is read through resolve once per field while the current
    // row stays the same.
    if (!stored.isBlobId())
        return stored;
    // The cache belongs to one row index; moving to another row drops it.
    if (cacheRow_ != current_) {
        blobCache_.clear();
        cacheRow_ = current_;
    }
    for (const auto& [index, cached] : blobCache_)
        if (index == field.index())
            return cached;
    db::Value read = resolve(field, stored);
    blobCache_.emplace_back(field.index(), read);
    return read;
}

db::Value DataSet::oldValue(const Field& field) const
{
    // A row being inserted has no stored version.
    if (state_ == State::Insert)
        return {};
    const Row* row = currentStoredRow();
    return row ? (*row)[size_t(field.index())] : db::Value();
}

void DataSet::setFieldValue(const Field& field, const db::Value& value)
{
    checkEditing();
    if (!field.canModify())
        throw Error(QStringLiteral("Le champ '%1' ne peut pas être modifié").arg(field.displayName()));
    // convert may throw, leaving the buffer and the modified flag unchanged.
    buffer_[size_t(field.index())] = field.convert(value);
    // Any write marks the row modified, even one that stores the same value.
    modified_ = true;
    // Drops the cached blob of this field so the new value is read instead.
    std::erase_if(blobCache_, [&](const auto& p) { return p.first == field.index(); });
    notify(Event::RecordChanged, const_cast<Field*>(&field));
}

} // namespace ds
