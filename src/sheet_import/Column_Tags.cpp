/*
 * Finds column tags in a message template and fills them from a sheet row. The constructor cuts
 * the text into literal pieces and column pieces once; Fill then joins them with a row's cells,
 * which Cell_Of_Column looks up, while Columns tells a reader which cells it has to fetch.
 */
#include "sheet_import/Column_Tags.h"

#include <algorithm>

QString Column_Tag(int k) { return QStringLiteral("<COL-%1>").arg(k); }

const QString *Cell_Of_Column(const SheetRowCells &cells, int column)
{
    // The binary search relies on ascending column order; with cells in columns 0, 2 and 5, a
    // search for 3 stops at 5 and gives null.
    auto it = std::lower_bound(cells.cbegin(), cells.cend(), column,
                               [](const SheetCell &c, int col) { return c.column < col; });
    return it != cells.cend() && it->column == column ? &it->text : nullptr;
}

Column_Tag_Template::Column_Tag_Template(const QString &text, int columns) : m_text(text)
{
    const qsizetype n = text.size();
    qsizetype literalFrom = 0;
    auto literalUpTo = [&](qsizetype end) {
        if (end > literalFrom) {
            m_pieces.push_back(Piece{-1, literalFrom, end - literalFrom});
            m_literal += end - literalFrom;
        }
    };
    // With 3 columns, "Hi <COL-2>!" becomes the literal from 0 to 3, column 1, and the literal
    // from 10 to 11, so m_literal is 4. The shortest tag has 7 units, hence i + 6 must lie inside
    // the text. A rejected tag leaves literalFrom alone and so stays in the next literal piece.
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char('<') || i + 6 >= n
            || QStringView(text).mid(i + 1, 4).compare(QLatin1String("COL-"), Qt::CaseInsensitive) != 0)
            continue;
        // The number as the tag writes it: no sign, no leading zero.
        qsizetype j = i + 5;
        if (text.at(j) < QLatin1Char('1') || text.at(j) > QLatin1Char('9'))
            continue;
        qint64 k = 0;
        // Stopping once k exceeds columns keeps a long run of digits from overflowing.
        while (j < n && text.at(j) >= QLatin1Char('0') && text.at(j) <= QLatin1Char('9') && k <= columns) {
            k = k * 10 + (text.at(j).unicode() - '0');
            ++j;
        }
        if (j >= n || text.at(j) != QLatin1Char('>') || k > columns)
            continue;
        literalUpTo(i);
        m_pieces.push_back(Piece{int(k - 1), 0, 0});
        literalFrom = j + 1;
        i = j;
    }
    literalUpTo(n);
}

QList<int> Column_Tag_Template::Columns() const
{
    QList<int> out;
    for (const Piece &p : m_pieces)
        if (p.column >= 0)
            out << p.column;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QString Column_Tag_Template::Fill(const SheetRowCells &cells) const
{
    qsizetype size = m_literal;
    for (const Piece &p : m_pieces)
        if (p.column >= 0)
            if (const QString *s = Cell_Of_Column(cells, p.column))
                size += s->size();
    QString out;
    out.reserve(size);
    for (const Piece &p : m_pieces) {
        if (p.column < 0)
            out.append(QStringView(m_text).mid(p.from, p.length));
        else if (const QString *s = Cell_Of_Column(cells, p.column))
            out.append(*s);
    }
    return out;
}
