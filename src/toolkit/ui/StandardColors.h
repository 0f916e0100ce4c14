// The sixteen standard colours of the toolkit, with their French names, in
// the order colour lists show them.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace ui {

struct NamedColor {
    QString name;
    QColor color;
};

const QList<NamedColor>& standardColors();

} // namespace ui
