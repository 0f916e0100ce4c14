/*
 * Shows a glasses spin box and a cl/oz choice beside a cocktail's ingredients. When either asks
 * for something other than the recipe as stored, `view` is swapped for a text browser that holds
 * the scaled lines. A FieldDataLink calls recordChanged on each new row. recordChanged reads the
 * plain ingredients and the cocktail's own glasses, resets the spin box unless the user has set
 * it, and calls show. show uses scaling to decide which of the two widgets is visible.
 */
#include "bar/PourVerres.h"

#include "bar/BarModel.h"
#include "search/CocktailText.h"
#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/text/Codepage.h"
#include "toolkit/ui/Fonts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTextBrowser>

namespace {

const QColor kNavy(0, 0, 128);

} // namespace

TPourVerres::TPourVerres(QWidget* parent, ds::DataSource* source, QWidget* view)
    : QWidget(parent), link_(new ds::FieldDataLink), view_(view),
      plain_(std::make_unique<search::PlainText>())
{
    setObjectName(QStringLiteral("PourVerres"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch();
    auto* label = new QLabel(QStringLiteral("Pour"), this);
    label->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kNavy);
    label->setPalette(p);
    row->addWidget(label);

    EditVerres = new QSpinBox(this);
    EditVerres->setObjectName(QStringLiteral("EditVerres"));
    // At least one glass, so the factor that show computes is never zero.
    EditVerres->setRange(1, 500);
    EditVerres->setToolTip(QStringLiteral("Pour combien de verres afficher les quantités"));
    EditVerres->setSuffix(QStringLiteral(" verre"));
    row->addWidget(EditVerres);

    ComboUnite = new QComboBox(this);
    ComboUnite->setObjectName(QStringLiteral("ComboUnite"));
    ComboUnite->addItems({QStringLiteral("cl"), QStringLiteral("oz")});
    ComboUnite->setToolTip(QStringLiteral("Quantités en centilitres ou en onces"));
    row->addWidget(ComboUnite);

    // Created in the view's parent so it can take the view's place; it copies the view's font and
    // palette so both look the same.
    EditIngredientsPour = new QTextBrowser(view->parentWidget());
    EditIngredientsPour->setObjectName(QStringLiteral("EditIngredientsPour"));
    EditIngredientsPour->setFont(view->font());
    EditIngredientsPour->setPalette(view->palette());
    EditIngredientsPour->hide();
    // Placed right after the view when the parent has a box layout; otherwise it is laid over the
    // view's geometry.
    if (auto* layout = qobject_cast<QBoxLayout*>(view->parentWidget()->layout()))
        layout->insertWidget(layout->indexOf(view) + 1, EditIngredientsPour);
    else
        EditIngredientsPour->setGeometry(view->geometry());

    connect(EditVerres, &QSpinBox::valueChanged, this, [this](int n) {
        EditVerres->setSuffix(n > 1 ? QStringLiteral(" verres") : QStringLiteral(" verre"));
        // A value set by recordChanged only updates the suffix; only a change made by the user
        // sets chosen_.
        if (filling_) return;
        chosen_ = true;
        show();
    });
    connect(ComboUnite, &QComboBox::currentIndexChanged, this, [this] { show(); });

    link_->setFieldName(QStringLiteral("INGREDIENTS"));
    link_->onDataChange = [this] { recordChanged(); };
    link_->setDataSource(source);
    recordChanged();
}

TPourVerres::~TPourVerres()
{
    // link_ is a raw pointer owned here, unlike the widgets, which their Qt parents delete.
    delete link_;
}

ingredients::UnitSystem TPourVerres::system() const
{
    return ComboUnite->currentIndex() == 1 ? ingredients::UnitSystem::Oz
                                           : ingredients::UnitSystem::Cl;
}

bool TPourVerres::scaling() const
{
    // For example, a recipe for 6 shown for 6 glasses in cl keeps the stored text; 8 glasses, or
    // oz at 6 glasses, switches to the scaled text.
    return EditVerres->value() != own_ || system() != ingredients::UnitSystem::Cl;
}

QStringList TPourVerres::scale(const QString& plainText, double factor,
                               ingredients::UnitSystem system)
{
    QStringList out;
    for (const ingredients::ReadLine& line : ingredients::readText(plainText))
        out << (line.kind == ingredients::LineKind::Ingredient
                    ? ingredients::scaledLine(line.ingredient, factor, system)
                    : line.ingredient.line);
    return out;
}

void TPourVerres::recordChanged()
{
    text_.clear();
    // Reset before reading, so an inactive or empty dataset leaves no text and a recipe for one
    // glass.
    own_ = 1;
    ds::DataSet* rows = link_->dataSet();
    if (link_->active() && rows && !rows->isEmpty()) {
        const QString body = rows->fieldByName(QStringLiteral("INGREDIENTS")).asString();
        // The field is converted to cp1252 before plain_ turns it into plain text.
        text_ = (*plain_)(text::toCp1252(body));
        own_ = bar::glassesOf(rows->fieldByName(QStringLiteral("PERSONNES")).asString());
    }
    if (!chosen_) {
        filling_ = true;
        EditVerres->setValue(own_);
        filling_ = false;
    }
    show();
}

void TPourVerres::show()
{
    const bool on = scaling();
    // The factor is the chosen glasses divided by the recipe's: 8 glasses of a recipe for 6 gives
    // 8/6, about 1.33.
    lines_ = on ? scale(text_, double(EditVerres->value()) / own_, system()) : QStringList();
    if (on) {
        const auto glasses = [](int n) {
            return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? QStringLiteral("verres")
                                                            : QStringLiteral("verre"));
        };
        QString html = QStringLiteral("<p><i>Quantités pour %1 (la recette est pour %2)</i></p>")
                           .arg(glasses(EditVerres->value()), glasses(own_));
        for (const QString& line : lines_)
            html += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(line.toHtmlEscaped());
        EditIngredientsPour->setHtml(html);
    }
    EditIngredientsPour->setVisible(on);
    view_->setVisible(!on);
}
