// TPourVerres: "Pour [8] verres [cl]" above a cocktail's ingredients. While
// the number differs from the cocktail's own (read from its "Pour 6 flûtes")
// or the ounce is chosen, the ingredients are shown scaled in place of the
// stored text: quantities multiplied and rounded as a bartender measures,
// lines that are not ingredients as written. The stored text is never changed.
#pragma once

#include "ingredients/Reader.h"

#include <memory>
#include <QString>
#include <QWidget>

class QComboBox;
class QSpinBox;
class QTextBrowser;
namespace ds {
class DataSource;
class FieldDataLink;
} // namespace ds
namespace search {
class PlainText;
}

class TPourVerres : public QWidget {
    Q_OBJECT
public:
    // Follows the current row of `source` (fields INGREDIENTS, PERSONNES);
    // the scaled text takes the place of `view` in its parent's layout.
    TPourVerres(QWidget* parent, ds::DataSource* source, QWidget* view);
    ~TPourVerres() override;

    QSpinBox* EditVerres;
    QComboBox* ComboUnite;
    QTextBrowser* EditIngredientsPour;

    // The glasses the cocktail's own quantities make.
    int ownGlasses() const { return own_; }
    ingredients::UnitSystem system() const;
    // Whether the scaled text is shown in place of the stored one.
    bool scaling() const;
    // The lines shown while scaling.
    QStringList scaledLines() const { return lines_; }

    // The lines of an ingredients text for `factor` times the quantities.
    static QStringList scale(const QString& plainText, double factor,
                             ingredients::UnitSystem system);

private:
    void recordChanged();
    void show();

    ds::FieldDataLink* link_;
    QWidget* view_;
    std::unique_ptr<search::PlainText> plain_;
    QString text_; // the cocktail's ingredients, plain
    QStringList lines_;
    int own_ = 1;
    bool chosen_ = false; // the user set the number: it stays from one cocktail to the next
    bool filling_ = false;
};
