// The value of one field of the current row of a data source, as a grid
// shows it, dates in the system's short date format. Nothing is printed when the data source
// has no open dataset or no current row. Word wrap is on.
#pragma once

#include "toolkit/bands/TextElement.h"
#include "toolkit/dataset/DataSource.h"

#include <QPointer>

namespace bands {

class DataText : public TextElement {
    Q_OBJECT
public:
    explicit DataText(Band* band) : TextElement(band) { setWordWrap(true); }

    void setDataSource(ds::DataSource* source) { source_ = source; }
    ds::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name) { field_ = name; }
    const QString& dataField() const { return field_; }

protected:
    QString text(const PrintContext& context) const override;

private:
    QPointer<ds::DataSource> source_;
    QString field_;
};

} // namespace bands
