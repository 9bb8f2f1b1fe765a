// The AT exchange, liveness, device information, preparation and the
// service centre.
#include "modem_engine/MFCSMS.h"

#include "core/Text_Functions.h"
#include "modem_engine/ModemReply.h"
#include "modem_engine/PDU.h"
#include "platform/Clock.h"

#include <QStringDecoder>
#include <exception>

using namespace modem_reply;

namespace {
// Read_Command passes this to Reply_Matches along with a reply that Trim_Str has already been
// through.
constexpr const char *kOK = "\r\nOK\r\n";

QString reason(const std::exception &e) { return QString::fromLocal8Bit(e.what()); }
} // namespace

// ---- The exchange -----------------------------------------------------------

bool MFCSMS::Write_Command(int fileDescriptor, const char *command_str)
{
    // Each call starts a new exchange by dropping unread input, so a caller must read the reply to
    // one command before it writes the next. False means that the port is detached or closed, that
    // the write failed or that it threw.
    Q_UNUSED(fileDescriptor);
    try {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() works lazily: the conversion to QString in this statement does the decoding, so
        // hasError() has a meaning from the next line on. With the Stateless flag a sequence cut
        // off at the end counts as an error too. A null command is handled like an empty one.
        QString text = decoder.decode(QByteArray(command_str ? command_str : ""));
        if (text.isEmpty() || decoder.hasError()) {
            Show_NSLog_Message(QStringLiteral("there is no data to write."));
            // One blank is still written in place of empty or malformed text, so the result then
            // tells how writing that blank went.
            text = QStringLiteral(" ");
        }
        if (!port || !port->isOpen())
            return false;
        // What came unasked (late replies, unsolicited lines) must not be
        // taken for this command's reply.
        port->discardInput();
        return port->writeText(text);
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        return false;
    }
}

// Unlike Write_Command this neither checks for UTF-8 nor discards input, so a prompt or reply that
// has already come in stays readable. Empty input goes out as one blank, and exceptions are left
// to the caller.
bool MFCSMS::Write_Raw(const QByteArray &bytes)
{
    if (!port || !port->isOpen())
        return false;
    return port->writeBytes(bytes.isEmpty() ? QByteArray(" ") : bytes);
}

// The reply lands in m_sLastResponse, which the next read overwrites, so a caller must parse or
// copy it before it reads again. False covers both silence and a reply that does not match; an
// empty m_sLastResponse tells the first from the second. A detached port reads as silence.
bool MFCSMS::Read_Command(int fileDescriptor, const char *response_str)
{
    try {
        const QString reply = port ? port->readText() : QString();
        m_sLastResponse = reply.isNull() ? QString() : Trim_Str(reply);
        if (m_sLastResponse.isEmpty()) {
            Show_NSLog_Message(QString::asprintf("Read (%d) \"%s\"\n", fileDescriptor,
                                                 m_sLastResponse.toUtf8().constData()));
            return false;
        }
        return Reply_Matches(m_sLastResponse, QString::fromUtf8(response_str ? response_str : ""));
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        // After an exception the member holds the exception's text instead of modem output, so the
        // callers that log it show the cause. Code that parses the member must therefore look at
        // the result first.
        m_sLastResponse = reason(e);
        return false;
    }
}

QByteArray MFCSMS::NString_To_Command_Char(const QString &text) { return text.toUtf8(); }

// ---- Liveness and reset -----------------------------------------------------

bool MFCSMS::Check_Connection(int fileDescriptor)
{
    // One try at once, then up to five more with a one second sleep before each, so a silent port
    // costs at least five seconds plus the read timeouts. A missing or wrong reply is retried; a
    // failed write ends the check immediately.
    try {
        // Cleared first because a failed write returns without touching the member, which would
        // otherwise still show the previous exchange.
        m_sLastResponse = QStringLiteral("");
        if (!Write_Command(fileDescriptor, "AT\r\n")) {
            Show_NSLog_Message(QStringLiteral("Check_Connection FAIL write AT"));
            return false;
        }
        // A reply of just "AT" is the echo of the command without a result code. It still shows
        // that a device answers on the port, so it counts as alive.
        if (Read_Command(fileDescriptor, kOK) || m_sLastResponse == QLatin1String("AT"))
            return true;
        for (int i = 0; i < 5; ++i) {
            platform::Clock::sleepForSeconds(1.0);
            if (!Write_Command(fileDescriptor, "AT\r\n")) {
                Show_NSLog_Message(QStringLiteral("Check_Connection FAIL write AT again in read at"));
                return false;
            }
            if (Read_Command(fileDescriptor, kOK) || m_sLastResponse == QLatin1String("AT"))
                return true;
            Show_NSLog_Message(QStringLiteral("Check_Connection FAIL Read AT"));
            Show_NSLog_Message(m_sLastResponse);
        }
        Show_NSLog_Message(QStringLiteral("Check_Connection FAIL m_sLastResponse not OK"));
        Show_NSLog_Message(m_sLastResponse);
        return false;
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Check_Connection FAIL exception catch"));
        Show_NSLog_Message(reason(e));
        return false;
    }
}

bool MFCSMS::Check_Connection_For_Read(int fileDescriptor, int try_count)
{
    // The sleep comes before the first write here, unlike in Check_Connection, and the caller sets
    // the number of tries: with 3, false comes after at least three seconds. A try_count of zero
    // or less gives false without writing anything.
    try {
        m_sLastResponse = QStringLiteral("");
        for (int i = 0; i < try_count; ++i) {
            platform::Clock::sleepForSeconds(1.0);
            if (!Write_Command(fileDescriptor, "AT\r\n")) {
                Show_NSLog_Message(QStringLiteral("Check_Connection_For_Read FAIL write AT again in read at"));
                return false;
            }
            if (Read_Command(fileDescriptor, kOK) || m_sLastResponse == QLatin1String("AT"))
                return true;
            Show_NSLog_Message(QStringLiteral("Check_Connection_For_Read FAIL Read AT"));
            Show_NSLog_Message(m_sLastResponse);
        }
        return false;
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("Check_Connection_For_Read FAIL exception catch"));
        Show_NSLog_Message(reason(e));
        return false;
    }
}

void MFCSMS::ATZ_reset_Modem(int fileDescriptor)
{
    // Each step needs the OK of the one before it, and the method ends quietly at the first that
    // fails, so the caller learns nothing of the outcome.
    if (!Write_Command(fileDescriptor, "AT\r\n") || !Read_Command(fileDescriptor, kOK))
        return;
    if (!Write_Command(fileDescriptor, "AT&F\r\n") || !Read_Command(fileDescriptor, kOK))
        return;
    // AT&F puts back the factory settings, which can undo the error reporting mode, so it is set
    // again afterwards.
    Set_CMEE_Error(fileDescriptor);
}

void MFCSMS::Set_CMEE_Error(int fileDescriptor)
{
    // Mode 1 makes the modem report failures as "+CME ERROR" with a number instead of a bare
    // "ERROR". The reply is read but not judged: a modem that refuses the setting is simply used
    // as it is.
    if (Write_Command(fileDescriptor, "AT+CMEE=1\r\n"))
        Read_Command(fileDescriptor, kOK);
}

// ---- Device information -----------------------------------------------------

bool MFCSMS::Read_Ph_Values_NEW(int fileDescriptor)
{
    // A query without a good reply leaves its field as it was, so the caller has to empty the
    // fields beforehand, as GetModemPath does. False comes from a failed write or an exception,
    // not from a missing reply; the fields read up to then keep their new values.
    try {
        if (!Write_Command(fileDescriptor, "AT\r\n"))
            return false;
        Read_Command(fileDescriptor, kOK);

        // One query: true when written; `value` gets the cleaned reply, or
        // stays null when the reply did not come or failed.
        auto query = [&](const char *command, const QStringList &names, bool keepQuotes, QString &value) {
            m_sLastResponse = QStringLiteral("");
            value = QString();
            if (!Write_Command(fileDescriptor, command))
                return false;
            if (Read_Command(fileDescriptor, kOK))
                value = Clean_Reply(m_sLastResponse, names, keepQuotes);
            return true;
        };
        QString v;
        const QStringList manufNames = {"AT+GMI", "AT+CGMI", "+GMI", "+CGMI"};
        if (!query("AT+GMI\r\n", manufNames, false, v))
            return false;
        // The second spelling of the command is tried when the first reply was cleaned to
        // "Undefined". A query that was not answered with OK leaves v null, which is not equal to
        // that text, so both the second try and the assignment below are passed over.
        if (v == QLatin1String("Undefined") && !query("AT+CGMI\r", manufNames, false, v))
            return false;
        if (!v.isNull())
            Manuf = v;

        const QStringList modelNames = {"AT+GMM", "AT+CGMM", "+GMM", "+CGMM"};
        if (!query("AT+GMM\r", modelNames, false, v))
            return false;
        if (v == QLatin1String("Undefined") && !query("AT+CGMM\r", modelNames, false, v))
            return false;
        if (!v.isNull())
            Model = Parse_Model(v);

        const QStringList imeiNames = {"AT+CGSN", "+CGSN"};
        if (!query("AT+CGSN\r", imeiNames, false, v))
            return false;
        // Here the parsed number decides about the second command, not the cleaned reply. The null
        // test comes first so that a query without a good reply does not reach the parser.
        if (!v.isNull() && Parse_IMEI(v) == QLatin1String("Undefined") && !query("AT+GSN\r", imeiNames, false, v))
            return false;
        if (!v.isNull())
            Port_IMEI = Parse_IMEI(v);

        if (!query("AT+CBC\r", {"AT+CBC", "+CBC"}, false, v))
            return false;
        // The one field that is written even when no good reply came: the fixed text then takes
        // the place of a reading.
        battery = v.isNull() ? QStringLiteral("Device does not have a battery connected.") : Parse_Battery(v);

        if (!query("AT+CSQ\r", {"AT+CSQ", "+CSQ"}, false, v))
            return false;
        if (!v.isNull())
            signal_str = Parse_Signal(v);

        // Quotes are kept for this query and for AT+CSCA? because the operator name and the centre
        // number stand between quotes in the replies, and the parsers receive them that way.
        if (!query("AT+COPS?\r", {"AT+COPS", "+COPS"}, true, v))
            return false;
        if (!v.isNull())
            oprator = Parse_Operator(v);

        const QStringList revNames = {"AT+GMR", "+GMR", "AT+CGMR", "+CGMR"};
        if (!query("AT+GMR\r", revNames, false, v))
            return false;
        if (v == QLatin1String("Undefined") && !query("AT+CGMR\r", revNames, false, v))
            return false;
        if (!v.isNull())
            revision = v;

        if (!query("AT+CSCA?\r", {"AT+CSCA", "+CSCA"}, true, v))
            return false;
        if (!v.isNull())
            def_smsc = Parse_SMSC(v);
        return true;
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        Show_NSLog_Message(QStringLiteral("\nException CATCH\n"));
        return false;
    }
}

QString MFCSMS::Get_IMEI_Number(int fileDescriptor)
{
    // Stricter than Read_Ph_Values_NEW: each command must be answered OK, otherwise the result is
    // "". When both commands are answered but neither reply parses, the result is the text
    // "Undefined" and not an empty one. An exception returns whatever was parsed before it.
    QString v;
    try {
        if (!Write_Command(fileDescriptor, "AT\r\n") || !Read_Command(fileDescriptor, kOK))
            return QStringLiteral("");
        const QStringList names = {"AT+CGSN", "+CGSN"};
        if (!Write_Command(fileDescriptor, "AT+CGSN\r") || !Read_Command(fileDescriptor, kOK))
            return QStringLiteral("");
        v = Parse_IMEI(Clean_Reply(m_sLastResponse, names));
        if (v == QLatin1String("Undefined")) {
            if (!Write_Command(fileDescriptor, "AT+GSN\r") || !Read_Command(fileDescriptor, kOK))
                return QStringLiteral("");
            v = Parse_IMEI(Clean_Reply(m_sLastResponse, names));
        }
        return Trim_Str(v);
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        return v;
    }
}

// ---- Preparation and modes --------------------------------------------------

namespace {
// Each command must be written and answered OK, in order.
bool allGood(MFCSMS &m, int fd, std::initializer_list<const char *> commands)
{
    // Stops at the first command that fails; modes set by the earlier ones stay set. On success
    // m_sLastResponse holds the reply to the last command, which Check_Msg_Sending_Supported goes
    // on to inspect.
    for (const char *c : commands)
        if (!m.Write_Command(fd, c) || !m.Read_Command(fd, kOK))
            return false;
    return true;
}
} // namespace

bool MFCSMS::Prepare_Modem_For_PDU_SMS(int fileDescriptor)
{
    // AT+CSMS=0 picks the basic message service and AT+CMGF=0 PDU format. One missing OK fails the
    // whole preparation.
    try {
        // Echo off: a reply must never be judged by the echo of its command.
        return allGood(*this, fileDescriptor, {"AT\r\n", "ATE0\r\n", "AT+CSMS=0\r\n", "AT+CMGF=0\r\n"});
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        return false;
    }
}

bool MFCSMS::Prepare_Modem_For_Text_SMS(int fileDescriptor)
{
    try {
        // The same sequence as for PDU mode except for the last command, which selects text
        // format; echo again goes off before the mode is set.
        return allGood(*this, fileDescriptor, {"AT\r\n", "ATE0\r\n", "AT+CSMS=0\r\n", "AT+CMGF=1\r\n"});
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        return false;
    }
}

bool MFCSMS::Set_Text_Mode_SMS_Param(int fileDescriptor, bool flash_sms, bool unicode_sms)
{
    if (!Write_Command(fileDescriptor, "AT\r\n") || !Read_Command(fileDescriptor, kOK))
        return false;
    // The four commands differ in the last value alone, the data coding: flash contributes 16 and
    // Unicode 8, so a flash message in Unicode has 16 + 8 = 24 and a plain one 0.
    const char *command = flash_sms ? (unicode_sms ? "AT+CSMP=17,255,0,24\r\n" : "AT+CSMP=17,255,0,16\r\n")
                                    : (unicode_sms ? "AT+CSMP=17,255,0,8\r\n" : "AT+CSMP=17,255,0,0\r\n");
    if (!Write_Command(fileDescriptor, command))
        return false;
    // The reply is taken off the line but not judged, so true means that the command was written,
    // not that the modem accepted it.
    Read_Command(fileDescriptor, kOK);
    return true;
}

int MFCSMS::PDU_or_Text_SMS(int fileDescriptor)
{
    // GetModemPath reads the result as 1 for PDU, 2 for text, 3 for both and 0 for neither. A
    // query without OK also gives 0, so such a modem is recorded with the mode "NONE". The first
    // AT need not succeed.
    if (Write_Command(fileDescriptor, "AT\r\n"))
        Read_Command(fileDescriptor, kOK);
    Write_Command(fileDescriptor, "AT+CMGF=?\r\n");
    if (!Read_Command(fileDescriptor, kOK))
        return 0;
    return Parse_CMGF_Support(m_sLastResponse);
}

QString MFCSMS::Get_Selected_CMGF_Mode(int fileDescriptor)
{
    if (!Write_Command(fileDescriptor, "AT+CMGF?\r\n") || !Read_Command(fileDescriptor, kOK))
        return QStringLiteral("");
    return Parse_Selected_CMGF(m_sLastResponse);
}

void MFCSMS::SET_CMGF_PDU_MODE(int fileDescriptor)
{
    // No outcome is reported; a caller that must know the mode has to ask with
    // Get_Selected_CMGF_Mode.
    if (Write_Command(fileDescriptor, "AT+CMGF=0\r\n"))
        Read_Command(fileDescriptor, kOK);
}

void MFCSMS::SET_CMGF_TEXT_MODE(int fileDescriptor)
{
    if (Write_Command(fileDescriptor, "AT+CMGF=1\r\n"))
        Read_Command(fileDescriptor, kOK);
}

QString MFCSMS::GET_CSCS_Response(int fileDescriptor)
{
    // Besides returning the unparsed reply, this refreshes m_cscs, by which
    // Encode_String_Parameter chooses its encoding. If m_cscs lags behind the modem's real
    // character set, a service centre number is sent in the wrong form.
    if (!Write_Command(fileDescriptor, "AT+CSCS?\r\n") || !Read_Command(fileDescriptor, kOK))
        return QStringLiteral("");
    const QString reply = m_sLastResponse;
    const QString set = Parse_CSCS(reply);
    // A reply that names no set leaves the last known one in place.
    if (!set.isEmpty())
        m_cscs = set;
    Show_NSLog_Message(reply);
    return reply;
}

QString MFCSMS::GET_CSCS_SUPPORTEDResponse(int fileDescriptor)
{
    // The list comes back as the modem wrote it, trimmed but not parsed; "" means that no OK came.
    if (!Write_Command(fileDescriptor, "AT+CSCS=?\r\n") || !Read_Command(fileDescriptor, kOK))
        return QStringLiteral("");
    Show_NSLog_Message(m_sLastResponse);
    return m_sLastResponse;
}

// AT+CMMS=2 asks the modem to hold the radio link open between messages sent in quick succession,
// and to stay in that setting.
bool MFCSMS::More_SMS_Comnd(int fileDescriptor) { return allGood(*this, fileDescriptor, {"AT\r\n", "AT+CMMS=2\r"}); }

bool MFCSMS::Check_Msg_Sending_Supported(int fileDescriptor)
{
    try {
        // The "=?" forms ask whether a command exists and send no message. A reply can match OK
        // and still carry a refusal in its text, hence the extra searches. They must come after
        // allGood, which leaves the AT+CSMS=? reply in m_sLastResponse.
        if (!allGood(*this, fileDescriptor, {"AT\r\n", "AT+CSMS=?\r"})
            || Find_Str(m_sLastResponse, QStringLiteral("COMMAND NOT SUPPORT")) || Has_Error(m_sLastResponse))
            return false;
        if (!Write_Command(fileDescriptor, "AT+CMGS=?\r") || !Read_Command(fileDescriptor, kOK)
            || Find_Str(m_sLastResponse, QStringLiteral("COMMAND NOT SUPPORT")) || Has_Error(m_sLastResponse))
            return false;
        return true;
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
        return false;
    }
}

// ---- Service centre ---------------------------------------------------------

QString MFCSMS::Encode_String_Parameter(const QString &text) const
{
    // In the sets "UCS2" and "HEX" the modem expects even quoted parameters as hex digits. In
    // "HEX" the number +49 becomes 2B3439. Other sets, and a set not yet known, take the text
    // unchanged.
    if (m_cscs == QLatin1String("UCS2")) {
        PDU pdu;
        return pdu.EncodeUserData_16_bit(text);
    }
    if (m_cscs == QLatin1String("HEX"))
        return QString::fromLatin1(text.toLatin1().toHex().toUpper());
    return text;
}

void MFCSMS::SET_Custom_SMSC_Number(const QString &number, int fileDescriptor)
{
    try {
        // An empty number means that the centre is to stay as it is. Nothing is returned: a number
        // that is not valid is logged, and the modem's answer is not passed on.
        if (number.isEmpty())
            return;
        // Only a plain number goes between the quotes of an AT command.
        if (!Is_Valid_AT_Number(number)) {
            Show_NSLog_Message(QStringLiteral("SMSC number not valid, not set."));
            return;
        }
        Set_CMEE_Error(fileDescriptor);
        // The type is 145 for an international number with a leading plus and 129 for others:
        // +4917 gives 145, 0171 gives 129. It is taken from the number before encoding, because in
        // "HEX" the plus has already turned into 2B.
        const QString command = QStringLiteral("AT+CSCA=\"%1\",%2\r\n")
                                    .arg(Encode_String_Parameter(number))
                                    .arg(number.startsWith(u'+') ? 145 : 129);
        // The temporary byte array lives until the call returns, so the pointer stays valid for as
        // long as Write_Command uses it.
        if (!Write_Command(fileDescriptor, NString_To_Command_Char(command).constData()))
            return;
        Read_Command(fileDescriptor, kOK);
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
    }
}

QString MFCSMS::Query_SMSC(int fileDescriptor)
{
    if (!Write_Command(fileDescriptor, "AT+CSCA?\r") || !Read_Command(fileDescriptor, kOK))
        return QString();
    // The parsed text must pass the same check as in SET_Custom_SMSC_Number, so a centre returned
    // here will be accepted when it is set back later.
    const QString num = Parse_SMSC(Clean_Reply(m_sLastResponse, {"AT+CSCA", "+CSCA"}, true));
    return Is_Valid_AT_Number(num) ? num : QString();
}

void MFCSMS::GET_And_SET_Cus_SMSC(const QString &number, int fileDescriptor, const QString &port_name_str)
{
    try {
        // Puts the modem's own centre back after a send with a custom one. `number` merely tells
        // that a custom centre was in use; its value is not sent.
        if (fileDescriptor == -1 || number.isEmpty())
            return;
        // The centre the modem reported just before the change; the port's
        // recorded one when it reported none.
        QString restore = m_restore_smsc;
        // Emptied as soon as it is copied, so one remembered centre is restored once and cannot
        // return after a later send.
        m_restore_smsc.clear();
        if (restore.isEmpty())
            restore = Get_Sel_Port_Details(port_name_str, QStringLiteral("DefSMSC"));
        // With no centre known from either source the modem keeps the one it has.
        if (restore.isEmpty())
            return;
        SET_Custom_SMSC_Number(restore, fileDescriptor);
    } catch (const std::exception &e) {
        Show_NSLog_Message(reason(e));
    }
}

QString MFCSMS::Get_SMS_Error(const QString &reply)
{
    // Goes from the most exact error to the vaguest and returns the first hit. A null result means
    // that no error was recognised, which is not proof that a message was sent.
    const QString trimmed = Trim_Str(reply);
    if (trimmed == QLatin1String("ERROR"))
        return trimmed;
    const QStringList lines = Reply_Lines(trimmed);
    for (const QString &line : lines) {
        const qsizetype cms = line.indexOf(QLatin1String("+CMS ERROR"));
        // Cuts off what stands before the code on the line: "> +CMS ERROR: 38" gives "+CMS ERROR:
        // 38".
        if (cms >= 0)
            return line.mid(cms);
    }
    // A separate pass, so a "+CMS ERROR" line wins even when a "+CME ERROR" line comes before it.
    for (const QString &line : lines) {
        const qsizetype cme = line.indexOf(QLatin1String("+CME ERROR"));
        if (cme >= 0)
            return line.mid(cme);
    }
    // Error lines without a message code of their own are reported as 500, the standard's number
    // for an unknown error, so callers still get a text in the usual form.
    for (const QString &line : lines)
        if (line == QLatin1String("ERROR") || Is_Error_Line(line))
            return line == QLatin1String("ERROR") ? line : QStringLiteral("+CMS ERROR:500");
    // Last resort for an "ERROR" that sits inside other text and was not recognised as an error
    // line.
    if (Find_Str(trimmed, QStringLiteral("ERROR")))
        return QStringLiteral("+CMS ERROR:500");
    return QString();
}
