// Converts a "description|patterns" file filter into Qt's name filters.
#include "toolkit/ui/FileFilter.h"

namespace ui {

QStringList fileDialogFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, description then patterns. A trailing description without patterns
    // has no partner and the loop stops before it: "A|*.a|B" gives three parts and one pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty()) patterns << trimmed;
        }
        // A pair whose patterns are all blank is skipped rather than listed with empty
        // parentheses.
        if (patterns.isEmpty()) continue;
        result << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(),
                                                patterns.join(QLatin1Char(' ')));
    }
    return result;
}

} // namespace ui
