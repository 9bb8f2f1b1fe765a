#pragma once
// The sheet part of an export: every row of the table as cells, numbers as
// numbers and every other text by its shared-string index.
#include "EXCEL_XLSX/Shared_Strings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace xlsxparts {

// Writes the part at `location`; row 0 of `rows` sets the column count.
// Each text gets its index in `index`, and *textCells counts the cells that
// name one. False when the part could not be written.
bool writeWorksheetPart(const QString &location, const QList<QStringList> &rows, Shared_String_Index &index,
                        qint64 *textCells);

} // namespace xlsxparts
