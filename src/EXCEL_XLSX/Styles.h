#pragma once
// The styles part, as far as reading cells needs it: the number format of
// each cell format, and the workbook's own format codes.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace xlsxparts {

// The numFmtId of every cell format into `styles` ("0", General, where it
// names none), and the custom formats' id and code into `codes`; both empty
// when the part cannot be read.
void readStylesPart(const QString &location, QStringList &styles, QList<QPair<QString, QString>> &codes);

} // namespace xlsxparts
