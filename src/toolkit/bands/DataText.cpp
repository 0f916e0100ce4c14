// Reading a data text's value.
#include "toolkit/bands/DataText.h"

#include "toolkit/bands/SystemDate.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"

namespace bands {

QString DataText::text(const PrintContext&) const
{
    const ds::DataSet* data = source_ ? source_->dataSet() : nullptr;
    if (!data || !data->active()) return {};
    // fieldByName throws when the layout names a field the dataset lacks.
    const ds::Field& field = data->fieldByName(field_);
    // Dates print in the system's short date format.
    if (field.type() == ds::FieldType::Date && !field.isNull()) return shortDate(field.asDate());
    return field.displayText();
}

} // namespace bands
