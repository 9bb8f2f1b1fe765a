/*
 * Keeps the table of distinct texts in both directions. For an export, Shared_String_Index numbers
 * texts in order of first use, and writeSharedStringsPart writes them in that order, since a cell
 * names its text by position alone. For a load, SstHandler gathers the same list from parse events
 * for readSharedStringsPart.
 */
#include "EXCEL_XLSX/Shared_Strings.h"

#include "EXCEL_XLSX/Xml_Stream.h"
#include "EXCEL_XLSX/Xml_Writer.h"

#include <QRandomGenerator>

#include <cstring>
#include <string>

namespace xlsxparts {

namespace {

// Spreads the input over the low bits, which alone pick the first slot; each step is reversible,
// so different inputs stay different.
quint64 mix(quint64 h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

} // namespace

Shared_String_Index::Shared_String_Index() : m_slots(1024, -1), m_seed(QRandomGenerator::global()->generate64() | 1) {}

int Shared_String_Index::indexOf(const QString &text)
{
    const quint64 h = hash(text);
    // The slot count stays a power of two, so a mask can replace the modulo, and growing past half
    // full leaves an empty slot to end the probe.
    size_t i = size_t(h) & (m_slots.size() - 1);
    for (int s; (s = m_slots[i]) >= 0; i = (i + 1) & (m_slots.size() - 1))
        if (m_hashes[size_t(s)] == h && m_strings.at(s) == text)
            return s;
    const int s = int(m_strings.size());
    m_strings.append(text);
    m_hashes.push_back(h);
    m_slots[i] = s;
    // The 513th text doubles the first 1024 slots.
    if (m_strings.size() * 2 > qsizetype(m_slots.size()))
        grow();
    return s;
}

quint64 Shared_String_Index::hash(const QString &text) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.constData());
    size_t n = size_t(text.size()) * sizeof(QChar);
    quint64 h = m_seed ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        quint64 k;
        std::memcpy(&k, p, 8);
        h = (h ^ mix(k)) * 0x100000001b3ULL;
    }
    // The last 0 to 7 bytes, padded with zeros; the length put into h at the start tells such
    // padding from real NULs.
    quint64 k = 0;
    std::memcpy(&k, p, n);
    return mix(h ^ mix(k ^ m_seed));
}

void Shared_String_Index::grow()
{
    std::vector<int> table(m_slots.size() * 2, -1);
    const size_t mask = table.size() - 1;
    // The kept hashes are enough: the texts are known to differ, so none is compared, and indexes
    // already given out stay valid.
    for (size_t s = 0; s < m_hashes.size(); ++s) {
        size_t i = size_t(m_hashes[s]) & mask;
        while (table[i] >= 0)
            i = (i + 1) & mask;
        table[i] = int(s);
    }
    m_slots.swap(table);
}

bool writeSharedStringsPart(const QString &location, const QStringList &strings, qint64 cells)
{
    xlsxxml::Xml_Writer part(location);
    std::string &o = part.out();
    o += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"";
    o += xlsxxml::kMainNs;
    o += "\"";
    if (strings.isEmpty()) {
        o += "/>\n";
    } else {
        o += " count=\"";
        xlsxxml::appendInt(o, qMax(cells, qint64(strings.size())));
        o += "\" uniqueCount=\"";
        xlsxxml::appendInt(o, strings.size());
        o += "\">\n";
        for (const QString &s : strings) {
            o += xlsxxml::needsPreserve(s) ? " <si>\n  <t xml:space=\"preserve\">" : " <si>\n  <t>";
            xlsxxml::appendXmlText(o, s);
            o += "</t>\n </si>\n";
            part.maybeFlush();
        }
        o += "</sst>\n";
    }
    return part.commit();
}

namespace {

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
        // Depth still counts the closing element here, so the checks must come before the
        // decrement.
        if (depth == tDepth)
            tDepth = -1;
        if (depth == rphDepth)
            rphDepth = -1;
        if (depth == siDepth) {
            // Appended even when empty, or later texts would shift to wrong indexes.
            out->append(xlsxxml::textOf(buf));
            siDepth = -1;
        }
        --depth;
        return true;
    }
    void text(const char *t, size_t n)
    {
        // Pieces are gathered until the si closes, so runs "Hi " and "you" give "Hi you".
        if (tDepth > 0)
            buf.append(t, n);
    }
};

} // namespace

bool readSharedStringsPart(const QString &location, QStringList *strings, QString *error)
{
    strings->clear();
    SstHandler h;
    h.out = strings;
    return location.isEmpty() || xlsxxml::streamPart(location, h, error);
}

} // namespace xlsxparts
