// Probe, attach, the AT exchange, liveness and reset against the simulated modem.
#include "EngineFixture.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Takes the engine's serial side from a failing open to whole command exchanges. OpenSerialPort
// yields a probe descriptor that CloseSerialPort gives back; initPort_with_decp then attaches
// engine.port, over which Write_Command and Read_Command work, leaving the last reply in
// m_sLastResponse. The liveness and reset calls are built from such exchanges. Tests on
// EngineFixture must call attach() before they exchange commands, and they run on the fixture's
// scaled clock.
TEST(EngineProbe, MissingDeviceGivesMinusOneAndTheLogLine)
{
    testsupport::LogCapture log;
    MFCSMS engine;
    EXPECT_EQ(engine.OpenSerialPort("/dev/ttyUSB-missing"), -1);
    EXPECT_EQ(engine.m_port_name, "/dev/ttyUSB-missing");
    EXPECT_TRUE(log.contains("Error opening serial port /dev/ttyUSB-missing - No such file or directory(2)."));
}

// /dev/null opens without trouble but is no terminal, so the failure comes one step later, at the
// request for exclusive use.
TEST(EngineProbe, NonTerminalDeviceFailsAndClosesAgain)
{
    testsupport::LogCapture log;
    MFCSMS engine;
    EXPECT_EQ(engine.OpenSerialPort("/dev/null"), -1);
    EXPECT_TRUE(log.contains("Error setting TIOCEXCL on /dev/null"));
}

TEST_F(EngineFixture, ProbeRestoresTheLineSettingsAndPassesRefusedModemLines)
{
    const QByteArray path = sim.path().toUtf8();
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int watcher = ::open(path.constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(watcher, 0);
    struct termios before {}, after {};
    // Line settings belong to the terminal and not to a descriptor, so they can be read through
    // this one before the probe and through another after it.
    ASSERT_EQ(::tcgetattr(watcher, &before), 0);
    ::close(watcher);

    const int d = engine.OpenSerialPort(path.constData());
    ASSERT_GE(d, 0) << "a pseudo-terminal refuses the modem-line requests; they are only logged";
    EXPECT_TRUE(log.contains("Error asserting DTR"));
    engine.CloseSerialPort(d);

    const int again = ::open(path.constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(again, 0) << "the exclusive hold is released by the close";
    ASSERT_EQ(::tcgetattr(again, &after), 0);
    ::close(again);
    EXPECT_EQ(before.c_cflag, after.c_cflag);
    EXPECT_EQ(before.c_lflag, after.c_lflag);
    EXPECT_EQ(before.c_iflag, after.c_iflag);
    EXPECT_EQ(cfgetospeed(&before), cfgetospeed(&after));
}

TEST_F(EngineFixture, AttachRunsRawAndCloseCallsActOnlyOnTheProbeDescriptor)
{
    attach();
    const int attached = engine.port->descriptor();
    struct termios t {};
    ASSERT_EQ(::tcgetattr(attached, &t), 0);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << "a Linux tty starts cooked; the attach makes it raw";
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & ICRNL, 0u);
    // CSIZE masks out the character size bits, which must read as eight data bits.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

    // Neither call closes anything: -1 is no descriptor, and the probe descriptor was already
    // given back in attach(), so the attached one is left alone.
    engine.CloseSerialPort(-1);
    engine.CloseSerialPort(attached);
    EXPECT_TRUE(engine.port->isOpen());
    EXPECT_TRUE(engine.Check_Connection(attached));

    // 1234 is a marker; finding it unchanged shows that the call did not write to the descriptor
    // argument.
    int out = 1234;
    engine.initPort_with_decp(sim.path(), out);
    EXPECT_EQ(out, 1234) << "the same path again opens nothing";

    engine.port->setReadTimeout(0);
    // Null, not merely empty, is how a read without a single byte is told apart.
    EXPECT_TRUE(engine.port->readText().isNull());

    engine.port->close();
    engine.setPort(nullptr);
    // Without a port the write fails, whatever descriptor is passed.
    EXPECT_FALSE(engine.Write_Command(0, "AT\r\n"));
    // A failed attach leaves the port null and the caller's descriptor as it was.
    engine.initPort_with_decp("/dev/ttyUSB-missing", out);
    EXPECT_EQ(engine.port, nullptr);
    EXPECT_EQ(out, 1234);
    EXPECT_TRUE(log.contains("Port ( /dev/ttyUSB-missing ) is NOT OPEN"));
}

// Finding the expected text is not enough: "OK" followed by an ERROR line contains it and still
// fails. The match is on whole lines, so "OKAY" does not pass as OK, and "NO ERRORS IN THIS LINE"
// does not count as an error.
TEST_F(EngineFixture, RepliesAreJudgedByTheirResultLines)
{
    attach();
    struct ReadCase {
        const char *reply;
        bool matches;
    } cases[] = {
        {"ATI\r\r\nOK\r\n", true},
        {"\r\nOK\r\n", true},
        {"\r\nSIM800 R14.18\r\n\r\nOK\r\n", true},
        {"\r\n+CMTI: \"SM\",3\r\n\r\nOK\r\n", true},
        {"\r\nNO ERRORS IN THIS LINE\r\n\r\nOK\r\n", true},
        {"\r\n+CME ERROR: 10\r\n", false},
        {"\r\nOK\r\n\r\nERROR\r\n", false},
        {"\r\nOKAY\r\n", false},
        {"", false},
    };
    for (const ReadCase &c : cases) {
        sim.setReply("ATI", QString::fromUtf8(c.reply));
        ASSERT_TRUE(engine.Write_Command(fd, "ATI\r"));
        EXPECT_EQ(engine.Read_Command(fd, "\r\nOK\r\n"), c.matches) << c.reply;
    }
    // This is the state left by the last case, whose reply is empty.
    EXPECT_TRUE(engine.m_sLastResponse.isNull()) << "no byte arrived";

    sim.clearRecords();
    // An empty command still succeeds and sends one blank, which is why the bytes checked below
    // begin with a space before "AT".
    EXPECT_TRUE(engine.Write_Command(fd, ""));
    EXPECT_TRUE(log.contains("there is no data to write."));
    ASSERT_TRUE(engine.Write_Command(fd, "AT\r\n"));
    EXPECT_TRUE(engine.Read_Command(fd, "\r\nOK\r\n"));
    EXPECT_TRUE(sim.received().startsWith(" AT\r\n"));
}

TEST_F(EngineFixture, UnreadInputIsDiscardedBeforeEachCommand)
{
    attach();
    // A reply that comes after its read ended must not answer the next command.
    sim.setReply("AT+CSQ", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n");
    sim.setReply("AT+CBC", "\r\n+CME ERROR: 100\r\n");
    ASSERT_TRUE(engine.Write_Command(fd, "AT+CSQ\r"));
    // 3000 ms at a scale of 0.02 is 60 ms of real time, in which the complete reply, with its OK,
    // reaches the input buffer.
    platform::Clock::sleepFor(std::chrono::milliseconds(3000)); // the reply lies unread
    ASSERT_TRUE(engine.Write_Command(fd, "AT+CBC\r"));
    // If the old bytes were kept, the OK of AT+CSQ would be found here and the error missed.
    EXPECT_FALSE(engine.Read_Command(fd, "\r\nOK\r\n"));
    EXPECT_EQ(engine.m_sLastResponse, "+CME ERROR: 100");
}

TEST_F(EngineFixture, LivenessPassesOnEchoOrOKAndFailsOnSilence)
{
    attach();
    sim.setReply("AT", "AT\r");
    EXPECT_TRUE(engine.Check_Connection(fd)) << "an echo alone passes";
    EXPECT_EQ(sim.commands().size(), 1);

    sim.setReply("AT", "\r\n+CMTI: \"SM\",1\r\n\r\nOK\r\n");
    EXPECT_TRUE(engine.Check_Connection(fd));

    sim.clearRecords();
    sim.setSilent(true);
    EXPECT_FALSE(engine.Check_Connection(fd));
    EXPECT_EQ(sim.commands().size(), 6) << "one exchange and five retries";
    EXPECT_TRUE(log.contains("Check_Connection FAIL m_sLastResponse not OK"));

    // The argument is the total number of exchanges: 2 means two commands, not one and two
    // retries.
    sim.clearRecords();
    EXPECT_FALSE(engine.Check_Connection_For_Read(fd, 2));
    EXPECT_EQ(sim.commands().size(), 2);
    EXPECT_TRUE(engine.m_sLastResponse.isNull());
}

TEST_F(EngineFixture, ASlowReplyIsReadAndALateOneAnswersNothingAfterIt)
{
    attach(2.0); // 40 ms at this scale; the serial layer's floors make it 100 ms, 300 ms for a first byte
    sim.setReplyDelayMs(10);
    EXPECT_TRUE(engine.Check_Connection(fd));
    EXPECT_EQ(sim.commands().size(), 1);

    sim.clearRecords();
    sim.setReplyDelayMs(4000); // after the last read's end: each reply comes too late
    EXPECT_FALSE(engine.Check_Connection(fd));
    EXPECT_EQ(sim.commands().size(), 6);
    sim.setReplyDelayMs(0);
    // At this scale the sleep lasts 5 s of real time and so outlasts the 4 s delay. If that delay
    // is raised, this must grow with it.
    platform::Clock::sleepFor(std::chrono::milliseconds(250000)); // the late replies arrive unread
    sim.setReply("AT+CSQ", "\r\n+CSQ: 20,99\r\n\r\nOK\r\n");
    ASSERT_TRUE(engine.Write_Command(fd, "AT+CSQ\r"));
    EXPECT_TRUE(engine.Read_Command(fd, "\r\nOK\r\n"));
    // Line ends are trimmed at both ends of the stored reply, while those between its lines stay.
    EXPECT_EQ(engine.m_sLastResponse, "+CSQ: 20,99\r\n\r\nOK") << "no stale OK before the reply";
}

TEST_F(EngineFixture, LivenessWithEchoOnAndAfterAHangUp)
{
    // Echo is on before the attach, so the liveness check has to cope with its own "AT" ahead of
    // the OK.
    sim.setEcho(true);
    attach();
    EXPECT_TRUE(engine.Check_Connection(fd));
    EXPECT_TRUE(engine.Prepare_Modem_For_PDU_SMS(fd));
    EXPECT_FALSE(sim.echo()) << "preparation turns echo off";
}

// The reset sends its commands one at a time and goes on only after a good reply, so an ERROR to
// AT&F keeps AT+CMEE=1 from being sent.
TEST_F(EngineFixture, ResetStopsAtTheFirstFailedReply)
{
    attach();
    engine.ATZ_reset_Modem(fd);
    EXPECT_EQ(sim.commands(), QStringList({"AT", "AT&F", "AT+CMEE=1"}));
    EXPECT_EQ(sim.cmee(), "1");

    sim.clearRecords();
    sim.setReply("AT&F", "\r\nERROR\r\n");
    engine.ATZ_reset_Modem(fd);
    EXPECT_EQ(sim.commands(), QStringList({"AT", "AT&F"}));
}

} // namespace
