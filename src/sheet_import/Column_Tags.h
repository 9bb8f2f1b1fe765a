#pragma once
// The column tags of personalised messages: "<COL-k>" stands for the cell of
// column k (from 1) of a sheet row. A template is split into its literal
// pieces and tags once; every row's message is then made in one pass, so a
// cell's text is never searched for tags and every number of a row gets the
// same message.
#include <QList>
#include <QString>
#include <vector>

#include "EXCEL_XLSX/SpreadsheetWriter.h"

// "<COL-k>".
QString Column_Tag(int k);

// The text of the cell of `column` (from 0) among a row's cells (in column
// order); null when that cell is empty.
const QString *Cell_Of_Column(const SheetRowCells &cells, int column);

class Column_Tag_Template {
public:
    // Tags of columns 1 to `columns` are recognised in any letter case;
    // other text, also the tag of a column beyond them, stays as typed.
    Column_Tag_Template(const QString &text, int columns);

    // The columns the template's tags name, from 0, each once, ascending.
    QList<int> Columns() const;
    // The template with every tag replaced by the row's cell of that column
    // ("" for an empty one). `cells` are a row's cells in column order.
    QString Fill(const SheetRowCells &cells) const;

private:
    struct Piece {
        int column = -1; // -1: the literal text at [from, from + length)
        qsizetype from = 0;
        qsizetype length = 0;
    };
    QString m_text;
    std::vector<Piece> m_pieces;
    qsizetype m_literal = 0; // units of literal text
};
