/*
 * A combo box whose items carry their QColor as item data, beside a swatch icon and a name.
 * selected() and setSelected() map between a colour and an item by comparing RGB values.
 * paintEvent has the style draw only the frame and arrow, then paints its own swatch and the
 * elided name. showPopup widens the open list so the names show whole.
 */
#include "card/ColorBox.h"

#include "toolkit/ui/StandardColors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace card {

namespace {

QIcon swatch(const QColor& color)
{
    // The pixmap is 10 by 10 pixels. The rectangle spans 0 to 9, so the one-pixel outline stays
    // inside it.
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(color);
    p.drawRect(0, 0, 9, 9);
    return QIcon(pixmap);
}

} // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(10, 10));
    for (const ui::NamedColor& c : ui::standardColors())
        addItem(swatch(c.color), c.name, c.color);
}

QColor ColorBox::selected() const
{
    const QVariant v = currentData();
    // With no current item (index -1) the data is invalid, and an invalid QColor is returned.
    return v.isValid() ? v.value<QColor>() : QColor();
}

void ColorBox::setSelected(const QColor& color)
{
    int index = -1;
    for (int i = 0; i < count(); ++i)
        if (itemData(i).value<QColor>().rgb() == color.rgb()) {
            index = i;
            break;
        }
    setCurrentIndex(index);
}

void ColorBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style paints only the frame and the arrow, and the swatch
    // and name below are not drawn twice.
    option.currentText.clear();
    option.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QColor color = selected();
    // With no item shown, only the empty frame is painted.
    if (!color.isValid()) return;
    // The swatch is vertically centred in the edit field. For example, a field spanning 0 to 20
    // has centre 10, so the swatch covers 6 to 15.
    const QRect swatch(field.left(), field.center().y() - 4, 10, 10);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(color);
    // Shrunk by one pixel so the outline covers 10 pixels, as in swatch().
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // The text starts 3 pixels right of the swatch and stops 8 pixels left of the arrow's centre.
    // For example, swatch right 13 and arrow centre 130 give x 16 and width 109.
    const QRect text(swatch.right() + 3, field.top(), arrow.center().x() - swatch.right() - 8,
                     field.height());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
}

void ColorBox::showPopup()
{
    // The open list shows the whole names.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 8);
    QComboBox::showPopup();
}

} // namespace card
