#include "platform/RtfText.h"

#include <QStringDecoder>

#include <cstring>
#include <vector>

namespace platform {

namespace {

// Windows-1252 in 0x80..0x9F; everything else of the default code page is Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

struct Group {
    bool skip = false; // a destination without body text
    int uc = 1;        // fallback characters that follow each \u
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Exact, case-sensitive match. The caller then skips the rest of the group, nested groups
// included: {\fonttbl{\f0 Arial;}} yields no text. Destinations marked with \* need no entry here.
bool isSkippedDestination(const QByteArray &word)
{
    static const char *const kNames[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable",
        "revtbl", "rsidtbl", "filetbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "datastore",
        "latentstyles", "pgdsctbl", "mmathPr", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend",
        "comment", "template", "userprops", "docvar", "xe", "tc", "txe", "operator", "author", "title", "subject",
        "keywords", "company",
    };
    for (const char *name : kNames)
        if (word == name)
            return true;
    return false;
}

// Builds the output in order. Bytes wait in m_pending because one character of a multi-byte code
// page may span several \'hh escapes; they must be flushed before anything else is appended, or
// the text would come out of order.
class Converter {
public:
    explicit Converter(QString &out) : m_out(out) {}

    void setCodePage(int cp)
    {
        // The bytes gathered so far belong to the old code page, so they are decoded before it
        // changes.
        flushBytes();
        m_codePage = cp;
        m_decoder = QStringDecoder();
        // 1252 and 0 use the built-in table and 65001 is decoded as UTF-8, so these need no
        // decoder. A page that Qt knows under neither name leaves the decoder invalid, and
        // flushBytes() falls back to the table.
        if (cp != 1252 && cp != 0 && cp != 65001) {
            const QByteArray name = "windows-" + QByteArray::number(cp);
            m_decoder = QStringDecoder(name.constData());
            if (!m_decoder.isValid())
                m_decoder = QStringDecoder(("CP" + QByteArray::number(cp)).constData());
        }
    }

    void byte(unsigned char b)
    {
        // An ASCII byte goes straight out only when nothing waits. Otherwise it may be the second
        // half of a character: in code page 932, 0x83 0x41 is one.
        if (b < 0x80 && m_pending.isEmpty()) {
            m_out.append(QChar(char16_t(b)));
            return;
        }
        m_pending.append(char(b));
    }

    void unit(char16_t c)
    {
        flushBytes();
        m_out.append(QChar(c));
    }

    void flushBytes()
    {
        if (m_pending.isEmpty())
            return;
        if (m_codePage == 65001) {
            m_out.append(QString::fromUtf8(m_pending));
        } else if (m_decoder.isValid()) {
            m_out.append(m_decoder.decode(m_pending));
        } else {
            // 0x93 takes table entry 19, U+201C; 0xE9 lies outside the table and stays U+00E9.
            for (char ch : std::as_const(m_pending)) {
                const auto b = static_cast<unsigned char>(ch);
                m_out.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
            }
        }
        m_pending.clear();
    }

private:
    QString &m_out;
    QByteArray m_pending;
    int m_codePage = 1252;
    QStringDecoder m_decoder;
};

} // namespace

bool RtfText::toPlainText(const QByteArray &rtf, QString &text)
{
    text.clear();
    const char *p = rtf.constData();
    const qsizetype n = rtf.size();
    qsizetype i = 0;
    // Leading white space and a UTF-8 byte-order mark are tolerated.
    if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n'))
        ++i;
    // Besides refusing other formats, this makes { the first byte the loop reads, so the document
    // group is on the stack before anything else.
    if (n - i < 5 || std::memcmp(p + i, "{\\rtf", 5) != 0)
        return false;

    QString out;
    out.reserve(n / 2);
    Converter conv(out);
    std::vector<Group> stack;
    stack.reserve(32);
    Group cur;
    int skipFallback = 0; // fallback characters still to drop after a \u

    auto put = [&](char16_t c) {
        if (!cur.skip)
            conv.unit(c);
    };

    while (i < n) {
        const char c = p[i];
        if (c == '{') {
            // Bounds the stack on deeply nested input; the text gathered so far is dropped.
            if (int(stack.size()) >= maxDepth)
                return false;
            stack.push_back(cur);
            skipFallback = 0;
            ++i;
            continue;
        }
        if (c == '}') {
            conv.flushBytes();
            skipFallback = 0;
            ++i;
            if (stack.empty())
                break;
            cur = stack.back();
            stack.pop_back();
            if (stack.empty())
                break; // the document group ended
            continue;
        }
        // Bare line breaks only lay out the RTF source: they are neither text nor counted as
        // fallback.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            ++i;
            if (skipFallback > 0) {
                --skipFallback;
                continue;
            }
            if (!cur.skip)
                conv.byte(static_cast<unsigned char>(c));
            continue;
        }

        // A control word or control symbol.
        ++i;
        if (i >= n)
            break;
        const char s = p[i];
        if (!isLetter(s)) {
            ++i;
            if (s == '\'') {
                // Without two hex digits only the \' is consumed, and what follows is read as
                // ordinary input.
                const int hi = i < n ? hexValue(p[i]) : -1;
                const int lo = i + 1 < n ? hexValue(p[i + 1]) : -1;
                if (hi >= 0 && lo >= 0) {
                    i += 2;
                    if (skipFallback > 0) {
                        --skipFallback;
                        continue;
                    }
                    if (!cur.skip)
                        conv.byte(static_cast<unsigned char>(hi * 16 + lo));
                }
                continue;
            }
            // \* is exempt from the fallback count, so that its group is still skipped.
            if (skipFallback > 0 && s != '*') {
                --skipFallback;
                continue;
            }
            switch (s) {
            case '\\': case '{': case '}':
                if (!cur.skip)
                    conv.byte(static_cast<unsigned char>(s));
                break;
            case '~': put(u' '); break;
            case '_': put(u'-'); break;
            case '*': cur.skip = true; break;
            case '\r': case '\n': put(u'\n'); break;
            case '\t': put(u'\t'); break;
            default: break; // \- optional hyphen, \: index entries and the like
            }
            continue;
        }

        const qsizetype wordStart = i;
        while (i < n && isLetter(p[i]))
            ++i;
        const QByteArray word(p + wordStart, i - wordStart);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        // A minus belongs to the parameter only when a digit follows; otherwise it stays in the
        // input as text.
        if (i < n && p[i] == '-' && i + 1 < n && isDigit(p[i + 1])) {
            negative = true;
            ++i;
        }
        int digits = 0;
        while (i < n && isDigit(p[i])) {
            hasParam = true;
            // Digits past the tenth are consumed but not added, which bounds the value and keeps
            // them out of the text.
            if (digits < 10)
                param = param * 10 + (p[i] - '0');
            ++digits;
            ++i;
        }
        if (negative)
            param = -param;
        if (i < n && p[i] == ' ')
            ++i; // the delimiting blank belongs to the control word

        // Tested before the fallback count: the data must be jumped over even then, or its bytes
        // would be parsed as markup. A length beyond the input stops at its end.
        if (word == "bin") {
            // Binary data: skip it whole, it is never text.
            const qsizetype len = hasParam && param > 0 ? qsizetype(param) : 0;
            i = len > n - i ? n : i + len;
            continue;
        }
        // A whole control word, with its parameter and blank, counts as one fallback character.
        if (skipFallback > 0) {
            --skipFallback;
            continue;
        }
        if (word == "u" && hasParam) {
            long v = param;
            if (v < 0)
                v += 65536;
            if (v >= 0 && v <= 0xFFFF)
                put(char16_t(v));
            skipFallback = cur.uc;
            continue;
        }
        if (word == "uc") {
            cur.uc = hasParam && param >= 0 ? int(param) : 1;
            continue;
        }
        if (word == "ansicpg") {
            if (hasParam)
                conv.setCodePage(int(param));
            continue;
        }
        // Each of these is one line break: a row with cells a and b gives a, b and then an empty
        // line from \row.
        if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row"
            || word == "cell" || word == "nestcell" || word == "nestrow") {
            put(u'\n');
        } else if (word == "tab") {
            put(u'\t');
        } else if (word == "emdash") {
            put(u'\u2014');
        } else if (word == "endash") {
            put(u'\u2013');
        } else if (word == "lquote") {
            put(u'\u2018');
        } else if (word == "rquote") {
            put(u'\u2019');
        } else if (word == "ldblquote") {
            put(u'\u201C');
        } else if (word == "rdblquote") {
            put(u'\u201D');
        } else if (word == "bullet") {
            put(u'\u2022');
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            put(u' ');
        } else if (isSkippedDestination(word)) {
            cur.skip = true;
        }
        // Every other control word only formats.
    }
    // Input that stops before its last } still counts as success, with the text read so far.
    conv.flushBytes();
    text = out;
    return true;
}

} // namespace platform
