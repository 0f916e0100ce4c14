// Preparing a report: walking the record source into pages.
#include "toolkit/bands/Report.h"

#include "toolkit/bands/Paginator.h"
#include "toolkit/bands/Units.h"
#include "toolkit/dataset/DataSet.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QWidget>

namespace bands {

namespace {

// Controls of the record source hear nothing during the walk (nor does a
// detail query re-run for every row); they hear one change at the end,
// also when the walk fails.
class ControlsDisabled {
public:
    explicit ControlsDisabled(ds::DataSet* data) : data_(data)
    {
        if (data_) data_->disableControls();
    }
    ~ControlsDisabled()
    {
        if (data_) data_->enableControls();
    }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    ds::DataSet* data_;
};

} // namespace

Report::Report(QObject* parent) : QObject(parent), font_(reportFont(QStringLiteral("Arial"), 8)) {}

Report::~Report() = default;

Band* Report::band(BandKind kind) const
{
    for (Band* b : findChildren<Band*>(Qt::FindDirectChildrenOnly))
        if (b->kind() == kind) return b;
    return nullptr;
}

std::unique_ptr<Document> Report::prepare() const
{
    auto document = std::make_unique<Document>(page_, title_);
    prepareInto(*document);
    document->resolvePageReferences();
    return document;
}

void Report::prepareInto(Document& document) const
{
    ui::registerFonts();
    Paginator pages(*this, document, QDate::currentDate());

    ds::DataSet* data = dataSet_ && dataSet_->active() ? dataSet_.data() : nullptr;
    ControlsDisabled quiet(data);
    if (data) data->first();
    const bool hasRows = data && !data->isEmpty();
    if (!hasRows && !printIfEmpty_) return;

    pages.startPage();
    if (hasRows) {
        const Band* group = band(BandKind::GroupHeader);
        QString lastKey;
        bool first = true;
        // A step past the last row sets the at-last flag without moving.
        do {
            if (group) {
                QString key = group->groupKey ? group->groupKey() : QString();
                if (first || key != lastKey) pages.placeGroupHeader();
                lastKey = std::move(key);
            }
            first = false;
            pages.placeDetail();
            data->next();
        } while (!data->atLast());
    }
    pages.finish();
}

void Report::preview()
{
    const std::unique_ptr<Document> document = prepare();
    QWidget* owner = nullptr;
    for (QObject* o = parent(); o && !owner; o = o->parent())
        owner = qobject_cast<QWidget*>(o);
    ui::current().showPreview(owner, *document);
}

} // namespace bands
