// The modem reply parsers on raw bytes read as the serial layer reads them
// (UTF-8, replacement characters for the rest), each answer within its range.
#include "FuzzSupport.h"

#include "modem_engine/MFCSMS.h"
#include "modem_engine/ModemReply.h"

using namespace modem_reply;

// One input becomes one string, and every parser gets that same string, so their answers can be
// held against each other as well as against fixed ranges. Calls whose result is dropped state no
// property; they are there so that a crash inside them shows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    for (const QString &line : Reply_Lines(reply))
        FUZZ_CHECK(!line.isEmpty() && !line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    const bool error = Has_Error(reply);
    // The rule runs one way: an error must also count as a final result, while a final result need
    // not be an error.
    if (error)
        FUZZ_CHECK(Has_Final_Result(reply));
    if (Reply_Matches(reply, QStringLiteral("\r\nOK\r\n")) || Reply_Matches(reply, QStringLiteral(">\r\n")))
        FUZZ_CHECK(!error && !reply.isEmpty());
    Has_Prompt(reply);
    if (Has_Send_Confirmation(reply))
        FUZZ_CHECK(reply.contains(QLatin1String("+CMGS:")));
    // Empty is a valid answer; anything else must begin with the prefix asked for.
    const QString info = Info_Line(reply, QStringLiteral("+CSQ:"));
    FUZZ_CHECK(info.isEmpty() || info.startsWith(QLatin1String("+CSQ:")));

    const QString status = MFCSMS::Get_SMS_Error(reply);
    FUZZ_CHECK(status.isEmpty() || status == QLatin1String("ERROR") || status.startsWith(QLatin1String("+CMS ERROR"))
               || status.startsWith(QLatin1String("+CME ERROR")));

    // Each parser gets the reply after Clean_Reply, called with the command and its answer prefix.
    Parse_Model(Clean_Reply(reply, {"AT+GMM", "AT+CGMM", "+GMM", "+CGMM"}));
    Parse_IMEI(Clean_Reply(reply, {"AT+CGSN", "+CGSN"}));
    Parse_Battery(Clean_Reply(reply, {"AT+CBC", "+CBC"}));
    Parse_Signal(Clean_Reply(reply, {"AT+CSQ", "+CSQ"}));
    Parse_Operator(Clean_Reply(reply, {"AT+COPS", "+COPS"}, true));
    Parse_SMSC(Clean_Reply(reply, {"AT+CSCA", "+CSCA"}, true));
    const int support = Parse_CMGF_Support(reply);
    FUZZ_CHECK(support >= 0 && support <= 3);
    const QString selected = Parse_Selected_CMGF(reply);
    FUZZ_CHECK(selected.isEmpty() || selected == QLatin1String("0") || selected == QLatin1String("1")
               || selected == QLatin1String("2"));
    Parse_CSCS(reply);
    const QStringList sets = Parse_CSCS_Support(reply);
    // A count of one for each name means the list holds no duplicates.
    for (const QString &s : sets)
        FUZZ_CHECK(!s.isEmpty() && sets.count(s) == 1);
    return 0;
}
