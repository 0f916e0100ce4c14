// Up and down arrows attached to an edit box: a press steps a whole number
// within a range and writes it into the box.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace card {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit) { associate_ = edit; }
    QLineEdit* associate() const { return associate_; }
    void setRange(int minimum, int maximum);
    int minimum() const { return min_; }
    int maximum() const { return max_; }

    int position() const { return position_; }
    // Set from code: taken as it is, also outside the range, and written
    // into the box.
    void setPosition(int position);
    // A press of an arrow: from the number the box shows (the position when
    // the box holds none), kept within the range.
    void stepBy(int steps);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

} // namespace card
