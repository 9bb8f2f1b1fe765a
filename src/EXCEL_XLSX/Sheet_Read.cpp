#include "EXCEL_XLSX/Sheet_Read.h"

#include "EXCEL_XLSX/Cell_Reference.h"
#include "EXCEL_XLSX/XlsxDates.h"
#include "EXCEL_XLSX/Xml_Stream.h"
#include "core/Text_Functions.h"

#include <QHash>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using xlsxxml::columnFromRef;
using xlsxxml::intValue;
using xlsxxml::kMaxColumns;
using xlsxxml::textOf;

namespace {

// A cell as the parse finds it, before any text is made of it: the text
// (shared strings, dates, numbers) is made apart from the parse, so the two
// can run on two threads.
struct Raw_Cell {
    enum Kind : char {
        Shared,  // index: the shared-string index, -1 without a value
        Boolean, // bytes: the value
        Inline,  // bytes: the inline string's text
        Text,    // bytes: a formula's string result (t="str")
        Number,  // bytes: the value; index: the style index, -1 without one
        Other,   // bytes: the value as written (errors and other types)
    };
    int column = 0;
    Kind kind = Other;
    int index = -1;
    quint32 from = 0;
    quint32 length = 0;
};

// Rows of raw cells, their bytes in one buffer.
struct Raw_Rows {
    std::vector<Raw_Cell> cells;
    std::vector<quint32> rowEnds; // one past each row's last cell
    std::string bytes;
    void clear()
    {
        cells.clear();
        rowEnds.clear();
        bytes.clear();
    }
    size_t rows() const { return rowEnds.size(); }
};

} // namespace

// The raw rows a header read kept, in pieces.
struct Sheet_Rows_Cache {
    std::vector<Raw_Rows> pieces;
    int columns = 0;
};

namespace {

// Makes the text of raw cells: shared strings resolved, booleans, dates of
// date-formatted numbers (rows only) and the General format of the others.
class Cell_Text {
public:
    Cell_Text(const Sheet_Source &source, bool rows) : m_source(source), m_rows(rows)
    {
        m_renderer.setDate1904(source.date1904);
    }

    QString of(const Raw_Cell &c, const char *bytes)
    {
        const char *p = bytes + c.from;
        switch (c.kind) {
        case Raw_Cell::Shared:
            return c.index >= 0 && c.index < m_source.sharedStrings.size() ? m_source.sharedStrings.at(c.index) : QString();
        case Raw_Cell::Boolean:
            if (!m_rows)
                return QString::fromUtf8(p, qsizetype(c.length));
            return c.length == 0 ? QString()
                                 : intValue(p, c.length) == 1 ? QStringLiteral("true") : QStringLiteral("false");
        case Raw_Cell::Inline:
        case Raw_Cell::Text:
            return textOf(std::string(p, c.length));
        case Raw_Cell::Other:
            return QString::fromUtf8(p, qsizetype(c.length));
        case Raw_Cell::Number:
            break;
        }
        QString value = QString::fromUtf8(p, qsizetype(c.length));
        if (value.isEmpty())
            return value;
        if (m_rows && c.index >= 0) {
            const int fmtId = intValue(m_source.styles.at(c.index));
            if (fmtId != 0) {
                const QString pattern = patternFor(fmtId);
                if (!pattern.isEmpty()) {
                    const QString rendered = m_renderer.toText(value, pattern);
                    return rendered.isEmpty() ? value : rendered;
                }
            }
        }
        return General_Number_Text(value);
    }

    // The row's cells with text, in column order, empty ones left out;
    // only the wanted columns when `wanted` is not empty.
    void row(const Raw_Rows &raw, size_t r, SheetRowCells &out, const std::vector<char> &wanted = {})
    {
        out.clear();
        const size_t from = r == 0 ? 0 : raw.rowEnds[r - 1];
        for (size_t i = from; i < raw.rowEnds[r]; ++i) {
            if (!wanted.empty() && !wanted[size_t(raw.cells[i].column)])
                continue;
            QString text = of(raw.cells[i], raw.bytes.data());
            if (!text.isEmpty())
                out.append(SheetCell{raw.cells[i].column, std::move(text)});
        }
    }

private:
    QString patternFor(int id)
    {
        auto it = m_patterns.find(id);
        if (it == m_patterns.end())
            it = m_patterns.insert(id, Date_Pattern_Of(id, m_source.formatCodes));
        return it.value();
    }

    const Sheet_Source &m_source;
    bool m_rows;
    xlsxdates::Renderer m_renderer;
    QHash<int, QString> m_patterns;
};

// Walks a sheet part: the first dimension, then the rows of the first
// sheetData, cell by cell, without building a document tree. A row holds
// only its non-empty cells, so a sheet's width costs nothing per row. The
// walk makes raw cells only; their text is made by Cell_Text.
struct SheetHandler {
    enum Mode { Header, Rows };
    Mode mode = Rows;
    qsizetype sharedStrings = 0; // how many the workbook has
    qsizetype styles = 0;        // cell formats the workbook has
    const std::atomic<int> *stop = nullptr;
    // Rows mode: the columns wanted (empty: all) and the rows to read (-1: all).
    std::vector<char> wanted;
    qsizetype maxRows = -1;
    // Rows mode: takes `raw` when it holds enough rows (and at the end);
    // false stops the read.
    std::function<bool(Raw_Rows &raw)> flush;
    size_t flushRows = 4096;
    size_t flushCells = 65536;
    // Header mode: every row's raw cells are kept in `kept` while they take
    // at most `budget` bytes and read as an import would read them.
    bool collect = false;
    std::vector<Raw_Rows> *kept = nullptr;
    size_t keptBytes = 0;
    size_t budget = 0;
    Raw_Rows first; // Header mode: the first row

    // results
    int dimensionColumns = -1; // -1: no dimension seen
    int columns = 0;           // 1 + the last column of any cell present
    int rowCount = 0;          // rows ended
    Raw_Rows raw;              // rows not yet flushed (Header mode: the first row)
    QString failure;           // a range failure
    bool done = false;         // the read ended where it meant to
    bool stopped = false;      // the stop flag or the consumer ended it

    // walk state
    int depth = 0;
    bool sawDimension = false;
    bool sawSheetData = false;
    bool inSheetData = false;
    bool inRow = false;
    bool countOnly = false; // Header mode past the first row: columns only
    size_t rowStart = 0;    // the row's first cell in raw.cells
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
            rowStart = raw.cells.size();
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
                    if (pastHeader())
                        giveUp();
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
                    if (pastHeader())
                        giveUp();
                    if (countOnly) {
                        col = -1;
                        return true;
                    }
                    failure = QStringLiteral("Cell beyond column XFD");
                    return false;
                }
                if (mode == Header && rowCount == 0)
                    ref = (xlsxxml::columnName(col + 1) + QString::number(rowCount + 1)).toStdString();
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

    void addCell(Raw_Cell::Kind kind, int index, const std::string &bytes)
    {
        Raw_Cell c;
        c.column = col;
        c.kind = kind;
        c.index = index;
        c.from = quint32(raw.bytes.size());
        c.length = quint32(bytes.size());
        raw.bytes += bytes;
        if (raw.cells.size() > rowStart && raw.cells.back().column >= col)
            ordered = false;
        raw.cells.push_back(c);
    }

    // Header mode: a row past the first one.
    bool pastHeader() const { return mode == Header && rowCount > 0; }

    // Header mode: the rows so far join those kept, unless they take too much.
    void keep()
    {
        keptBytes += raw.cells.size() * sizeof(Raw_Cell) + raw.rowEnds.size() * sizeof(quint32) + raw.bytes.size();
        kept->push_back(std::move(raw));
        raw = Raw_Rows();
        if (keptBytes > budget)
            giveUp();
    }

    // Header mode: no rows are kept (too many, or rows an import would
    // refuse); past the first row only the width counts.
    void giveUp()
    {
        if (!collect)
            return;
        collect = false;
        if (kept)
            kept->clear();
        if (rowCount > 0) {
            raw.clear();
            countOnly = true;
        }
    }

    bool endCell()
    {
        if (col < 0)
            return true;
        columns = qMax(columns, col + 1);
        if (countOnly || skipCell)
            return true;
        static const std::string none;
        if (type == "s") {
            if (!hasV || v.empty())
                return true;
            const int i = intValue(v);
            if (i < 0) {
                if (pastHeader()) {
                    giveUp();
                    return true;
                }
                failure = QStringLiteral("Shared string index %1 out of range").arg(i);
                return false;
            }
            // The cell's text stays out of the log: a first row may hold
            // a number and a message rather than titles.
            if (mode == Header && rowCount == 0)
                Show_NSLog_Message(QStringLiteral("Value of %1 at num: %2")
                                       .arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())))
                                       .arg(i));
            if (i < sharedStrings)
                addCell(Raw_Cell::Shared, i, none);
        } else if (type == "inlineStr" || (hasInline && !hasV)) {
            if (!inlineText.empty())
                addCell(Raw_Cell::Inline, -1, inlineText);
        } else if (type == "b") {
            if (hasV && !v.empty())
                addCell(Raw_Cell::Boolean, -1, v);
        } else if (type == "str") {
            if (!v.empty())
                addCell(Raw_Cell::Text, -1, v);
        } else if (!v.empty()) {
            if (type.empty() || type == "n") {
                int s = -1;
                if (styles > 0 && (mode == Rows || collect)) {
                    s = styleAttr.empty() ? 0 : intValue(styleAttr);
                    if (s < 0 || s >= styles) {
                        if (mode == Rows) {
                            failure = QStringLiteral("Style index %1 out of range").arg(s);
                            return false;
                        }
                        // The header row does not look at formats.
                        giveUp();
                        s = -1;
                        if (countOnly)
                            return true;
                    }
                }
                addCell(Raw_Cell::Number, s, v);
            } else {
                addCell(Raw_Cell::Other, -1, v);
            }
        }
        return true;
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
            auto first = raw.cells.begin() + std::ptrdiff_t(rowStart);
            std::stable_sort(first, raw.cells.end(),
                             [](const Raw_Cell &a, const Raw_Cell &b) { return a.column < b.column; });
            auto out = first;
            for (auto it = first; it != raw.cells.end(); ++it) {
                if (out != first && (out - 1)->column == it->column)
                    *(out - 1) = *it;
                else
                    *out++ = *it;
            }
            raw.cells.erase(out, raw.cells.end());
        }
        raw.rowEnds.push_back(quint32(raw.cells.size()));
        if (mode == Header) {
            if (rowCount == 1)
                first = raw;
            if (!collect) {
                countOnly = true; // the rest of the sheet only for its width
                raw.clear();
                return true;
            }
            if (raw.rows() >= flushRows || raw.cells.size() >= flushCells)
                keep();
            return true;
        }
        const bool last = maxRows >= 0 && rowCount >= maxRows;
        if ((raw.rows() >= flushRows || raw.cells.size() >= flushCells || last) && !flush(raw)) {
            stopped = true;
            return false;
        }
        if (last) {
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

// The parse's pieces of rows on their way to the thread that makes their
// text: a few at a time, so neither side runs far ahead of the other.
class Raw_Queue {
public:
    // Parse side: false when the other side has stopped taking.
    bool put(Raw_Rows &rows)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_room.wait(lock, [this] { return m_full.size() < kPieces || m_closed; });
        if (m_closed)
            return false;
        m_full.push_back(std::move(rows));
        rows = Raw_Rows();
        if (!m_spare.empty()) {
            rows = std::move(m_spare.back()); // a used piece keeps its room
            m_spare.pop_back();
        }
        m_ready.notify_one();
        return true;
    }
    void finish()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_ready.notify_one();
    }
    // Text side: false once the parse has finished and nothing is left.
    bool take(Raw_Rows &rows)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this] { return !m_full.empty() || m_finished; });
        if (m_full.empty())
            return false;
        if (rows.cells.capacity() > 0) {
            rows.clear();
            m_spare.push_back(std::move(rows));
        }
        rows = std::move(m_full.front());
        m_full.pop_front();
        m_room.notify_one();
        return true;
    }
    // Text side: no more pieces are taken.
    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_full.clear();
        m_room.notify_one();
    }

private:
    static constexpr size_t kPieces = 4;
    std::mutex m_mutex;
    std::condition_variable m_room, m_ready;
    std::deque<Raw_Rows> m_full;
    std::vector<Raw_Rows> m_spare;
    bool m_finished = false;
    bool m_closed = false;
};

} // namespace

Sheet_Read Read_Sheet_Header(const Sheet_Source &source, const std::atomic<int> &stop, Sheet_Header &header,
                             QString *error, size_t keepRowsUpTo)
{
    header = Sheet_Header();
    auto cache = std::make_shared<Sheet_Rows_Cache>();
    SheetHandler h;
    h.mode = SheetHandler::Header;
    h.sharedStrings = source.sharedStrings.size();
    h.styles = source.styles.size();
    h.stop = &stop;
    h.collect = keepRowsUpTo > 0;
    h.kept = &cache->pieces;
    h.budget = keepRowsUpTo;
    QString parseError;
    const bool parsed = xlsxxml::streamPart(source.location, h, &parseError);
    const Sheet_Read result = outcome(h, parsed, parseError, error);
    if (result == Sheet_Read::Read && h.collect) {
        if (h.raw.rows() > 0)
            h.keep();
        if (h.collect) {
            cache->columns = h.columns;
            header.rows = std::move(cache);
        }
    }
    if (result == Sheet_Read::Out_Of_Range || result == Sheet_Read::Stopped)
        return result;
    header.rowCount = h.rowCount;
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
        SheetRowCells first;
        if (h.first.rows() > 0)
            Cell_Text(source, false).row(h.first, 0, first);
        for (const SheetCell &c : first)
            if (c.column < titles.size())
                titles[c.column] = c.text;
        header.titles << titles;
    }
    return result;
}

namespace {

// The rows of a header read's cache, as a parse would hand them out.
Sheet_Read rowsOfCache(const Sheet_Source &source, const Sheet_Rows_Cache &cache, const std::vector<char> &wanted,
                       qsizetype maxRows, const std::atomic<int> &stop,
                       const std::function<bool(const SheetRowCells &)> &row, int *columnsSeen)
{
    if (columnsSeen)
        *columnsSeen = cache.columns;
    Cell_Text text(source, true);
    SheetRowCells cells;
    qsizetype handed = 0;
    for (const Raw_Rows &piece : cache.pieces) {
        for (size_t r = 0; r < piece.rows(); ++r) {
            if (maxRows >= 0 && handed >= maxRows)
                return Sheet_Read::Read;
            if (stop.load())
                return Sheet_Read::Stopped;
            text.row(piece, r, cells, wanted);
            ++handed;
            if (!row(cells))
                return Sheet_Read::Stopped;
        }
    }
    return Sheet_Read::Read;
}

} // namespace

Sheet_Read Read_Sheet_Rows(const Sheet_Source &source, const QList<int> &columns, qsizetype maxRows,
                           const std::atomic<int> &stop, const std::function<bool(const SheetRowCells &)> &row,
                           int *columnsSeen, QString *error, const Sheet_Rows_Cache *cache)
{
    if (maxRows == 0) {
        if (columnsSeen)
            *columnsSeen = 0;
        return Sheet_Read::Read;
    }
    std::vector<char> wanted;
    if (!columns.isEmpty()) {
        wanted.assign(size_t(kMaxColumns), 0);
        for (int c : columns)
            if (c >= 0 && c < kMaxColumns)
                wanted[size_t(c)] = 1;
    }
    if (cache)
        return rowsOfCache(source, *cache, wanted, maxRows, stop, row, columnsSeen);
    // The parse runs on a thread of its own; this one makes the cells' text
    // and hands the rows out. Making the text touches the shared strings all
    // over memory, so the two together take little more than the parse.
    Raw_Queue queue;
    SheetHandler h;
    h.mode = SheetHandler::Rows;
    h.sharedStrings = source.sharedStrings.size();
    h.styles = source.styles.size();
    h.stop = &stop;
    h.maxRows = maxRows;
    h.flush = [&queue](Raw_Rows &raw) { return queue.put(raw); };
    h.wanted = std::move(wanted);
    QString parseError;
    bool parsed = false;
    std::thread parser([&] {
        parsed = xlsxxml::streamPart(source.location, h, &parseError);
        // The rows before the end (or the fault) go out too.
        if (h.raw.rows() > 0 && !h.stopped)
            queue.put(h.raw);
        queue.finish();
    });
    bool taking = true;
    try {
        Cell_Text text(source, true);
        Raw_Rows piece;
        SheetRowCells cells;
        while (taking && queue.take(piece)) {
            for (size_t r = 0; r < piece.rows(); ++r) {
                text.row(piece, r, cells);
                if (stop.load() || !row(cells)) {
                    taking = false;
                    break;
                }
            }
        }
    } catch (...) {
        queue.close();
        parser.join();
        throw;
    }
    if (!taking)
        queue.close();
    parser.join();
    if (!taking)
        h.stopped = true;
    if (columnsSeen)
        *columnsSeen = h.columns;
    return outcome(h, parsed, parseError, error);
}
