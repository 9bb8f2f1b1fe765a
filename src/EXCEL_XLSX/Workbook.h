#pragma once
// The workbook part: its sheets in workbook order, each with its part found
// through the workbook's relationships, and its date system.
#include "EXCEL_XLSX/Workbook_Package.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace xlsxparts {

struct Sheet_List {
    QStringList names;
    QStringList parts;  // relative names
    QList<bool> hidden; // whether the workbook hides each sheet
    bool date1904 = false;
    bool readable = false; // the workbook part could be parsed
};

Sheet_List readSheetList(const QString &work, const Package_Files &files, const QString &workbookPart);

} // namespace xlsxparts
