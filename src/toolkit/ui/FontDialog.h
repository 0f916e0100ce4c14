// Qt's font dialog with a colour list added to its effects, as the standard
// font dialog of the platform the program was designed on has one.
#pragma once

#include "toolkit/ui/Ui.h"

#include <QFontDialog>

class QComboBox;
class QLineEdit;

namespace ui {

class FontDialog : public QFontDialog {
    Q_OBJECT
public:
    FontDialog(const FontChoice& initial, QWidget* parent = nullptr);

    FontChoice choice() const;
    QColor color() const;
    void setColor(const QColor& color);

private:
    void showColorInSample();

    QComboBox* colorBox_ = nullptr;
    QLineEdit* sample_ = nullptr;
    QString requestedFamily_;
    QString shownFamily_;
};

} // namespace ui
