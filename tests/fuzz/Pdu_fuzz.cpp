// The SMS encoders with a property check. Every PDU, single or a part, is
// read back by a decoder of our own here (not the encoder's tables): the
// number and service centre come back, the user data fits 140 octets, the
// text is what the recipient reads (the message itself in UCS2; in GSM each
// character as the alphabet holds it and one "?" for every other character),
// and no part ends inside an escape or a surrogate pair. A text-mode body,
// in whatever set the road chose, carries the same text and never holds the
// bytes of Ctrl-Z or ESC.
//
// Input: flags, number length, service-centre length, text-mode sets, then
// digits and the message (UTF-8, or raw UTF-16 units so lone surrogates come
// too).
#include "FuzzSupport.h"

#include "modem_engine/MFCSMS.h"
#include "modem_engine/PDU.h"
#include "support/GsmAlphabet.h"

namespace gsm = testsupport::gsm;

namespace {

struct Reader {
    QByteArray octets;
    qsizetype at = 0;
    int next()
    {
        FUZZ_CHECK(at < octets.size());
        return static_cast<unsigned char>(octets.at(at++));
    }
};

QByteArray fromHex(const QString &hex)
{
    FUZZ_CHECK(hex.size() % 2 == 0);
    for (const QChar c : hex)
        FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    return QByteArray::fromHex(hex.toLatin1());
}

// Swapped semi-octets, "F" filling an odd count.
QString digits(Reader &r, int octets, int count)
{
    QString out;
    for (int i = 0; i < octets; ++i) {
        const int b = r.next();
        out += QChar(u'0' + (b & 0x0F));
        if ((b >> 4) != 0x0F)
            out += QChar(u'0' + (b >> 4));
        else
            FUZZ_CHECK(i == octets - 1);
    }
    FUZZ_CHECK(count < 0 || out.size() == count);
    return out;
}

struct Pdu {
    QString smsc, number, text;
    QByteArray septets; // GSM: the message septets (header left out)
    bool udh = false, unicode = false, flash = false;
    int reference = -1, total = 0, part = 0;
    int tpduOctets = 0;
};

Pdu decode(const QString &hex)
{
    Pdu p;
    Reader r{fromHex(hex)};
    const int smscLength = r.next();
    if (smscLength > 0) {
        const int type = r.next();
        FUZZ_CHECK(type == 0x91 || type == 0x81);
        p.smsc = (type == 0x91 ? QStringLiteral("+") : QString()) + digits(r, smscLength - 1, -1);
    }
    p.tpduOctets = int(r.octets.size() - r.at);
    const int first = r.next();
    FUZZ_CHECK(first == 0x11 || first == 0x51);
    p.udh = first == 0x51;
    FUZZ_CHECK(r.next() == 0x00); // message reference
    const int count = r.next();
    const int type = r.next();
    FUZZ_CHECK(type == 0x91 || type == 0x81);
    p.number = (type == 0x91 ? QStringLiteral("+") : QString()) + digits(r, (count + 1) / 2, count);
    FUZZ_CHECK(r.next() == 0x00); // protocol identifier
    const int dcs = r.next();
    FUZZ_CHECK(dcs == 0x00 || dcs == 0x10 || dcs == 0x08 || dcs == 0x18);
    p.unicode = dcs & 0x08;
    p.flash = dcs & 0x10;
    FUZZ_CHECK(r.next() == 0xFF); // validity period
    const int udl = r.next();
    const QByteArray ud = r.octets.mid(r.at);
    FUZZ_CHECK(ud.size() <= 140);
    FUZZ_CHECK(ud.size() == (p.unicode ? udl : (udl * 7 + 7) / 8));
    qsizetype skipOctets = 0;
    if (p.udh) {
        FUZZ_CHECK(ud.size() >= 7 && ud.at(0) == 6 && ud.at(1) == 8 && ud.at(2) == 4);
        p.reference = (static_cast<unsigned char>(ud.at(3)) << 8) | static_cast<unsigned char>(ud.at(4));
        p.total = static_cast<unsigned char>(ud.at(5));
        p.part = static_cast<unsigned char>(ud.at(6));
        skipOctets = 7;
    }
    if (p.unicode) {
        FUZZ_CHECK((ud.size() - skipOctets) % 2 == 0);
        for (qsizetype i = skipOctets; i + 1 < ud.size(); i += 2)
            p.text += QChar(char16_t((static_cast<unsigned char>(ud.at(i)) << 8) | static_cast<unsigned char>(ud.at(i + 1))));
        return p;
    }
    // GSM: septets from the bit stream, least significant bits first; the
    // 7-octet header fills exactly 8 septets.
    quint32 acc = 0;
    int bits = 0;
    qsizetype o = 0;
    for (int s = 0; s < udl; ++s) {
        while (bits < 7) {
            acc |= quint32(o < ud.size() ? static_cast<unsigned char>(ud.at(o)) : 0) << bits;
            ++o;
            bits += 8;
        }
        if (!p.udh || s >= 8)
            p.septets.append(char(acc & 0x7F));
        acc >>= 7;
        bits -= 7;
    }
    FUZZ_CHECK(p.septets.isEmpty() || p.septets.back() != gsm::kEscape); // no part ends inside an escape pair
    p.text = gsm::codesToText(p.septets);
    return p;
}

QString fromHexUnits(const QByteArray &body)
{
    QString out;
    FUZZ_CHECK(body.size() % 4 == 0);
    for (qsizetype i = 0; i < body.size(); i += 4)
        out += QChar(char16_t(body.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

void checkTextMode(const QString &message, bool unicode, int setBits)
{
    static const QString names[] = {"GSM", "IRA", "HEX", "UCS2", "8859-1"};
    QStringList offered;
    for (int k = 0; k < 5; ++k)
        if (setBits & (1 << k))
            offered << names[k];
    const QString current = names[(setBits >> 5) % 5];
    MFCSMS::Text_Road road;
    const bool ok = MFCSMS::Choose_Text_Road(message, unicode, offered, current, road);
    if (offered.contains(QLatin1String("HEX")) || (unicode && offered.contains(QLatin1String("UCS2"))))
        FUZZ_CHECK(ok);
    if (!ok || message.isEmpty())
        return;
    const QByteArray body = MFCSMS::Encode_Text_Body(message, road.set, road.ucs2);
    FUZZ_CHECK(!body.isNull() && !body.contains('\x1A') && !body.contains('\x1B'));
    QString reads;
    if (road.set == QLatin1String("UCS2") || (road.set == QLatin1String("HEX") && road.ucs2)) {
        reads = fromHexUnits(body);
    } else if (road.set == QLatin1String("HEX")) {
        FUZZ_CHECK(body.size() % 2 == 0);
        reads = gsm::codesToText(QByteArray::fromHex(body));
    } else if (road.set == QLatin1String("GSM")) {
        reads = gsm::codesToText(body);
    } else {
        reads = QString::fromLatin1(body);
    }
    FUZZ_CHECK(reads == (road.ucs2 ? message : gsm::readsAs(message)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const int flags = data[0];
    const bool unicode = flags & 1, flash = flags & 2, withSmsc = flags & 4, plus = flags & 8, utf8 = flags & 16;
    const int numberLength = 1 + data[1] % 20;
    const int smscLength = withSmsc ? 1 + data[2] % 20 : 0;
    const int setBits = data[3];
    size_t at = 4;
    auto digitsFrom = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + (at < size ? data[at++] % 10 : 0));
        return s;
    };
    const QString number = (plus ? QStringLiteral("+") : QString()) + digitsFrom(numberLength);
    const QString smsc = withSmsc ? QStringLiteral("+") + digitsFrom(smscLength) : QString();
    FUZZ_CHECK(Is_Valid_AT_Number(number) && (smsc.isEmpty() || Is_Valid_AT_Number(smsc)));
    QString message;
    if (utf8) {
        message = QString::fromUtf8(reinterpret_cast<const char *>(data + at), qsizetype(size - at));
    } else {
        for (; at + 1 < size; at += 2)
            message += QChar(char16_t(data[at] | (data[at + 1] << 8)));
    }
    message.truncate(1600); // the composer's cap
    if (message.size() > 1 && message.at(message.size() - 1).isHighSurrogate())
        message.chop(1); // the cap never leaves half a pair

    const QString expected = unicode ? message : gsm::readsAs(message);
    int septets = 0;
    for (const QChar c : gsm::readsAs(message))
        septets += c == u'€' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'~' || c == u'^' || c == u'|'
                || c == u'\\' || c == u'\f' ? 2 : 1;
    const bool single = PDU::Fits_Single(message, unicode);
    FUZZ_CHECK(single == (unicode ? message.size() <= 70 : septets <= 160));

    auto checkHead = [&](const Pdu &p, const QString &hex) {
        FUZZ_CHECK(p.number == number && p.smsc == smsc && p.unicode == unicode && p.flash == flash);
        FUZZ_CHECK(PDU::TPDU_Length(hex) == p.tpduOctets);
    };
    PDU pdu;
    if (single) {
        const QString hex = pdu.EncodePDU(message, number, smsc, 0, true, flash, unicode);
        const Pdu p = decode(hex);
        checkHead(p, hex);
        FUZZ_CHECK(!p.udh && p.text == expected);
    } else {
        const QStringList parts = PDU::Split_Parts(message, unicode);
        FUZZ_CHECK(parts.size() == PDU::Part_Count(message, unicode) && parts.size() >= 2 && parts.size() <= 255);
        QString joined;
        QString previous;
        int reference = -1;
        for (int i = 1; i <= parts.size(); ++i) {
            FUZZ_CHECK(!parts.at(i - 1).isEmpty());
            const QString hex = pdu.Encode_UDH_PDU(message, number, smsc, 0, true, flash, int(parts.size()), i, unicode);
            const Pdu p = decode(hex);
            checkHead(p, hex);
            FUZZ_CHECK(p.udh && p.total == parts.size() && p.part == i);
            FUZZ_CHECK(reference < 0 || p.reference == reference);
            reference = p.reference;
            // A surrogate pair of the message never straddles two parts.
            if (unicode && !previous.isEmpty() && !p.text.isEmpty())
                FUZZ_CHECK(!(previous.back().isHighSurrogate() && p.text.front().isLowSurrogate()));
            previous = p.text;
            joined += p.text;
        }
        FUZZ_CHECK(joined == expected);
    }
    checkTextMode(message, unicode, setBits);
    return 0;
}
