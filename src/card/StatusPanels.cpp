/*
 * Creates three sunken labels in the status bar, with the middle one centred, and fixes each
 * label's width. The widths are worked out again on every font change, so the first panel grows
 * whenever its sample caret text no longer fits. Simple-text mode uses the bar's temporary
 * message, which QStatusBar shows in place of its normal widgets until the message is cleared.
 */
#include "card/StatusPanels.h"

#include <algorithm>
#include <QEvent>
#include <QLabel>

namespace card {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < PanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(2, 0, 2, 0);
        label->setAlignment(i == 1 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        addWidget(label);
        panels_[i] = label;
    }
    sizePanels();
}

void StatusPanels::sizePanels()
{
    // The widths the bar was laid out with, widened where the font needs it:
    // panel 0 shows the caret's position whole up to line 9999, column 999.
    static constexpr int widths[PanelCount] = {120, 60, 50};
    for (int i = 0; i < PanelCount; ++i) {
        QLabel* label = panels_[i];
        const QMargins m = label->contentsMargins();
        // With the margins of 2 and a frame width of 1, chrome is 2 + 2 + 2 + 0 = 6. Panel 0 is
        // then the text width plus 8, or 120, whichever is larger.
        const int chrome = m.left() + m.right() + 2 * label->frameWidth() + 2 * label->margin();
        const int text =
            i == 0
                ? label->fontMetrics().horizontalAdvance(QStringLiteral("Ligne: 9999   Col: 999"))
                : 0;
        // The text width is 0 for panels 1 and 2, so their widths stay 60 and 50 unless the chrome
        // alone needs more.
        label->setFixedWidth(std::max(widths[i], text + chrome + 2));
    }
}

void StatusPanels::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange) sizePanels();
}

QString StatusPanels::panelText(int panel) const
{
    // The panel must lie in 0..PanelCount-1, because the index is used unchecked.
    return panels_[panel]->text();
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    panels_[panel]->setText(text);
}

void StatusPanels::setSimpleText(const QString& text)
{
    if (text.isEmpty())
        clearMessage();
    else
        showMessage(text);
}

} // namespace card
