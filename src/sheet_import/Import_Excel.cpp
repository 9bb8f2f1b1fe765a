/*
 * Answers each import request with a log line, a message that points to CSV files and the code 1;
 * one static instance, made at the first call, serves the callers.
 */
#include "sheet_import/Import_Excel.h"

#include "shell/Shared_Functions.h"
#include "shell/Text_Functions.h"

Import_Excel *Import_Excel::defaultInstance()
{
    static Import_Excel instance;
    return &instance;
}

int Import_Excel::Open_excel_Wnd(const QString &path, const QString &mode)
{
    Q_UNUSED(path);
    Show_NSLog_Message(QStringLiteral("Spreadsheet import requested for mode ") + mode);
    Show_MessageBox(QStringLiteral("Importing numbers from spreadsheet files is not available in this version.\n\n"
                                   "Please save the sheet as a CSV file and load that file."));
    return 1;
}
