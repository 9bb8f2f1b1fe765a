#pragma once
// The styles part, as far as reading cells needs it: the number format of
// each cell format, the workbook's own format codes, and what a number
// format makes of a number cell's text.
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

// A number cell's stored text as the General format shows it: an integral
// value below 10^15 as plain digits, anything else rounded to 15 significant
// digits ("4.4791112345600002E+11" -> "447911123456", "0.30000000000000004"
// -> "0.3", "1E+20" -> "1E+20"). A text that is no number comes back as it is.
QString General_Number_Text(const QString &stored);

// The date pattern (ICU) of a number-format id given the workbook's custom
// formats, or "" when the format shows no date or time.
QString Date_Pattern_Of(int numFmtId, const QList<QPair<QString, QString>> &formatCodes);
