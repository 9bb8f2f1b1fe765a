/*
 * Builds the hexadecimal PDUs of SMS messages and reads hexadecimal user data back into text. Text
 * is mapped to GSM septets or UTF-16 units, cut into parts where needed, packed, and put behind
 * the address and coding fields. The counting, splitting and mapping functions must agree on how
 * many septets a character takes, or the lengths written into a PDU would be wrong. A multipart
 * message needs one PDU object for all its parts, starting with part 1, because the object keeps
 * the pieces and the reference number. The lookup tables and the reference counter are shared by
 * all objects.
 */
#include "modem_engine/PDU.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <atomic>

namespace {

constexpr int kEscape = 27;
constexpr int kUnmapped = 0x3F; // "?"

// Maps characters to septet codes, with those that need an escape first held apart. The decoding
// table is built by inverting both maps, so a code used twice within one map would lose a
// character there.
struct GsmTable {
    QHash<char16_t, int> plain;    // character -> code
    QHash<char16_t, int> extension; // character -> code after the escape
    GsmTable()
    {
        // Default alphabet where it differs from ASCII, or lies outside it.
        const std::pair<char16_t, int> special[] = {
            {u'@', 0x00}, {u'£', 0x01}, {u'$', 0x02}, {u'¥', 0x03}, {u'è', 0x04}, {u'é', 0x05},
            {u'ù', 0x06}, {u'ì', 0x07}, {u'ò', 0x08}, {u'Ç', 0x09}, {u'\n', 0x0A}, {u'Ø', 0x0B},
            {u'ø', 0x0C}, {u'\r', 0x0D}, {u'Å', 0x0E}, {u'å', 0x0F}, {u'Δ', 0x10}, {u'_', 0x11},
            {u'Φ', 0x12}, {u'Γ', 0x13}, {u'Λ', 0x14}, {u'Ω', 0x15}, {u'Π', 0x16}, {u'Ψ', 0x17},
            {u'Σ', 0x18}, {u'Θ', 0x19}, {u'Ξ', 0x1A}, {u'Æ', 0x1C}, {u'æ', 0x1D}, {u'ß', 0x1E},
            {u'É', 0x1F}, {u'¤', 0x24}, {u'¡', 0x40}, {u'Ä', 0x5B}, {u'Ö', 0x5C}, {u'Ñ', 0x5D},
            {u'Ü', 0x5E}, {u'§', 0x5F}, {u'¿', 0x60}, {u'ä', 0x7B}, {u'ö', 0x7C}, {u'ñ', 0x7D},
            {u'ü', 0x7E}, {u'à', 0x7F},
        };
        // Printable ASCII that keeps its code.
        for (char16_t c = 0x20; c <= 0x7E; ++c) {
            // These characters have another code, an escape sequence or no code at all. Keeping
            // the ASCII value would send a different letter: 0x5B is "[" in ASCII but "Ä" here.
            if (c == u'$' || c == u'@' || c == u'_' || c == u'`' || c == u'[' || c == u'\\' || c == u']'
                || c == u'^' || c == u'{' || c == u'|' || c == u'}' || c == u'~')
                continue;
            plain.insert(c, c);
        }
        for (const auto &[c, code] : special)
            plain.insert(c, code);
        const std::pair<char16_t, int> ext[] = {
            {u'\f', 0x0A}, {u'^', 0x14}, {u'{', 0x28}, {u'}', 0x29}, {u'\\', 0x2F},
            {u'[', 0x3C}, {u'~', 0x3D}, {u']', 0x3E}, {u'|', 0x40}, {u'€', 0x65},
        };
        for (const auto &[c, code] : ext)
            extension.insert(c, code);
    }
};

const GsmTable &gsmTable()
{
    // Built on the first call and unchanged afterwards; C++ guarantees that this happens once even
    // when several threads arrive together.
    static const GsmTable table;
    return table;
}

// Substitutions of the encoder only: near-equivalents sent as a GSM
// character (the typographic quotes as the plain ones).
int substitution(char32_t c)
{
    switch (c) {
    case U'\u201C': // left double quotation mark
    case U'\u201D': // right double quotation mark
        return 0x22;
    case U'\u2018': // left single quotation mark
    case U'\u2019': // right single quotation mark, the typed apostrophe
        return 0x27;
    case U'ú': return 0x06;
    default: return -1;
    }
}

// Characters of the septet codes, for reading septets back.
struct GsmDecodeTable {
    char16_t plain[128] = {};
    // Zero marks a code without an extension character, which Gsm_Septets_To_Text tests before
    // falling back to the plain table.
    char16_t extension[128] = {};
    GsmDecodeTable()
    {
        const GsmTable &t = gsmTable();
        for (auto it = t.plain.cbegin(); it != t.plain.cend(); ++it)
            plain[it.value()] = it.key();
        // Read only when an escape is the last septet, with no code left to follow it.
        plain[kEscape] = u' ';
        for (auto it = t.extension.cbegin(); it != t.extension.cend(); ++it)
            extension[it.value()] = it.key();
    }
};

const GsmDecodeTable &gsmDecodeTable()
{
    static const GsmDecodeTable table;
    return table;
}

std::atomic<int> &referenceCounter()
{
    // Starts at a random value, so a restarted program does not begin again with the same
    // reference numbers. The value may grow past 16 bits; the user masks it.
    static std::atomic<int> counter{static_cast<int>(QRandomGenerator::global()->bounded(65536))};
    return counter;
}

} // namespace

// Drops one leading zero, so 5 gives "5" and 200 gives "C8". Fields in a PDU need two digits and
// go through BCDEncode, which pads the zero back.
QString Hex(int value)
{
    QString s = QString::asprintf("%02X", static_cast<unsigned>(value));
    if (s.size() == 2 && s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

int Asc(const QString &text) { return text.isEmpty() ? 0 : (text.at(0).unicode() & 0xFF); }
int AscW(const QString &text) { return text.isEmpty() ? 0 : (text.at(0).unicode() & 0xFFFF); }

int Check_UNICODE_Message(const QString &text)
{
    const GsmTable &t = gsmTable();
    // Goes by UTF-16 units. Surrogate halves are in neither table, so an emoji gives 1 like any
    // other character outside the alphabet.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!t.plain.contains(u) && !t.extension.contains(u))
            return 1;
    }
    return 0;
}

// Accepts 1 to 20 digits after an optional "+". The comparison with '0' and '9' refuses digits of
// other scripts, which QChar::isDigit would accept.
bool Is_Valid_AT_Number(const QString &number)
{
    const qsizetype start = number.startsWith(u'+') ? 1 : 0;
    const qsizetype digits = number.size() - start;
    if (digits < 1 || digits > 20)
        return false;
    for (qsizetype i = start; i < number.size(); ++i)
        if (number.at(i) < u'0' || number.at(i) > u'9')
            return false;
    return true;
}

// ---- Splitting -------------------------------------------------------------

int PDU::Char_Septets(char32_t c)
{
    // Characters without a GSM code count as one septet because MapChar sends a single "?" for
    // them, also for a character above 0xFFFF that takes two UTF-16 units.
    return c <= 0xFFFF && gsmTable().extension.contains(char16_t(c)) ? 2 : 1;
}

// Unicode is measured in UTF-16 units and GSM in septets, so each "€" uses up two places. An empty
// message fits.
bool PDU::Fits_Single(const QString &message, bool unicode)
{
    if (unicode)
        return message.size() <= kSingleUnits;
    int septets = 0;
    int units = 1;
    for (qsizetype i = 0; i < message.size(); i += units) {
        septets += Char_Septets(Code_Point_At(message, i, units));
        if (septets > kSingleSeptets)
            return false;
    }
    return true;
}

QStringList PDU::Split_Parts(const QString &message, bool unicode)
{
    QStringList parts;
    // A message that fits stays whole even when it is longer than one part of a split message may
    // be; the part limits leave room for the header.
    if (Fits_Single(message, unicode)) {
        parts << message;
        return parts;
    }
    // Parts end between characters, so neither an escape pair nor a
    // surrogate pair is ever cut.
    qsizetype start = 0;
    while (start < message.size()) {
        qsizetype end = start;
        int used = 0;
        while (end < message.size()) {
            int units = 1;
            const char32_t c = Code_Point_At(message, end, units);
            const int width = unicode ? units : Char_Septets(c);
            // The whole width is tested before the character is taken. With one septet left, a "{"
            // needing two ends the part and opens the next one.
            if (used + width > (unicode ? kPartUnits : kPartSeptets))
                break;
            used += width;
            end += units;
        }
        parts << message.mid(start, end - start);
        start = end;
    }
    return parts;
}

int PDU::Part_Count(const QString &message, bool unicode)
{
    return static_cast<int>(Split_Parts(message, unicode).size());
}

// Total octets less the length octet and the service centre octets it announces. A PDU of 30
// octets beginning with "07" gives 30 - 1 - 7 = 22; beginning with "00" it gives 29.
int PDU::TPDU_Length(const QString &pduHex)
{
    if (pduHex.size() < 2)
        return 0;
    bool ok = false;
    const int smscOctets = pduHex.left(2).toInt(&ok, 16);
    return static_cast<int>(pduHex.size() / 2) - 1 - (ok ? smscOctets : 0);
}

// ---- Encoding --------------------------------------------------------------

namespace {
QString codingScheme(bool flash, bool unicode)
{
    if (unicode)
        return flash ? QStringLiteral("18") : QStringLiteral("08");
    return flash ? QStringLiteral("10") : QStringLiteral("00");
}
} // namespace

QString PDU::EncodePDU(const QString &message, const QString &strDestinationAddress, const QString &strSMSCAddress,
                       int intActualPDULength, bool blnIncludeSMSC, bool flash_msg, bool unicode)
{
    Q_UNUSED(intActualPDULength);
    Q_UNUSED(blnIncludeSMSC);
    QString userData;
    int udl = 0;
    if (unicode) {
        udl = static_cast<int>(message.size()) * 2;
        userData = EncodeUserData_16_bit(message);
    } else {
        const QByteArray septets = MapTo7BitAlphabet(message);
        // For GSM text the length field counts septets, not the packed octets, and each escape
        // counts as a septet of its own. For UCS2 it counts octets.
        udl = static_cast<int>(septets.size());
        userData = EncodeUserData(septets);
    }
    return EncodeSMSCAddress(strSMSCAddress) + QStringLiteral("1100") + EncodeDestinationAddress(strDestinationAddress)
        + QStringLiteral("00") + codingScheme(flash_msg, unicode) + QStringLiteral("FF") + BCDEncode(udl & 0xFF)
        + userData;
}

QString PDU::userDataHeader(int tot, int curr)
{
    // The header is 7 octets long. Reference 0x1234 with part 2 of 3 gives "06080412340302".
    return QStringLiteral("060804") + BCDEncode((m_reference >> 8) & 0xFF) + BCDEncode(m_reference & 0xFF)
        + BCDEncode(tot & 0xFF) + BCDEncode(curr & 0xFF);
}

// Encodes one part of a long message. The text is split only at part 1, or when no parts are held;
// later calls use the stored pieces and ignore the message passed in.
QString PDU::Encode_UDH_PDU(const QString &message, const QString &strDestinationAddress,
                            const QString &strSMSCAddress, int intActualPDULength, bool blnIncludeSMSC,
                            bool flash_msg, int tot_msg, int curr_msg, bool unicode)
{
    Q_UNUSED(intActualPDULength);
    Q_UNUSED(blnIncludeSMSC);
    if (curr_msg == 1 || m_parts.isEmpty()) {
        m_parts = Split_Parts(message, unicode);
        // Taken once per message, since the receiver joins parts by their common reference. A
        // fixed reference of 0 or more replaces the counter.
        m_reference = m_fixedReference >= 0 ? m_fixedReference : (referenceCounter().fetch_add(1) & 0xFFFF);
    }
    if (curr_msg < 1 || curr_msg > m_parts.size())
        return QString();
    const QString part = m_parts.at(curr_msg - 1);
    QString userData;
    int udl = 0;
    if (unicode) {
        // The 7 header octets count towards the length field.
        udl = 7 + static_cast<int>(part.size()) * 2;
        userData = EncodeUserData_16_bit(part);
    } else {
        const QByteArray septets = MapTo7BitAlphabet(part);
        // The 7 header octets are 56 bits, exactly 8 septets. The text therefore starts on a
        // septet boundary and can be packed by itself without fill bits; a header of another size
        // would need them.
        udl = 8 + static_cast<int>(septets.size());
        userData = EncodeUserData(septets);
    }
    // "51" is the "11" of EncodePDU with bit 0x40 added, which announces the user data header.
    return EncodeSMSCAddress(strSMSCAddress) + QStringLiteral("5100") + EncodeDestinationAddress(strDestinationAddress)
        + QStringLiteral("00") + codingScheme(flash_msg, unicode) + QStringLiteral("FF") + BCDEncode(udl & 0xFF)
        + userDataHeader(tot_msg, curr_msg) + userData;
}

QString PDU::EncodeSMSCAddress(const QString &number) { return EncodeAddress(number, true); }
QString PDU::EncodeDestinationAddress(const QString &number) { return EncodeAddress(number, false); }

// Writes length, type and digits swapped in pairs. "+12345" gives "05912143F5" as a destination,
// where the length counts digits, and "04912143F5" as a service centre, where it counts octets
// including the type.
QString PDU::EncodeAddress(const QString &number, bool bInCountBytes)
{
    if (number.isEmpty())
        return QStringLiteral("00");
    QString digits = number;
    QString type = QStringLiteral("81");
    if (digits.startsWith(u'+')) {
        digits.remove(0, 1);
        type = QStringLiteral("91");
    }
    // Taken before the filler "F" is added, because a destination's length must not count the
    // filler.
    const int n = static_cast<int>(digits.size());
    if (n % 2 == 1)
        digits += u'F';
    QString swapped;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        swapped += digits.at(i + 1);
        swapped += digits.at(i);
    }
    const int length = bInCountBytes ? static_cast<int>(swapped.size() / 2) + 1 : n;
    return BCDEncode(length) + type + swapped;
}

// Gives one byte per septet, not yet packed, with the escape as a byte of its own. The size of the
// result is thus the septet count used for the length field.
QByteArray PDU::MapTo7BitAlphabet(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    int units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
        bool escape = false;
        const int code = MapChar(Code_Point_At(text, i, units), escape);
        if (escape)
            out.append(static_cast<char>(kEscape));
        out.append(static_cast<char>(code));
    }
    return out;
}

// Looks in the plain table, then the extension table, then the substitutions, and falls back to
// "?", so a code comes back for every character.
int PDU::MapChar(char32_t c, bool &blnEscapeChar)
{
    blnEscapeChar = false;
    if (c > 0xFFFF)
        return kUnmapped;
    const GsmTable &t = gsmTable();
    const char16_t u = char16_t(c);
    if (auto it = t.plain.constFind(u); it != t.plain.constEnd())
        return it.value();
    if (auto it = t.extension.constFind(u); it != t.extension.constEnd()) {
        blnEscapeChar = true;
        return it.value();
    }
    const int sub = substitution(c);
    return sub >= 0 ? sub : kUnmapped;
}

QString PDU::Gsm_Septets_To_Text(const QByteArray &septets)
{
    const GsmDecodeTable &t = gsmDecodeTable();
    QString out;
    out.reserve(septets.size());
    for (qsizetype i = 0; i < septets.size(); ++i) {
        const int code = static_cast<unsigned char>(septets.at(i)) & 0x7F;
        if (code == kEscape && i + 1 < septets.size()) {
            // The code after the escape is consumed here, so the loop does not read it again as a
            // character of its own.
            const int next = static_cast<unsigned char>(septets.at(++i)) & 0x7F;
            // A code the extension table lacks reads as its default character.
            out += QChar(t.extension[next] ? t.extension[next] : t.plain[next]);
            continue;
        }
        out += QChar(t.plain[code]);
    }
    return out;
}

// Encodes and decodes again to show what a GSM message would really say: "ú" comes back as "ù",
// and a character without a code as "?".
QString PDU::Gsm_Text(const QString &text)
{
    PDU pdu;
    return Gsm_Septets_To_Text(pdu.MapTo7BitAlphabet(text));
}

// Packs septets into octets, lowest bits first, carrying the rest in acc. "hello" is 35 bits and
// gives the 5 octets E8329BFD06; 8 septets fit exactly into 7 octets.
QString PDU::EncodeUserData(const QByteArray &septets)
{
    QString hex;
    hex.reserve(septets.size() * 2);
    uint32_t acc = 0;
    int bits = 0;
    for (const char s : septets) {
        acc |= (static_cast<uint32_t>(static_cast<unsigned char>(s)) & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            hex += QString::asprintf("%02X", acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last, partly filled octet is written with zeros in its upper bits.
    if (bits > 0)
        hex += QString::asprintf("%02X", acc & 0xFF);
    return hex;
}

QString PDU::EncodeUserData_16_bit(const QString &text)
{
    QString hex;
    hex.reserve(text.size() * 4);
    for (const QChar c : text)
        hex += QString::asprintf("%04X", c.unicode());
    return hex;
}

// Undoes the packing but returns the bare septet values without the GSM table. That is enough for
// digits and "+", whose codes equal ASCII. Bits left over at the end are dropped.
QString PDU::DecodeUserData(const QString &hex)
{
    QString out;
    uint32_t acc = 0;
    int bits = 0;
    const qsizetype octets = hex.size() / 2;
    for (qsizetype i = 0; i < octets; ++i) {
        acc |= static_cast<uint32_t>(hex2int(hex.mid(i * 2, 2)) & 0xFF) << bits;
        bits += 8;
        while (bits >= 7) {
            out += QChar(static_cast<char16_t>(acc & 0x7F));
            acc >>= 7;
            bits -= 7;
        }
    }
    return out;
}

QString PDU::DecodeUserData_16_bit(const QString &hex)
{
    QString out;
    // Only whole groups of four digits are decoded; one to three digits at the end are ignored.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(static_cast<char16_t>(hex2int(hex.mid(i, 4)) & 0xFFFF));
    return out;
}

int PDU::hex2int(const QString &hex)
{
    int value = 0;
    for (const QChar c : hex)
        value = value * 16 + hex2dec(QString(c));
    return value;
}

// A character that is no hexadecimal digit counts as 0, like "0" itself, so callers get no sign of
// malformed input.
int PDU::hex2dec(const QString &digit)
{
    if (digit.isEmpty())
        return 0;
    const char16_t c = digit.at(0).unicode();
    if (c >= u'1' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return 0;
}

// ---- Small text and bit operations ----------------------------------------

QString PDU::PadZero(const QString &text, int Length)
{
    QString s = text;
    while (s.size() < Length)
        s.prepend(u'0');
    return s;
}

// PadZero does not shorten, so 300 would give the three digits "12C" and shift the rest of the
// PDU. That is why lengths and header values are masked with 0xFF first.
QString PDU::BCDEncode(int value) { return PadZero(Hex(value), 2); }

QString PDU::reverseString(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        s += text.at(i);
    return s;
}

QString PDU::Mid_String(const QString &text, int iFirst, int nCount)
{
    // A negative start is moved to 0 without shortening the count, and a count beyond the end is
    // cut to what remains.
    if (iFirst < 0)
        iFirst = 0;
    if (iFirst >= text.size() || nCount <= 0)
        return QString();
    return text.mid(iFirst, std::min<qsizetype>(nCount, text.size() - iFirst));
}

// Writes the low 8 bits only, at fixed width: 5 gives "00000101". Dec_Bin gives the same value
// without leading zeros.
QString PDU::ConvertToBinary(int value)
{
    QString s;
    for (int bit = 7; bit >= 0; --bit)
        s += (value >> bit) & 1 ? u'1' : u'0';
    return s;
}

int PDU::BinToDec(const QString &bits)
{
    int value = 0;
    const qsizetype n = bits.size();
    // Reads from the right, so "101" gives 5. Stopping at 31 bits keeps the sign bit clear, and
    // characters other than "1" count as 0.
    for (qsizetype i = 0; i < n && i < 31; ++i)
        if (bits.at(n - 1 - i) == u'1')
            value |= 1 << i;
    return value;
}

uint32_t PDU::Power2(int index)
{
    static constexpr std::array<uint32_t, 32> table = [] {
        std::array<uint32_t, 32> t{};
        for (int i = 0; i < 32; ++i)
            t[i] = uint32_t{1} << i;
        return t;
    }();
    // An index outside 0 to 31 gives 0 instead of reading beyond the table.
    return index >= 0 && index < 32 ? table[index] : 0;
}

QString PDU::Dec_Bin(int value)
{
    QString s;
    // Zero and negative values give an empty string, because the loop does not run for them.
    for (unsigned v = static_cast<unsigned>(std::max(0, value)); v; v >>= 1)
        s.prepend(v & 1 ? u'1' : u'0');
    return s;
}
