// The SMS-SUBMIT encoder: exact hex for the fixed cases, the splitting
// rules, and every PDU decoded again by python3-gammu.
#include "modem_engine/PDU.h"
#include "support/Run_Process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString repeat(const QString &s, int n) { return s.repeated(n); }
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair

// The expected PDU for one set of EncodePDU arguments. tpduLength counts octets after the service
// centre field, so it differs from half the length of hex.
struct HexCase {
    const char *label;
    QString message;
    QString number;
    QString smsc;
    bool flash;
    bool unicode;
    const char *hex;
    int tpduLength;
};

TEST(PduEncoder, SingleMessagesEncodeToExactHex)
{
    // The first row reads: 00 no service centre, 11 first octet, 00 message reference, 05 digits,
    // 91 international, 2143F5 the number with swapped digits and an F as filler, 00 protocol, 00
    // coding, FF validity, 03 septets, 61F118 the packed text. A national number has type 81
    // instead. The coding octet becomes 10 for flash, 08 for UCS2 and 18 for both. The length
    // before the text counts septets in 7-bit coding but octets in UCS2, so "Hi" gives 02 or 04.
    const HexCase cases[] = {
        {"worked example", "abc", "+12345", "", false, false, "00110005912143F50000FF0361F118", 14},
        {"12-digit centre", "abc", "+12345", "+123456789012", false, false,
         "0791214365870921110005912143F50000FF0361F118", 14},
        {"12-digit number", "Hello", "+491234567890", "", false, false, "0011000C919421436587090000FF05C8329BFD06", 19},
        {"11 digits, national", "Hi", "49123456789", "", false, false, "0011000B819421436587F90000FF02C834", 16},
        {"20 digits", "Test", "+12345678901234567890", "", false, false,
         "0011001491214365870921436587090000FF04D4F29C0E", 22},
        {"flash 7-bit", "abc", "+12345", "", true, false, "00110005912143F50010FF0361F118", 14},
        {"UCS2", "Hi", "+12345", "", false, true, "00110005912143F50008FF0400480069", 15},
        {"flash UCS2", "Hi", "+12345", "", true, true, "00110005912143F50018FF0400480069", 15},
        {"euro: escape pair", QString::fromUtf8("\xE2\x82\xAC"), "+12345", "", false, false,
         "00110005912143F50000FF029B32", 13},
        {"empty text", "", "+12345", "", false, false, "00110005912143F50000FF00", 11},
    };
    for (const HexCase &c : cases) {
        PDU pdu;
        const QString hex = pdu.EncodePDU(c.message, c.number, c.smsc, 0, true, c.flash, c.unicode);
        EXPECT_EQ(hex.toStdString(), std::string(c.hex)) << c.label;
        // This is the length AT+CMGS expects in PDU mode, which leaves out the service centre. The
        // first row has 15 octets, less the single 00, so 14; the row with a 12-digit centre drops
        // 8 octets and also gives 14.
        EXPECT_EQ(PDU::TPDU_Length(hex), c.tpduLength) << c.label;
    }
}

TEST(PduEncoder, ConcatenatedPartsCarryTheHeaderAndTheirLength)
{
    PDU pdu;
    // A fixed reference makes the header predictable. Without it the exact comparisons below could
    // not name the 1234 in the hex.
    pdu.setConcatReference(0x1234);
    const QString text = repeat("a", 161);
    ASSERT_EQ(PDU::Part_Count(text, false), 2);
    const QString p1 = pdu.Encode_UDH_PDU(text, "+12345", "", 0, true, false, 2, 1, false);
    const QString p2 = pdu.Encode_UDH_PDU(text, "+12345", "", 0, true, false, 2, 2, false);
    // First octet 51 is 11 plus the 40 bit that announces a user data header. A0 is 160 septets: 8
    // for the header and 152 of text. The header itself is 06 for its length, 0804 for a 16-bit
    // reference element of four octets, then 1234, the part count and the part number.
    EXPECT_TRUE(p1.startsWith("00510005912143F50000FFA0060804123402" "01")) << p1.toStdString();
    // In octets: empty centre, first octet, message reference, address, then protocol, coding and
    // validity, length, header, and text. 152 septets are 1064 bits, exactly 133 octets.
    EXPECT_EQ(p1.size(), 2 * (1 + 1 + 1 + 5 + 3 + 1 + 7 + 133));
    // Length 11 is 17 in decimal: 8 header septets and the 9 letters left over from 161. Nine
    // septets are 63 bits, so they fill 8 octets.
    EXPECT_EQ(p2.toStdString(), "00510005912143F50000FF11060804123402" "02" "E170381C0E87C361");

    PDU last7;
    last7.setConcatReference(1);
    // Seven septets need 49 bits and so take 7 octets, just as eight septets do. The length must
    // therefore come from the septets, since the octet count cannot tell 7 from 8.
    const QString seven = repeat("b", 152 + 152 + 7);
    last7.Encode_UDH_PDU(seven, "+12345", "", 0, true, false, 3, 1, false);
    last7.Encode_UDH_PDU(seven, "+12345", "", 0, true, false, 3, 2, false);
    const QString tail = last7.Encode_UDH_PDU(seven, "+12345", "", 0, true, false, 3, 3, false);
    // Offset 22 is the user data length: the empty centre, first octet, reference, five address
    // octets, protocol, coding and validity come to 11 octets before it. It holds for this number
    // with no service centre.
    EXPECT_EQ(tail.mid(22, 2), "0F") << "8 header septets + 7";

    PDU ucs;
    ucs.setConcatReference(2);
    // 130 units split into 66 and 64. In UCS2 the header counts as its 7 octets, not as 8 septets,
    // so part 2 has 7 + 128 = 135, hex 87.
    const QString units = repeat(QString::fromUtf8("\xD0\x96"), 130); // Cyrillic Zhe
    ASSERT_EQ(PDU::Part_Count(units, true), 2);
    const QString u2 = ucs.Encode_UDH_PDU(units, "+12345", "", 0, true, true, 2, 2, true);
    EXPECT_EQ(u2.mid(22, 2), "87") << "7 + 2 x 64 octets";
}

TEST(PduEncoder, SevenBitMappingOfSpecialCharacters)
{
    struct MapCase {
        QString text;
        // The sizes are given explicitly because "@" maps to septet 0, and a QByteArray built from
        // the bare literal would stop at that byte.
        QByteArray septets;
    } cases[] = {
        {QString::fromUtf8("\xE2\x82\xAC"), QByteArray("\x1B\x65", 2)},
        {QString::fromUtf8("\xC2\xBF"), QByteArray("\x60", 1)},
        {QString::fromUtf8("\xC2\xA1"), QByteArray("\x40", 1)},
        {QString::fromUtf8("\xC3\xB6"), QByteArray("\x7C", 1)},
        {"@", QByteArray("\x00", 1)},
        {"|", QByteArray("\x1B\x40", 2)},
        {"\f", QByteArray("\x1B\x0A", 2)},
        {"\n\r", QByteArray("\x0A\x0D", 2)},
        {"$_", QByteArray("\x02\x11", 2)},
        {"[]{}~^\\", QByteArray("\x1B\x3C\x1B\x3E\x1B\x28\x1B\x29\x1B\x3D\x1B\x14\x1B\x2F", 14)},
        // Characters without a mapping go as "?", never as a look-alike code.
        {QString::fromUtf8("`\t\xC3\xA7\xE4\xB8\xAD"), QByteArray("\x3F\x3F\x3F\x3F", 4)},
        {QString::fromUtf8("\xC3\xBA\xE2\x80\x9C\xE2\x80\x98"), QByteArray("\x06\x22\x27", 3)},
        // Both typographic quotes of each kind; "don’t" as typed on a phone.
        {QString::fromUtf8("\xE2\x80\x9D\xE2\x80\x99"), QByteArray("\x22\x27", 2)},
        // One "?" per character: an emoji (a surrogate pair) and a lone surrogate.
        {kEmoji + "a" + kEmoji, QByteArray("\x3F\x61\x3F", 3)},
        {QString(QChar(0xD83D)) + "b" + QString(QChar(0xDE00)), QByteArray("\x3F\x62\x3F", 3)},
    };
    for (const MapCase &c : cases) {
        PDU pdu;
        EXPECT_EQ(pdu.MapTo7BitAlphabet(c.text).toHex().toStdString(), c.septets.toHex().toStdString())
            << c.text.toStdString();
    }
    // Packing keeps every septet value, 0, 64 and 124 included.
    PDU pdu;
    // The septets go in low bits first: 40 shifted right by one gives 20, and 7C shifted right by
    // two gives 1F. Here the bits carried down into the octet before are zero.
    EXPECT_EQ(pdu.EncodeUserData(QByteArray("\x00\x40\x7C", 3)).toStdString(), "00201F");
}

TEST(PduEncoder, SingleOrPartsAtTheLimits)
{
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");
    // A single message holds 160 septets or 70 units, a part 152 or 66, as the header takes 8
    // septets or 7 octets. A text that fits alone is not cut at the part limit.
    struct SplitCase {
        const char *label;
        QString text;
        bool unicode;
        // Units differ from septets: a euro sign is one unit but two septets, an emoji two units
        // but one septet. So 151 letters and a euro sign would need 153 septets and the sign moves
        // to part 2, while 151 letters and an emoji fill part 1 exactly, at 153 units.
        QList<int> partLengths; // UTF-16 units per part
    } cases[] = {
        {"152 septets", repeat("a", 152), false, {152}},
        {"160 septets", repeat("a", 160), false, {160}},
        {"161 septets", repeat("a", 161), false, {152, 9}},
        {"304 septets", repeat("a", 304), false, {152, 152}},
        {"150 chars, 10 escapes = 160 septets", repeat("a", 140) + repeat(euro, 10), false, {150}},
        {"160 chars, one escape", repeat("a", 159) + euro, false, {152, 8}},
        {"escape pair on the boundary", repeat("a", 151) + euro + repeat("b", 20), false, {151, 21}},
        {"66 units", repeat("x", 66), true, {66}},
        {"70 units", repeat("x", 70), true, {70}},
        {"71 units", repeat("x", 71), true, {66, 5}},
        {"67 units", repeat("x", 67), true, {67}},
        {"surrogate pair on the boundary", repeat("x", 65) + kEmoji + repeat("y", 10), true, {65, 12}},
        {"GSM: an emoji is one septet", repeat("a", 159) + kEmoji, false, {161}},
        {"GSM: emoji ends part 1", repeat("a", 151) + kEmoji + repeat("b", 20), false, {153, 20}},
        {"GSM: emoji starts part 2", repeat("a", 152) + kEmoji + repeat("b", 20), false, {152, 22}},
        {"emoji only", repeat(kEmoji, 40), true, {66, 14}},
    };
    for (const SplitCase &c : cases) {
        const QStringList parts = PDU::Split_Parts(c.text, c.unicode);
        QList<int> lengths;
        for (const QString &p : parts)
            lengths << static_cast<int>(p.size());
        EXPECT_EQ(lengths, c.partLengths) << c.label;
        // Joined again, the parts must give the text unchanged, so no unit is lost or doubled at a
        // cut.
        EXPECT_EQ(parts.join(QString()), c.text) << c.label;
        // Fits_Single and Split_Parts have to agree, because callers such as the decoder test
        // below choose the encoder by the first and count parts by the second.
        EXPECT_EQ(PDU::Fits_Single(c.text, c.unicode), c.partLengths.size() == 1) << c.label;
    }
}

TEST(PduEncoder, EveryLongMessageTakesItsOwnReference)
{
    const QString text = repeat("a", 200);
    // No reference is set here, so each object supplies its own. A phone joins parts by their
    // reference, so the parts of one message must come from the same object.
    PDU first, second;
    const QString a1 = first.Encode_UDH_PDU(text, "+12345", "", 0, true, false, 2, 1, false);
    const QString a2 = first.Encode_UDH_PDU(text, "+12345", "", 0, true, false, 2, 2, false);
    const QString b1 = second.Encode_UDH_PDU(text, "+12345", "", 0, true, false, 2, 1, false);
    const int header = 26; // the header, its reference after 060804
    EXPECT_EQ(a1.mid(header + 6, 4), a2.mid(header + 6, 4));
    EXPECT_NE(a1.mid(header + 6, 4), b1.mid(header + 6, 4));
}

TEST(PduEncoder, DecodersReadCodedServiceCentres)
{
    PDU pdu;
    // Each character takes four hex digits, and an incomplete group at the end is dropped, as the
    // next line shows.
    EXPECT_EQ(pdu.DecodeUserData_16_bit("002B0034003900310037"), "+4917");
    EXPECT_EQ(pdu.DecodeUserData_16_bit("002B00"), "+");
    // Only the start is compared, so the round trip tolerates extra characters that the decoder
    // may add after the text.
    EXPECT_TRUE(pdu.DecodeUserData(pdu.EncodeUserData(pdu.MapTo7BitAlphabet("+4917"))).startsWith("+4917"));
    EXPECT_EQ(pdu.hex2int("1aF"), 0x1AF);
    EXPECT_EQ(pdu.hex2dec("g"), 0);
    // Hex does not pad, so 10 gives one digit, whereas BCDEncode gives two. Likewise
    // ConvertToBinary fills up to eight bits, but Dec_Bin has no leading zeros and returns an
    // empty string for 0.
    EXPECT_EQ(Hex(10), "A");
    EXPECT_EQ(Hex(0x3C), "3C");
    EXPECT_EQ(pdu.BCDEncode(5), "05");
    EXPECT_EQ(pdu.ConvertToBinary(5), "00000101");
    EXPECT_EQ(pdu.BinToDec("101"), 5);
    EXPECT_EQ(pdu.Dec_Bin(0), "");
    EXPECT_EQ(pdu.Dec_Bin(6), "110");
    // Positions count from zero. A length beyond the end is cut short and a start beyond the end
    // gives an empty string.
    EXPECT_EQ(pdu.Mid_String("abcdef", 4, 10), "ef");
    EXPECT_EQ(pdu.Mid_String("abc", 5, 1), "");
    EXPECT_EQ(pdu.reverseString("abc"), "cba");
    // The highest bit needs an unsigned result, since this value does not fit a signed 32-bit int.
    EXPECT_EQ(pdu.Power2(31), 0x80000000u);
}

TEST(PduEncoder, GsmAlphabetTestAndNumberCheck)
{
    // 0 means the text can go in 7-bit coding, extension characters such as the euro sign and
    // brackets included; 1 means it needs UCS2.
    EXPECT_EQ(Check_UNICODE_Message(""), 0);
    EXPECT_EQ(Check_UNICODE_Message(QString::fromUtf8("Hello world \xE2\x82\xAC [ok]")), 0);
    EXPECT_EQ(Check_UNICODE_Message(QString::fromUtf8("\xC3\xB9")), 0); // ù
    for (const char *s : {"\xC3\xA7", "\xC3\xA1", "`", "\xC3\xBA", "\xF0\x9F\x98\x80"})
        EXPECT_EQ(Check_UNICODE_Message(QString::fromUtf8(s)), 1) << s;

    // A valid number is one optional plus and 1 to 20 digits. A quote or carriage return must be
    // refused because both have a meaning of their own in an AT command line.
    for (const char *ok : {"+1", "1", "+12345678901234567890", "0049123"})
        EXPECT_TRUE(Is_Valid_AT_Number(ok)) << ok;
    for (const char *bad : {"", "+", "++1", "12a", "+123456789012345678901", "1 2", "12\"", "1\r"})
        EXPECT_FALSE(Is_Valid_AT_Number(bad)) << bad;
}

// ---- The independent decoder ---------------------------------------------

struct OracleCase {
    QString hex;
    QString number;
    QString text;
    bool unicode;
    bool flash;
    QString smsc;
    int part;  // -1 single
    int parts;
    int reference;
};

QJsonArray runOracle(const QList<OracleCase> &cases)
{
    QTemporaryDir dir;
    QJsonArray in;
    for (const OracleCase &c : cases)
        in.append(c.hex);
    QFile f(dir.filePath("in.json"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(in).toJson());
    f.close();
    const QString script = qEnvironmentVariable("OMBRIX_SOURCE_DIR") + "/tests/modem_engine/pdu_oracle.py";
    const testsupport::Process_Result p =
        testsupport::runProcess("/usr/bin/python3", {script, dir.filePath("in.json"), dir.filePath("out.json")});
    EXPECT_TRUE(p.finished);
    EXPECT_EQ(p.exitCode, 0) << p.err.toStdString();
    QFile o(dir.filePath("out.json"));
    EXPECT_TRUE(o.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(o.readAll()).array();
}

TEST(PduEncoder, GammuDecodesEveryPduWeBuild)
{
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");
    const QString quote = QString::fromUtf8("don\xE2\x80\x99t \xE2\x80\x9Csay\xE2\x80\x9D \xE2\x80\x98so\xE2\x80\x99");
    struct Msg {
        QString text;
        QString number;
        QString smsc;
        bool unicode;
        bool flash;
        QString reads; // what the recipient reads, when not the text itself
    } messages[] = {
        {"abc", "+12345", "", false, false, {}},
        {"Hello there", "+4912345678", "+491710760000", false, false, {}},
        {"national", "0123456789", "", false, true, {}},
        {"twenty digits", "+12345678901234567890", "+12345", false, false, {}},
        {repeat("a", 160), "+491234567890123", "", false, false, {}},
        {repeat("a", 161), "+4912345678", "", false, false, {}},
        {repeat("z", 304), "+4912345678", "", false, false, {}},
        {repeat("a", 151) + euro + "tail", "+4912345678", "", false, false, {}},
        {"braces {[~]} and " + euro + " and |^\\", "+4912345678", "", false, false, {}},
        {QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), "+79161234567", "", true, false, {}},
        {QString::fromUtf8("\xD0\x96").repeated(71), "+79161234567", "+79168999100", true, true, {}},
        {repeat("x", 65) + kEmoji + repeat("y", 70), "+4912345678", "", true, false, {}},
        {"Smile " + kEmoji + " end", "+4912345678", "", false, false, "Smile ? end"},
        {quote, "+4912345678", "", false, false, "don't \"say\" 'so'"},
        {repeat("a", 151) + kEmoji + repeat("b", 20), "+4912345678", "", false, false, repeat("a", 151) + "?" + repeat("b", 20)},
    };
    QList<OracleCase> cases;
    for (const Msg &m : messages) {
        // A new object for each message gives each its own reference, shared by the parts built
        // below.
        PDU pdu;
        const QString reads = m.reads.isEmpty() ? m.text : m.reads;
        if (PDU::Fits_Single(m.text, m.unicode)) {
            cases.append({pdu.EncodePDU(m.text, m.number, m.smsc, 0, true, m.flash, m.unicode), m.number, reads,
                          m.unicode, m.flash, m.smsc, -1, 0, 0});
            continue;
        }
        const QStringList parts = PDU::Split_Parts(m.text, m.unicode);
        // Counts characters as read, not units of the source. With 151 letters, an emoji and 20
        // letters, part 1 has 153 units but reads as 152 characters, so part 2 starts at 152.
        qsizetype read = 0; // where the part begins in what the recipient reads
        // Part numbers start at 1, while the list starts at 0. The encoder receives the whole text
        // each time and picks the part by its number.
        for (int i = 1; i <= parts.size(); ++i) {
            const QString hex =
                pdu.Encode_UDH_PDU(m.text, m.number, m.smsc, 0, true, m.flash, parts.size(), i, m.unicode);
            // A GSM part reads as many characters as it holds code points.
            const qsizetype length = m.unicode ? parts.at(i - 1).size() : parts.at(i - 1).toUcs4().size();
            // The reference is read after encoding, so it is the one the PDU just built should
            // carry.
            cases.append({hex, m.number, reads.mid(read, length), m.unicode, m.flash, m.smsc, i,
                          static_cast<int>(parts.size()), pdu.concatReference()});
            read += length;
        }
    }
    const QJsonArray out = runOracle(cases);
    // A fatal check, because the loop below relies on one result for each case.
    ASSERT_EQ(out.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const OracleCase &c = cases.at(i);
        const QJsonObject d = out.at(i).toObject();
        const std::string label = c.hex.toStdString();
        ASSERT_FALSE(d.contains("error")) << d.value("error").toString().toStdString() << " " << label;
        EXPECT_EQ(d.value("Number").toString(), c.number) << label;
        EXPECT_EQ(d.value("SMSC").toString(), c.smsc) << label;
        EXPECT_EQ(d.value("Coding").toString(), c.unicode ? "Unicode_No_Compression" : "Default_No_Compression")
            << label;
        // Flash is message class 0, while -1 stands for a PDU without a class. A plain 0 therefore
        // cannot mean that the class is absent.
        EXPECT_EQ(d.value("Class").toInt(), c.flash ? 0 : -1) << label;
        // gammu returns a 7-bit text with extension characters as long as its
        // septet count: the text, a NUL, then junk.
        const QString text = d.value("Text").toString();
        EXPECT_EQ(text.left(c.text.size()), c.text) << label;
        if (text.size() > c.text.size()) {
            EXPECT_EQ(text.at(c.text.size()), QChar(0)) << label;
        }
        if (c.part < 0) {
            EXPECT_EQ(d.value("UDHType").toString(), "NoUDH") << label;
        } else {
            EXPECT_EQ(d.value("UDHType").toString(), "ConcatenatedMessages16bit") << label;
            EXPECT_EQ(d.value("PartNumber").toInt(), c.part) << label;
            EXPECT_EQ(d.value("AllParts").toInt(), c.parts) << label;
            EXPECT_EQ(d.value("ID16bit").toInt(), c.reference) << label;
        }
    }
}

} // namespace
