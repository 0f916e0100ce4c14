// A drop-down list of the toolkit's sixteen standard colours, each shown as
// a swatch and its French name.
#pragma once

#include <QColor>
#include <QComboBox>

namespace card {

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    // The colour of the entry shown; invalid when none is.
    QColor selected() const;
    // Shows the entry of that colour, or none when the list lacks it.
    void setSelected(const QColor& color);

protected:
    // The swatch and as much of the name as the narrow box holds.
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;
};

} // namespace card
