// Tables inside tables. The text keeps one level of tables: RTF as the rich
// edit writes it has no other, and laying out a table within a table costs
// Qt twice as much at each level.
#pragma once

class QTextDocument;

namespace rtf {

// Every table that stands in a table's cell becomes readable rows of that
// cell: one paragraph a row, its cells' text one after the other separated
// by tabs, each further paragraph of a cell on a line of its own. The empty
// paragraphs that only surrounded such a table go. Linear in the text,
// however deep the tables are nested.
void flattenNestedTables(QTextDocument& document);

} // namespace rtf
