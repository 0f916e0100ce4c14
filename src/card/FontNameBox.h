// The editable font name box of the format bar. Beside its text it knows
// whether the name shown was picked from its list: a name typed by hand
// selects no entry, so it can be told apart from a choice.
#pragma once

#include <QComboBox>

namespace card {

class FontNameBox : public QComboBox {
    Q_OBJECT
public:
    explicit FontNameBox(QWidget* parent = nullptr);

    // The entry picked from the list, or -1 once the user has typed.
    int pickedIndex() const { return picked_; }
    // Replaces the entries with `names`, in alphabetical order, each once.
    void setNames(QStringList names);

signals:
    // The user picked an entry or typed in the box.
    void nameChange();

private:
    int picked_ = -1;
};

} // namespace card
