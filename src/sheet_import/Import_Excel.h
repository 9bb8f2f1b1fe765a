#pragma once
// The sheet import dialog's entry. This build has no sheet import: opening it
// says so and imports nothing.
#include <QString>

class Import_Excel {
public:
    static Import_Excel *defaultInstance();

    // path: the workbook; mode: "AND", "GSM", "EX" or "TEMP" (the target).
    // Tells the user that spreadsheet import is not available and returns 1,
    // the code of a failed import.
    int Open_excel_Wnd(const QString &path, const QString &mode);
};
