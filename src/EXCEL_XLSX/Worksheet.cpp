/*
 * Turns a table into sheet markup, one row at a time, in the buffer of an Xml_Writer.
 * isNumberCell() decides for each cell whether its own text is written as the value or the index
 * of that text in the shared strings. The buffer can be written out between rows, and the part
 * takes its final name only in the commit at the end.
 */
#include "EXCEL_XLSX/Worksheet.h"

#include "EXCEL_XLSX/Cell_Reference.h"
#include "EXCEL_XLSX/Xml_Writer.h"

#include <string>
#include <vector>

using xlsxxml::appendInt;

namespace xlsxparts {

namespace {

// A plain decimal without a leading zero or "+", at most 15 digits, and no
// fraction ending in 0: the one kind of text every spreadsheet program shows
// back character for character as a number. Phone numbers stay text.
bool isNumberCell(const QString &s)
{
    const int n = int(s.size());
    int i = 0;
    if (i < n && s.at(i) == QLatin1Char('-'))
        ++i;
    // 1 after a minus sign, otherwise 0; the "-0" test at the end relies on this.
    const int intStart = i;
    while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9')
        ++i;
    const int intDigits = i - intStart;
    // Turns away the empty text, "-" and ".5".
    if (intDigits == 0)
        return false;
    // "007" would lose its zeros as a number; "0.5" passes, its integer part being a single digit.
    if (intDigits > 1 && s.at(intStart) == QLatin1Char('0'))
        return false;
    int fracDigits = 0;
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        const int fracStart = i;
        while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9')
            ++i;
        fracDigits = i - fracStart;
        // "1." and "1.50" stay text, since a number would come back as "1" and "1.5".
        if (fracDigits == 0 || s.at(i - 1) == QLatin1Char('0'))
            return false;
    }
    // Anything left over makes it text: "1e5" stops at the "e" with i at 1 and n at 3. A double
    // keeps 15 significant decimal digits, so longer numbers could change.
    if (i != n || intDigits + fracDigits > 15)
        return false;
    // "-0.5" has a fraction digit and remains a number.
    if (intStart == 1 && intDigits == 1 && s.at(1) == QLatin1Char('0') && fracDigits == 0)
        return false; // "-0"
    return true;
}

} // namespace

bool writeWorksheetPart(const QString &location, const QList<QStringList> &rows, Shared_String_Index &index,
                        qint64 *textCells)
{
    const int C = rows.isEmpty() ? 0 : int(rows.first().size());
    const int N = int(rows.size());
    xlsxxml::Xml_Writer part(location);
    std::string &o = part.out();
    // The bottom right cell, "C5" for 3 columns and 5 rows; it closes the dimension range and is
    // also the selected cell.
    const QString last = xlsxxml::columnName(C) + QString::number(N);
    const std::string lastUtf8 = last.toStdString();
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"";
    o += xlsxxml::kMainNs;
    o += "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
         " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
         " xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">\n"
         " <dimension ref=\"A1:";
    o += lastUtf8;
    o += "\"/>\n <sheetViews>\n  <sheetView tabSelected=\"1\" workbookViewId=\"0\">\n   <selection activeCell=\"";
    o += lastUtf8;
    o += "\" sqref=\"";
    o += lastUtf8;
    o += "\"/>\n  </sheetView>\n </sheetViews>\n"
         " <sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"15\" x14ac:dyDescent=\"0\"/>\n"
         " <sheetData>\n";
    // Built once because it is the same for every row; it starts with the quote that closes the
    // row number.
    std::string spans = "\" spans=\"1:";
    appendInt(spans, C);
    spans += "\">\n";
    qint64 texts = 0;
    std::vector<std::string> letters; // column letters, grown as rows need them
    for (int i = 0; i < N; ++i) {
        const QStringList &row = rows.at(i);
        o += "  <row r=\"";
        appendInt(o, i + 1);
        o += spans;
        for (int j = 0; j < row.size(); ++j) {
            // columnName() counts from 1 and j from 0, so the entry at index 0 is the name of
            // column 1.
            while (int(letters.size()) <= j)
                letters.push_back(xlsxxml::columnName(int(letters.size()) + 1).toStdString());
            const QString &cell = row.at(j);
            o += "   <c r=\"";
            o += letters[size_t(j)];
            appendInt(o, i + 1);
            if (isNumberCell(cell)) {
                o += "\">\n    <v>";
                o += cell.toLatin1().constData(); // digits, '-' and '.' only
            } else {
                // Counts cells, not different texts: "a", "a", "b" adds 3.
                ++texts;
                o += "\" t=\"s\">\n    <v>";
                appendInt(o, index.indexOf(cell));
            }
            o += "</v>\n   </c>\n";
        }
        o += "  </row>\n";
        // Called between rows so that a long sheet need not be held in memory whole.
        part.maybeFlush();
    }
    o += " </sheetData>\n"
         " <pageMargins left=\"0.75\" right=\"0.75\" top=\"1\" bottom=\"0.5\" header=\"0.5\" footer=\"0.5\"/>\n"
         " <extLst>\n"
         "  <ext xmlns:mx=\"http://schemas.microsoft.com/office/mac/excel/2008/main\" uri=\"{64002731-A6B0-56B0-2670-7721B7C09600}\">\n"
         "   <mx:PLV Mode=\"0\" OnePage=\"0\" WScale=\"0\"/>\n"
         "  </ext>\n"
         " </extLst>\n"
         "</worksheet>\n";
    *textCells = texts;
    // Without the commit, the writer's destructor would delete what was written.
    return part.commit();
}

} // namespace xlsxparts
