#include "card/FontNameBox.h"

#include <algorithm>
#include <QLineEdit>

namespace card {

FontNameBox::FontNameBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(10);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        picked_ = index;
        emit nameChange();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        picked_ = -1;
        emit nameChange();
    });
}

void FontNameBox::setNames(QStringList names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // One entry per family: a family known under two spellings keeps the
    // one that sorts first, its capitals ("Arial" before "arial").
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString& a, const QString& b) {
                                return a.compare(b, Qt::CaseInsensitive) == 0;
                            }),
                names.end());
    const QString text = currentText();
    clear();
    addItems(names);
    setEditText(text);
    picked_ = -1;
}

} // namespace card
