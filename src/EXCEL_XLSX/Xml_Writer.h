#pragma once
// Writing the parts of a workbook: one part at a time into a buffer that goes
// to a temporary file beside the part's name and takes that name when the
// part is complete, and the one escaping of text for them.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <charconv>
#include <cstddef>
#include <string>

namespace xlsxxml {

// The namespace of the spreadsheet parts' own elements.
inline constexpr const char *kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

class Xml_Writer {
public:
    // The part goes to `path` only once it is committed; dropped before,
    // it leaves nothing behind.
    explicit Xml_Writer(const QString &path);
    Xml_Writer(const Xml_Writer &) = delete;
    Xml_Writer &operator=(const Xml_Writer &) = delete;
    ~Xml_Writer();

    // What is written next goes at the end of this.
    std::string &out() { return m_buf; }
    // Hands the buffer to the file once it holds enough.
    void maybeFlush()
    {
        if (m_buf.size() >= kFlushAt)
            flush();
    }
    // Writes the rest and gives the part its name; false (and nothing left
    // behind) when any write failed.
    bool commit();

private:
    static constexpr size_t kFlushAt = 1 << 20;
    void flush();

    QByteArray m_path;
    QByteArray m_tmp;
    int m_fd = -1;
    bool m_ok = false;
    std::string m_buf;
};

// Appends `s` as XML text: markup escaped, CR kept as a character reference,
// characters illegal in XML 1.0 (and a literal "_xHHHH_") as "_xHHHH_".
void appendXmlText(std::string &out, const QString &s);

// Whether the text needs xml:space="preserve" to keep its blanks.
bool needsPreserve(const QString &s);

inline void appendInt(std::string &out, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Whether an "_xHHHH_" escape (four hex digits, any case) starts at i.
bool isEscapeAt(QStringView s, qsizetype i);

} // namespace xlsxxml
