#pragma once
// A workbook read as the import dialogs read it, with the properties every
// read keeps: every sheet's header and rows, within the column count, the
// streamed rows the same as the table.
#include "FuzzSupport.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "shell/Globals.h"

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
        } catch (const SheetRangeError &) {
            // A cell the reader cannot place: the dialog logs it and stops.
        }
    }
    SpreadsheetWriter::Release_Data(); // as the dialogs do when they close
}

} // namespace fuzzsupport
