// Sending in PDU and text mode.
//
// A send counts as sent only with a "+CMGS:" confirmation. Without a prompt
// the command is cancelled (ESC) and the modem's error is the status. After
// the fixed wait, reading goes on until a final result code or 60 s. A part
// that fails fails the whole message with its error (later parts are not
// sent), and a message stopped before all its parts went out is "Stopped.".
#include "modem_engine/MFCSMS.h"

#include "core/Globals.h"
#include "core/Text_Functions.h"
#include "modem_engine/ModemReply.h"
#include "modem_engine/PDU.h"
#include "platform/Clock.h"

#include <chrono>
#include <exception>

using namespace modem_reply;

namespace {
constexpr const char *kOK = "\r\nOK\r\n";
// Stands for "no modem error recorded"; finalStatus takes any other text in status as the error to
// report.
const QString kNoneError = QStringLiteral("NONE_ERROR");

void logPart(int part, int total)
{
    Show_NSLog_Message(QString::asprintf("\n------ %d / %d of message ------\n", part, total));
}

// Text-mode messages of a long text: at most 150 characters that fit one
// message (GSM), or 64 units (UCS2), never cutting a surrogate pair.
QStringList textModeParts(const QString &message, bool ucs2)
{
    // An empty message gives an empty list, so the caller has to deal with a text that fits one
    // message before it comes here.
    QStringList parts;
    qsizetype start = 0;
    while (start < message.size()) {
        qsizetype end = start;
        int septets = 0;
        int characters = 0;
        while (end < message.size()) {
            int units = 1;
            const char32_t c = Code_Point_At(message, end, units);
            if (ucs2) {
                // The limit counts UTF-16 units. With 63 units taken, a surrogate pair would make
                // 65, so the part ends at 63 and the pair opens the next one.
                if (end - start + units > 64)
                    break;
            } else {
                // Extension characters such as "{" cost two septets, so a part full of them can
                // reach the septet limit well before 150 characters.
                const int width = PDU::Char_Septets(c);
                if (characters + 1 > 150 || septets + width > PDU::kSingleSeptets)
                    break;
                septets += width;
                ++characters;
            }
            end += units;
        }
        parts << message.mid(start, end - start);
        start = end;
    }
    return parts;
}
} // namespace

// Collects port text until a final result line, a failed read, a closed port or the deadline. The
// text gathered so far is returned in all four cases, so the caller must judge the outcome from
// the content.
QString MFCSMS::Read_Until_Final_Result(double seconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + platform::Clock::scaled(milliseconds(static_cast<long long>(seconds * 1000)));
    QString all;
    while (port && port->isOpen()) {
        const QString piece = port->readText();
        if (!piece.isNull())
            all += piece;
        // The test runs on all the text so far, not on the last piece, because a result line may
        // arrive split, for example "O" and then "K".
        if (Has_Final_Result(all) || port->lastReadFailed() || steady_clock::now() >= deadline)
            break;
    }
    return Trim_Str(all);
}

// Runs one AT+CMGS exchange: mode check, command, prompt, body, result. The result is changed from
// its initial value only by a confirmation or a modem error; a failed write returns it untouched.
// The caller must supply a body that already suits the chosen mode and character set.
MFCSMS::Dialogue_Result MFCSMS::Run_Send_Dialogue(int fileDescriptor, const QByteArray &command,
                                                  const QByteArray &body, bool pduMode, const QString &logPrefix)
{
    Dialogue_Result r;
    // The mode is checked before each message, and only an answer naming the opposite mode causes
    // a switch. Any other answer leaves the modem's setting alone.
    const QString mode = Get_Selected_CMGF_Mode(fileDescriptor);
    if (pduMode && mode == QLatin1String("1"))
        SET_CMGF_PDU_MODE(fileDescriptor);
    else if (!pduMode && mode == QLatin1String("0"))
        SET_CMGF_TEXT_MODE(fileDescriptor);

    if (!Write_Command(fileDescriptor, command.constData()))
        return r;
    Read_Command(fileDescriptor, ">\r\n");
    // A copy is taken because the read after a cancel refills m_sLastResponse, and the error may
    // stand in either of the two replies.
    const QString prompt = m_sLastResponse.isNull() ? QString() : m_sLastResponse;
    QString reply;
    if (!Has_Prompt(prompt) || Has_Error(prompt)) {
        // No prompt: cancel the command, so a late prompt cannot take the
        // next command for a message body.
        if (!Write_Raw(QByteArray("\x1B", 1)))
            return r;
        Read_Command(fileDescriptor, kOK);
        // Both replies are joined so that Get_SMS_Error sees an error that came instead of the
        // prompt as well as one that came after the ESC.
        reply = prompt + QStringLiteral("\n") + (m_sLastResponse.isNull() ? QString() : m_sLastResponse);
    } else {
        // Ctrl-Z (0x1A) ends the body, so it may go out only after the whole body was written, and
        // the body itself must not contain that byte.
        if (!Write_Raw(body) || !Write_Raw(QByteArray("\x1A\r\n", 3)))
            return r;
        platform::Clock::sleepForSeconds(time_delay_for_timer.load());
        reply = Read_Until_Final_Result(kFinalResultSeconds);
        // Read_Until_Final_Result returns its text without touching m_sLastResponse, so the reply
        // is stored here.
        m_sLastResponse = reply;
        // Both conditions are needed: a "+CMGS:" line followed by an error line does not count as
        // sent.
        if (Has_Send_Confirmation(reply) && !Has_Error(reply)) {
            r.kind = Dialogue_Result::Sent;
            Show_NSLog_Message(logPrefix + QStringLiteral("{%1} :: ").arg(fileDescriptor) + reply);
            return r;
        }
    }
    const QString error = Trim_Str(Get_SMS_Error(reply));
    if (!error.isEmpty()) {
        r.kind = Dialogue_Result::Modem_Error;
        r.error = error;
    }
    // Without a confirmation and without an error the message is not known
    // to have gone out: the connection failed.
    Show_NSLog_Message(logPrefix + QStringLiteral("{%1} :: ").arg(fileDescriptor) + (error.isEmpty() ? reply : error));
    return r;
}

namespace {
// The status from the outcome; see the rules at the top.
QString finalStatus(bool result, bool stopped, const QString &status)
{
    if (!result)
        return QString::fromLatin1(MFCSMS::kDeviceConnectionError);
    if (status != kNoneError)
        return status;
    if (stopped)
        return QString::fromLatin1(MFCSMS::kStopped);
    return QString::fromLatin1(MFCSMS::kSentSuccessfully);
}
} // namespace

// Sends a message as one PDU or as numbered parts. The return value tells only whether the
// exchange with the modem worked: an invalid number, a modem error and a stop all return true,
// with the reason in return_status.
bool MFCSMS::Send_PDU_SMS(int fileDescriptor, const QString &number, const QString &message, const QString &smsc_num,
                          bool flash_sms, bool unicode_sms, QString &return_status, const QString &sms_det)
{
    Q_UNUSED(sms_det);
    QString status = kNoneError;
    bool result = false;
    bool stopped = false;
    try {
        GET_CSCS_Response(fileDescriptor);
        // An empty service centre is allowed and is encoded as "00". The destination has no such
        // exception, since an empty number fails the check.
        if (!Is_Valid_AT_Number(number) || (!smsc_num.isEmpty() && !Is_Valid_AT_Number(smsc_num))) {
            return_status = QString::fromLatin1(Is_Valid_AT_Number(number) ? kInvalidSMSC : kInvalidNumber);
            return true;
        }
        // One object has to serve all parts: Encode_UDH_PDU splits the text at part 1 and keeps
        // the pieces and the reference number in it for the later calls.
        PDU pdu;
        bool broken = false;
        auto send = [&](const QString &hex, const QString &prefix) {
            // Encode_UDH_PDU returns an empty string for a part number out of range; nothing is
            // then written to the modem.
            if (hex.isEmpty())
                return Dialogue_Result{};
            // AT+CMGS takes the length in octets without the service centre field, although that
            // field is part of the hex that follows.
            const QByteArray command = QByteArray("AT+CMGS=") + QByteArray::number(PDU::TPDU_Length(hex)) + "\r\n";
            return Run_Send_Dialogue(fileDescriptor, command, hex.toLatin1(), true, prefix);
        };
        if (PDU::Fits_Single(message, unicode_sms)) {
            Show_NSLog_Message(unicode_sms ? QStringLiteral("2 = Standard PDU SMS  = UNICODE")
                                           : QStringLiteral("4 = Standard PDU SMS"));
            const Dialogue_Result r =
                send(pdu.EncodePDU(message, number, smsc_num, 0, true, flash_sms, unicode_sms),
                     unicode_sms ? QStringLiteral("UNICODE Standard Short SMS PDU Response:: ")
                                 : QStringLiteral("Standard Short SMS PDU Response:: "));
            if (r.kind == Dialogue_Result::Broken)
                broken = true;
            else if (r.kind == Dialogue_Result::Modem_Error)
                status = r.error;
        } else {
            Show_NSLog_Message(unicode_sms ? QStringLiteral("1 = Long PDU SMS  = UNICODE")
                                           : QStringLiteral("3 = Long PDU SMS"));
            // The count comes from the same splitting that Encode_UDH_PDU uses, so the total
            // written in each header matches the parts produced.
            const int total = PDU::Part_Count(message, unicode_sms);
            for (int part = 1; part <= total; ++part) {
                // The flag is read between parts only. A part whose dialogue has begun is finished
                // first, and a message that fits one PDU does not look at the flag.
                if (Stop_SMS_Sending_Now.load() == 1) {
                    stopped = true;
                    break;
                }
                logPart(part, total);
                const Dialogue_Result r =
                    send(pdu.Encode_UDH_PDU(message, number, smsc_num, 0, true, flash_sms, total, part, unicode_sms),
                         unicode_sms ? QStringLiteral("UNICODE Long SMS PDU Response:: ")
                                     : QStringLiteral("Long SMS PDU Response:: "));
                if (r.kind == Dialogue_Result::Broken) {
                    broken = true;
                    break;
                }
                if (r.kind == Dialogue_Result::Modem_Error) {
                    status = r.error;
                    break;
                }
                platform::Clock::sleepForSeconds(time_delay_for_timer.load());
            }
        }
        // A modem error still counts as a working connection; finalStatus then reports that error
        // instead of the connection text.
        result = !broken;
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromLocal8Bit(e.what()));
        result = false;
    }
    return_status = finalStatus(result, stopped, status);
    return result;
}

// Turns text into the bytes to write for a character set. A null result means the set cannot carry
// the text, which callers test with isNull, so a text that can be carried must never give null.
QByteArray MFCSMS::Encode_Text_Body(const QString &text, const QString &set, bool ucs2)
{
    PDU pdu;
    QByteArray out;
    if (set == QLatin1String("UCS2")) {
        // A GSM message in the UCS2 set: the characters the recipient reads.
        out = pdu.EncodeUserData_16_bit(ucs2 ? text : PDU::Gsm_Text(text)).toLatin1();
    } else if (set == QLatin1String("HEX")) {
        // In HEX the bytes travel as digits, so escape codes do no harm here: "A{" becomes
        // "411B28" as GSM, while "A" becomes "0041" as UCS2.
        out = ucs2 ? pdu.EncodeUserData_16_bit(text).toLatin1() : pdu.MapTo7BitAlphabet(text).toHex().toUpper();
    } else if (set == QLatin1String("GSM")) {
        // GSM alphabet bytes; the escape byte and the code of Ctrl-Z would
        // end or cancel the message, so a text that needs them goes another
        // way.
        out = pdu.MapTo7BitAlphabet(text);
        // "Ξ" has code 0x1A and "{" is sent as 0x1B 0x28, so either one makes this set unusable
        // for the text.
        if (out.contains('\x1A') || out.contains('\x1B'))
            return QByteArray();
    } else {
        const bool latin1 = set == QLatin1String("8859-1");
        // Gsm_Text has already replaced near-equivalents, so a typographic apostrophe arrives as a
        // plain one and passes the ASCII test below.
        const QString gsm = PDU::Gsm_Text(text);
        out.reserve(gsm.size());
        for (const QChar c : gsm) {
            const char16_t u = c.unicode();
            // Each character becomes one byte. "é" (0xE9) therefore passes only in 8859-1, and "€"
            // (0x20AC) passes in neither case.
            if (!((u >= 0x20 && u < 0x7F) || u == u'\r' || u == u'\n' || (latin1 && u >= 0xA0 && u <= 0xFF)))
                return QByteArray();
            out.append(static_cast<char>(u));
        }
    }
    // An empty text is sent as one space, which also keeps it apart from the null that means
    // failure.
    return out.isEmpty() ? QByteArray(" ") : out;
}

// Picks the character set, the coding and whether AT+CSCS must be sent, by trying the candidates
// in order of preference. When none works it returns false and leaves road as it was.
bool MFCSMS::Choose_Text_Road(const QString &message, bool unicode_sms, const QStringList &offered,
                              const QString &current, Text_Road &road)
{
    const QString gsm = QStringLiteral("GSM"), ira = QStringLiteral("IRA"), hex = QStringLiteral("HEX"),
                  ucs2 = QStringLiteral("UCS2");
    // The request for Unicode alone is not enough: a text wholly inside the GSM alphabet tries the
    // GSM-coded ways first.
    const bool wantsUcs2 = unicode_sms && Check_UNICODE_Message(message) == 1;
    if (offered.isEmpty()) {
        // The modem names no sets: the body goes in the one it is in.
        const QString in = current.isEmpty() ? ira : current;
        road = Text_Road{in, wantsUcs2 && (in == ucs2 || in == hex), false};
        return !Encode_Text_Body(message, road.set, road.ucs2).isNull();
    }
    QList<Text_Road> ways;
    if (wantsUcs2)
        ways << Text_Road{ucs2, true, true} << Text_Road{hex, true, true};
    const QString plain = offered.contains(gsm) ? gsm : ira;
    ways << Text_Road{plain, false, true} << Text_Road{hex, false, true};
    // Reached with a text the GSM alphabet covers, this is the fallback when neither the plain set
    // nor HEX is usable.
    if (unicode_sms)
        ways << Text_Road{ucs2, true, true};
    if (plain == gsm)
        ways << Text_Road{ira, false, true};
    // The first offered set that can encode the whole text wins. With GSM and HEX offered, "5 €"
    // fails in GSM because of the escape byte and goes out in HEX as "35201B65".
    for (const Text_Road &w : ways)
        if (offered.contains(w.set) && !Encode_Text_Body(message, w.set, w.ucs2).isNull()) {
            road = w;
            return true;
        }
    return false;
}

// Sends in text mode. The order matters: the road is chosen before any setting is changed, the
// settings follow, the character set is read back, and only then is a body encoded. As in
// Send_PDU_SMS, false means a broken exchange and return_status has the details.
bool MFCSMS::Send_Text_SMS(int fileDescriptor, const QString &number, const QString &message, const QString &smsc_num,
                           bool flash_sms, bool unicode_sms, const QString &port_name_str, QString &return_status,
                           const QString &sms_det)
{
    Q_UNUSED(sms_det);
    QString status = kNoneError;
    bool result = false;
    bool stopped = false;
    try {
        GET_CSCS_Response(fileDescriptor);
        if (!Is_Valid_AT_Number(number) || (!smsc_num.isEmpty() && !Is_Valid_AT_Number(smsc_num))) {
            return_status = QString::fromLatin1(Is_Valid_AT_Number(number) ? kInvalidSMSC : kInvalidNumber);
            return true;
        }
        // The road first: a text no offered set carries unchanged is not
        // sent, and the modem is left as it was.
        Text_Road road;
        const QStringList offered = Parse_CSCS_Support(GET_CSCS_SUPPORTEDResponse(fileDescriptor));
        if (!Choose_Text_Road(message, unicode_sms, offered, m_cscs, road)) {
            Show_NSLog_Message(QStringLiteral("No character set of the modem carries the text"));
            return_status = QString::fromLatin1(kTextModeCannotSend);
            return true;
        }
        const bool ucs2 = road.ucs2;
        if (!smsc_num.isEmpty()) {
            // The current number must be asked for before SET_Custom_SMSC_Number replaces it;
            // afterwards it could no longer be learned from the modem.
            m_restore_smsc = Query_SMSC(fileDescriptor);
            SET_Custom_SMSC_Number(smsc_num, fileDescriptor);
        }
        // Takes the coding of the chosen road, not the caller's unicode_sms, because the two
        // differ when a Unicode request goes out as GSM.
        Set_Text_Mode_SMS_Param(fileDescriptor, flash_sms, ucs2);
        if (road.command) {
            const QByteArray command = "AT+CSCS=\"" + road.set.toLatin1() + "\"\r\n";
            if (!Write_Command(fileDescriptor, command.constData())) {
                // This return skips the clearing at the end of the method, so the remembered
                // number is dropped here.
                m_restore_smsc.clear();
                return_status = QString::fromLatin1(kDeviceConnectionError);
                return false;
            }
            if (Read_Command(fileDescriptor, kOK))
                m_cscs = road.set;
        }
        // The body goes in the set the modem is really in now.
        GET_CSCS_Response(fileDescriptor);

        bool broken = false;
        // The whole text is tested before the first part goes out, so a refused character set
        // cannot leave a message half sent.
        if (Encode_Text_Body(message, m_cscs, ucs2).isNull()) {
            // The modem did not take the set the text needs.
            Show_NSLog_Message(QStringLiteral("The modem stays in a character set that does not carry the text"));
            status = QString::fromLatin1(kTextModeCannotSend);
        } else {
            // Measured with the coding really used: a GSM text sent on a Unicode request is
            // counted in septets and may still fit one message.
            const bool single = PDU::Fits_Single(message, ucs2);
            Show_NSLog_Message(single ? (ucs2 ? QStringLiteral("6 = Standard Text SMS  = UNICODE")
                                              : QStringLiteral("8 = Standard Text SMS"))
                                      : (ucs2 ? QStringLiteral("5 = Long Text SMS  = UNICODE")
                                              : QStringLiteral("7  = Long Text SMS")));
            const QString prefix = single ? (ucs2 ? QStringLiteral("UNICODE Standard Short SMS Text :: ")
                                                  : QStringLiteral("standard Short SMS Text :: "))
                                          : (ucs2 ? QStringLiteral("UNICODE Long SMS Text Response:: ")
                                                  : QStringLiteral("Long SMS Text :: "));
            const QByteArray command =
                NString_To_Command_Char(QStringLiteral("AT+CMGS=\"%1\"\r\n").arg(Encode_String_Parameter(number)));
            // A text that fits one message bypasses textModeParts, which would cut it at 150
            // characters and would return no part at all for an empty text.
            const QStringList parts = single ? QStringList{message} : textModeParts(message, ucs2);
            for (int part = 1; part <= parts.size(); ++part) {
                if (!single) {
                    if (Stop_SMS_Sending_Now.load() == 1) {
                        stopped = true;
                        break;
                    }
                    logPart(part, static_cast<int>(parts.size()));
                }
                const Dialogue_Result r = Run_Send_Dialogue(
                    fileDescriptor, command, Encode_Text_Body(parts.at(part - 1), m_cscs, ucs2), false, prefix);
                if (r.kind == Dialogue_Result::Broken) {
                    broken = true;
                    break;
                }
                if (r.kind == Dialogue_Result::Modem_Error) {
                    status = r.error;
                    break;
                }
                if (!single)
                    platform::Clock::sleepForSeconds(time_delay_for_timer.load());
            }
        }
        // Runs after a modem error or a stop as well, since the service centre may have been
        // changed by then; only a broken exchange skips it. It must come before m_restore_smsc is
        // cleared.
        if (!broken) {
            GET_And_SET_Cus_SMSC(smsc_num, fileDescriptor, port_name_str);
            // Set last, so that an exception from the call above is still reported as a failure.
            result = true;
        }
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromLocal8Bit(e.what()));
        result = false;
    }
    m_restore_smsc.clear();
    return_status = finalStatus(result, stopped, status);
    return result;
}
