#include "EXCEL_XLSX/SpreadsheetWriter.h"

#include "EXCEL_XLSX/XlsxDates.h"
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

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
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

namespace {

constexpr int kMaxColumns = 16384; // A to XFD
constexpr int kMaxRows = 1048576;   // the rows a sheet can hold

const char *const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// ------------------------------------------------------------ small helpers

// The integer value of a text: optional leading blanks and a sign, then the
// digits up to the first other character; clamped to the 32-bit range.
int intValue(const char *p, size_t n)
{
    size_t i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r'))
        ++i;
    bool neg = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
        neg = p[i++] == '-';
    long long v = 0;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        v = v * 10 + (p[i++] - '0');
        if (v > (1LL << 32))
            v = 1LL << 32;
    }
    if (neg)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}
int intValue(const std::string &s) { return intValue(s.data(), s.size()); }
int intValue(const QString &s)
{
    const QByteArray b = s.toUtf8();
    return intValue(b.constData(), size_t(b.size()));
}

bool isLocal(const char *name, const char *local)
{
    const char *colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

// "_xHHHH_" escapes of characters XML cannot hold, read back.
QString decodeEscapes(const QString &s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('_') && i + 6 < s.size() && s.at(i + 1) == QLatin1Char('x') && s.at(i + 6) == QLatin1Char('_')) {
            auto hex = [](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                    || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
            };
            bool ok = hex(s.at(i + 2)) && hex(s.at(i + 3)) && hex(s.at(i + 4)) && hex(s.at(i + 5));
            const uint code = ok ? QStringView(s).mid(i + 2, 4).toUInt(&ok, 16) : 0;
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += s.at(i);
    }
    return out;
}

// UTF-8 text of a part as a string, escapes decoded.
QString textOf(const std::string &utf8)
{
    const QString s = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return utf8.find("_x") == std::string::npos ? s : decodeEscapes(s);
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

// ------------------------------------------------------------ streaming parts (libxml2 SAX)

// Streams one part through libxml2's SAX2 interface: no DTD, no entities but
// the predefined ones, no network. `Handler` gets start/end/characters.
template <typename Handler>
bool streamPart(const QString &path, Handler &h, QString *error)
{
    struct Ctx {
        Handler *h = nullptr;
        xmlParserCtxtPtr ctxt = nullptr;
        QString failure;
        bool stoppedByUs = false;
    } ctx;
    ctx.h = &h;

    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void *p, const xmlChar *local, const xmlChar *, const xmlChar *, int, const xmlChar **,
                            int nAttrs, int, const xmlChar **attrs) {
        auto *c = static_cast<Ctx *>(p);
        if (!c->h->start(reinterpret_cast<const char *>(local), nAttrs, reinterpret_cast<const char **>(attrs))) {
            c->stoppedByUs = true;
            xmlStopParser(c->ctxt);
        }
    };
    sax.endElementNs = [](void *p, const xmlChar *local, const xmlChar *, const xmlChar *) {
        auto *c = static_cast<Ctx *>(p);
        if (!c->h->end(reinterpret_cast<const char *>(local))) {
            c->stoppedByUs = true;
            xmlStopParser(c->ctxt);
        }
    };
    sax.characters = [](void *p, const xmlChar *text, int len) {
        static_cast<Ctx *>(p)->h->text(reinterpret_cast<const char *>(text), size_t(len));
    };
    sax.cdataBlock = sax.characters;
    sax.internalSubset = [](void *p, const xmlChar *, const xmlChar *, const xmlChar *) {
        auto *c = static_cast<Ctx *>(p);
        c->failure = QStringLiteral("Document type declarations are not read");
        xmlStopParser(c->ctxt);
    };
    sax.entityDecl = [](void *p, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
        auto *c = static_cast<Ctx *>(p);
        c->failure = QStringLiteral("Entity declarations are not read");
        xmlStopParser(c->ctxt);
    };
    sax.serror = [](void *p, xmlErrorPtr err) {
        auto *c = static_cast<Ctx *>(p);
        if (c->failure.isEmpty() && err && err->level >= XML_ERR_ERROR)
            c->failure = QString::fromUtf8(err->message ? err->message : "XML error").trimmed();
    };

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (path.isEmpty() || fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return false;
    }
    // Pulls the part from the file as the parser needs it.
    struct Source {
        int fd;
        bool failed = false;
    } src{fd};
    ctx.ctxt = xmlCreateIOParserCtxt(
        &sax, &ctx,
        [](void *p, char *buf, int len) -> int {
            auto *s = static_cast<Source *>(p);
            for (;;) {
                const ssize_t n = ::read(s->fd, buf, size_t(len));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    s->failed = true;
                return n < 0 ? -1 : int(n);
            }
        },
        nullptr, &src, XML_CHAR_ENCODING_NONE);
    if (!ctx.ctxt) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("Cannot read %1").arg(path);
        return false;
    }
    xmlCtxtUseOptions(ctx.ctxt, XML_PARSE_NONET);
    const int rc = xmlParseDocument(ctx.ctxt);
    bool ok = ctx.stoppedByUs || (rc == 0 && ctx.failure.isEmpty() && !src.failed);
    if (src.failed && ctx.failure.isEmpty())
        ctx.failure = QStringLiteral("Cannot read %1").arg(path);
    if (ok && !ctx.stoppedByUs && !ctx.ctxt->wellFormed)
        ok = false;
    xmlFreeParserCtxt(ctx.ctxt);
    ::close(fd);
    if (!ok && error)
        *error = (ctx.failure.isEmpty() ? QStringLiteral("Malformed XML") : ctx.failure) + QStringLiteral(" in ") + path;
    return ok;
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

int columnFromRef(const char *ref, size_t n, bool *ok)
{
    // Letters before the first digit; A..XFD.
    size_t i = 0;
    long long v = 0;
    while (i < n) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        v = v * 26 + (c - 'A' + 1);
        if (v > kMaxColumns)
            break;
        ++i;
    }
    *ok = i > 0 && v >= 1 && v <= kMaxColumns && (i == n || (ref[i] >= '0' && ref[i] <= '9'));
    return int(v) - 1;
}

} // namespace

// ================================================================ instance state

struct SpreadsheetWriter::Impl {
    QString privateRoot;
    // Unpacked files: lower-cased relative name -> relative name as written.
    QHash<QString, QString> files;
    QString workbookPart;
    QStringList sheetParts;  // relative names, in workbook order
    bool sheetsResolved = false;
    QHash<int, QString> patternById;
    xlsxdates::Renderer renderer;
    qint64 sharedStringCells = 0; // text cells of the sheet being written

    ~Impl()
    {
        if (!privateRoot.isEmpty())
            QDir(privateRoot).removeRecursively();
    }
    // The unpacked part of sheet Excel_Sheet_Number (1-based) of the loaded
    // workbook, found through the workbook's relationships.
    QString chosenSheetLocation(const QString &work)
    {
        if (work.isEmpty())
            return QString();
        const int k = Excel_Sheet_Number;
        QString rel = sheetParts.value(k - 1);
        if (rel.isEmpty())
            rel = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
        auto it = files.find(QDir::cleanPath(rel).toLower());
        return work + QLatin1Char('/') + (it == files.end() ? rel : it.value());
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
        sheetsResolved = false;
        patternById.clear();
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

SheetRows SpreadsheetWriter::ReadWorkbook(const QString &path, bool only_col)
{
    SpreadsheetWriter *self = sharedInstance();
    if (!only_col) {
        if (!self->m_impl->sheetsResolved)
            Read_Sheet_Name();
        self->ReadData(self->m_impl->chosenSheetLocation(self->tmpDir()));
        return self->data();
    }
    Excel_Sheet_Columns = 1;
    Impl &d = *self->m_impl;
    const QString work = d.freshWorkFolder();
    self->setTmpDir(work);
    self->setSharedStrings({});
    self->setStyles({});
    self->setStyles_Fmt_Code({});
    if (work.isEmpty()) {
        Show_NSLog_Message(QStringLiteral("Cannot create the work folder"));
        return self->data();
    }
    const ZipArchive::UnpackResult r = ZipArchive::unpack(path, work);
    if (!r.ok)
        Show_NSLog_Message(r.error);
    if (!r.ok) {
        // Nothing of a refused archive is read.
        QDir(work).removeRecursively();
        makePrivateSubfolder(work);
        return self->data();
    }
    for (const QString &f : r.files)
        d.files.insert(QDir::cleanPath(f).toLower(), QDir::cleanPath(f));
    d.workbookPart = workbookPartOf(work, d.files);
    const auto rels = readRels(work, d.files, d.workbookPart);
    QString sst = relOfType(rels, "/sharedStrings");
    if (sst.isEmpty())
        sst = QStringLiteral("xl/sharedStrings.xml");
    QString styles = relOfType(rels, "/styles");
    if (styles.isEmpty())
        styles = QStringLiteral("xl/styles.xml");
    self->ReadSharedStrings(partPath(work, d.files, sst));
    self->Read_All_Styles(partPath(work, d.files, styles));
    Read_Sheet_Name();
    return self->data();
}

void SpreadsheetWriter::ReadSharedStrings(const QString &location)
{
    QStringList strings;
    SstHandler h;
    h.out = &strings;
    QString error;
    // A malformed part keeps the strings before the fault.
    if (!location.isEmpty() && !streamPart(location, h, &error))
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
    setSharedStrings(strings);
}

void SpreadsheetWriter::Read_All_Styles(const QString &location)
{
    QStringList styles;
    QList<QPair<QString, QString>> codes;
    pugi::xml_document doc;
    if (loadSmallPart(location, doc, nullptr)) {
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
    setStyles(styles);
    setStyles_Fmt_Code(codes);
    m_impl->patternById.clear();
}

QStringList SpreadsheetWriter::Read_Sheet_Name()
{
    if (!spreadsheet)
        return {};
    Impl &d = *spreadsheet->m_impl;
    const QString work = spreadsheet->tmpDir();
    QStringList names;
    d.sheetParts.clear();
    d.sheetsResolved = true;
    pugi::xml_document doc;
    if (work.isEmpty() || !loadSmallPart(partPath(work, d.files, d.workbookPart), doc, nullptr))
        return names;
    // The date system: "1" or "true" (xsd:boolean) means 1904.
    forEachElementLocal(doc.document_element(), "workbookPr", [&](pugi::xml_node n) {
        const QString v = QString::fromUtf8(attrLocal(n, "date1904").value()).trimmed();
        d.renderer.setDate1904(v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    });
    const auto rels = readRels(work, d.files, d.workbookPart);
    int k = 0;
    forEachElementLocal(doc.document_element(), "sheet", [&](pugi::xml_node n) {
        ++k;
        names << QString::fromUtf8(attrLocal(n, "name").value());
        const pugi::xml_attribute rid = attrLocal(n, "id");
        QString part = rels.value(QString::fromUtf8(rid.value())).second;
        if (part.isEmpty())
            part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
        d.sheetParts << part;
    });
    return names;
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

void SpreadsheetWriter::Release_Data()
{
    if (!spreadsheet)
        return;
    spreadsheet->m_impl->removeWorkFolder();
    spreadsheet->m_impl->files.clear();
    spreadsheet->m_impl->sheetParts.clear();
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

namespace {

// Walks a sheet part: the first dimension, then the rows of the first
// sheetData, cell by cell, without building a document tree. A row holds
// only its non-empty cells, so a sheet's width costs nothing per row.
struct SheetHandler {
    enum Mode { Header, Rows };
    Mode mode = Rows;
    SpreadsheetWriter *self = nullptr;
    const QStringList *sst = nullptr;
    const QStringList *styles = nullptr;
    std::function<QString(int)> patternFor;
    // Rows mode: every row as it ends; false stops the read.
    std::function<bool(const SheetRowCells &)> onRow;

    // results
    int dimensionColumns = -1; // -1: no dimension seen
    int columns = 0;           // 1 + the last column of any cell present
    int rowCount = 0;          // rows ended
    SheetRowCells header;      // Header mode: the first row
    QString failure;           // a range failure, thrown after the parse
    bool done = false;         // the read ended where it meant to

    // walk state
    int depth = 0;
    bool sawDimension = false;
    bool sawSheetData = false;
    bool inSheetData = false;
    bool inRow = false;
    bool countOnly = false; // Header mode past the first row: columns only
    SheetRowCells cells;
    bool ordered = true;
    int prevCol = -1;
    // cell state
    bool inCell = false;
    int col = 0;
    std::string ref, type, styleAttr;
    bool hasV = false;
    std::string v;
    int vDepth = -1, isDepth = -1, tDepth = -1, rphDepth = -1;
    std::string inlineText;
    bool hasInline = false;

    static bool attr(int n, const char **a, const char *name, std::string &out)
    {
        for (int i = 0; i < n; ++i) {
            const char **at = a + 5 * i; // localname, prefix, URI, value, end
            if (at[1] == nullptr && std::strcmp(at[0], name) == 0) {
                out.assign(at[3], size_t(at[4] - at[3]));
                return true;
            }
        }
        out.clear();
        return false;
    }

    void readDimension(int nAttrs, const char **attrs)
    {
        std::string r;
        attr(nAttrs, attrs, "ref", r);
        const QString qref = QString::fromUtf8(r.data(), qsizetype(r.size()));
        const int colon = int(qref.indexOf(QLatin1Char(':')));
        const QString lastCell = Trim_Str(colon >= 0 ? qref.mid(colon + 1) : qref);
        if (lastCell.isEmpty()) {
            dimensionColumns = 0;
            return;
        }
        const QByteArray b = lastCell.toUtf8();
        bool ok = false;
        size_t letters = 0;
        while (letters < size_t(b.size()) && !(b[letters] >= '0' && b[letters] <= '9'))
            ++letters;
        const int c = columnFromRef(b.constData(), letters, &ok);
        // A reference beyond XFD says nothing: the cells decide.
        dimensionColumns = ok ? c + 1 : -1;
    }

    bool start(const char *local, int nAttrs, const char **attrs)
    {
        ++depth;
        if (depth == 2) {
            if (!sawDimension && std::strcmp(local, "dimension") == 0) {
                sawDimension = true;
                readDimension(nAttrs, attrs);
            } else if (!sawSheetData && std::strcmp(local, "sheetData") == 0) {
                sawSheetData = true;
                inSheetData = true;
            }
            return true;
        }
        if (!inSheetData)
            return true;
        if (depth == 3 && std::strcmp(local, "row") == 0) {
            inRow = true;
            prevCol = -1;
            cells.clear();
            ordered = true;
            return true;
        }
        if (inRow && depth == 4 && std::strcmp(local, "c") == 0) {
            inCell = true;
            hasV = hasInline = false;
            v.clear();
            inlineText.clear();
            attr(nAttrs, attrs, "t", type);
            attr(nAttrs, attrs, "s", styleAttr);
            if (attr(nAttrs, attrs, "r", ref) && !ref.empty()) {
                bool ok = false;
                size_t letters = 0;
                while (letters < ref.size() && !(ref[letters] >= '0' && ref[letters] <= '9'))
                    ++letters;
                col = columnFromRef(ref.data(), letters, &ok);
                if (!ok) {
                    if (countOnly) {
                        col = -1; // the row read reports it
                        return true;
                    }
                    failure = QStringLiteral("Cell reference outside A to XFD: %1").arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())));
                    return false;
                }
            } else {
                col = prevCol + 1; // a cell without a reference follows the one before
                if (col >= kMaxColumns) {
                    if (countOnly) {
                        col = -1;
                        return true;
                    }
                    failure = QStringLiteral("Cell beyond column XFD");
                    return false;
                }
                if (!countOnly)
                    ref = (SpreadsheetWriter::ColumnIndexToName(col + 1) + QString::number(rowCount + 1)).toStdString();
            }
            prevCol = col;
            return true;
        }
        if (inCell && !countOnly) {
            if (depth == 5 && std::strcmp(local, "v") == 0) {
                vDepth = depth;
                hasV = true;
            } else if (depth == 5 && std::strcmp(local, "is") == 0) {
                isDepth = depth;
                hasInline = true;
            } else if (isDepth > 0 && rphDepth < 0 && std::strcmp(local, "rPh") == 0) {
                rphDepth = depth;
            } else if (isDepth > 0 && rphDepth < 0 && tDepth < 0 && std::strcmp(local, "t") == 0) {
                tDepth = depth;
            }
        }
        return true;
    }

    bool endCell()
    {
        if (col < 0)
            return true;
        columns = qMax(columns, col + 1);
        if (countOnly)
            return true;
        QString value;
        if (type == "s") {
            if (hasV && !v.empty()) {
                const int i = intValue(v);
                if (i < 0) {
                    failure = QStringLiteral("Shared string index %1 out of range").arg(i);
                    return false;
                }
                if (i < sst->size())
                    value = sst->at(i);
                // The cell's text stays out of the log: a first row may hold
                // a number and a message rather than titles.
                if (mode == Header)
                    Show_NSLog_Message(QStringLiteral("Value of %1 at num: %2")
                                           .arg(QString::fromUtf8(ref.data(), qsizetype(ref.size())))
                                           .arg(i));
            }
        } else if (type == "inlineStr" || (hasInline && !hasV)) {
            value = textOf(inlineText);
        } else if (type == "b" && mode == Rows) {
            if (hasV && !v.empty())
                value = intValue(v) == 1 ? QStringLiteral("true") : QStringLiteral("false");
        } else if (type == "str") {
            value = textOf(v);
        } else {
            value = QString::fromUtf8(v.data(), qsizetype(v.size()));
            if (mode == Rows && !value.isEmpty() && (type.empty() || type == "n")) {
                int fmtId = 0;
                if (!styles->isEmpty()) {
                    const int s = styleAttr.empty() ? 0 : intValue(styleAttr);
                    if (s < 0 || s >= styles->size()) {
                        failure = QStringLiteral("Style index %1 out of range").arg(s);
                        return false;
                    }
                    fmtId = intValue(styles->at(s));
                }
                if (fmtId != 0) {
                    const QString pattern = patternFor(fmtId);
                    if (!pattern.isEmpty()) {
                        const QString rendered = self->Excel_Xml_Date_To_String(value, pattern);
                        if (!rendered.isEmpty())
                            value = rendered;
                    }
                }
            }
        }
        if (!value.isEmpty()) {
            if (!cells.isEmpty() && cells.last().column >= col)
                ordered = false;
            cells.append(SheetCell{col, value});
        }
        return true;
    }

    bool endRow()
    {
        ++rowCount;
        if (countOnly)
            return true;
        if (!ordered) {
            // Cells out of order: column order, the last of a column winning.
            std::stable_sort(cells.begin(), cells.end(),
                             [](const SheetCell &a, const SheetCell &b) { return a.column < b.column; });
            SheetRowCells unique;
            for (const SheetCell &c : cells) {
                if (!unique.isEmpty() && unique.last().column == c.column)
                    unique.last() = c;
                else
                    unique.append(c);
            }
            cells.swap(unique);
        }
        if (mode == Header) {
            header = cells;
            countOnly = true; // the rest of the sheet only for its width
            return true;
        }
        if (!onRow(cells)) {
            done = true;
            return false;
        }
        return true;
    }

    bool end(const char *)
    {
        bool go = true;
        if (inCell) {
            if (depth == vDepth)
                vDepth = -1;
            else if (depth == tDepth)
                tDepth = -1;
            else if (depth == rphDepth)
                rphDepth = -1;
            else if (depth == isDepth)
                isDepth = -1;
            else if (depth == 4) {
                inCell = false;
                go = endCell();
            }
        } else if (inRow && depth == 3) {
            inRow = false;
            go = endRow();
        } else if (inSheetData && depth == 2) {
            inSheetData = false;
            done = true;
            go = false; // only the first sheetData is read
        }
        --depth;
        return go;
    }

    void text(const char *t, size_t n)
    {
        if (vDepth > 0)
            v.append(t, n);
        else if (tDepth > 0)
            inlineText.append(t, n);
    }
};

} // namespace

SheetRows SpreadsheetWriter::ReadData_only_column()
{
    SpreadsheetWriter *self = sharedInstance();
    Impl &d = *self->m_impl;
    self->setData({});
    if (!d.sheetsResolved)
        Read_Sheet_Name();
    const QString location = d.chosenSheetLocation(self->tmpDir());
    const QStringList sst = self->sharedStrings();
    const QStringList styles = self->Styles();
    SheetHandler h;
    h.mode = SheetHandler::Header;
    h.self = self;
    h.sst = &sst;
    h.styles = &styles;
    QString error;
    const bool ok = streamPart(location, h, &error);
    if (!h.failure.isEmpty())
        throw SheetRangeError(h.failure.toStdString());
    if (!ok && !h.done) {
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
        // A fault after the first row leaves the header and the width of
        // the rows before it.
        if (h.rowCount == 0)
            return {};
    }
    // The width: the dimension, or the cells of any row where they reach
    // further than it says.
    if (h.dimensionColumns >= 0 || h.rowCount > 0)
        Excel_Sheet_Columns = qMax(h.columns, h.dimensionColumns >= 0 ? h.dimensionColumns : 0);
    SheetRows result;
    if (Excel_Sheet_Columns > 0 && h.rowCount > 0) {
        QStringList titles;
        titles.reserve(Excel_Sheet_Columns);
        for (int k = 0; k < Excel_Sheet_Columns; ++k)
            titles << QStringLiteral("Untitled Column %1").arg(k + 1);
        for (const SheetCell &c : h.header)
            if (c.column < titles.size())
                titles[c.column] = c.text;
        result << titles;
    }
    self->setData(result);
    return result;
}

bool SpreadsheetWriter::Read_Sheet_Rows(const QString &location, const std::function<bool(const SheetRowCells &)> &row)
{
    const QStringList sst = sharedStrings();
    const QStringList styles = Styles();
    SheetHandler h;
    h.mode = SheetHandler::Rows;
    h.self = this;
    h.sst = &sst;
    h.styles = &styles;
    h.onRow = row;
    h.patternFor = [this](int id) {
        auto it = m_impl->patternById.find(id);
        if (it == m_impl->patternById.end())
            it = m_impl->patternById.insert(id, Get_Date_Time_Format_String(id));
        return it.value();
    };
    QString error;
    const bool ok = streamPart(location, h, &error);
    if (!h.failure.isEmpty())
        throw SheetRangeError(h.failure.toStdString());
    Excel_Sheet_Columns = qMax(int(Excel_Sheet_Columns), h.columns);
    if (!ok && !h.done) {
        // What was read before the fault has been handed out.
        Show_NSLog_Message(QStringLiteral("Error: %1").arg(error));
        return false;
    }
    return true;
}

bool SpreadsheetWriter::Read_Sheet_Rows(const std::function<bool(const SheetRowCells &)> &row)
{
    SpreadsheetWriter *self = sharedInstance();
    if (!self->m_impl->sheetsResolved)
        Read_Sheet_Name();
    return self->Read_Sheet_Rows(self->m_impl->chosenSheetLocation(self->tmpDir()), row);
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
    QString code;
    bool custom = false;
    for (const auto &pair : Styles_Fmt_Code()) {
        if (intValue(pair.first) == numFmtId) {
            code = pair.second;
            custom = true;
            break;
        }
    }
    if (!custom)
        code = xlsxdates::builtinDateCode(numFmtId);
    if (code.isEmpty())
        return QString();
    return xlsxdates::codeToPattern(code);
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
