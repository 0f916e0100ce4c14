// The toolkit's label: a caption drawn in the label's font, left, centred or
// right, on one line or wrapped, with an accelerator that gives the focus to
// its focus control. It sizes itself to its caption unless told not to.
#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

class Label : public QWidget {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    ~Label() override;

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Horizontal (left, centre, right) and vertical (top, centre, bottom)
    // place of the caption in the label; left and top by default.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // A transparent label paints only its caption; an opaque one fills its
    // area with its palette's window colour first.
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wordWrap);
    // With it off an ampersand is shown as it stands.
    bool showAccelChar() const { return showAccelChar_; }
    void setShowAccelChar(bool show);
    QWidget* focusControl() const { return focusControl_; }
    void setFocusControl(QWidget* control);

    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int textFlags() const;
    void adjustBounds();
    void updateShortcut();

    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool autoSize_ = true;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    bool pressed_ = false;
    QPointer<QWidget> focusControl_;
};

} // namespace ui
