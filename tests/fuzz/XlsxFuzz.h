#pragma once
// A workbook read as the import dialogs read it, with the properties every
// read keeps: every sheet's header and rows, within the column count, the
// streamed rows the same as the table, and the rows a header read keeps the
// same as a parse of the sheet.
#include "FuzzSupport.h"

#include "EXCEL_XLSX/Sheet_Read.h"
#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "core/Globals.h"

#include <atomic>

namespace fuzzsupport {

inline void readAsTheDialogsDo(const QString &path)
{
    SpreadsheetWriter::ReadWorkbook(path, true);
    if (!SpreadsheetWriter::Loaded_Workbook_Has_Sheets()) {
        SpreadsheetWriter::Release_Data();
        return;
    }
    const QStringList names = SpreadsheetWriter::Read_Sheet_Name();
    for (int k = 1; k <= qMin(int(names.size()), 3); ++k) {
        Excel_Sheet_Number = k;
        try {
            const SheetRows header = SpreadsheetWriter::ReadData_only_column();
            const int columns = Excel_Sheet_Columns;
            FUZZ_CHECK(columns >= 0 && columns <= 16384);
            FUZZ_CHECK(header.size() <= 1);
            if (!header.isEmpty())
                FUZZ_CHECK(header.first().size() == columns);
            const SheetRows rows = SpreadsheetWriter::ReadWorkbook(path, false);
            for (const QStringList &row : rows)
                FUZZ_CHECK(row.size() <= Excel_Sheet_Columns && (row.isEmpty() || !row.last().isEmpty()));
            qsizetype n = 0;
            SpreadsheetWriter::Read_Sheet_Rows([&](const SheetRowCells &cells) {
                FUZZ_CHECK(n < rows.size());
                const QStringList &row = rows.at(n++);
                int previous = -1;
                for (const SheetCell &c : cells) {
                    FUZZ_CHECK(c.column > previous && c.column < 16384 && !c.text.isEmpty());
                    FUZZ_CHECK(row.value(c.column) == c.text);
                    previous = c.column;
                }
                FUZZ_CHECK(row.size() == previous + 1);
                return true;
            });
            FUZZ_CHECK(n == rows.size());
            // The dialogs' road: the import reads the rows its header read kept.
            const Sheet_Source source = SpreadsheetWriter::Loaded_Sheet_Source(k);
            const std::atomic<int> go{0};
            Sheet_Header keptHeader;
            Read_Sheet_Header(source, go, keptHeader, nullptr, size_t(16) << 20);
            if (keptHeader.rows) {
                QList<SheetRowCells> parsed, cached;
                int parsedColumns = 0, cachedColumns = 0;
                const Sheet_Read a = Read_Sheet_Rows(source, {}, -1, go, [&](const SheetRowCells &c) { return parsed << c, true; },
                                                     &parsedColumns, nullptr);
                const Sheet_Read b = Read_Sheet_Rows(source, {}, -1, go, [&](const SheetRowCells &c) { return cached << c, true; },
                                                     &cachedColumns, nullptr, keptHeader.rows.get());
                FUZZ_CHECK(a == b && parsedColumns == cachedColumns && parsed.size() == cached.size());
                for (qsizetype i = 0; i < parsed.size(); ++i) {
                    FUZZ_CHECK(parsed[i].size() == cached[i].size());
                    for (qsizetype j = 0; j < parsed[i].size(); ++j)
                        FUZZ_CHECK(parsed[i][j].column == cached[i][j].column && parsed[i][j].text == cached[i][j].text);
                }
            }
        } catch (const SheetRangeError &) {
            // A cell the reader cannot place: the dialog logs it and stops.
        }
    }
    SpreadsheetWriter::Release_Data(); // as the dialogs do when they close
}

} // namespace fuzzsupport
