// A read-only view of a rich-text column of a data source's current row: it
// shows the column's content with its formatting (RTF, or plain text when
// the column holds no RTF) and follows the row; it accepts no typing.
#pragma once

#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/dbctrls/RichEdit.h"

namespace ds {
class DataSource;
}

namespace dbctrls {

class DBRichView : public RichEdit {
    Q_OBJECT
public:
    explicit DBRichView(QWidget* parent = nullptr);
    ~DBRichView() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.fieldName(); }

private:
    void showField();

    ds::FieldDataLink link_;
};

} // namespace dbctrls
