// The parsers of modem replies, as tables of real replies (trimmed as the
// exchange stores them).
#include "modem_engine/MFCSMS.h"
#include "modem_engine/ModemReply.h"

#include <gtest/gtest.h>

using namespace modem_reply;

namespace {

// One table row: a raw reply and the text its parser must return. The loops stream the reply as
// well, so a failing row names itself.
struct ParseCase {
    const char *reply;
    const char *expected;
};

// Each list holds the command and the reply prefix, since an echoed AT line or a prefix may stand
// before the value. Clean_Reply must remove either: an echoed AT+GMI followed by Quectel leaves
// just Quectel.
const QStringList kManuf = {"AT+GMI", "AT+CGMI", "+GMI", "+CGMI"};
const QStringList kModel = {"AT+GMM", "AT+CGMM", "+GMM", "+CGMM"};
const QStringList kImei = {"AT+CGSN", "+CGSN"};
const QStringList kCsca = {"AT+CSCA", "+CSCA"};

TEST(ModemReplyParsers, ManufacturerModelAndImei)
{
    const ParseCase manuf[] = {
        {"SIMCOM_Ltd\r\n\r\nOK", "SIMCOM_Ltd"},
        {"huawei\r\n\r\nOK", "huawei"},
        {"AT+GMI\r\r\nQuectel\r\n\r\nOK", "Quectel"},       // echo on
        {"+CGMI: \"Telit\"\r\n\r\nOK", "Telit"},
        {"Undefined\r\n\r\nOK", "Undefined"},
    };
    for (const ParseCase &c : manuf)
        EXPECT_EQ(Clean_Reply(c.reply, kManuf), c.expected) << c.reply;

    const ParseCase model[] = {
        {"SIMCOM_SIM800L\r\n\r\nOK", "SIMCOM_SIM800L"},
        {"E173\r\n\r\nOK", "E173"},
        {"MODEL: MF190\r\n\r\nOK", "MF190"},
        {"Model: MF190\r\n\r\nOK", "Model: MF190"},  // other letter case is left whole
        {"+CGMM: EC25\r\n\r\nOK", "EC25"},
    };
    for (const ParseCase &c : model)
        EXPECT_EQ(Parse_Model(Clean_Reply(c.reply, kModel)), c.expected) << c.reply;

    // The label "IMEI:" is not in kImei, yet that row too must end as the bare 15 digits.
    const ParseCase imei[] = {
        {"356938035643809\r\n\r\nOK", "356938035643809"},
        {"AT+CGSN\r\r\n861234567890123\r\n\r\nOK", "861234567890123"},
        {"+CGSN: \"490154203237518\"\r\n\r\nOK", "490154203237518"},
        {"IMEI: 354708094967222\r\n\r\nOK", "354708094967222"},
    };
    for (const ParseCase &c : imei)
        EXPECT_EQ(Parse_IMEI(Clean_Reply(c.reply, kImei)), c.expected) << c.reply;
}

TEST(ModemReplyParsers, BatterySignalAndOperator)
{
    // The first digit picks the wording, and the charge is what follows the first two characters:
    // "0,85" gives 85, "05" leaves nothing before the percent sign, and a third field stays in the
    // text. An unknown state such as 7 gives an empty string.
    const ParseCase battery[] = {
        {"+CBC: 0,85\r\n\r\nOK", "85%"},
        {"+CBC: 1,40\r\n\r\nOK", "40% ( Charging )"},
        {"+CBC: 2,0\r\n\r\nOK", "Device does not have a battery connected."},
        {"+CBC: 3,0\r\n\r\nOK", "Recognized power fault."},
        {"+CBC: 0,85,4100\r\n\r\nOK", "85,4100%"}, // SIM800 adds the voltage
        {"+CBC: 05\r\n\r\nOK", "%"},
        {"+CBC: 15\r\n\r\nOK", "% ( Charging )"},
        {"+CBC: 7\r\n\r\nOK", ""},
    };
    for (const ParseCase &c : battery)
        EXPECT_EQ(Parse_Battery(Clean_Reply(c.reply, {"AT+CBC", "+CBC"})), c.expected) << c.reply;

    // The rows sit on both edges of each band: 0 to 8 Low, 9 to 14 Medium, 15 to 18 Good, 19 to 31
    // High, with 99 as Unknown. The second field has no influence on the result.
    const ParseCase signal[] = {
        {"+CSQ: 0,99\r\n\r\nOK", "Low (0)"},     {"+CSQ: 8,99\r\n\r\nOK", "Low (8)"},
        {"+CSQ: 9,0\r\n\r\nOK", "Medium (9)"},   {"+CSQ: 14,0\r\n\r\nOK", "Medium (14)"},
        {"+CSQ: 15,99\r\n\r\nOK", "Good (15)"},  {"+CSQ: 18,99\r\n\r\nOK", "Good (18)"},
        {"+CSQ: 19,99\r\n\r\nOK", "High (19)"},  {"+CSQ: 31,99\r\n\r\nOK", "High (31)"},
        {"+CSQ: 99,99\r\n\r\nOK", "Unknown"},
    };
    for (const ParseCase &c : signal)
        EXPECT_EQ(Parse_Signal(Clean_Reply(c.reply, {"AT+CSQ", "+CSQ"})), c.expected) << c.reply;

    // The third argument of Clean_Reply keeps the quotes, which mark the name inside the reply.
    // Without a closing quote the cleaned text comes back whole. OKTEL checks that removing the
    // final OK spares a name that starts with the same letters.
    const ParseCase op[] = {
        {"+COPS: 0,0,\"T-Mobile D\",2\r\n\r\nOK", "T-Mobile D"},
        {"+COPS: 0\r\n\r\nOK", "0"}, // not registered: the mode alone
        {"+COPS: 0,0,\"OKTEL\"\r\n\r\nOK", "OKTEL"},
        {"+COPS: 0,2,\"26201\r\n\r\nOK", "0,2,\"26201"},
    };
    for (const ParseCase &c : op)
        EXPECT_EQ(Parse_Operator(Clean_Reply(c.reply, {"AT+COPS", "+COPS"}, true)), c.expected) << c.reply;
}

TEST(ModemReplyParsers, ServiceCentreNumbers)
{
    // Type 145 means an international number, so a missing plus is added; type 129 leaves the
    // digits alone. A number sent as UCS2 hex is decoded four digits at a time: 002B is the plus,
    // 0034 is 4.
    const ParseCase cases[] = {
        {"+CSCA: \"+491710760000\",145\r\n\r\nOK", "+491710760000"},
        {"+CSCA: \"491710760000\",145\r\n\r\nOK", "+491710760000"},
        {"+CSCA: \"491710760000\", 145\r\n\r\nOK", "+491710760000"},
        {"+CSCA: \"0171076000\",129\r\n\r\nOK", "0171076000"},
        {"+CSCA: \"002B003400390031003700310030003700360030003000300030\",145\r\n\r\nOK", "+491710760000"},
        {"+CSCA: \"002B003400390031\",145\r\n\r\nOK", "+491"},
        {"+CSCA: \"\",129\r\n\r\nOK", ""},
        {"COMMAND NOT SUPPORT", "COMMAND NOT SUPPORT"},
    };
    for (const ParseCase &c : cases)
        EXPECT_EQ(Parse_SMSC(Clean_Reply(c.reply, kCsca, true)), c.expected) << c.reply;
}

TEST(ModemReplyParsers, FormatsAndCharacterSets)
{
    // The result is a bit mask: 1 for format 0 (PDU), 2 for format 1 (text), 3 for both.
    EXPECT_EQ(Parse_CMGF_Support("+CMGF: (0-1)\r\n\r\nOK"), 3);
    EXPECT_EQ(Parse_CMGF_Support("+CMGF: (0,1)\r\n\r\nOK"), 3);
    EXPECT_EQ(Parse_CMGF_Support("+CMGF: (0)\r\n\r\nOK"), 1);
    EXPECT_EQ(Parse_CMGF_Support("+CMGF: (1)\r\n\r\nOK"), 2);
    EXPECT_EQ(Parse_CMGF_Support("AT+CMGF=?\r\r\n+CMGF: (1)\r\n\r\nOK"), 2) << "the echo names no digit";
    EXPECT_EQ(Parse_Selected_CMGF("+CMGF: 1\r\n\r\nOK"), "1");
    EXPECT_EQ(Parse_Selected_CMGF("+CMGF: 0\r\n\r\nOK"), "0");
    EXPECT_EQ(Parse_Selected_CMGF("OK"), "");
    EXPECT_EQ(Parse_CSCS("+CSCS: \"GSM\"\r\n\r\nOK"), "GSM");
    EXPECT_EQ(Parse_CSCS("+CSCS: \"0055004300530032\"\r\n\r\nOK"), "UCS2");
    EXPECT_EQ(Parse_CSCS("OK"), "");

    // Order is kept, while repeats and empty names are dropped. 0055004300530032 decodes to UCS2,
    // but the 13-digit entry is not made of whole four-digit groups and stays as it came. An
    // unclosed list gives no names.
    const QList<QPair<const char *, QStringList>> lists = {
        {"+CSCS: (\"IRA\",\"GSM\",\"UCS2\",\"HEX\",\"PCCP\",\"PCDN\",\"8859-1\")\r\n\r\nOK", // SIM800
         {"IRA", "GSM", "UCS2", "HEX", "PCCP", "PCDN", "8859-1"}},
        {"+CSCS: (\"IRA\",\"UCS2\",\"GSM\")\r\n\r\nOK", {"IRA", "UCS2", "GSM"}},                   // Huawei
        {"AT+CSCS=?\r\r\n+CSCS: (\"GSM\", \"HEX\")\r\n\r\nOK", {"GSM", "HEX"}},                     // echo on
        {"+CSCS: (\"004700530004D\",\"0055004300530032\")\r\n\r\nOK", {"004700530004D", "UCS2"}},
        {"+CSCS: (\"GSM\",\"GSM\",\"\")\r\n\r\nOK", {"GSM"}},
        {"+CSCS: (\"GSM", {}},
        {"ERROR", {}},
    };
    for (const auto &c : lists)
        EXPECT_EQ(Parse_CSCS_Support(c.first), c.second) << c.first;
}

TEST(ModemReplyParsers, SendErrorTexts)
{
    // An empty result means that no error was found, so a bare OK and an empty reply look the same
    // here. Success needs the separate check below.
    const ParseCase cases[] = {
        {"+CMS ERROR: 38", "+CMS ERROR: 38"},
        {"0791...\r\n+CME ERROR: 10", "+CME ERROR: 10"},
        {"COMMAND ERROR", "+CMS ERROR:500"},
        {"ERROR", "ERROR"},
        {"OK", ""},
        {"", ""},
        {"+CMGS: 12\r\n\r\nOK", ""},
    };
    for (const ParseCase &c : cases)
        EXPECT_EQ(MFCSMS::Get_SMS_Error(c.reply), c.expected) << c.reply;

    // A bare OK does not prove that a message was sent; the +CMGS line does. That line is in turn
    // not the final result, because OK still has to follow it.
    EXPECT_TRUE(Has_Send_Confirmation("+CMGS: 7\r\n\r\nOK"));
    EXPECT_FALSE(Has_Send_Confirmation("OK"));
    EXPECT_TRUE(Has_Prompt("> "));
    EXPECT_TRUE(Has_Final_Result("+CMS ERROR: 500"));
    EXPECT_FALSE(Has_Final_Result("+CMGS: 4"));
}

} // namespace
