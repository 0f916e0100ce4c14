// The text of a PDF the reports wrote, as pdftotext reads it.
#pragma once

#include <QProcess>
#include <QString>

inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The non-blank lines of a text, their spaces squeezed.
inline QStringList linesOf(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        const QString s = line.simplified();
        if (!s.isEmpty()) out << s;
    }
    return out;
}
