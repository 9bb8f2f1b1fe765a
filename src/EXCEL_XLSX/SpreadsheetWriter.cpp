#include "EXCEL_XLSX/SpreadsheetWriter.h"

#include "EXCEL_XLSX/Sheet_Read.h"
#include "EXCEL_XLSX/XlsxDates.h"
#include "EXCEL_XLSX/Xml_Stream.h"
#include "EXCEL_XLSX/ZipArchive.h"
#include "platform/Paths.h"
#include "shell/Globals.h"
#include "shell/Text_Functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

SpreadsheetWriter *spreadsheet = nullptr;

using xlsxxml::intValue;
using xlsxxml::kMaxColumns;
using xlsxxml::streamPart;
using xlsxxml::textOf;

namespace {

constexpr int kMaxRows = 1048576;   // the rows a sheet can hold

const char *const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// ------------------------------------------------------------ small helpers

bool isLocal(const char *name, const char *local)
{
    const char *colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Appends `s` as XML text: markup escaped, CR kept as a character reference,
// characters illegal in XML 1.0 (and a literal "_xHHHH_") as "_xHHHH_".
void appendXmlText(std::string &out, const QString &s)
{
    const int n = int(s.size());
    const char16_t *u = reinterpret_cast<const char16_t *>(s.utf16());
    char hex[16];
    for (int i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '\r': out += "&#13;"; continue;
            case '\t': case '\n': out += char(c); continue;
            case '_':
                if (i + 6 < n && u[i + 1] == 'x' && u[i + 6] == '_' && isHex(QChar(u[i + 2])) && isHex(QChar(u[i + 3]))
                    && isHex(QChar(u[i + 4])) && isHex(QChar(u[i + 5]))) {
                    out += "_x005F_";
                    continue;
                }
                out += '_';
                continue;
            default:
                if (c < 0x20) {
                    std::snprintf(hex, sizeof hex, "_x%04X_", unsigned(c));
                    out += hex;
                } else {
                    out += char(c);
                }
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
            std::snprintf(hex, sizeof hex, "_x%04X_", unsigned(c));
            out += hex;
            continue;
        }
        if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

bool needsPreserve(const QString &s)
{
    if (s.isEmpty())
        return false;
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    return blank(s.front()) || blank(s.back()) || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

void appendInt(std::string &out, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// A part written to a temporary file beside its name, then renamed over it.
class PartFile {
public:
    explicit PartFile(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_tmp = m_path + ".XXXXXX";
        m_fd = ::mkstemp(m_tmp.data());
        m_ok = m_fd >= 0;
        m_buf.reserve(kFlushAt + 4096);
    }
    ~PartFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_tmp.constData());
        }
    }
    std::string &buf() { return m_buf; }
    void maybeFlush()
    {
        if (m_buf.size() >= kFlushAt)
            flush();
    }
    bool commit()
    {
        flush();
        if (m_fd >= 0 && ::close(m_fd) != 0)
            m_ok = false;
        m_fd = -1;
        if (m_ok && ::rename(m_tmp.constData(), m_path.constData()) != 0)
            m_ok = false;
        if (!m_ok)
            ::unlink(m_tmp.constData());
        return m_ok;
    }

private:
    static constexpr size_t kFlushAt = 1 << 20;
    void flush()
    {
        size_t off = 0;
        while (m_ok && off < m_buf.size()) {
            const ssize_t w = ::write(m_fd, m_buf.data() + off, m_buf.size() - off);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                m_ok = false;
            else
                off += size_t(w);
        }
        m_buf.clear();
    }
    QByteArray m_path;
    QByteArray m_tmp;
    int m_fd = -1;
    bool m_ok = false;
    std::string m_buf;
};

// The shared-string index of each distinct text, for a table of a million
// rows: open addressing over a seeded hash of the UTF-16 units, each text's
// hash kept beside it.
class StringIndex {
public:
    StringIndex() : m_slots(1024, -1), m_seed(QRandomGenerator::global()->generate64() | 1) {}

    // The text's index, the next one when it is new.
    int indexOf(const QString &text)
    {
        const quint64 h = hash(text);
        size_t i = size_t(h) & (m_slots.size() - 1);
        for (int s; (s = m_slots[i]) >= 0; i = (i + 1) & (m_slots.size() - 1))
            if (m_hashes[size_t(s)] == h && m_strings.at(s) == text)
                return s;
        const int s = int(m_strings.size());
        m_strings.append(text);
        m_hashes.push_back(h);
        m_slots[i] = s;
        if (m_strings.size() * 2 > qsizetype(m_slots.size()))
            grow();
        return s;
    }
    const QStringList &strings() const { return m_strings; }

private:
    static quint64 mix(quint64 h)
    {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        return h ^ (h >> 33);
    }
    quint64 hash(const QString &text) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
        size_t n = size_t(text.size()) * sizeof(QChar);
        quint64 h = m_seed ^ n;
        for (; n >= 8; p += 8, n -= 8) {
            quint64 k;
            std::memcpy(&k, p, 8);
            h = (h ^ mix(k)) * 0x100000001b3ULL;
        }
        quint64 k = 0;
        std::memcpy(&k, p, n);
        return mix(h ^ mix(k ^ m_seed));
    }
    void grow()
    {
        std::vector<int> table(m_slots.size() * 2, -1);
        const size_t mask = table.size() - 1;
        for (size_t s = 0; s < m_hashes.size(); ++s) {
            size_t i = size_t(m_hashes[s]) & mask;
            while (table[i] >= 0)
                i = (i + 1) & mask;
            table[i] = int(s);
        }
        m_slots.swap(table);
    }

    std::vector<int> m_slots; // -1 empty, else an index into m_strings
    std::vector<quint64> m_hashes;
    QStringList m_strings;
    quint64 m_seed;
};

// Work folders are named after the process that made them, so a later start
// can tell its own leftovers (their process is gone) from a running copy's.
const QString kWorkPrefix = QStringLiteral("ombrix-xlsx-");

// A private (0700) folder made afresh for one operation; ziptmp lives in it.
QString makePrivateFolder()
{
    QByteArray templ = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + kWorkPrefix
                                         + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(templ.data()))
        return QString();
    return QFile::decodeName(templ);
}

// One new folder, private to the user (an existing folder passes).
bool makePrivateSubfolder(const QString &path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(path).isDir());
}

// ------------------------------------------------------------ small parts (pugixml)

bool loadSmallPart(const QString &path, pugi::xml_document &doc, QString *error)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return false;
    }
    const QByteArray bytes = f.readAll();
    const pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                     pugi::parse_default | pugi::parse_doctype);
    if (!r) {
        if (error)
            *error = QStringLiteral("%1 in %2").arg(QString::fromUtf8(r.description()), path);
        return false;
    }
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) {
            if (error)
                *error = QStringLiteral("Document type declarations are not read: %1").arg(path);
            return false;
        }
    }
    return true;
}


pugi::xml_attribute attrLocal(pugi::xml_node node, const char *local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (isLocal(a.name(), local))
            return a;
    return {};
}

template <typename F>
void forEachElementLocal(pugi::xml_node root, const char *local, F f)
{
    // Document order, iterative.
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element && isLocal(n.name(), local))
            f(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling() && n != root)
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

// Shared strings: each si's text, runs joined, phonetic runs left out.
struct SstHandler {
    QStringList *out = nullptr;
    int depth = 0;
    int siDepth = -1;
    int tDepth = -1;
    int rphDepth = -1;
    std::string buf;

    bool start(const char *local, int, const char **)
    {
        ++depth;
        if (depth == 2 && std::strcmp(local, "si") == 0) {
            siDepth = depth;
            buf.clear();
        } else if (siDepth > 0) {
            if (rphDepth < 0 && std::strcmp(local, "rPh") == 0)
                rphDepth = depth;
            else if (rphDepth < 0 && tDepth < 0 && std::strcmp(local, "t") == 0)
                tDepth = depth;
        }
        return true;
    }
    bool end(const char *)
    {
        if (depth == tDepth)
            tDepth = -1;
        if (depth == rphDepth)
            rphDepth = -1;
        if (depth == siDepth) {
            out->append(textOf(buf));
            siDepth = -1;
        }
        --depth;
        return true;
    }
    void text(const char *t, size_t n)
    {
        if (tDepth > 0)
            buf.append(t, n);
    }
};

} // namespace

// ================================================================ instance state

struct SpreadsheetWriter::Impl {
    QString privateRoot;
    // Unpacked files: lower-cased relative name -> relative name as written.
    QHash<QString, QString> files;
    QString workbookPart;
    QStringList sheetParts;  // relative names, in workbook order
    QList<bool> sheetHidden; // whether each is hidden
    bool workbookReadable = false;
    Workbook_Fault unpackFault = Workbook_Fault::None;
    bool sheetsResolved = false;
    xlsxdates::Renderer renderer;
    qint64 sharedStringCells = 0; // text cells of the sheet being written

    ~Impl()
    {
        if (!privateRoot.isEmpty())
            QDir(privateRoot).removeRecursively();
    }
    // The unpacked part of sheet k (1-based) of the loaded workbook, found
    // through the workbook's relationships.
    QString sheetLocation(const QString &work, int k)
    {
        if (work.isEmpty())
            return QString();
        if (!sheetsResolved)
            Read_Sheet_Name();
        QString rel = sheetParts.value(k - 1);
        if (rel.isEmpty())
            rel = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
        auto it = files.find(QDir::cleanPath(rel).toLower());
        return work + QLatin1Char('/') + (it == files.end() ? rel : it.value());
    }
    // What a read of the sheet part at `location` needs of the loaded
    // workbook, copied for a read on any thread.
    Sheet_Source sourceAt(const SpreadsheetWriter &w, const QString &location) const
    {
        Sheet_Source source;
        source.location = location;
        source.sharedStrings = w.sharedStrings();
        source.styles = w.Styles();
        source.formatCodes = w.Styles_Fmt_Code();
        source.date1904 = renderer.date1904();
        return source;
    }
    // Removes the work folder with everything in it.
    void removeWorkFolder()
    {
        if (!privateRoot.isEmpty())
            QDir(privateRoot).removeRecursively();
        privateRoot.clear();
    }
    // Replaces the work folder with a fresh, private one; "" when that fails.
    QString freshWorkFolder()
    {
        removeWorkFolder();
        files.clear();
        workbookPart.clear();
        sheetParts.clear();
        sheetHidden.clear();
        unpackFault = Workbook_Fault::None;
        sheetsResolved = false;
        renderer.setDate1904(false);
        privateRoot = makePrivateFolder();
        if (privateRoot.isEmpty())
            return QString();
        const QString work = privateRoot + QStringLiteral("/ziptmp");
        if (::mkdir(QFile::encodeName(work).constData(), 0700) != 0)
            return QString();
        return work;
    }
};

namespace {
void deleteSharedInstance()
{
    delete spreadsheet;
    spreadsheet = nullptr;
}

SpreadsheetWriter *sharedInstance()
{
    if (!spreadsheet) {
        spreadsheet = new SpreadsheetWriter();
        if (QCoreApplication::instance())
            qAddPostRoutine(deleteSharedInstance);
    }
    return spreadsheet;
}
} // namespace

SpreadsheetWriter::SpreadsheetWriter() : m_impl(std::make_unique<Impl>()) {}
SpreadsheetWriter::~SpreadsheetWriter() = default;

// ================================================================ writer

QString SpreadsheetWriter::ColumnIndexToName(int n)
{
    QString out;
    while (n > 0) {
        out.prepend(QChar(char16_t('A' + (n - 1) % 26)));
        n = (n - 1) / 26;
    }
    return out;
}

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
    const int intStart = i;
    while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9')
        ++i;
    const int intDigits = i - intStart;
    if (intDigits == 0)
        return false;
    if (intDigits > 1 && s.at(intStart) == QLatin1Char('0'))
        return false;
    int fracDigits = 0;
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        const int fracStart = i;
        while (i < n && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9')
            ++i;
        fracDigits = i - fracStart;
        if (fracDigits == 0 || s.at(i - 1) == QLatin1Char('0'))
            return false;
    }
    if (i != n || intDigits + fracDigits > 15)
        return false;
    if (intStart == 1 && intDigits == 1 && s.at(1) == QLatin1Char('0') && fracDigits == 0)
        return false; // "-0"
    return true;
}
} // namespace

bool SpreadsheetWriter::WriteWorksheetData(const QString &location)
{
    const SheetRows rows = data();
    const int C = rows.isEmpty() ? 0 : int(rows.first().size());
    const int N = int(rows.size());
    // Every distinct text once; a cell names its index.
    StringIndex index;
    qint64 textCells = 0;
    PartFile part(location);
    std::string &o = part.buf();
    const QString last = ColumnIndexToName(C) + QString::number(N);
    const std::string lastUtf8 = last.toStdString();
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"";
    o += kMainNs;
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
    std::string spans = "\" spans=\"1:";
    appendInt(spans, C);
    spans += "\">\n";
    std::vector<std::string> letters; // column letters, grown as rows need them
    for (int i = 0; i < N; ++i) {
        const QStringList &row = rows.at(i);
        o += "  <row r=\"";
        appendInt(o, i + 1);
        o += spans;
        for (int j = 0; j < row.size(); ++j) {
            while (int(letters.size()) <= j)
                letters.push_back(ColumnIndexToName(int(letters.size()) + 1).toStdString());
            const QString &cell = row.at(j);
            o += "   <c r=\"";
            o += letters[size_t(j)];
            appendInt(o, i + 1);
            if (isNumberCell(cell)) {
                o += "\">\n    <v>";
                o += cell.toLatin1().constData(); // digits, '-' and '.' only
            } else {
                ++textCells;
                o += "\" t=\"s\">\n    <v>";
                appendInt(o, index.indexOf(cell));
            }
            o += "</v>\n   </c>\n";
        }
        o += "  </row>\n";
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
    setSharedStrings(index.strings());
    m_impl->sharedStringCells = textCells;
    if (!part.commit()) {
        Show_NSLog_Message(QStringLiteral("Error when writing file %1").arg(location));
        return false;
    }
    return true;
}

bool SpreadsheetWriter::WriteSharedStringsXML(const QString &location)
{
    const QStringList strings = sharedStrings();
    PartFile part(location);
    std::string &o = part.buf();
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"";
    o += kMainNs;
    o += "\"";
    if (strings.isEmpty()) {
        o += "/>\n";
    } else {
        o += " count=\"";
        appendInt(o, qMax(m_impl->sharedStringCells, qint64(strings.size())));
        o += "\" uniqueCount=\"";
        appendInt(o, strings.size());
        o += "\">\n";
        for (const QString &s : strings) {
            o += needsPreserve(s) ? " <si>\n  <t xml:space=\"preserve\">" : " <si>\n  <t>";
            appendXmlText(o, s);
            o += "</t>\n </si>\n";
            part.maybeFlush();
        }
        o += "</sst>\n";
    }
    if (!part.commit()) {
        Show_NSLog_Message(QStringLiteral("Error when writing file %1").arg(location));
        return false;
    }
    return true;
}

bool SpreadsheetWriter::WriteWorkbook(const QUrl &fileUrl, const SheetRows &withData, bool hasTitleRow)
{
    if (!fileUrl.isLocalFile()) {
        Show_NSLog_Message(QStringLiteral("Not a local file: %1").arg(fileUrl.toString()));
        return false;
    }
    return WriteWorkbook(fileUrl.toLocalFile(), withData, hasTitleRow);
}

bool SpreadsheetWriter::WriteWorkbook(const QString &path, const SheetRows &withData, bool)
{
    SpreadsheetWriter *self = sharedInstance();
    self->setData(withData);
    if (path.isEmpty() || withData.isEmpty() || withData.first().isEmpty()) {
        Show_NSLog_Message(QStringLiteral("Nothing to export to %1").arg(path));
        return false;
    }
    // Spreadsheet programs drop what lies beyond a sheet's limits without a
    // word: such a table is refused, not written short.
    qsizetype widest = 0;
    for (const QStringList &row : withData)
        widest = qMax(widest, row.size());
    if (withData.size() > kMaxRows || widest > kMaxColumns) {
        Show_NSLog_Message(QStringLiteral("A sheet holds at most %1 rows and %2 columns; the table has %3 rows and %4 columns: %5")
                               .arg(kMaxRows).arg(kMaxColumns).arg(withData.size()).arg(widest).arg(path));
        self->setData({});
        return false;
    }
    const QString work = self->m_impl->freshWorkFolder();
    self->setTmpDir(work);
    // The package holds the numbers and messages in clear text: it goes as
    // soon as the export has ended, whatever its outcome.
    struct EndOfExport {
        SpreadsheetWriter *self;
        ~EndOfExport()
        {
            self->m_impl->removeWorkFolder();
            self->setTmpDir(QString());
        }
    } endOfExport{self};
    if (work.isEmpty() || !makePrivateSubfolder(work + QStringLiteral("/xl"))
        || !makePrivateSubfolder(work + QStringLiteral("/xl/worksheets"))) {
        Show_NSLog_Message(QStringLiteral("Cannot create the work folder %1").arg(work));
        return false;
    }
    const QString templ = platform::Paths::resourceFolder() + QStringLiteral("/Template.xlsx");
    const ZipArchive::UnpackResult unpacked = ZipArchive::unpack(templ, work);
    if (!unpacked.ok) {
        // Without the template the package would lack its workbook part.
        Show_NSLog_Message(unpacked.error);
        return false;
    }
    if (!self->WriteWorksheetData(work + QStringLiteral("/xl/worksheets/sheet1.xml"))
        || !self->WriteSharedStringsXML(work + QStringLiteral("/xl/sharedStrings.xml")))
        return false;

    QStringList entries;
    for (const QFileInfo &fi : QDir(work).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        entries << fi.filePath();
    if (entries.isEmpty()) {
        Show_NSLog_Message(QStringLiteral("Cannot list the work folder %1").arg(work));
        return false;
    }
    // The archive goes to a temporary file beside the target that then takes
    // its name, so a failed export leaves an existing file as it was.
    const QFileInfo target(path);
    QByteArray tmp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        Show_NSLog_Message(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    QString error;
    const bool zipped = ZipArchive::create(QFile::decodeName(tmp), entries, &error);
    // Nothing reads the exported table or its strings again; a million-row
    // export should not stay in memory until the next one.
    self->setData({});
    self->setSharedStrings({});
    if (!zipped || ::rename(tmp.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        if (error.isEmpty())
            error = QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(tmp.constData());
        Show_NSLog_Message(error);
        return false;
    }
    return true;
}

// ================================================================ reader

namespace {

QString partPath(const QString &work, const QHash<QString, QString> &files, const QString &relative)
{
    const QString clean = QDir::cleanPath(relative);
    auto it = files.find(clean.toLower());
    if (it == files.end())
        return QString();
    return work + QLatin1Char('/') + it.value();
}

// The relationships of a part: id -> (type, target resolved against the part).
QHash<QString, QPair<QString, QString>> readRels(const QString &work, const QHash<QString, QString> &files, const QString &part)
{
    QHash<QString, QPair<QString, QString>> rels;
    const QString folder = QFileInfo(part).path() == QLatin1String(".") ? QString() : QFileInfo(part).path();
    const QString relsName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
                           + QFileInfo(part).fileName() + QStringLiteral(".rels");
    pugi::xml_document doc;
    if (!loadSmallPart(partPath(work, files, relsName), doc, nullptr))
        return rels;
    forEachElementLocal(doc, "Relationship", [&](pugi::xml_node n) {
        if (QString::fromUtf8(attrLocal(n, "TargetMode").value()).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            return;
        QString target = QString::fromUtf8(attrLocal(n, "Target").value());
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (target.startsWith(QLatin1Char('/')))
            target = target.mid(1);
        else if (!folder.isEmpty())
            target = folder + QLatin1Char('/') + target;
        rels.insert(QString::fromUtf8(attrLocal(n, "Id").value()),
                    qMakePair(QString::fromUtf8(attrLocal(n, "Type").value()), QDir::cleanPath(target)));
    });
    return rels;
}

QString relOfType(const QHash<QString, QPair<QString, QString>> &rels, const char *suffix)
{
    for (auto it = rels.cbegin(); it != rels.cend(); ++it)
        if (it.value().first.endsWith(QLatin1String(suffix)))
            return it.value().second;
    return QString();
}

QString workbookPartOf(const QString &work, const QHash<QString, QString> &files)
{
    const QString viaRels = relOfType(readRels(work, files, QStringLiteral("")), "/officeDocument");
    if (!viaRels.isEmpty() && files.contains(viaRels.toLower()))
        return viaRels;
    return QStringLiteral("xl/workbook.xml");
}

} // namespace

namespace {

// Shared strings: each si's text, runs joined; a malformed part keeps the
// strings before the fault (logged).
QStringList readSharedStringsPart(const QString &location)
{
    QStringList strings;
    SstHandler h;
    h.out = &strings;
    QString error;
    if (!location.isEmpty() && !streamPart(location, h, &error))
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
    return strings;
}

// The numFmtId of every cell format, and the custom formats' id and code.
void readStylesPart(const QString &location, QStringList &styles, QList<QPair<QString, QString>> &codes)
{
    styles.clear();
    codes.clear();
    pugi::xml_document doc;
    if (!loadSmallPart(location, doc, nullptr))
        return;
    const pugi::xml_node root = doc.document_element();
    forEachElementLocal(root, "cellXfs", [&](pugi::xml_node xfs) {
        for (pugi::xml_node xf = xfs.first_child(); xf; xf = xf.next_sibling())
            if (xf.type() == pugi::node_element) {
                const pugi::xml_attribute id = attrLocal(xf, "numFmtId");
                styles << (id ? QString::fromUtf8(id.value()) : QStringLiteral("0")); // absent means General
            }
    });
    forEachElementLocal(root, "numFmts", [&](pugi::xml_node fmts) {
        for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling())
            if (f.type() == pugi::node_element)
                codes << qMakePair(QString::fromUtf8(attrLocal(f, "numFmtId").value()),
                                   QString::fromUtf8(attrLocal(f, "formatCode").value()));
    });
}

// The sheets of the workbook part, in workbook order, each with its part
// found through the workbook's relationships, and the date system.
struct Sheet_List {
    QStringList names;
    QStringList parts;
    QList<bool> hidden;
    bool date1904 = false;
    bool readable = false; // the workbook part could be parsed
};

Sheet_List readSheetList(const QString &work, const QHash<QString, QString> &files, const QString &workbookPart)
{
    Sheet_List list;
    pugi::xml_document doc;
    if (work.isEmpty() || !loadSmallPart(partPath(work, files, workbookPart), doc, nullptr))
        return list;
    list.readable = true;
    // The date system: "1" or "true" (xsd:boolean) means 1904.
    forEachElementLocal(doc.document_element(), "workbookPr", [&](pugi::xml_node n) {
        const QString v = QString::fromUtf8(attrLocal(n, "date1904").value()).trimmed();
        list.date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    });
    const auto rels = readRels(work, files, workbookPart);
    int k = 0;
    forEachElementLocal(doc.document_element(), "sheet", [&](pugi::xml_node n) {
        ++k;
        list.names << QString::fromUtf8(attrLocal(n, "name").value());
        // "hidden", or "veryHidden" (shown again only by a macro).
        const QString state = QString::fromUtf8(attrLocal(n, "state").value()).trimmed();
        list.hidden << (state.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0
                        || state.compare(QLatin1String("veryHidden"), Qt::CaseInsensitive) == 0);
        const pugi::xml_attribute rid = attrLocal(n, "id");
        QString part = rels.value(QString::fromUtf8(rid.value())).second;
        if (part.isEmpty())
            part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
        list.parts << part;
    });
    return list;
}

// Reads that need no stop: the main-thread entry points run to the end.
const std::atomic<int> kNoStop{0};

} // namespace

struct SpreadsheetWriter::Unpacked_Workbook {
    QString privateRoot; // removed with everything in it unless installed
    QString work;        // the "ziptmp" folder inside it
    QHash<QString, QString> files;
    QString workbookPart;
    QStringList sharedStrings;
    QStringList styles;
    QList<QPair<QString, QString>> formatCodes;
    Sheet_List sheets;
    Workbook_Fault fault = Workbook_Fault::None; // an unpack that failed

    ~Unpacked_Workbook()
    {
        if (!privateRoot.isEmpty())
            QDir(privateRoot).removeRecursively();
    }
};

std::shared_ptr<SpreadsheetWriter::Unpacked_Workbook> SpreadsheetWriter::Unpack_Workbook(const QString &path)
{
    auto wb = std::make_shared<Unpacked_Workbook>();
    wb->privateRoot = makePrivateFolder();
    if (!wb->privateRoot.isEmpty()) {
        wb->work = wb->privateRoot + QStringLiteral("/ziptmp");
        if (::mkdir(QFile::encodeName(wb->work).constData(), 0700) != 0)
            wb->work.clear();
    }
    if (wb->work.isEmpty()) {
        Show_NSLog_Message(QStringLiteral("Cannot create the work folder"));
        wb->fault = Workbook_Fault::Not_Unpacked;
        return wb;
    }
    const ZipArchive::UnpackResult r = ZipArchive::unpack(path, wb->work);
    if (!r.ok) {
        Show_NSLog_Message(r.error);
        switch (r.fault) {
        case ZipArchive::Fault::Unreadable: wb->fault = Workbook_Fault::Unreadable; break;
        case ZipArchive::Fault::Not_An_Archive: wb->fault = Workbook_Fault::Not_A_Workbook; break;
        case ZipArchive::Fault::Too_Large: wb->fault = Workbook_Fault::Too_Large; break;
        case ZipArchive::Fault::Local: wb->fault = Workbook_Fault::Not_Unpacked; break;
        case ZipArchive::Fault::None:
        case ZipArchive::Fault::Damaged: wb->fault = Workbook_Fault::Damaged; break;
        }
        // Nothing of a refused archive is read.
        QDir(wb->work).removeRecursively();
        makePrivateSubfolder(wb->work);
        return wb;
    }
    for (const QString &f : r.files)
        wb->files.insert(QDir::cleanPath(f).toLower(), QDir::cleanPath(f));
    wb->workbookPart = workbookPartOf(wb->work, wb->files);
    const auto rels = readRels(wb->work, wb->files, wb->workbookPart);
    QString sst = relOfType(rels, "/sharedStrings");
    if (sst.isEmpty())
        sst = QStringLiteral("xl/sharedStrings.xml");
    QString styles = relOfType(rels, "/styles");
    if (styles.isEmpty())
        styles = QStringLiteral("xl/styles.xml");
    wb->sharedStrings = readSharedStringsPart(partPath(wb->work, wb->files, sst));
    readStylesPart(partPath(wb->work, wb->files, styles), wb->styles, wb->formatCodes);
    wb->sheets = readSheetList(wb->work, wb->files, wb->workbookPart);
    return wb;
}

QStringList SpreadsheetWriter::Install_Workbook(std::shared_ptr<Unpacked_Workbook> wb)
{
    SpreadsheetWriter *self = sharedInstance();
    Impl &d = *self->m_impl;
    Excel_Sheet_Columns = 1;
    d.removeWorkFolder();
    d.files.clear();
    d.workbookPart.clear();
    d.sheetParts.clear();
    d.sheetHidden.clear();
    d.unpackFault = Workbook_Fault::None;
    d.renderer.setDate1904(false);
    if (!wb)
        wb = std::make_shared<Unpacked_Workbook>();
    d.privateRoot = std::exchange(wb->privateRoot, QString());
    d.files = std::move(wb->files);
    d.workbookPart = std::move(wb->workbookPart);
    d.sheetParts = wb->sheets.parts;
    d.sheetHidden = wb->sheets.hidden;
    d.workbookReadable = wb->sheets.readable;
    d.unpackFault = wb->fault;
    d.sheetsResolved = true;
    d.renderer.setDate1904(wb->sheets.date1904);
    self->setTmpDir(wb->work);
    self->setSharedStrings(wb->sharedStrings);
    self->setStyles(wb->styles);
    self->setStyles_Fmt_Code(wb->formatCodes);
    return std::move(wb->sheets.names);
}

SheetRows SpreadsheetWriter::ReadWorkbook(const QString &path, bool only_col)
{
    SpreadsheetWriter *self = sharedInstance();
    if (only_col)
        Install_Workbook(Unpack_Workbook(path));
    else
        self->ReadData(self->m_impl->sheetLocation(self->tmpDir(), Excel_Sheet_Number));
    return self->data();
}

void SpreadsheetWriter::ReadSharedStrings(const QString &location) { setSharedStrings(readSharedStringsPart(location)); }

void SpreadsheetWriter::Read_All_Styles(const QString &location)
{
    QStringList styles;
    QList<QPair<QString, QString>> codes;
    readStylesPart(location, styles, codes);
    setStyles(styles);
    setStyles_Fmt_Code(codes);
}

QStringList SpreadsheetWriter::Read_Sheet_Name()
{
    if (!spreadsheet)
        return {};
    Impl &d = *spreadsheet->m_impl;
    const Sheet_List list = readSheetList(spreadsheet->tmpDir(), d.files, d.workbookPart);
    d.sheetParts = list.parts;
    d.sheetHidden = list.hidden;
    d.workbookReadable = list.readable;
    d.sheetsResolved = true;
    d.renderer.setDate1904(list.date1904);
    return list.names;
}

bool SpreadsheetWriter::Loaded_Workbook_Has_Sheets()
{
    if (!spreadsheet || spreadsheet->tmpDir().isEmpty())
        return false;
    Impl &d = *spreadsheet->m_impl;
    if (!d.sheetsResolved)
        Read_Sheet_Name();
    return !d.sheetParts.isEmpty() && !partPath(spreadsheet->tmpDir(), d.files, d.sheetParts.first()).isEmpty();
}

Workbook_Fault SpreadsheetWriter::Loaded_Workbook_Fault()
{
    if (!spreadsheet)
        return Workbook_Fault::Not_Unpacked;
    Impl &d = *spreadsheet->m_impl;
    if (d.unpackFault != Workbook_Fault::None)
        return d.unpackFault;
    if (spreadsheet->tmpDir().isEmpty())
        return Workbook_Fault::Not_Unpacked;
    if (Loaded_Workbook_Has_Sheets())
        return Workbook_Fault::None;
    if (partPath(spreadsheet->tmpDir(), d.files, d.workbookPart).isEmpty())
        return Workbook_Fault::Not_A_Workbook;
    return d.workbookReadable && d.sheetParts.isEmpty() ? Workbook_Fault::No_Sheet : Workbook_Fault::Damaged;
}

QList<bool> SpreadsheetWriter::Loaded_Sheets_Hidden()
{
    if (!spreadsheet)
        return {};
    Impl &d = *spreadsheet->m_impl;
    if (!d.sheetsResolved)
        Read_Sheet_Name();
    return d.sheetHidden;
}

void SpreadsheetWriter::Release_Data()
{
    if (!spreadsheet)
        return;
    spreadsheet->m_impl->removeWorkFolder();
    spreadsheet->m_impl->files.clear();
    spreadsheet->m_impl->sheetParts.clear();
    spreadsheet->m_impl->sheetHidden.clear();
    spreadsheet->m_impl->unpackFault = Workbook_Fault::None;
    spreadsheet->m_impl->sheetsResolved = false;
    spreadsheet->setTmpDir(QString());
}

int SpreadsheetWriter::Remove_Stale_Work_Folders()
{
    int removed = 0;
    const QString temp = QDir::tempPath();
    const QStringList names = QDir(temp).entryList({kWorkPrefix + QStringLiteral("*")},
                                                   QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // "ombrix-xlsx-<pid>-XXXXXX"
        const QStringList parts = name.mid(kWorkPrefix.size()).split(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = parts.size() == 2 ? parts[0].toLongLong(&ok) : 0;
        if (!ok || pid <= 0 || pid > INT_MAX)
            continue;
        const QString path = temp + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // Still ours while its process lives (this one, or a copy running now).
        if (pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

Sheet_Source SpreadsheetWriter::Loaded_Sheet_Source(int sheetNumber)
{
    if (!spreadsheet)
        return Sheet_Source();
    Impl &d = *spreadsheet->m_impl;
    return d.sourceAt(*spreadsheet, d.sheetLocation(spreadsheet->tmpDir(), sheetNumber));
}

SheetRows SpreadsheetWriter::ReadData_only_column()
{
    SpreadsheetWriter *self = sharedInstance();
    self->setData({});
    Sheet_Header header;
    QString error;
    const Sheet_Read r = Read_Sheet_Header(Loaded_Sheet_Source(Excel_Sheet_Number), kNoStop, header, &error);
    if (r == Sheet_Read::Out_Of_Range)
        throw SheetRangeError(error.toStdString());
    if (r == Sheet_Read::Malformed)
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
    if (header.columns >= 0)
        Excel_Sheet_Columns = header.columns;
    self->setData(header.titles);
    return header.titles;
}

bool SpreadsheetWriter::Read_Sheet_Rows(const QString &location, const std::function<bool(const SheetRowCells &)> &row)
{
    int columns = 0;
    QString error;
    const Sheet_Read r = ::Read_Sheet_Rows(m_impl->sourceAt(*this, location), {}, -1, kNoStop, row, &columns, &error);
    if (r == Sheet_Read::Out_Of_Range)
        throw SheetRangeError(error.toStdString());
    Excel_Sheet_Columns = qMax(int(Excel_Sheet_Columns), columns);
    if (r == Sheet_Read::Malformed) {
        // What was read before the fault has been handed out.
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
        return false;
    }
    return true;
}

bool SpreadsheetWriter::Read_Sheet_Rows(const std::function<bool(const SheetRowCells &)> &row)
{
    SpreadsheetWriter *self = sharedInstance();
    return self->Read_Sheet_Rows(self->m_impl->sheetLocation(self->tmpDir(), Excel_Sheet_Number), row);
}

void SpreadsheetWriter::ReadData(const QString &location)
{
    setData({});
    SheetRows rows;
    Read_Sheet_Rows(location, [&rows](const SheetRowCells &cells) {
        QStringList r;
        if (!cells.isEmpty()) {
            r.resize(cells.last().column + 1);
            for (const SheetCell &c : cells)
                r[c.column] = c.text;
        }
        rows.append(r);
        return true;
    });
    setData(rows);
}

QString SpreadsheetWriter::Get_Date_Time_Format_String(int numFmtId)
{
    return Date_Pattern_Of(numFmtId, Styles_Fmt_Code());
}

QString SpreadsheetWriter::Excel_Xml_Date_To_String(const QString &text, const QString &final_date_format)
{
    return m_impl->renderer.toText(text, final_date_format);
}

// ================================================================ members

SheetRows SpreadsheetWriter::data() const { std::lock_guard<std::mutex> l(m_mutex); return m_data; }
void SpreadsheetWriter::setData(const SheetRows &v) { std::lock_guard<std::mutex> l(m_mutex); m_data = v; }
QStringList SpreadsheetWriter::sharedStrings() const { std::lock_guard<std::mutex> l(m_mutex); return m_sharedStrings; }
void SpreadsheetWriter::setSharedStrings(const QStringList &v) { std::lock_guard<std::mutex> l(m_mutex); m_sharedStrings = v; }
QString SpreadsheetWriter::tmpDir() const { std::lock_guard<std::mutex> l(m_mutex); return m_tmpDir; }
void SpreadsheetWriter::setTmpDir(const QString &v) { std::lock_guard<std::mutex> l(m_mutex); m_tmpDir = v; }
QStringList SpreadsheetWriter::Styles() const { std::lock_guard<std::mutex> l(m_mutex); return m_Styles; }
void SpreadsheetWriter::setStyles(const QStringList &v) { std::lock_guard<std::mutex> l(m_mutex); m_Styles = v; }
QList<QPair<QString, QString>> SpreadsheetWriter::Styles_Fmt_Code() const { std::lock_guard<std::mutex> l(m_mutex); return m_Styles_Fmt_Code; }
void SpreadsheetWriter::setStyles_Fmt_Code(const QList<QPair<QString, QString>> &v) { std::lock_guard<std::mutex> l(m_mutex); m_Styles_Fmt_Code = v; }

// ================================================================ free functions

quint8 Asc_Val(const QString &text) { return text.isEmpty() ? 0 : quint8(text.at(0).unicode() & 0xFF); }

QString Get_Column_Char_Str(const QString &ref)
{
    for (int i = 0; i < ref.size(); ++i)
        if (ref.at(i) >= QLatin1Char('1') && ref.at(i) <= QLatin1Char('9'))
            return ref.left(i);
    return ref;
}

int Get_Col_index(const QString &letters, int base)
{
    // Bijective base 26 over A..Z; -1 for anything else or beyond XFD.
    if (letters.isEmpty())
        return -1;
    long long v = 0;
    for (QChar ch : letters) {
        const int c = Asc_Val(QString(ch.toUpper()));
        if (c < 'A' || c > 'Z')
            return -1;
        v = v * 26 + (c - 64);
        if (v > kMaxColumns)
            return -1;
    }
    return int(v) - (base - 64);
}
