// One pass over the HTML that keeps a stack of the open elements, as far as
// a tag reader without a full parser can know them.
#include "toolkit/rtf/HtmlNesting.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace rtf {

namespace {

struct Open {
    QString name;
    bool dropped;
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

const QSet<QString>& voidElements()
{
    static const QSet<QString> names{
        QStringLiteral("area"),  QStringLiteral("base"),   QStringLiteral("br"),
        QStringLiteral("col"),   QStringLiteral("embed"),  QStringLiteral("hr"),
        QStringLiteral("img"),   QStringLiteral("input"),  QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"),  QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr"),    QStringLiteral("basefont"),
        QStringLiteral("frame"), QStringLiteral("keygen"), QStringLiteral("isindex")};
    return names;
}

// Elements whose content is text up to their own closing tag.
bool isRawText(const QString& name)
{
    return name == u"script" || name == u"style" || name == u"textarea" || name == u"title" ||
           name == u"xmp";
}

bool isTablePart(const QString& name)
{
    return name == u"tr" || name == u"td" || name == u"th" || name == u"tbody" ||
           name == u"thead" || name == u"tfoot" || name == u"caption" || name == u"colgroup";
}

// Blocks that begin on a new line, as their text does when they lose their
// tags.
bool startsLine(const QString& name)
{
    static const QSet<QString> names{
        QStringLiteral("p"),   QStringLiteral("div"),        QStringLiteral("tr"),
        QStringLiteral("li"),  QStringLiteral("h1"),         QStringLiteral("h2"),
        QStringLiteral("h3"),  QStringLiteral("h4"),         QStringLiteral("h5"),
        QStringLiteral("h6"),  QStringLiteral("dt"),         QStringLiteral("dd"),
        QStringLiteral("pre"), QStringLiteral("blockquote"), QStringLiteral("address")};
    return names.contains(name);
}

// Blocks whose start closes an open paragraph.
bool closesParagraph(const QString& name)
{
    static const QSet<QString> names{
        QStringLiteral("p"),       QStringLiteral("div"),        QStringLiteral("ul"),
        QStringLiteral("ol"),      QStringLiteral("dl"),         QStringLiteral("table"),
        QStringLiteral("h1"),      QStringLiteral("h2"),         QStringLiteral("h3"),
        QStringLiteral("h4"),      QStringLiteral("h5"),         QStringLiteral("h6"),
        QStringLiteral("pre"),     QStringLiteral("blockquote"), QStringLiteral("hr"),
        QStringLiteral("address"), QStringLiteral("center")};
    return names.contains(name);
}

// The end of the tag opened at `from` ('<'): the index after its '>', quoted
// values skipped; the end of the text when it is not closed.
qsizetype tagEnd(const QString& html, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

class Bounder {
public:
    Bounder(const QString& html, int maxDepth) : html_(html), maxDepth_(maxDepth)
    {
        out_.reserve(html.size());
    }

    QString run()
    {
        qsizetype i = 0;
        const qsizetype n = html_.size();
        while (i < n) {
            const qsizetype lt = html_.indexOf(u'<', i);
            if (lt < 0) {
                out_ += QStringView(html_).mid(i);
                break;
            }
            out_ += QStringView(html_).mid(i, lt - i);
            i = tag(lt);
        }
        return out_;
    }

private:
    // Reads the tag at `lt` and returns where the text goes on.
    qsizetype tag(qsizetype lt)
    {
        const qsizetype n = html_.size();
        const QStringView rest = QStringView(html_).mid(lt);
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = html_.indexOf(QLatin1String("-->"), lt + 4);
            const qsizetype end = close < 0 ? n : close + 3;
            out_ += QStringView(html_).mid(lt, end - lt);
            return end;
        }
        const bool closing = lt + 1 < n && html_[lt + 1] == u'/';
        qsizetype p = lt + (closing ? 2 : 1);
        if (p >= n || !html_[p].isLetter()) {
            if (!closing && p < n && (html_[p] == u'!' || html_[p] == u'?')) {
                const qsizetype end = tagEnd(html_, lt);
                out_ += QStringView(html_).mid(lt, end - lt);
                return end;
            }
            out_ += u'<'; // not a tag: text
            return lt + 1;
        }
        const qsizetype nameStart = p;
        while (p < n && isNameChar(html_[p]))
            ++p;
        const QString name = html_.mid(nameStart, p - nameStart).toLower();
        const qsizetype end = tagEnd(html_, lt);
        const QStringView text = QStringView(html_).mid(lt, end - lt);
        if (closing) {
            if (close(name)) out_ += text;
            return end;
        }
        closeImplied(name);
        const bool selfClosing = text.endsWith(u"/>");
        const bool nests = !selfClosing && !voidElements().contains(name);
        bool dropped = nests && int(stack_.size()) - droppedCount_ >= maxDepth_;
        // A table keeps or loses its rows and cells with it: text between
        // the tags of a table that stays would be outside every cell.
        if (nests && isTablePart(name) && !tables_.empty()) dropped = tables_.back();
        if (name == u"table") {
            dropped = int(stack_.size()) - droppedCount_ + 3 > maxDepth_;
            tables_.push_back(dropped);
        }
        // A script or style keeps its tags: its text is not the page's.
        if (isRawText(name)) dropped = false;
        if (!dropped)
            out_ += text;
        else if (startsLine(name))
            out_ += QLatin1String("<br>"); // its text still on a line of its own
        else if (name == u"td" || name == u"th")
            out_ += u' ';
        if (!nests) return end;
        if (isRawText(name)) {
            // Its text up to its closing tag, whatever it holds.
            qsizetype close = end;
            for (;;) {
                close = html_.indexOf(QLatin1String("</"), close);
                if (close < 0) {
                    close = n;
                    break;
                }
                if (QStringView(html_)
                        .mid(close + 2, name.size())
                        .compare(name, Qt::CaseInsensitive) == 0)
                    break;
                close += 2;
            }
            out_ += QStringView(html_).mid(end, close - end);
            stack_.push_back({name, dropped});
            droppedCount_ += dropped;
            ++counts_[name];
            return close;
        }
        stack_.push_back({name, dropped});
        droppedCount_ += dropped;
        ++counts_[name];
        return end;
    }

    // Pops the innermost open element of that name and those inside it;
    // true when its closing tag is kept.
    bool close(const QString& name)
    {
        if (counts_.value(name) == 0) return false; // closes nothing open
        for (;;) {
            const Open top = stack_.back();
            pop();
            if (top.name == name) return !top.dropped;
        }
    }

    void pop()
    {
        const Open& top = stack_.back();
        if (top.name == u"table") tables_.pop_back();
        --counts_[top.name];
        droppedCount_ -= top.dropped;
        stack_.pop_back();
    }

    bool topIs(std::initializer_list<const char16_t*> names) const
    {
        if (stack_.empty()) return false;
        for (const char16_t* name : names)
            if (stack_.back().name == QStringView(name)) return true;
        return false;
    }

    // The elements a browser closes when this one starts.
    void closeImplied(const QString& name)
    {
        if (name == u"li") {
            if (topIs({u"p"})) close(QStringLiteral("p"));
            if (topIs({u"li"})) close(QStringLiteral("li"));
        } else if (name == u"td" || name == u"th") {
            if (topIs({u"p"})) close(QStringLiteral("p"));
            if (topIs({u"td", u"th"})) pop();
        } else if (name == u"tr") {
            if (topIs({u"p"})) close(QStringLiteral("p"));
            if (topIs({u"td", u"th"})) pop();
            if (topIs({u"tr"})) pop();
        } else if (name == u"dt" || name == u"dd") {
            if (topIs({u"dt", u"dd"})) pop();
        } else if (name == u"option") {
            if (topIs({u"option"})) pop();
        } else if (closesParagraph(name) && topIs({u"p"})) {
            pop();
        }
    }

    const QString& html_;
    const int maxDepth_;
    QString out_;
    std::vector<Open> stack_;
    std::vector<bool> tables_; // whether each open table was dropped
    int droppedCount_ = 0;
    QHash<QString, int> counts_;
};

} // namespace

QString boundNesting(const QString& html, int maxDepth)
{
    return Bounder(html, maxDepth).run();
}

} // namespace rtf
