// The ruler above a rich-text editor: tick bars at the default tab stops, a
// line along its top, the ruler line, and the three indent markers.
#pragma once

#include <QWidget>

class QFrame;

namespace card {

class RulerMarker;

class Ruler : public QWidget {
    Q_OBJECT
public:
    // The names of the ruler's parts, as the window names them.
    struct Names {
        const char* ruler;
        const char* topLine;
        const char* rulerLine;
        const char* firstInd;
        const char* leftInd;
        const char* rightInd;
    };
    Ruler(const Names& names, QWidget* parent = nullptr);

    // Drawn left-aligned and vertically centred, tab characters expanded to
    // a stop every eight average character widths of the ruler's font.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    QFrame* topLine() const { return topLine_; }
    QFrame* rulerLine() const { return rulerLine_; }
    RulerMarker* firstInd() const { return firstInd_; }
    RulerMarker* leftInd() const { return leftInd_; }
    RulerMarker* rightInd() const { return rightInd_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption_;
    QFrame* topLine_;
    QFrame* rulerLine_;
    RulerMarker* firstInd_;
    RulerMarker* leftInd_;
    RulerMarker* rightInd_;
};

} // namespace card
