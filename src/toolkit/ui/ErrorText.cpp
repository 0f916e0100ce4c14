// The wording rules of the application's standard error box.
#include "toolkit/ui/ErrorText.h"

namespace ui {

QString errorBoxText(const QString& text)
{
    // The comparison is on the character code, as the message loop of the
    // original platform made it: '?', letters and digits sort after '.',
    // while '!', ')' and spaces sort before it.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
    return text;
}

QString applicationTitle()
{
    return QStringLiteral("Brimvale");
}

} // namespace ui
