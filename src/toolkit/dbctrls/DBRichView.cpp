// The view's side of its field link: every data change shows the column
// again; it never writes.
#include "toolkit/dbctrls/DBRichView.h"

#include "toolkit/dataset/Field.h"

namespace dbctrls {

DBRichView::DBRichView(QWidget* parent) : RichEdit(parent)
{
    setReadOnly(true);
    link_.setReadOnly(true);
    link_.onDataChange = [this] { showField(); };
}

DBRichView::~DBRichView()
{
    link_.onDataChange = nullptr;
}

void DBRichView::setDataSource(ds::DataSource* source)
{
    link_.setDataSource(source); // the link announces the new data
}

void DBRichView::setDataField(const QString& name)
{
    link_.setFieldName(name);
}

void DBRichView::showField()
{
    const ds::Field* field = link_.field();
    if (!field) {
        setContentText(QString());
    } else if (!field->isBlob()) {
        setContentText(field->displayText());
    } else {
        try {
            loadFromBytes(field->asBytes());
        } catch (const StreamError& e) {
            setContentText(QStringLiteral("(%1)").arg(QString::fromUtf8(e.what())));
        }
    }
}

} // namespace dbctrls
