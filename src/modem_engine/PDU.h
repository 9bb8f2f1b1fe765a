#pragma once
// SMS-SUBMIT PDUs as a modem in PDU mode expects them after AT+CMGS=<n>:
// a single message or one part of a concatenated message (16-bit reference
// header), in the GSM 7-bit default alphabet with its extension table, or in
// UCS2. Also the decoders that read a service-centre number that a modem
// reports in coded form. No device, no files, never blocks.
//
// Characters are code points: a character outside the Basic Multilingual
// Plane is one character (one "?" in the GSM alphabet), never two.
//
// Splitting rules for long messages:
// - single when the text fits 160 septets (GSM) or 70 UTF-16 units (UCS2);
// - otherwise parts of at most 152 septets or 66 units (the 7-octet header
//   fills exactly 8 septets, so no fill bits are needed);
// - a part never ends between an escape septet and its character, nor
//   between the two halves of a surrogate pair;
// - every long message gets a reference of its own.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// "%02X" of the value, one digit for 0-15.
QString Hex(int value);
int Asc(const QString &text);
int AscW(const QString &text);

// 1 when some UTF-16 unit of the text lies outside the GSM alphabet (its
// default table and extension table), else 0 (also for an empty text).
int Check_UNICODE_Message(const QString &text);

// An optional leading "+", then 1 to 20 digits: the only numbers that go
// into an AT command or a PDU.
bool Is_Valid_AT_Number(const QString &number);

// The character that begins at `i` and the UTF-16 units it takes (2 for a
// surrogate pair; a lone surrogate is a character of its own).
inline char32_t Code_Point_At(const QString &text, qsizetype i, int &units)
{
    const char16_t u = text.at(i).unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
    }
    units = 1;
    return u;
}

class PDU {
public:
    static constexpr int kSingleSeptets = 160;
    static constexpr int kSingleUnits = 70;
    static constexpr int kPartSeptets = 152;
    static constexpr int kPartUnits = 66;

    PDU() = default;

    QString EncodePDU(const QString &message, const QString &strDestinationAddress, const QString &strSMSCAddress,
                      int intActualPDULength, bool blnIncludeSMSC, bool flash_msg, bool unicode);
    // Part curr_msg (from 1) of tot_msg; one object is called with parts
    // 1, 2, ... in order for one message.
    QString Encode_UDH_PDU(const QString &message, const QString &strDestinationAddress,
                           const QString &strSMSCAddress, int intActualPDULength, bool blnIncludeSMSC, bool flash_msg,
                           int tot_msg, int curr_msg, bool unicode);

    // The reference the next message takes (tests fix it; by default every
    // long message takes the next value of a program-wide counter).
    void setConcatReference(int reference) { m_fixedReference = reference & 0xFFFF; }
    int concatReference() const { return m_reference; }

    // Whether the text goes as one message, and how many parts it needs.
    static bool Fits_Single(const QString &message, bool unicode);
    static int Part_Count(const QString &message, bool unicode);
    // The texts of the parts (every part non-empty).
    static QStringList Split_Parts(const QString &message, bool unicode);
    // The number for "AT+CMGS=%d": octets of the PDU less its service-centre part.
    static int TPDU_Length(const QString &pduHex);

    QString EncodeSMSCAddress(const QString &number);
    QString EncodeDestinationAddress(const QString &number);
    QString EncodeAddress(const QString &number, bool bInCountBytes);

    QByteArray MapTo7BitAlphabet(const QString &text);
    // Code 0-127 of one character; blnEscapeChar tells that it is an
    // extension character (sent as 27 and the code). Unmapped gives "?"
    // (a lone surrogate too).
    int MapChar(char32_t c, bool &blnEscapeChar);
    int MapChar(QChar c, bool &blnEscapeChar) { return MapChar(char32_t(c.unicode()), blnEscapeChar); }
    // Septets of one character in the GSM alphabet: 2 for an extension
    // character, else 1.
    static int Char_Septets(char32_t c);
    // The text a recipient reads from the GSM septets of `text`: the
    // substitutions made and "?" for every character without a mapping.
    static QString Gsm_Text(const QString &text);
    // The characters of GSM septets (escape pairs read as their extension
    // character; an escape without one as a blank).
    static QString Gsm_Septets_To_Text(const QByteArray &septets);
    QString EncodeUserData(const QByteArray &septets);
    QString EncodeUserData_16_bit(const QString &text);
    QString DecodeUserData(const QString &hex);
    QString DecodeUserData_16_bit(const QString &hex);
    int hex2int(const QString &hex);
    int hex2dec(const QString &digit);

    QString PadZero(const QString &text, int Length);
    QString BCDEncode(int value);
    QString reverseString(const QString &text);
    QString Mid_String(const QString &text, int iFirst, int nCount);
    QString ConvertToBinary(int value);
    int BinToDec(const QString &bits);
    uint32_t Power2(int index);
    QString Dec_Bin(int value);

private:
    QString userDataHeader(int tot, int curr);
    QStringList m_parts; // the part texts of the message being encoded
    int m_fixedReference = -1;
    int m_reference = 0;
};
