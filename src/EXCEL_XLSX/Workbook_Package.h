#pragma once
// The package around the parts: a workbook unpacked into a work folder and
// its files found again by name, the template a written workbook starts
// from, and the work folder packed into the workbook file.
#include "EXCEL_XLSX/ZipArchive.h"

#include <QHash>
#include <QString>

#include <functional>

namespace xlsxparts {

// The unpacked files: lower-cased relative name -> relative name as written.
using Package_Files = QHash<QString, QString>;

// The path in `work` of the unpacked part named `relative` (any case, "./"
// and ".." folded); "" when the package holds no such part.
QString partPath(const QString &work, const Package_Files &files, const QString &relative);

// Unpacks the workbook at `path` into `work` and lists its files in *files.
// Nothing of a refused archive stays in `work`.
ZipArchive::UnpackResult unpackWorkbook(const QString &path, const QString &work, Package_Files *files);

// Unpacks the resource Template.xlsx into `work`; false (and *error) when
// that fails.
bool unpackTemplate(const QString &work, QString *error);

// Packs everything in `work` into the workbook file at `path`, through a
// temporary file beside it that then takes its name, so a failure leaves an
// existing file as it was. `zipped` is called once the archive is made,
// whether or not it was. False (and *error) when the file was not written.
bool writePackage(const QString &work, const QString &path, const std::function<void()> &zipped, QString *error);

} // namespace xlsxparts
