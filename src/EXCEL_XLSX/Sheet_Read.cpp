#include "EXCEL_XLSX/Sheet_Read.h"

#include "EXCEL_XLSX/XlsxDates.h"
#include "EXCEL_XLSX/Xml_Stream.h"
#include "shell/Text_Functions.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using xlsxxml::columnFromRef;
using xlsxxml::intValue;
using xlsxxml::kMaxColumns;
using xlsxxml::textOf;

QString General_Number_Text(const QString &stored)
{
    // Only a plain number text is rewritten; anything else is kept whole.
    if (stored.isEmpty() || stored.size() > 64)
        return stored;
    char buf[72];
    qsizetype n = 0;
    for (QChar c : stored) {
        const char16_t u = c.unicode();
        if (u > 0x7F)
            return stored;
        buf[n++] = char(u);
    }
    const char *begin = buf, *end = buf + n;
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    const auto r = std::from_chars(begin, end, value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value))
        return stored;
    if (value == 0)
        return QStringLiteral("0");
    // %.15G: 15 significant digits, plain digits up to 10^15, E notation
    // beyond (as 1E+20) and for small fractions.
    char out[40];
    std::snprintf(out, sizeof out, "%.15G", value);
    return QString::fromLatin1(out);
}

QString Date_Pattern_Of(int numFmtId, const QList<QPair<QString, QString>> &formatCodes)
{
    QString code;
    bool custom = false;
    for (const auto &pair : formatCodes) {
        if (intValue(pair.first) == numFmtId) {
            code = pair.second;
            custom = true;
            break;
        }
    }
    if (!custom)
        code = xlsxdates::builtinDateCode(numFmtId);
    if (code.isEmpty())
        return QString();
    return xlsxdates::codeToPattern(code);
}

namespace {

// Walks a sheet part: the first dimension, then the rows of the first
// sheetData, cell by cell, without building a document tree. A row holds
// only its non-empty cells, so a sheet's width costs nothing per row.
struct SheetHandler {
    enum Mode { Header, Rows };
    Mode mode = Rows;
    const Sheet_Source *source = nullptr;
    const std::atomic<int> *stop = nullptr;
    // Rows mode: every row as it ends; false stops the read.
    std::function<bool(const SheetRowCells &)> onRow;
    // Rows mode: the columns wanted (empty: all) and the rows to read (-1: all).
    std::vector<char> wanted;
    qsizetype maxRows = -1;
    // The dates of the rows: one renderer and pattern cache per read.
    xlsxdates::Renderer renderer;
    QHash<int, QString> patterns;

    // results
    int dimensionColumns = -1; // -1: no dimension seen
    int columns = 0;           // 1 + the last column of any cell present
    int rowCount = 0;          // rows ended
    SheetRowCells header;      // Header mode: the first row
    QString failure;           // a range failure
    bool done = false;         // the read ended where it meant to
    bool stopped = false;      // the stop flag or the row callback ended it

    // walk state
    int depth = 0;
    bool sawDimension = false;
    bool sawSheetData = false;
    bool inSheetData = false;
    bool inRow = false;
    bool countOnly = false; // Header mode past the first row: columns only
    SheetRowCells cells;
    bool ordered = true;
    int prevCol = -1;
    // cell state
    bool inCell = false;
    bool skipCell = false; // a column the read does not use
    int col = 0;
    std::string ref, type, styleAttr;
    bool hasV = false;
    std::string v;
    int vDepth = -1, isDepth = -1, tDepth = -1, rphDepth = -1;
    std::string inlineText;
    bool hasInline = false;

    static bool attr(int n, const char **a, const char *name, std::string &out)
    {
        for (int i = 0; i < n; ++i) {
            const char **at = a + 5 * i; // localname, prefix, URI, value, end
            if (at[1] == nullptr && std::strcmp(at[0], name) == 0) {
                out.assign(at[3], size_t(at[4] - at[3]));
                return true;
            }
        }
        out.clear();
        return false;
    }

    void readDimension(int nAttrs, const char **attrs)
    {
        std::string r;
        attr(nAttrs, attrs, "ref", r);
        const QString qref = QString::fromUtf8(r.data(), qsizetype(r.size()));
        const int colon = int(qref.indexOf(QLatin1Char(':')));
        const QString lastCell = Trim_Str(colon >= 0 ? qref.mid(colon + 1) : qref);
        if (lastCell.isEmpty()) {
            dimensionColumns = 0;
            return;
        }
        const QByteArray b = lastCell.toUtf8();
        bool ok = false;
        size_t letters = 0;
        while (letters < size_t(b.size()) && !(b[letters] >= '0' && b[letters] <= '9'))
            ++letters;
        const int c = columnFromRef(b.constData(), letters, &ok);
        // A reference beyond XFD says nothing: the cells decide.
        dimensionColumns = ok ? c + 1 : -1;
    }

    bool start(const char *local, int nAttrs, const char **attrs)
    {
        ++depth;
        if (depth == 2) {
            if (!sawDimension && std::strcmp(local, "dimension") == 0) {
                sawDimension = true;
                readDimension(nAttrs, attrs);
            } else if (!sawSheetData && std::strcmp(local, "sheetData") == 0) {
                sawSheetData = true;
                inSheetData = true;
            }
            return true;
        }
        if (!inSheetData)
            return true;
        if (depth == 3 && std::strcmp(local, "row") == 0) {
            inRow = true;
            prevCol = -1;
            cells.clear();
            ordered = true;
            return true;
        }
        if (inRow && depth == 4 && std::strcmp(local, "c") == 0) {
            inCell = true;
            hasV = hasInline = false;
            v.clear();
            inlineText.clear();
            attr(nAttrs, attrs, "t", type);
            attr(nAttrs, attrs, "s", styleAttr);
            if (attr(nAttrs, attrs, "r", ref) && !ref.empty()) {
                bool ok = false;
                size_t letters = 0;
                while (letters < ref.size() && !(ref[letters] >= '0' && ref[letters] <= '9'))
                    ++letters;
                col = columnFromRef(ref.data(), letters, &ok);
                if (!ok) {
                    if (countOnly) {
                        col = -1; // the row read reports it
                        return true;
                    }
                    failure = QStringLiteral("Cell reference outside A to XFD: %1").arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())));
                    return false;
                }
            } else {
                col = prevCol + 1; // a cell without a reference follows the one before
                if (col >= kMaxColumns) {
                    if (countOnly) {
                        col = -1;
                        return true;
                    }
                    failure = QStringLiteral("Cell beyond column XFD");
                    return false;
                }
                if (!countOnly)
                    ref = (SpreadsheetWriter::ColumnIndexToName(col + 1) + QString::number(rowCount + 1)).toStdString();
            }
            prevCol = col;
            skipCell = !wanted.empty() && !wanted[size_t(col)];
            return true;
        }
        if (inCell && !countOnly && !skipCell) {
            if (depth == 5 && std::strcmp(local, "v") == 0) {
                vDepth = depth;
                hasV = true;
            } else if (depth == 5 && std::strcmp(local, "is") == 0) {
                isDepth = depth;
                hasInline = true;
            } else if (isDepth > 0 && rphDepth < 0 && std::strcmp(local, "rPh") == 0) {
                rphDepth = depth;
            } else if (isDepth > 0 && rphDepth < 0 && tDepth < 0 && std::strcmp(local, "t") == 0) {
                tDepth = depth;
            }
        }
        return true;
    }

    bool endCell()
    {
        if (col < 0)
            return true;
        columns = qMax(columns, col + 1);
        if (countOnly || skipCell)
            return true;
        const QStringList &sst = source->sharedStrings;
        const QStringList &styles = source->styles;
        QString value;
        if (type == "s") {
            if (hasV && !v.empty()) {
                const int i = intValue(v);
                if (i < 0) {
                    failure = QStringLiteral("Shared string index %1 out of range").arg(i);
                    return false;
                }
                if (i < sst.size())
                    value = sst.at(i);
                // The cell's text stays out of the log: a first row may hold
                // a number and a message rather than titles.
                if (mode == Header)
                    Show_NSLog_Message(QStringLiteral("Value of %1 at num: %2")
                                           .arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())))
                                           .arg(i));
            }
        } else if (type == "inlineStr" || (hasInline && !hasV)) {
            value = textOf(inlineText);
        } else if (type == "b" && mode == Rows) {
            if (hasV && !v.empty())
                value = intValue(v) == 1 ? QStringLiteral("true") : QStringLiteral("false");
        } else if (type == "str") {
            value = textOf(v);
        } else {
            value = QString::fromUtf8(v.data(), qsizetype(v.size()));
            const bool number = !value.isEmpty() && (type.empty() || type == "n");
            bool date = false;
            if (mode == Rows && number) {
                int fmtId = 0;
                if (!styles.isEmpty()) {
                    const int s = styleAttr.empty() ? 0 : intValue(styleAttr);
                    if (s < 0 || s >= styles.size()) {
                        failure = QStringLiteral("Style index %1 out of range").arg(s);
                        return false;
                    }
                    fmtId = intValue(styles.at(s));
                }
                if (fmtId != 0) {
                    const QString pattern = patternFor(fmtId);
                    if (!pattern.isEmpty()) {
                        date = true;
                        const QString rendered = renderer.toText(value, pattern);
                        if (!rendered.isEmpty())
                            value = rendered;
                    }
                }
            }
            if (number && !date)
                value = General_Number_Text(value);
        }
        if (!value.isEmpty()) {
            if (!cells.isEmpty() && cells.last().column >= col)
                ordered = false;
            cells.append(SheetCell{col, value});
        }
        return true;
    }

    QString patternFor(int id)
    {
        auto it = patterns.find(id);
        if (it == patterns.end())
            it = patterns.insert(id, Date_Pattern_Of(id, source->formatCodes));
        return it.value();
    }

    bool endRow()
    {
        ++rowCount;
        if (stop->load()) {
            stopped = true;
            return false;
        }
        if (countOnly)
            return true;
        if (!ordered) {
            // Cells out of order: column order, the last of a column winning.
            std::stable_sort(cells.begin(), cells.end(),
                             [](const SheetCell &a, const SheetCell &b) { return a.column < b.column; });
            SheetRowCells unique;
            for (const SheetCell &c : cells) {
                if (!unique.isEmpty() && unique.last().column == c.column)
                    unique.last() = c;
                else
                    unique.append(c);
            }
            cells.swap(unique);
        }
        if (mode == Header) {
            header = cells;
            countOnly = true; // the rest of the sheet only for its width
            return true;
        }
        if (!onRow(cells)) {
            stopped = true;
            return false;
        }
        if (maxRows >= 0 && rowCount >= maxRows) {
            done = true;
            return false;
        }
        return true;
    }

    bool end(const char *)
    {
        bool go = true;
        if (inCell) {
            if (depth == vDepth)
                vDepth = -1;
            else if (depth == tDepth)
                tDepth = -1;
            else if (depth == rphDepth)
                rphDepth = -1;
            else if (depth == isDepth)
                isDepth = -1;
            else if (depth == 4) {
                inCell = false;
                go = endCell();
            }
        } else if (inRow && depth == 3) {
            inRow = false;
            go = endRow();
        } else if (inSheetData && depth == 2) {
            inSheetData = false;
            done = true;
            go = false; // only the first sheetData is read
        }
        --depth;
        return go;
    }

    void text(const char *t, size_t n)
    {
        if (vDepth > 0)
            v.append(t, n);
        else if (tDepth > 0)
            inlineText.append(t, n);
    }
};

Sheet_Read outcome(const SheetHandler &h, bool parsed, const QString &parseError, QString *error)
{
    if (!h.failure.isEmpty()) {
        if (error)
            *error = h.failure;
        return Sheet_Read::Out_Of_Range;
    }
    if (h.stopped)
        return Sheet_Read::Stopped;
    if (!parsed && !h.done) {
        if (error)
            *error = parseError;
        return Sheet_Read::Malformed;
    }
    return Sheet_Read::Read;
}

} // namespace

Sheet_Read Read_Sheet_Header(const Sheet_Source &source, const std::atomic<int> &stop, Sheet_Header &header,
                             QString *error)
{
    header = Sheet_Header();
    SheetHandler h;
    h.mode = SheetHandler::Header;
    h.source = &source;
    h.stop = &stop;
    QString parseError;
    const bool parsed = xlsxxml::streamPart(source.location, h, &parseError);
    const Sheet_Read result = outcome(h, parsed, parseError, error);
    if (result == Sheet_Read::Out_Of_Range || result == Sheet_Read::Stopped)
        return result;
    // A fault before the first row ended says nothing of the sheet.
    if (result == Sheet_Read::Malformed && h.rowCount == 0)
        return result;
    // The width: the dimension, or the cells of any row where they reach
    // further than it says.
    if (h.dimensionColumns >= 0 || h.rowCount > 0)
        header.columns = qMax(h.columns, h.dimensionColumns >= 0 ? h.dimensionColumns : 0);
    if (header.columns > 0 && h.rowCount > 0) {
        QStringList titles;
        titles.reserve(header.columns);
        for (int k = 0; k < header.columns; ++k)
            titles << QStringLiteral("Untitled Column %1").arg(k + 1);
        for (const SheetCell &c : h.header)
            if (c.column < titles.size())
                titles[c.column] = c.text;
        header.titles << titles;
    }
    return result;
}

Sheet_Read Read_Sheet_Rows(const Sheet_Source &source, const QList<int> &columns, qsizetype maxRows,
                           const std::atomic<int> &stop, const std::function<bool(const SheetRowCells &)> &row,
                           int *columnsSeen, QString *error)
{
    SheetHandler h;
    h.mode = SheetHandler::Rows;
    h.source = &source;
    h.stop = &stop;
    h.onRow = row;
    h.maxRows = maxRows;
    h.renderer.setDate1904(source.date1904);
    if (!columns.isEmpty()) {
        h.wanted.assign(size_t(kMaxColumns), 0);
        for (int c : columns)
            if (c >= 0 && c < kMaxColumns)
                h.wanted[size_t(c)] = 1;
    }
    if (maxRows == 0)
        return Sheet_Read::Read;
    QString parseError;
    const bool parsed = xlsxxml::streamPart(source.location, h, &parseError);
    if (columnsSeen)
        *columnsSeen = h.columns;
    return outcome(h, parsed, parseError, error);
}
