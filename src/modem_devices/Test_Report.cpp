/*
 * Builds the whole report in memory and writes it in one go. Write_Test_Report gets its bytes from
 * Test_Report_Bytes, which joins the pieces made by Utf16_Piece; adding the extension is a
 * separate step that the write does not do.
 */
#include "modem_devices/Test_Report.h"

#include <QFileInfo>
#include <QSaveFile>

QByteArray Utf16_Piece(const QString &text)
{
    QByteArray out;
    // Two bytes for the mark and two per UTF-16 unit: "Hi" becomes FF FE 48 00 69 00.
    out.reserve(2 + text.size() * 2);
    out.append(char(0xFF)).append(char(0xFE));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out.append(char(u & 0xFF)).append(char((u >> 8) & 0xFF));
    }
    return out;
}

QByteArray Test_Report_Bytes(const QString &details, const QList<TestCaseRow> &rows)
{
    QByteArray out = Utf16_Piece(details + QStringLiteral("\n\n"));
    for (const auto &r : rows)
        out += Utf16_Piece(QStringLiteral("%1\n%2\n%3").arg(r.Possible_Case, r.Case_SMS, r.Status) +
                           QStringLiteral("\n\n"));
    return out;
}

QString Report_Path_With_Extension(const QString &path)
{
    // Only the part after the last dot counts: "a.TXT" stays, "a.b" becomes "a.b.txt".
    if (QFileInfo(path).suffix().toLower() == QLatin1String("txt"))
        return path;
    return path + QStringLiteral(".txt");
}

bool Write_Test_Report(const QString &path, const QString &details, const QList<TestCaseRow> &rows)
{
    // Written beside the old file and renamed over it: a failed write never
    // leaves the user without the previous report.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Test_Report_Bytes(details, rows);
    // A short write counts as a failure, and cancelling keeps the partial file from replacing the
    // old one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
