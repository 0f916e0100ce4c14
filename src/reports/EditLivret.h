// The printed booklet of one family or of the whole collection: a cover with
// its name, a table of contents with the page of every cocktail, then the
// cocktails, one a page or two, each with its family, name, grades, garnish,
// ingredients, picture and preparation, and the family and page number in the
// footer. Three reports make one document: the cover, the contents and the
// cocktails, whose pages the contents refer to. Never shown itself: callers
// ask it for a preview.
#pragma once

#include "controls/MyQRDBImage.h"
#include "toolkit/bands/Document.h"
#include "toolkit/bands/Report.h"

#include <memory>
#include <optional>
#include <QObject>

class QWidget;
namespace ds {
class DataSource;
class Query;
} // namespace ds
namespace bands {
class Band;
class Picture;
} // namespace bands

class TFrmEditLivret : public QObject {
    Q_OBJECT
public:
    enum class Layout { OneCocktailPerPage, TwoCocktailsPerPage };

    // The family of that key, or the whole collection without one. The
    // owner is the window that prints; the preview opens over it.
    TFrmEditLivret(QWidget* owner, std::optional<double> family, Layout layout);
    ~TFrmEditLivret() override;

    // The cocktails printed: family after family in name order, each
    // family's cocktails in name order, with the family's name.
    ds::Query* IBLIVRET;
    ds::DataSource* DSLIVRET;

    bands::Report* Couverture;
    bands::Report* Sommaire;
    bands::Report* QuickRep1; // the cocktails

    // The family's name, or the collection's (its file's name).
    QString bookName() const { return name_; }

    // The whole booklet, its contents numbered. Throws what the reports
    // throw (a stored JPEG that cannot be decoded).
    std::unique_ptr<bands::Document> prepare();
    // Prepares the booklet and shows it in the preview window; returns when
    // the preview is closed.
    void preview();

private:
    void buildCover();
    void buildContents();
    void buildCocktails(Layout layout);
    void addFooter(bands::Report* report, bool withFamily);
    void count();

    std::optional<double> family_;
    QString name_;
    int cocktails_ = 0;
    int families_ = 0;
    std::unique_ptr<TMyQRDBImage> picture_;
};
