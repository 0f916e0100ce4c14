// Qt's font dialog with a colour list in its effects box.
#include "toolkit/ui/FontDialog.h"

#include "toolkit/ui/StandardColors.h"

#include <cstdlib>
#include <limits>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace ui {

namespace {

QPixmap swatch(const QColor& color)
{
    QPixmap pixmap(24, 12);
    pixmap.fill(color);
    return pixmap;
}

// The name the typeface gives its style closest to the font's: the same
// slant if it has one, then the nearest weight. Empty when it names none.
QString ownStyleName(const QFont& font)
{
    const QString family = font.family();
    QString best;
    int bestScore = std::numeric_limits<int>::max();
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont candidate = QFontDatabase::font(family, style, 10);
        const int score = (candidate.italic() == font.italic() ? 0 : 10000) +
                          std::abs(candidate.weight() - font.weight());
        if (score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

FontDialog::FontDialog(const FontChoice& initial, QWidget* parent) : QFontDialog(parent)
{
    // Qt's own dialog: the native one of some desktops cannot take the colour list.
    setOption(QFontDialog::DontUseNativeDialog);
    QFont font = initial.font;
    if (font.pointSizeF() <= 0 && font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / logicalDpiY());
    // A typeface shown through its look-alike ("MS Sans Serif") is listed
    // under the look-alike's name; kept unchanged, it keeps its own name.
    requestedFamily_ = font.family();
    shownFamily_ = QFontInfo(font).family();
    font.setFamily(shownFamily_);
    // The dialog looks for the font's style in its list by name. Unnamed, the
    // style is named in the language of Qt's texts ("Gras" in French), which
    // no entry matches, and the dialog would open on another style; so it is
    // given the name the typeface itself uses ("Bold").
    const QString style = ownStyleName(font);
    if (!style.isEmpty()) font.setStyleName(style);
    setCurrentFont(font);

    // The effects box is the group that holds the strike-out and underline
    // boxes; the sample box holds the one line edit inside a group.
    QGroupBox* effects = nullptr;
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty())
            effects = group;
        else if (auto* edit = group->findChild<QLineEdit*>())
            sample_ = edit;
    }

    colorBox_ = new QComboBox(effects ? static_cast<QWidget*>(effects) : this);
    colorBox_->setObjectName(QStringLiteral("colorBox"));
    for (const NamedColor& named : standardColors())
        colorBox_->addItem(QIcon(swatch(named.color)), named.name, named.color);
    setColor(initial.color.isValid() ? initial.color : QColor(Qt::black));
    connect(colorBox_, &QComboBox::currentIndexChanged, this, &FontDialog::showColorInSample);

    if (effects && effects->layout()) {
        auto* label = new QLabel(QStringLiteral("&Couleur :"), effects);
        label->setBuddy(colorBox_);
        effects->layout()->addWidget(label);
        effects->layout()->addWidget(colorBox_);
    } else if (layout()) {
        layout()->addWidget(colorBox_);
    }
}

FontChoice FontDialog::choice() const
{
    QFont font = currentFont();
    if (font.family() == shownFamily_) font.setFamily(requestedFamily_);
    return {font, color()};
}

QColor FontDialog::color() const
{
    return colorBox_->currentData().value<QColor>();
}

void FontDialog::setColor(const QColor& color)
{
    int index = colorBox_->findData(color);
    if (index < 0) {
        // A colour outside the standard list stays choosable as it is.
        colorBox_->addItem(QIcon(swatch(color)), QStringLiteral("Personnalisée"), color);
        index = colorBox_->count() - 1;
    }
    colorBox_->setCurrentIndex(index);
    showColorInSample();
}

void FontDialog::showColorInSample()
{
    if (!sample_) return;
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::Text, color());
    sample_->setPalette(palette);
}

} // namespace ui
