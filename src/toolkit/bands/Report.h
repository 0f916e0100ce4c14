// A banded report: page set-up, record source and bands. prepare() walks the
// record source and lays the bands out into pages; preview() shows those pages
// in the preview window and returns when the user closes it.
#pragma once

#include "toolkit/bands/Band.h"
#include "toolkit/bands/Document.h"
#include "toolkit/dataset/DataSet.h"

#include <memory>
#include <QDate>
#include <QFont>
#include <QObject>
#include <QPointer>

namespace bands {

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    PageSetup& page() { return page_; }
    const PageSetup& page() const { return page_; }

    // The font elements start with: "Arial" 8 points.
    const QFont& font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }

    // The name of the printed document.
    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // The detail band is printed once for each of its rows. The walk runs
    // with the dataset's controls disabled and leaves it on its last row.
    void setDataSet(ds::DataSet* dataSet) { dataSet_ = dataSet; }
    ds::DataSet* dataSet() const { return dataSet_; }
    // Whether a record source without rows still gives its page.
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool on) { printIfEmpty_ = on; }

    // The first band of a kind, or nullptr.
    Band* band(BandKind kind) const;

    // Lays the report out now. Throws what the record source or an element
    // throws (a field that is not there, a picture that cannot be decoded).
    std::unique_ptr<Document> prepare() const;
    // Lays the report out after the pages the document already holds, which
    // it numbers on from (several reports make one document this way). Page
    // references are left to the caller to resolve once every part is in.
    void prepareInto(Document& document) const;
    // Prepares the report and shows it in the preview window of the window
    // that owns the report; returns when the preview is closed.
    void preview();

private:
    PageSetup page_;
    QFont font_;
    QString title_;
    QPointer<ds::DataSet> dataSet_;
    bool printIfEmpty_ = true;
};

} // namespace bands
