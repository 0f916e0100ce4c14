// The status bar of a rich-text page: three panels (120 pixels, 60 centred,
// 50, the first wider when the font needs it), or one simple panel over all
// of them while a hint is shown.
#pragma once

#include <QStatusBar>

class QLabel;

namespace card {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    static constexpr int PanelCount = 3;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QLabel* panel(int panel) const { return panels_[panel]; }

    // A non-empty text switches the bar to its simple panel; an empty one
    // brings the three panels back.
    void setSimpleText(const QString& text);
    bool simplePanel() const { return !currentMessage().isEmpty(); }
    QString simpleText() const { return currentMessage(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void sizePanels();

    QLabel* panels_[PanelCount];
};

} // namespace card
