// A rich-text field of the current row of a data source: RTF as the card
// editor writes it, or plain text. With autoStretch it grows downward when
// the text needs more room than its box (what lies below moves down), and
// the pages cut it between lines; without, the box clips it.
#pragma once

#include "toolkit/bands/Element.h"
#include "toolkit/dataset/DataSource.h"

#include <QFont>
#include <QPointer>

namespace bands {

class RichText : public Element {
    Q_OBJECT
public:
    explicit RichText(Band* band);

    void setDataSource(ds::DataSource* source) { source_ = source; }
    ds::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name) { field_ = name; }
    const QString& dataField() const { return field_; }

    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool on) { autoStretch_ = on; }
    // The font of text whose RTF names none.
    const QFont& font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }

    Printed print(const PrintContext& context) const override;

private:
    QPointer<ds::DataSource> source_;
    QString field_;
    bool autoStretch_ = true;
    QFont font_;
};

} // namespace bands
