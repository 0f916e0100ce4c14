/*
 * A strip of fixed height holding a sunken top line, a sunken ruler line and three indent markers,
 * with a caption painted over a button-coloured background. The markers are children set at their
 * starting places here; after that only outside code moves them. resizeEvent refits both lines to
 * the current width.
 */
#include "card/Ruler.h"

#include "card/RulerMarker.h"
#include "toolkit/ui/Fonts.h"

#include <QFrame>
#include <QPainter>
#include <QTextOption>

namespace card {

namespace {

QFrame* line(QWidget* parent, const char* name)
{
    // Two pixels high: its dark and light strokes lie along its top edge.
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setLineWidth(1);
    return f;
}

} // namespace

Ruler::Ruler(const Names& names, QWidget* parent)
    : QWidget(parent), topLine_(line(this, names.topLine)), rulerLine_(line(this, names.rulerLine)),
      firstInd_(new RulerMarker(RulerMarker::Kind::FirstLine, this)),
      leftInd_(new RulerMarker(RulerMarker::Kind::Left, this)),
      rightInd_(new RulerMarker(RulerMarker::Kind::Right, this))
{
    setObjectName(QString::fromLatin1(names.ruler));
    firstInd_->setObjectName(QString::fromLatin1(names.firstInd));
    leftInd_->setObjectName(QString::fromLatin1(names.leftInd));
    rightInd_->setObjectName(QString::fromLatin1(names.rightInd));
    setFont(ui::ownFont(QStringLiteral("Arial"), 11));
    setFixedHeight(26);
    resize(719, 26);
    firstInd_->move(2, 2);
    leftInd_->move(2, 12);
    // At the constructed width of 719 this puts the right marker at x 695.
    rightInd_->move(width() - 24, 14);
}

void Ruler::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void Ruler::resizeEvent(QResizeEvent*)
{
    topLine_->setGeometry(0, 0, width(), 2);
    // The ruler line is inset 4 on the left and stops 14 short of the right; at 719 wide it runs
    // from 4 to 705.
    rulerLine_->setGeometry(4, 12, width() - 18, 2);
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setFont(font());
    p.setPen(Qt::black);
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    // Tab stops lie 8 average character widths apart, so a caption of repeated tab-and-bar pairs
    // draws one bar per stop.
    option.setTabStopDistance(8 * QFontMetrics(font()).averageCharWidth());
    p.drawText(QRectF(rect()), caption_, option);
}

} // namespace card
