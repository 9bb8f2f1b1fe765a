// The send cases in PDU and text mode, their command sequences and statuses,
// and the service centre set and restore, against the simulated modem.
#include "EngineFixture.h"

#include "core/Globals.h"
#include "modem_engine/PDU.h"

#include <memory>
#include <QRegularExpression>
#include <thread>

namespace {

// Sends messages through the engine in both modes and compares the status text with what the
// simulated modem recorded: commands, raw bytes, bodies and delivered texts. The return value and
// the status say different things. In these tests true means that the exchange was carried
// through, even if the message was refused, stopped or invalid, while false comes with the
// connection error. Many tests first call one of the prepare methods and then clear the records,
// so that just the send's own commands are compared.
const QString kNumber = "+4912345678";
const QString kCyrillic = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"); // 6 units
const QString kSent = "Message sent successfully.";
const QString kBroken = "Device Connection Error!";

class Send : public EngineFixture {
protected:
    void SetUp() override
    {
        attach();
        // The stop flag is global, so it is cleared before and after a test; a leftover 1 would
        // stop the sends of the next one.
        Stop_SMS_Sending_Now = 0;
    }
    void TearDown() override { Stop_SMS_Sending_Now = 0; }

    bool sendPdu(const QString &message, bool unicode = false, const QString &smsc = "", const QString &number = kNumber)
    {
        return engine.Send_PDU_SMS(fd, number, message, smsc, false, unicode, status, "Yes");
    }
    // Text mode also takes the port path, under which the recorded service centre is looked up
    // when the modem reports none.
    bool sendText(const QString &message, bool unicode = false, const QString &smsc = "")
    {
        return engine.Send_Text_SMS(fd, kNumber, message, smsc, false, unicode, sim.path(), status, "Yes");
    }
    QString status;
};

// The texts are sized to fall on both sides of the single message limit. 200 GSM characters exceed
// 160 and split into 153 and 47; 17 times 6 is 102 UCS2 units, which exceed 70 and split into 67
// and 35.
TEST_F(Send, PduCasesSendTheEncoderOutputWithItsLength)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    EXPECT_EQ(sim.commands(), QStringList({"AT", "ATE0", "AT+CSMS=0", "AT+CMGF=0"}));

    struct PduCase {
        const char *label;
        QString text;
        bool unicode;
        int parts;
    } cases[] = {
        {"4 GSM single", "Hello there", false, 1},
        {"3 GSM long", QString("a").repeated(200), false, 2},
        {"2 UCS2 single", kCyrillic, true, 1},
        {"1 UCS2 long", kCyrillic.repeated(17), true, 2},
    };
    for (const PduCase &c : cases) {
        sim.clearRecords();
        EXPECT_TRUE(sendPdu(c.text, c.unicode)) << c.label;
        EXPECT_EQ(status, kSent) << c.label;
        const QStringList bodies = sim.bodies();
        ASSERT_EQ(bodies.size(), c.parts) << c.label;
        const QStringList cmgs = commandsStartingWith("AT+CMGS=");
        ASSERT_EQ(cmgs.size(), c.parts) << c.label;
        // The number given with AT+CMGS counts the octets of the message without the service
        // centre field in front, hence TPDU_Length and not half the length of the body.
        for (int i = 0; i < c.parts; ++i)
            EXPECT_EQ(cmgs.at(i), QString("AT+CMGS=%1").arg(PDU::TPDU_Length(bodies.at(i)))) << c.label;
        if (c.parts == 1) {
            PDU pdu;
            EXPECT_EQ(bodies.at(0), pdu.EncodePDU(c.text, kNumber, "", 0, true, false, c.unicode)) << c.label;
            // The format is queried before the send and found to be PDU already, so no AT+CMGF=0
            // is sent.
            EXPECT_EQ(sim.commands(), QStringList({"AT+CSCS?", "AT+CMGF?", cmgs.at(0)})) << c.label;
        } else {
            // 00 means that the PDU names no service centre. 51 hex has the 40 bit set, which
            // announces the user data header that joins the parts.
            EXPECT_TRUE(bodies.at(0).startsWith("0051")) << c.label;
        }
    }
    // Ctrl-Z, then CR LF, after every body.
    EXPECT_TRUE(sim.received().contains(sim.bodies().last().toLatin1() + "\x1A\r\n"));
}

TEST_F(Send, TextCasesSetTheCharacterSetAndEncodeTheBodyInIt)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_Text_SMS(fd));
    sim.clearRecords();
    // In the GSM alphabet @, $ and _ have the codes 00, 02 and 11. The body check below therefore
    // gives its length of 15 explicitly, since a zero byte would end a plain C string: twelve
    // characters, Ctrl-Z, CR and LF.
    EXPECT_TRUE(sendText("Hi @$_ there"));
    EXPECT_EQ(status, kSent);
    // The set is queried again after it is chosen, because the body and the number must be written
    // in the set that really took effect.
    EXPECT_EQ(sim.commands(), QStringList({"AT+CSCS?", "AT+CSCS=?", "AT", "AT+CSMP=17,255,0,0", "AT+CSCS=\"GSM\"",
                                           "AT+CSCS?", "AT+CMGF?", "AT+CMGS=\"+4912345678\""}));
    // GSM alphabet bytes.
    EXPECT_EQ(sim.received().right(15), QByteArray("Hi \x00\x02\x11 there\x1A\r\n", 15));
    EXPECT_EQ(sim.deliveredTexts(), QStringList({"Hi @$_ there"}));

    sim.clearRecords();
    EXPECT_TRUE(sendText(kCyrillic, true));
    EXPECT_EQ(status, kSent);
    EXPECT_TRUE(sim.commands().contains("AT+CSMP=17,255,0,8"));
    EXPECT_TRUE(sim.commands().contains("AT+CSCS=\"UCS2\""));
    // Each character of the number becomes four hex digits, "+" as 002B and "4" as 0034, so eleven
    // characters give 44 digits.
    EXPECT_TRUE(sim.commands().contains("AT+CMGS=\"002B0034003900310032003300340035003600370038\""))
        << "string parameters in the set the modem is in";
    EXPECT_EQ(sim.bodies(), QStringList({"041F04400438043204350442"}));
    EXPECT_EQ(sim.deliveredTexts(), QStringList({kCyrillic}));
    EXPECT_EQ(sim.deliveredNumbers(), QStringList({kNumber}));

    sim.clearRecords();
    // The unicode flag is a permission, not an order: the data coding goes back to 0 and the set
    // to GSM.
    EXPECT_TRUE(sendText("plain", true)) << "unicode asked, but every character is GSM";
    EXPECT_TRUE(sim.commands().contains("AT+CSMP=17,255,0,0"));
    EXPECT_TRUE(sim.commands().contains("AT+CSCS=\"GSM\""));
}

// What the recipient gets for texts that the plain set cannot carry, by the
// sets the modem offers: the escape characters through "HEX" or "UCS2", never
// as "?"; one "?" per character GSM has no mapping for; otherwise not sent.
TEST_F(Send, TextModeNeverAltersATextBeyondTheGsmQuestionMark)
{
    const QString euro = QString::fromUtf8("o\xE2\x82\xAC" "Part");
    // The Greek letter at the end of the symbols has the GSM code 1A, the same byte as the Ctrl-Z
    // that ends a body. It can therefore not go out as a plain byte, although it is in the basic
    // alphabet.
    const QString escapes = QString::fromUtf8("[x] {y} ~^|\\ \xCE\x9E \xC3\xA9\xE2\x82\xAC");
    const QString emoji = QString::fromUtf8("Smile \xF0\x9F\x98\x80 end");
    const QString quotes = QString::fromUtf8("don\xE2\x80\x99t \xE2\x80\x9Cquote\xE2\x80\x9D");
    const QString sim800 = "\"IRA\",\"GSM\",\"UCS2\",\"HEX\",\"PCCP\",\"PCDN\",\"8859-1\"";
    const QString noHex = "\"IRA\",\"GSM\",\"UCS2\"";
    const QString cannot = MFCSMS::kTextModeCannotSend;
    // In the last row the literal is split after \x1A because the following b is a hex digit and
    // would be read as part of the escape.
    struct Case {
        const char *label;
        QString offered;
        QString text;
        bool unicode;
        QString set;       // the set the body went in ("" = not sent)
        QString delivered; // what the recipient reads, or the status
    } cases[] = {
        {"euro through HEX", sim800, euro, false, "HEX", euro},
        {"every escape and Ctrl-Z's code", sim800, escapes, false, "HEX", escapes},
        {"emoji is one ?", sim800, emoji, false, "GSM", "Smile ? end"},
        {"typographic quotes", sim800, quotes, false, "GSM", "don't \"quote\""},
        {"no HEX: UCS2 when allowed", noHex, euro, true, "UCS2", euro},
        {"no HEX, no Unicode: not sent", noHex, euro, false, "", cannot},
        {"IRA carries ASCII extension characters", "\"IRA\"", "a[b]{c}", false, "IRA", "a[b]{c}"},
        {"IRA and an emoji", "\"IRA\"", emoji, false, "IRA", "Smile ? end"},
        {"IRA cannot carry e-acute", "\"IRA\"", QString::fromUtf8("caf\xC3\xA9"), false, "", cannot},
        {"UCS2 text in HEX", "\"GSM\",\"HEX\"", kCyrillic, true, "HEX", kCyrillic},
        {"UCS2 text, GSM only", "\"GSM\"", kCyrillic, true, "GSM", "??????"},
        {"a control character", sim800, "a\x1A" "b\tc", false, "GSM", "a?b?c"},
    };
    ASSERT_TRUE(engine.Prepare_Modem_For_Text_SMS(fd));
    for (const Case &c : cases) {
        sim.setCscsSupport(c.offered);
        // Puts the modem in the same set before each case, so that the set found afterwards does
        // not stem from the case before. It comes ahead of clearRecords and so stays out of the
        // checks.
        engine.Write_Command(fd, "AT+CSCS=\"IRA\"\r\n");
        engine.Read_Command(fd, "OK");
        sim.clearRecords();
        EXPECT_TRUE(sendText(c.text, c.unicode)) << c.label;
        // A text that no offered set can carry is refused before any parameter is changed; the
        // call still returns true and the status gives the reason.
        if (c.set.isEmpty()) {
            EXPECT_EQ(status, c.delivered) << c.label;
            EXPECT_TRUE(commandsStartingWith("AT+CMGS").isEmpty()) << c.label;
            EXPECT_TRUE(commandsStartingWith("AT+CSMP").isEmpty()) << c.label << ": the modem is left as it was";
            continue;
        }
        EXPECT_EQ(status, kSent) << c.label;
        EXPECT_EQ(sim.cscs(), c.set) << c.label;
        EXPECT_EQ(sim.deliveredTexts(), QStringList({c.delivered})) << c.label;
        // A raw ESC byte in a text mode body would cancel the message at the modem. value(0)
        // yields an empty string if there is no body.
        EXPECT_FALSE(sim.bodies().value(0).contains(QChar(0x1B))) << c.label;
    }
}

TEST_F(Send, TextModeFollowsTheSetTheModemIsReallyIn)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_Text_SMS(fd));
    const QString euro = QString::fromUtf8("o\xE2\x82\xAC" "Part");
    // A modem that offers HEX but refuses it: nothing goes out, the custom
    // centre is set back.
    sim.setReply("AT+CSCS=\"HEX\"", "\r\nERROR\r\n");
    sim.clearRecords();
    // The custom centre is part of the case: it is set before the refusal shows, so giving up has
    // to undo it as well.
    EXPECT_TRUE(sendText(euro, false, "+4917000001"));
    EXPECT_EQ(status, MFCSMS::kTextModeCannotSend);
    EXPECT_TRUE(commandsStartingWith("AT+CMGS").isEmpty());
    EXPECT_EQ(sim.csca(), "+491710760000");

    // A modem that names no sets: the body goes in the one it reports.
    sim.setCscsSupport("");
    sim.clearRecords();
    EXPECT_TRUE(sendText("abc"));
    EXPECT_EQ(status, kSent);
    // With no list of sets there is nothing to choose from, so no set command is sent.
    EXPECT_TRUE(commandsStartingWith("AT+CSCS=\"").isEmpty());
    EXPECT_EQ(sim.deliveredTexts(), QStringList({"abc"}));
    sim.clearRecords();
    // The euro sign needs an escape that the current set cannot carry here, and there is no other
    // set on offer to switch to.
    EXPECT_TRUE(sendText(euro));
    EXPECT_EQ(status, MFCSMS::kTextModeCannotSend);
}

// The choice is made from its arguments alone, without a modem. Plain text takes GSM, then IRA. A
// text with escapes takes HEX, then UCS2 if Unicode is allowed, then IRA if the characters are
// ASCII. Without a list the current set is used, or IRA if that is unknown too.
TEST(TextRoad, ChoiceByOfferedSets)
{
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");
    const QStringList all = {"IRA", "GSM", "UCS2", "HEX"};
    struct Case {
        const char *label;
        QString text;
        bool unicode;
        QStringList offered;
        QString current;
        bool ok;
        QString set;
        // Set and coding are separate results: the euro sign goes through HEX with ucs2 false, as
        // GSM codes, even where Unicode is allowed.
        bool ucs2;
    } cases[] = {
        {"plain text, GSM first", "abc", false, all, "IRA", true, "GSM", false},
        {"IRA without GSM", "abc", false, {"IRA", "HEX"}, "IRA", true, "IRA", false},
        {"escape needs HEX", euro, false, all, "IRA", true, "HEX", false},
        {"HEX before UCS2", euro, true, all, "IRA", true, "HEX", false},
        {"UCS2 when allowed", euro, true, {"GSM", "UCS2"}, "IRA", true, "UCS2", true},
        {"IRA last for ASCII escapes", "a[b]", false, {"GSM", "IRA"}, "GSM", true, "IRA", false},
        {"nothing carries it", euro, false, {"GSM", "IRA", "UCS2"}, "GSM", false, "", false},
        {"Unicode text", QString::fromUtf8("\xC3\xA7"), true, all, "IRA", true, "UCS2", true},
        {"no list: the current set", "abc", false, {}, "GSM", true, "GSM", false},
        {"no list, unknown set: ASCII", "abc", false, {}, "", true, "IRA", false},
        {"no list, current UCS2", QString::fromUtf8("\xC3\xA7"), true, {}, "UCS2", true, "UCS2", true},
    };
    for (const Case &c : cases) {
        MFCSMS::Text_Road road;
        EXPECT_EQ(MFCSMS::Choose_Text_Road(c.text, c.unicode, c.offered, c.current, road), c.ok) << c.label;
        // After a refusal the road is not read; its fields count only when the choice succeeded.
        if (!c.ok)
            continue;
        EXPECT_EQ(road.set, c.set) << c.label;
        EXPECT_EQ(road.ucs2, c.ucs2) << c.label;
        // The set command is wanted just when the modem listed its sets.
        EXPECT_EQ(road.command, !c.offered.isEmpty()) << c.label;
    }
}

TEST_F(Send, LongTextsGoAsSeparateMessagesWithoutHeader)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_Text_SMS(fd));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A text within 160 septets goes whole; a longer one is cut at 150 characters, or sooner when
    // a piece reaches 160 septets. A bracket takes two septets, so 100 of them split into 80 and
    // 20. An emoji is two units in a QString but one "?" on the line, so 159 letters and an emoji
    // still fit in one message.
    struct LongCase {
        const char *label;
        QString text;
        bool unicode;
        QList<int> lengths; // characters the recipient reads per message
    } cases[] = {
        {"7 GSM", QString("b").repeated(300), false, {150, 150}},
        {"7 GSM with escapes", QString("[").repeated(100), false, {80, 20}},
        {"5 UCS2", kCyrillic.repeated(17).left(100), true, {64, 36}},
        {"one emoji is one septet", QString("a").repeated(159) + emoji, false, {160}},
        {"150 characters, emoji included", QString("a").repeated(149) + emoji + QString("z").repeated(20), false, {150, 20}},
    };
    for (const LongCase &c : cases) {
        sim.clearRecords();
        EXPECT_TRUE(sendText(c.text, c.unicode)) << c.label;
        EXPECT_EQ(status, kSent) << c.label;
        QList<int> lengths;
        // The lengths are taken from the delivered text, where an emoji has already become a
        // single "?".
        for (const QString &t : sim.deliveredTexts())
            lengths << static_cast<int>(t.size());
        EXPECT_EQ(lengths, c.lengths) << c.label;
    }
}

TEST_F(Send, ModemErrorsBecomeTheStatus)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    struct ErrorCase {
        const char *result;
        const char *status;
    } cases[] = {
        {"\r\n+CMS ERROR: 500\r\n", "+CMS ERROR: 500"},
        {"\r\nERROR\r\n", "ERROR"},
        {"\r\n+CME ERROR: 10\r\n", "+CME ERROR: 10"},
    };
    for (const ErrorCase &c : cases) {
        // The scripted result stands in for the modem's final answer to one send, so it is set
        // again before the text mode send.
        sim.scriptSendResults({c.result});
        EXPECT_TRUE(sendPdu("abc")) << c.result;
        EXPECT_EQ(status, c.status);
        sim.scriptSendResults({c.result});
        // The modem was prepared for PDU mode; the text send switches the format itself.
        EXPECT_TRUE(sendText("abc")) << c.result;
        EXPECT_EQ(status, c.status) << "the same texts in text mode";
    }
}

TEST_F(Send, OnlyAConfirmationCountsAsSent)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    // Late, after the fixed wait: reading goes on until the result comes.
    sim.setSendResultDelayMs(250);
    EXPECT_TRUE(sendPdu("abc"));
    EXPECT_EQ(status, kSent);

    // OK without "+CMGS:", and no answer at all: not sent.
    sim.setSendResultDelayMs(0);
    // One entry is used up per send: the first gets a bare OK, the second gets no answer.
    sim.scriptSendResults({"\r\nOK\r\n", ""});
    // Without the confirmation line nobody can tell whether the message left, so it is reported as
    // a connection error and not as sent.
    EXPECT_FALSE(sendPdu("abc"));
    EXPECT_EQ(status, kBroken);
    EXPECT_FALSE(sendPdu("abc"));
    EXPECT_EQ(status, kBroken);

    // A confirmation that arrives beside bytes that are not UTF-8 (an 8-bit
    // unsolicited line) still counts.
    sim.scriptSendResultBytes({QByteArray("\r\n+CMT: \"caf\xE9\"\r\n\r\n+CMGS: 7\r\n\r\nOK\r\n")});
    // The byte E9 opens a three-byte sequence in UTF-8, which the quote after it breaks. The
    // confirmation stands on a later line and has to be found all the same.
    EXPECT_TRUE(sendPdu("abc"));
    EXPECT_EQ(status, kSent);
}

TEST_F(Send, NoPromptCancelsWithEscAndReportsTheError)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    // The modem answers AT+CMGS with this text instead of the prompt, so the body has no place to
    // go.
    sim.setNoPrompt("\r\n+CMS ERROR: 330\r\n");
    EXPECT_TRUE(sendPdu("abc"));
    EXPECT_EQ(status, "+CMS ERROR: 330");
    // ESC takes the modem out of a possible body entry. The missing Ctrl-Z shows that no body was
    // submitted.
    EXPECT_TRUE(sim.received().contains('\x1B'));
    EXPECT_FALSE(sim.received().contains('\x1A'));

    // With neither a prompt nor an error line there is nothing to report from the modem, so the
    // status is the connection error and the call returns false.
    sim.setNoPrompt("");
    EXPECT_FALSE(sendPdu("abc"));
    EXPECT_EQ(status, kBroken);
}

TEST_F(Send, AFailedPartFailsTheMessageAndStopsIt)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    // 400 characters at 153 per part make three parts: 153, 153 and 94. The first is confirmed and
    // the second refused.
    const QString threeParts = QString("c").repeated(400);
    sim.scriptSendResults({"\r\n+CMGS: 1\r\n\r\nOK\r\n", "\r\n+CMS ERROR: 38\r\n"});
    EXPECT_TRUE(sendPdu(threeParts));
    EXPECT_EQ(status, "+CMS ERROR: 38");
    EXPECT_EQ(sim.bodies().size(), 2) << "no part after the failed one";
}

TEST_F(Send, AStopBetweenPartsSendsNoMoreAndIsNotSent)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    // The send blocks this thread, so the flag has to be set from another one, once the modem
    // holds the first body.
    std::thread stopper([&] {
        if (sim.waitForBodies(1))
            Stop_SMS_Sending_Now = 1;
    });
    // The check must not leave the test on failure: a std::thread destroyed before its join ends
    // the program.
    EXPECT_TRUE(sendPdu(QString("d").repeated(400)));
    stopper.join();
    EXPECT_EQ(sim.bodies().size(), 1);
    // A stopped message returns true, as the connection is still good, and the status alone tells
    // that it was not completed.
    EXPECT_EQ(status, "Stopped.");
}

TEST_F(Send, AModemThatHangsUpMidMessageIsAConnectionError)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    // The line drops during the second of three parts; the part already confirmed does not make
    // the message count as sent.
    sim.hangUpAtBody(2);
    EXPECT_FALSE(sendPdu(QString("e").repeated(400)));
    EXPECT_EQ(status, kBroken);
}

TEST_F(Send, APortThatTakesNoWritesIsAConnectionError)
{
    // Held by pointer so that the modem can be destroyed while the second engine still has its
    // port open.
    auto gone = std::make_unique<testsupport::SimModem>();
    MFCSMS other;
    int d = -1;
    other.initPort_with_decp(gone->path(), d);
    ASSERT_TRUE(other.port);
    other.port->setReadTimeout(1.0);
    gone.reset();
    EXPECT_FALSE(other.Send_PDU_SMS(d, kNumber, "abc", "", false, false, status, "Yes"));
    EXPECT_EQ(status, kBroken);
}

TEST_F(Send, ModeIsSwitchedAndEchoOrUnsolicitedLinesDoNotMatter)
{
    // Starts in text mode, so that the PDU send has to change the format itself.
    engine.SET_CMGF_TEXT_MODE(fd);
    sim.setEcho(true);
    sim.setUnsolicited("+CMTI: \"SM\",3");
    sim.clearRecords();
    EXPECT_TRUE(sendPdu("abc"));
    EXPECT_EQ(status, kSent);
    const QStringList c = sim.commands();
    // This must be an assertion: for a missing command indexOf gives -1, which would pass the
    // comparison below.
    ASSERT_TRUE(c.contains("AT+CMGF=0"));
    EXPECT_LT(c.indexOf("AT+CMGF=0"), c.indexOf(QRegularExpression("^AT\\+CMGS=.*")));
}

TEST_F(Send, NumbersAreCheckedBeforeTheyReachTheModem)
{
    sim.clearRecords();
    // The blank and the quote are what make the number invalid; a quote would end the quoted
    // parameter of the text mode command early.
    EXPECT_TRUE(sendPdu("abc", false, "", "+49 123\"456"));
    EXPECT_EQ(status, "Invalid number.");
    // CR LF inside the centre would end the command line and start another one, so the value is
    // turned down before anything is sent.
    EXPECT_TRUE(sendPdu("abc", false, "+49\r\nAT"));
    EXPECT_EQ(status, "Invalid SMSC number.");
    EXPECT_TRUE(commandsStartingWith("AT+CMGS").isEmpty());
    EXPECT_TRUE(commandsStartingWith("AT+CSCA").isEmpty());
}

TEST_F(Send, PduCentreGoesIntoThePduOnly)
{
    ASSERT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    sim.clearRecords();
    EXPECT_TRUE(sendPdu("abc", false, "+4917000001"));
    EXPECT_EQ(status, kSent);
    EXPECT_TRUE(commandsStartingWith("AT+CSCA").isEmpty());
    // 06 counts the octets that follow, 91 marks an international number, and the digits
    // 4917000001 follow with each pair swapped: 94 71 00 00 10.
    EXPECT_TRUE(sim.bodies().at(0).startsWith("06919471000010"));
    // The 16 octets leave out the centre: four up to the number's type, five for its ten digits,
    // four for protocol, coding, validity and length, and three for the packed "abc".
    EXPECT_EQ(commandsStartingWith("AT+CMGS="), QStringList({"AT+CMGS=16"}));
}

TEST_F(Send, TextCentreIsSetAndTheReportedOneRestored)
{
    // The recorded centre differs from the one the modem reports, so the value restored shows
    // which of the two was used.
    MFCSMS::Set_Port_Details_Lookup([](const QString &, const QString &) { return QString("+111111"); });
    ASSERT_TRUE(engine.Prepare_Modem_For_Text_SMS(fd));
    sim.clearRecords();
    EXPECT_TRUE(sendText("abc", false, "+4917000001"));
    EXPECT_EQ(status, kSent);
    // The current centre is read before the custom one is set, because afterwards the modem no
    // longer knows it. 145 is the type for numbers with a plus sign.
    EXPECT_EQ(commandsStartingWith("AT+CSCA"),
              QStringList({"AT+CSCA?", "AT+CSCA=\"+4917000001\",145", "AT+CSCA=\"+491710760000\",145"}));
    EXPECT_EQ(sim.csca(), "+491710760000");

    // In the UCS2 set the numbers go as hex both ways.
    sim.clearRecords();
    EXPECT_TRUE(sendText(kCyrillic, true, "04917000001"));
    EXPECT_EQ(sim.cscs(), "UCS2");
    EXPECT_EQ(sim.csca(), "+491710760000");
    // The last command is the restore; 002B is the plus sign of the original centre, written in
    // the set the modem is in by then.
    EXPECT_TRUE(commandsStartingWith("AT+CSCA=").last().startsWith("AT+CSCA=\"002B"));

    // Without a custom centre nothing is set or restored.
    sim.clearRecords();
    EXPECT_TRUE(sendText("abc"));
    EXPECT_TRUE(commandsStartingWith("AT+CSCA").isEmpty());
    EXPECT_TRUE(commandsStartingWith("AT+CMEE").isEmpty());

    // A modem that reports no centre gets the port's recorded one back.
    sim.setReply("AT+CSCA?", "\r\nERROR\r\n");
    sim.clearRecords();
    EXPECT_TRUE(sendText("abc", false, "+4917000001"));
    EXPECT_EQ(commandsStartingWith("AT+CSCA=").last(), "AT+CSCA=\"+111111\",145");
    // The lookup is static and would go on answering for later tests.
    MFCSMS::Set_Port_Details_Lookup(nullptr);
}

TEST_F(Send, ServiceCentreCommands)
{
    // Of these four calls the first two reach the modem: a plus sign gives type 145, a number
    // without one gives 129. The empty number and the one with a quote and line break send
    // nothing, not even AT+CMEE=1.
    engine.SET_Custom_SMSC_Number("+4917", fd);
    engine.SET_Custom_SMSC_Number("017", fd);
    engine.SET_Custom_SMSC_Number("", fd);
    engine.SET_Custom_SMSC_Number("017\",129\r\nAT+CFUN=0", fd);
    EXPECT_EQ(sim.commands(),
              QStringList({"AT+CMEE=1", "AT+CSCA=\"+4917\",145", "AT+CMEE=1", "AT+CSCA=\"017\",129"}));
    sim.clearRecords();
    // An empty centre or a negative descriptor ends the call before any command.
    engine.GET_And_SET_Cus_SMSC("", fd, sim.path());
    engine.GET_And_SET_Cus_SMSC("+4917", -1, sim.path());
    EXPECT_TRUE(sim.commands().isEmpty());
}

TEST_F(Send, FormatSupportAndSelection)
{
    // The code adds 1 for PDU and 2 for text, so the range (0-1) gives 3 and a reply without
    // formats gives 0.
    struct SupportCase {
        const char *line;
        int code;
    } cases[] = {{"+CMGF: (0-1)", 3}, {"+CMGF: (0)", 1}, {"+CMGF: (1)", 2}, {"", 0}};
    for (const SupportCase &c : cases) {
        sim.setCmgfSupport(c.line);
        EXPECT_EQ(engine.PDU_or_Text_SMS(fd), c.code) << c.line;
    }
    engine.SET_CMGF_TEXT_MODE(fd);
    EXPECT_EQ(engine.Get_Selected_CMGF_Mode(fd), "1");
    engine.SET_CMGF_PDU_MODE(fd);
    EXPECT_EQ(engine.Get_Selected_CMGF_Mode(fd), "0");
    EXPECT_TRUE(engine.More_SMS_Comnd(fd));
    EXPECT_TRUE(engine.Check_Msg_Sending_Supported(fd));
    sim.setReply("AT+CMGS=?", "\r\nCOMMAND NOT SUPPORT\r\n");
    EXPECT_FALSE(engine.Check_Msg_Sending_Supported(fd));
    sim.setSilent(true);
    // No answer gives an empty string, which stays distinct from "0" for PDU mode.
    EXPECT_EQ(engine.Get_Selected_CMGF_Mode(fd), "");
    EXPECT_FALSE(engine.Prepare_Modem_For_PDU_SMS(fd));
}

} // namespace
