#pragma once
// Pure helpers that read modem replies: result lines, the prompt, and the
// parsers of the device information. Replies are judged by their result
// lines (OK, ERROR, +CMS ERROR, +CME ERROR, ...), never by words inside
// echoed text.
#include <QString>
#include <QStringList>

namespace modem_reply {

// The non-empty lines of a reply, each trimmed.
QStringList Reply_Lines(const QString &reply);
// A final result line that reports a failure.
bool Is_Error_Line(const QString &line);
// The reply holds a final result line (OK or an error).
bool Has_Final_Result(const QString &reply);
bool Has_Error(const QString &reply);
bool Has_Prompt(const QString &reply);
// The exchange's test: a reply with the expected result line ("OK") or the
// prompt (">") and no error line.
bool Reply_Matches(const QString &reply, const QString &expected);
// The first line that begins with the prefix, "" when none.
QString Info_Line(const QString &reply, const QString &prefix);
// A "+CMGS: n" confirmation line.
bool Has_Send_Confirmation(const QString &reply);

// The cleaning of a device information reply: drops the result line OK,
// every "?", "<", ">" and double quote (unless kept), then the command
// names in order; trims, drops a leading ":" and trims again.
QString Clean_Reply(const QString &reply, const QStringList &names, bool keepQuotes = false);
QString Parse_Model(const QString &cleaned);
QString Parse_IMEI(const QString &cleaned);
QString Parse_Battery(const QString &cleaned);
QString Parse_Signal(const QString &cleaned);
QString Parse_Operator(const QString &cleaned);
// The service centre from a cleaned AT+CSCA? reply (quotes kept); decodes
// a number the modem reports as UCS2 or packed 7-bit hexadecimal.
QString Parse_SMSC(const QString &cleaned);

// 0 none, 1 PDU only, 2 text only, 3 both (reply to AT+CMGF=?).
int Parse_CMGF_Support(const QString &reply);
// "0", "1", "2" (both named) or "" (reply to AT+CMGF?).
QString Parse_Selected_CMGF(const QString &reply);
// The character set named in a +CSCS: line ("" when none); a name the
// modem reports as UCS2 hexadecimal is decoded.
QString Parse_CSCS(const QString &reply);
// The character sets a reply to AT+CSCS=? offers, in its order, e.g.
// {"IRA", "GSM", "UCS2", "HEX"}; names reported as UCS2 hexadecimal are
// decoded.
QStringList Parse_CSCS_Support(const QString &reply);

} // namespace modem_reply
