// What a dataset tells its data sources, and they their links.
#pragma once

namespace ds {

enum class Event {
    ActiveChanged,  // opened or closed
    DataSetChanged, // rows re-read or re-synchronised: first, last, post, cancel, delete, refresh
    Scrolled,       // a step (also one that found no row)
    RecordChanged,  // a field of the current row changed (field given), or the row as a whole (none)
    StateChanged,   // entered or left edit or insert
    UpdateRecord,   // the row is about to be written: controls hand over pending input
};

} // namespace ds
