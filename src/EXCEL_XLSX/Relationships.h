#pragma once
// The relationships of a part (its "_rels/<name>.rels" beside it): how the
// package names the workbook, and the workbook its sheets, shared strings and
// styles.
#include "EXCEL_XLSX/Workbook_Package.h"

#include <QHash>
#include <QPair>
#include <QString>

namespace xlsxparts {

// id -> (type, target resolved against the part); external targets left out.
using Relationships = QHash<QString, QPair<QString, QString>>;

// The relationships of `part` ("" for the package's own).
Relationships readRels(const QString &work, const Package_Files &files, const QString &part);

// The target of the first relationship whose type ends in `suffix`, or "".
QString relOfType(const Relationships &rels, const char *suffix);

// The workbook part the package names, or the usual "xl/workbook.xml".
QString workbookPartOf(const QString &work, const Package_Files &files);

} // namespace xlsxparts
