// Reading a data text's value.
#include "toolkit/bands/DataText.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"

namespace bands {

QString DataText::text(const PrintContext&) const
{
    const ds::DataSet* data = source_ ? source_->dataSet() : nullptr;
    if (!data || !data->active()) return {};
    // fieldByName throws when the layout names a field the dataset lacks.
    return data->fieldByName(field_).displayText();
}

} // namespace bands
