// Whether a key press types text, as the edit boxes and the lookup's
// incremental search understand it.
#pragma once

#include <QKeyEvent>

namespace dbctrls {

// A printable character with no Ctrl, Alt or Meta held (AltGr counts as
// typing).
inline bool isTypedText(const QKeyEvent* event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace dbctrls
