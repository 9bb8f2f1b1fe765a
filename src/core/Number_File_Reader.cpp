#include "core/Number_File_Reader.h"

#include "core/Number_Admission.h"
#include "core/Text_Functions.h"
#include "platform/RtfText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

QString Load_Failure_Text()
{
    return QStringLiteral("Either file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
                          "Recipient number is skipped because of using 'Skip Duplicate Numbers' or "
                          "'Exclusion List' option.");
}

Number_File_Kind Number_File_Kind_Of(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == QLatin1String("CSV"))
        return Number_File_Kind::Csv;
    if (ext == QLatin1String("RTF"))
        return Number_File_Kind::Rtf;
    return Number_File_Kind::Text;
}

bool Read_Number_File_Bytes(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    if (path.isEmpty())
        return false;
    // Checked before opening: opening a FIFO would block the loader.
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_size > Number_File_Max_Bytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file may have grown since stat: never read past the cap.
    bytes = file.read(Number_File_Max_Bytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > Number_File_Max_Bytes) {
        bytes.clear();
        return false;
    }
    return true;
}

bool Decode_Number_File_Text(const QByteArray &bytes, QString &text)
{
    text.clear();
    if (bytes.isEmpty())
        return false;
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
    } else {
        // Without a UTF-16/32 mark, NUL bytes mean binary data, not text.
        if (bytes.contains('\0'))
            return false;
        const qsizetype skip = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        text = QString::fromUtf8(bytes.constData() + skip, bytes.size() - skip);
    }
    return !text.isEmpty();
}

namespace {

void forEachLine(const QString &text, const std::function<void(QStringView)> &piece)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\n' || c == u'\r') {
            piece(QStringView(d + start, i - start));
            if (c == u'\r' && i + 1 < n && d[i + 1].unicode() == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        piece(QStringView(d + start, n - start));
}

bool isFieldEnd(char16_t c) { return c == u',' || c == u'\r' || c == u'\n'; }

void forEachCsvField(const QString &text, const std::function<void(QStringView)> &piece)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    QString quoted;
    while (i < n) {
        // One field starts at i.
        if (d[i].unicode() == u'"') {
            quoted.clear();
            ++i;
            while (i < n) {
                if (d[i].unicode() == u'"') {
                    if (i + 1 < n && d[i + 1].unicode() == u'"') {
                        quoted.append(u'"');
                        i += 2;
                        continue;
                    }
                    ++i; // closing quote
                    break;
                }
                quoted.append(d[i]);
                ++i;
            }
            // Anything between the closing quote and the separator is kept,
            // as a lenient reader would.
            const qsizetype rest = i;
            while (i < n && !isFieldEnd(d[i].unicode()))
                ++i;
            if (i > rest)
                quoted.append(QStringView(d + rest, i - rest));
            piece(quoted);
        } else {
            const qsizetype start = i;
            while (i < n && !isFieldEnd(d[i].unicode()))
                ++i;
            piece(QStringView(d + start, i - start));
        }
        if (i >= n)
            break;
        const char16_t sep = d[i].unicode();
        ++i;
        if (sep == u',') {
            if (i >= n)
                piece(QStringView()); // a trailing comma ends an empty field
            continue;
        }
        if (sep == u'\r' && i < n && d[i].unicode() == u'\n')
            ++i;
    }
}

} // namespace

void For_Each_Number_Piece(const QString &text, Number_File_Kind kind, const std::function<void(QStringView)> &piece)
{
    if (kind == Number_File_Kind::Csv)
        forEachCsvField(text, piece);
    else
        forEachLine(text, piece);
}

QStringList Split_Text_Lines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView v) { lines.append(v.toString()); });
    return lines;
}

QStringList Split_Csv_Fields(const QString &text)
{
    QStringList fields;
    forEachCsvField(text, [&](QStringView v) { fields.append(v.toString()); });
    return fields;
}

QString Remove_Markup_Chars(const QString &text)
{
    QString out = text;
    out.remove(u'\\');
    out.remove(u'{');
    out.remove(u'}');
    return out;
}

bool Read_Number_File_Text(const QString &path, QString &text, Number_File_Kind &kind, bool *unreadable)
{
    text.clear();
    QByteArray bytes;
    const bool read = Read_Number_File_Bytes(path, bytes);
    if (unreadable)
        *unreadable = !read;
    if (!read)
        return false;
    kind = Number_File_Kind_Of(path);
    if (kind == Number_File_Kind::Rtf) {
        if (!platform::RtfText::toPlainText(bytes, text))
            return false;
    } else if (!Decode_Number_File_Text(bytes, text)) {
        return false;
    }
    return !text.isEmpty();
}

Number_File_Read For_Each_Number_Candidate(const QString &path, const std::function<bool(QString &&)> &each)
{
    QString text;
    Number_File_Kind kind = Number_File_Kind::Text;
    bool unreadable = false;
    if (!Read_Number_File_Text(path, text, kind, &unreadable))
        return unreadable ? Number_File_Read::Unreadable : Number_File_Read::No_Text;
    bool going = true;
    For_Each_Number_Piece(text, kind, [&](QStringView piece) {
        if (!going)
            return;
        QString cleaned = Clean_Number_Candidate(piece.toString(), true);
        if (!cleaned.isEmpty())
            going = each(std::move(cleaned));
    });
    return Number_File_Read::Read;
}

bool Read_Number_File_Candidates(const QString &path, QStringList &candidates)
{
    candidates.clear();
    return For_Each_Number_Candidate(path, [&](QString &&candidate) {
               candidates.append(std::move(candidate));
               return true;
           }) == Number_File_Read::Read;
}

Number_File_Read Read_Admissible_Numbers(const QString &path, const std::function<bool(QString &&)> &keep,
                                         Number_File_Counts *counts)
{
    Number_File_Counts seen;
    const Number_File_Read read = For_Each_Number_Candidate(path, [&](QString &&candidate) {
        ++seen.readable;
        if (!Is_Admissible_Number(candidate))
            return true;
        ++seen.admitted;
        return keep(std::move(candidate));
    });
    if (counts)
        *counts = seen;
    return read;
}

QString Import_Summary_Text(int totalReadable, int valid, int skipped, int excluded)
{
    const QString rule(26, u'=');
    return QStringLiteral("No contacts have been imported to the list.") + QStringLiteral("\n\n\n")
        + QStringLiteral("Here is the summary:\n\n") + rule + u'\n'
        + QStringLiteral("Total readable records = ") + QString::number(totalReadable) + QStringLiteral("\n\n")
        + QStringLiteral("Valid numbers = ") + QString::number(valid) + QStringLiteral("\n\n")
        + QStringLiteral("Skipped due to user settings = ") + QString::number(skipped) + QStringLiteral("\n\n")
        + QStringLiteral("Excluded due to user settings = ") + QString::number(excluded) + u'\n' + rule + u'\n';
}
