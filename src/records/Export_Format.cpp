/*
 * Turns export rows into text, HTML or spreadsheet cells and writes the text and HTML forms to
 * disk. Rows come through an Export_Source, a count with a function that yields the row at an
 * index, so a long list need not be copied as a whole. Write_Export_Pieces and Build_Export_Table
 * pass each row through Export_Filter_Keeps before formatting it. A head or row is first made as a
 * QString and then encoded on its own by Export_Piece, except that the exclusion-number builder
 * produces plain UTF-8. The kind decides which fields appear and in what order.
 */
#include "records/Export_Format.h"

#include <QFileInfo>
#include <QSaveFile>

Export_Source Export_Source::Of(QList<Export_Row> rows)
{
    Export_Source s;
    // Taken before the next line moves the list into the lambda; afterwards rows would be empty
    // and the count 0. The lambda owns the list from then on, and its index must lie between 0 and
    // count - 1.
    s.count = rows.size();
    s.row = [rows = std::move(rows)](qsizetype i) { return rows[i]; };
    return s;
}

// Compares the whole text exactly, capitals and full stop included. If the wording of either
// status changes where it is set, its rows count as not sent.
bool Is_Sent_Status(const QString &status)
{
    return status == QLatin1String("Message sent successfully.") ||
           status == QLatin1String("Message sent to device.");
}

bool Export_Filter_Keeps(int filterMode, const QString &status)
{
    switch (filterMode) {
    case 0: return true;
    case 1: return Is_Sent_Status(status);
    // Everything that is not one of the two sent texts is kept here, an empty status included.
    case 2: return !Is_Sent_Status(status);
    // Mode 3, which the status dialog sets when nothing matched, ends here and keeps no row.
    default: return false;
    }
}

QString Export_Banner_Line() { return QString(76, QLatin1Char('=')); }

QString Export_Text_Head(Export_Kind kind)
{
    // Both sent-item kinds and the run statuses share the last title.
    const QString title = kind == Export_Kind::Templates           ? QStringLiteral("[ Ombrix - Templates]")
                          : kind == Export_Kind::Exclusion_Numbers ? QStringLiteral("[ Ombrix - Exclusion Number List ]")
                                                                   : QStringLiteral("[ Ombrix - Sent Items]");
    const QString l = Export_Banner_Line();
    return l + QStringLiteral("\n\n\t\t\t") + title + QStringLiteral("\t\t\t\n\n") + l + QLatin1Char('\n');
}

QString Export_Text_Row(Export_Kind kind, const Export_Row &r)
{
    const QString l = Export_Banner_Line();
    switch (kind) {
    case Export_Kind::Sent_Items_Modem:
        return QStringLiteral("Date\t: ") + r.Date + QStringLiteral("\nStatus\t: ") + r.Status +
               QStringLiteral("\nNumber\t: ") + r.Number + QStringLiteral("\nMessage\t: ") + r.Message +
               QLatin1Char('\n') + l + QLatin1Char('\n');
    // This kind has no status line, so r.Status is not shown, though the filter still looks at it.
    case Export_Kind::Sent_Items_Android:
        return QStringLiteral("Date\t: ") + r.Date + QStringLiteral("\nNumber\t: ") + r.Number +
               QStringLiteral("\nMessage\t: ") + r.Message + QLatin1Char('\n') + l + QLatin1Char('\n');
    case Export_Kind::Run_Statuses:
        return QStringLiteral("Number\t\t: ") + r.Number + QStringLiteral("\nMessage\t\t: ") + r.Message +
               QStringLiteral("\nCurrent Status\t: ") + r.Current_Status + QStringLiteral("\nSent Status\t: ") +
               r.Status + QLatin1Char('\n') + l + QLatin1Char('\n');
    case Export_Kind::Templates:
        return r.Message + QLatin1Char('\n') + l + QLatin1Char('\n');
    // One bare number per line, without the banner that closes the rows of the other kinds.
    case Export_Kind::Exclusion_Numbers:
        return r.Number + QLatin1Char('\n');
    }
    // A kind without a case above yields an empty row, not an error.
    return QString();
}

// Works in a single pass over the input, so the ampersand of an entity just written is not escaped
// again. Text that already looks like an entity is escaped too and shows up literally in the
// browser.
QString Html_Escape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

// Ends with the heading row of a table that is still open, so the pieces from Export_Html_Row can
// follow directly as further rows.
QString Export_Html_Head(Export_Kind kind)
{
    const bool templates = kind == Export_Kind::Templates;
    const QString t = templates ? QStringLiteral("[ Ombrix - Templates ]") : QStringLiteral("[ Ombrix - Sent Items ]");
    const QString h = templates ? QStringLiteral("Templates:") : QStringLiteral("Sent Items:");
    const QString q = QStringLiteral("\"");
    return QStringLiteral("<html><meta http-equiv=") + q + QStringLiteral("Content-Type") + q +
           QStringLiteral(" content=") + q + QStringLiteral("text/html; charset=utf-8") + q +
           QStringLiteral("><head><title>") + t +
           QStringLiteral("</title><style type=text/css>Body,Td,Th{font-family:Verdana, Arial, Helvetica, "
                          "sans-serif; font-size:11px}.style1 {font-size: 16px;font-weight: bold; color: "
                          "#000000;}.style2 {font-size: 11px;font-weight: normal; color: #000000;}.style3 "
                          "{font-size: 16px;font-weight: bold;\tcolor: #ffffff;\t}style4 {font-size: "
                          "12px;font-weight: bold;\tcolor: #000000;\t}.</style></head><body bgcolor "
                          "=#f1f4fa><table width=1000 border=0 align=center cellpadding=0 cellspacing=0 "
                          "bordercolor=#000000><tr><td align = center class= style1>") +
           t +
           QStringLiteral("</td></tr></table><br><table width=1000 border=0 align=center cellpadding=0 "
                          "cellspacing=0 bordercolor=#000000><tr></tr></table><br><br><table width=1000 "
                          "border=1 align=center cellpadding=0 cellspacing=0 bordercolor=#000000><tr><th "
                          "height = 30 bgcolor = #647dbe align = Left class =style3>") +
           h + QStringLiteral("</th></tr>");
}

namespace {

QString Html_Message(const QString &message)
{
    // Escaping has to come first, or the break tags and space entities added below would be
    // escaped themselves. Each space becomes a non-breaking one, so runs of spaces, which HTML
    // would fold into one, stay visible.
    QString m = Html_Escape(message);
    m.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    m.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    return m;
}

// labelCell must open the row, hold the complete label cell and open a second cell. This adds the
// colon, closes that cell and puts the value in a third. The value goes in unchanged, so callers
// escape it first.
QString Field(const char *labelCell, const QString &value)
{
    return QLatin1String(labelCell) + QLatin1String(":&nbsp;&nbsp;") + QLatin1String("</td><td>") + value +
           QLatin1String("</td>");
}

} // namespace

// Wraps the fields of one record in a small table of their own inside a single row of the outer
// table. Only messages go through Html_Message; the other fields are just escaped.
QString Export_Html_Row(Export_Kind kind, const Export_Row &r)
{
    QString inner;
    switch (kind) {
    case Export_Kind::Sent_Items_Modem:
        inner = Field("<tr><td width=60>Date</td><td>", Html_Escape(r.Date)) +
                Field("<tr><td width=60>Status</td><td>", Html_Escape(r.Status)) +
                Field("<tr><td width=60>Number</td><td>", Html_Escape(r.Number)) +
                Field("<tr><td width=60>Message</td><td>", Html_Message(r.Message));
        break;
    case Export_Kind::Sent_Items_Android:
        inner = Field("<tr><td width=60>Date</td><td>", Html_Escape(r.Date)) +
                Field("<tr><td width=60>Number</td><td>", Html_Escape(r.Number)) +
                Field("<tr><td width=60>Message</td><td>", Html_Message(r.Message));
        break;
    case Export_Kind::Run_Statuses:
        inner = Field("<tr><td width=60>Number</td><td>", Html_Escape(r.Number)) +
                Field("<tr><td width=60>Message</td><td>", Html_Message(r.Message)) +
                Field("<tr><td width=100>Current Status</td><td>", Html_Escape(r.Current_Status)) +
                Field("<tr><td width=100>Sent Status</td><td>", Html_Escape(r.Status));
        break;
    case Export_Kind::Templates:
        // A template has no label, so two empty cells take the place of the label and the colon.
        inner = QLatin1String("<tr><td width=1></td><td>") + QLatin1String("</td><td>") + Html_Message(r.Message) +
                QLatin1String("</td>");
        break;
    case Export_Kind::Exclusion_Numbers: // text only (Build_Export_Bytes)
        inner = Field("<tr><td width=60>Number</td><td>", Html_Escape(r.Number));
        break;
    }
    return QLatin1String("<tr><td  height = 50 class = style2>") + QLatin1String("<table>") + inner +
           QLatin1String("</table>") + QLatin1String("</td></tr>");
}

// Encodes text as UTF-16, low byte first, behind the byte order mark FF FE. "A" gives FF FE 41 00.
// Each call adds its own mark, so a head and two rows joined together carry three of them.
// Characters outside the basic plane go out as their two surrogate units.
QByteArray Export_Piece(const QString &text)
{
    QByteArray out;
    out.reserve(2 + text.size() * 2);
    out += '\xFF';
    out += '\xFE';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

QByteArray Build_Export_Bytes(Export_Kind kind, int format, const QList<Export_Row> &rows)
{
    // Exclusion numbers take the UTF-8 route whatever the format; the other kinds are HTML for
    // format 1 and text for the rest.
    if (kind == Export_Kind::Exclusion_Numbers) {
        QStringList numbers;
        numbers.reserve(rows.size());
        for (const Export_Row &r : rows)
            numbers.append(r.Number);
        return Build_Exclusion_Export_Bytes(numbers);
    }
    const bool html = format == 1;
    QByteArray out = Export_Piece(html ? Export_Html_Head(kind) : Export_Text_Head(kind));
    for (const Export_Row &r : rows)
        out += Export_Piece(html ? Export_Html_Row(kind, r) : Export_Text_Row(kind, r));
    return out;
}

QByteArray Build_Exclusion_Export_Bytes(const QStringList &numbers)
{
    const Export_Kind kind = Export_Kind::Exclusion_Numbers;
    QByteArray out = Export_Text_Head(kind).toUtf8();
    // Only an estimate of 14 bytes per number to avoid repeated growth; longer numbers still fit
    // because the array grows as needed.
    out.reserve(out.size() + numbers.size() * 14);
    for (const QString &n : numbers)
        out += Export_Text_Row(kind, Export_Row{n, {}, {}, {}, {}}).toUtf8();
    return out;
}

// The titles must stay in the order of the cells that Build_Export_Table appends for the same
// kind, or columns end up under the wrong heading.
QStringList Export_Table_Titles(Export_Kind kind)
{
    switch (kind) {
    case Export_Kind::Sent_Items_Modem:
        return {QStringLiteral("Date"), QStringLiteral("Status"), QStringLiteral("Number"), QStringLiteral("Message")};
    case Export_Kind::Sent_Items_Android:
        return {QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Message")};
    case Export_Kind::Run_Statuses:
        return {QStringLiteral("Number"), QStringLiteral("Message"), QStringLiteral("Current Status"),
                QStringLiteral("Sent Status")};
    case Export_Kind::Templates:
        return {QStringLiteral("Template Message")};
    case Export_Kind::Exclusion_Numbers:
        return {QStringLiteral("Exclusion Number")};
    }
    return {};
}

QList<QStringList> Build_Export_Table(Export_Kind kind, const QList<Export_Row> &rows)
{
    // Filter mode 0 keeps every row, whatever its status.
    return Build_Export_Table(kind, Export_Source::Of(rows), 0);
}

QList<QStringList> Build_Export_Table(Export_Kind kind, const Export_Source &rows, int filterMode)
{
    QList<QStringList> table;
    // Room for the title line and all rows, an upper bound when a filter drops some. Of three rows
    // with one sent, mode 1 gives two lines: the titles and that row.
    table.reserve(rows.count + 1);
    table.append(Export_Table_Titles(kind));
    for (qsizetype i = 0; i < rows.count; ++i) {
        const Export_Row r = rows.row(i);
        // The filter tests r.Status, never r.Current_Status, which for run statuses is a separate
        // column.
        if (!Export_Filter_Keeps(filterMode, r.Status))
            continue;
        switch (kind) {
        case Export_Kind::Sent_Items_Modem: table.append({r.Date, r.Status, r.Number, r.Message}); break;
        case Export_Kind::Sent_Items_Android: table.append({r.Date, r.Number, r.Message}); break;
        case Export_Kind::Run_Statuses: table.append({r.Number, r.Message, r.Current_Status, r.Status}); break;
        case Export_Kind::Templates: table.append({r.Message}); break;
        case Export_Kind::Exclusion_Numbers: table.append({r.Number}); break;
        }
    }
    return table;
}

namespace {

// A file written through a temporary file renamed over the target (never
// into a folder); `write` returns false when a write failed.
bool Save_Replacing(const QString &path, const std::function<bool(QSaveFile &)> &write)
{
    // Checked up front so that a folder's path fails before a temporary file is made.
    if (QFileInfo(path).isDir())
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!write(out)) {
        // Drops the temporary file, so a file already at the path keeps its old content.
        out.cancelWriting();
        return false;
    }
    // Only here does the new content take the place of the target. A failure in this last step is
    // reported as false too.
    return out.commit();
}

} // namespace

bool Write_Export_File(const QString &path, const QByteArray &bytes)
{
    // QSaveFile::write() returns the number of bytes taken or -1, so a short write counts as a
    // failure as well as an error.
    return Save_Replacing(path, [&](QSaveFile &out) { return out.write(bytes) == bytes.size(); });
}

// Collects encoded pieces in a buffer and writes it out whenever it reaches 1 MiB, so memory use
// does not grow with the number of rows. The head is written even if the filter drops every row.
bool Write_Export_Pieces(const QString &path, Export_Kind kind, int format, const Export_Source &rows, int filterMode)
{
    return Save_Replacing(path, [&](QSaveFile &out) {
        const bool html = format == 1;
        QByteArray pending = Export_Piece(html ? Export_Html_Head(kind) : Export_Text_Head(kind));
        for (qsizetype i = 0; i < rows.count; ++i) {
            const Export_Row r = rows.row(i);
            if (!Export_Filter_Keeps(filterMode, r.Status))
                continue;
            pending += Export_Piece(html ? Export_Html_Row(kind, r) : Export_Text_Row(kind, r));
            // 1 << 20 is 1,048,576 bytes. The test comes after a piece is added, so the buffer can
            // pass the limit by up to one piece.
            if (pending.size() >= (1 << 20)) {
                if (out.write(pending) != pending.size())
                    return false;
                pending.clear();
            }
        }
        // Writes what is left since the last flush; with nothing left, 0 equals 0 and the result
        // is still true.
        return out.write(pending) == pending.size();
    });
}

// The result serves both as the save panel's type and as the suffix to add. It must be lower case,
// because Export_Path_With_Type lowers only the suffix of the path before comparing.
QString Export_File_Type(int format)
{
    switch (format) {
    case 1: return QStringLiteral("html");
    case 2: return QStringLiteral("xlsx");
    default: return QStringLiteral("txt");
    }
}

QString Export_Path_With_Type(const QString &path, const QString &type)
{
    // Only the part after the last dot counts. With type "txt", "Log.TXT" stays as it is and
    // "log.old" becomes "log.old.txt"; a different suffix is kept and added to, not replaced.
    if (QFileInfo(path).suffix().toLower() == type)
        return path;
    return path + QLatin1Char('.') + type;
}
