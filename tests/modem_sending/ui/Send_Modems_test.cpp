// End to end on simulated modems (pseudo-terminals): the Send button, the
// probe with the window's own engine, the run through the slot engines.
#include "core/Globals.h"
#include "modem_engine/MFCSMS.h"
#include "modem_sending/Engine_Table.h"
#include "modem_sending/Send_Run.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "platform/Clock.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/SimModem.h"
#include "support/TempDataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QProgressBar>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using testsupport::SimModem;

class SendModemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gsm_and_none = 0;
        Stop_SMS_Sending_Now = 0;
        app = std::make_unique<Ombrix_Application>();
        ASSERT_TRUE(app->start());
        gsm_and_none = 1;
    }
    void TearDown() override
    {
        app.reset();
        {
            std::lock_guard<std::mutex> lk(port_det_mutex);
            port_val_str_array.clear();
            port_det_str_array.clear();
            sel_port_bsd_str.clear();
        }
        gsm_and_none = 0;
        Stop_SMS_Sending_Now = 0;
    }
    Gsm_Ombrix_Wnd &gsm() { return app->gsmWindow; }

    void Make_Modems(int n, const QStringList &modes)
    {
        std::lock_guard<std::mutex> lk(port_det_mutex);
        port_val_str_array.clear();
        port_det_str_array.clear();
        for (int i = 0; i < n; ++i) {
            sims.push_back(std::make_unique<SimModem>());
            const QString p = sims.back()->path();
            auto r = std::make_shared<PortRecord>();
            r->set("PORT_DETAL", p);
            r->set("Model", "SIM800");
            r->set("COM_PORT", QString("modem%1").arg(i));
            r->set("SMSMode", modes.value(i));
            r->set("UseCusSMSC", "N");
            r->set("CusSMSC", "");
            r->set("SMS_CAPABLE", "Detected");
            port_det_str_array << r;
            port_val_str_array << p;
        }
        if (n >= 2)
            port_val_str_array << "All Device";
        sel_port_bsd_str = sims.back()->path();
        gsm()._cb_ports_ComboBox->clear();
        gsm()._cb_ports_ComboBox->addItems(port_val_str_array);
        gsm()._cb_ports_ComboBox->setCurrentIndex(gsm()._cb_ports_ComboBox->count() - 1);
    }
    void Add_Rows(int n)
    {
        for (int i = 0; i < n; ++i)
            gsm().Create_Num_Msg_List(QString::number(4915100000 + i), QString("Message %1").arg(i));
        gsm().Reload_Table();
    }
    // Sends and runs the window to its end; returns the run's rows.
    std::vector<SendRunRow> Send()
    {
        std::vector<SendRunRow> rows;
        testsupport::ScriptedModal window("SMS_Sending", [&](QDialog &d) {
            auto &w = static_cast<SMS_Sending &>(d);
            EXPECT_TRUE(testsupport::serveEventsUntil([&w] {
                return w.Current_Run() && !w.Current_Run()->Closing_Message().isEmpty() &&
                       w.Current_Run()->Threads_Done();
            })) << "the run ended";
            rows = w.List_data_Object();
            QCoreApplication::processEvents();
            runBarValue = w.m_SMS_Prg_1->value();
            runBarMaximum = w.m_SMS_Prg_1->maximum();
            testsupport::pressButton(w, "_close_btn");
        });
        gsm().Send_SMS_Btn();
        runs = window.runs();
        return rows;
    }
    // Numbers of the text-mode sends each modem got.
    QStringList Text_Numbers(const SimModem &sim) const
    {
        QStringList out;
        static const QRegularExpression re("^AT\\+CMGS=\"([^\"]*)\"");
        for (const QString &c : sim.commands()) {
            const auto m = re.match(c);
            if (m.hasMatch())
                out << m.captured(1);
        }
        return out;
    }
    void Expect_Ports_Closed()
    {
        for (const auto &e : mfc_sms_obj_arr) {
            if (e) {
                EXPECT_FALSE(e->port && e->port->isOpen());
            }
        }
        EXPECT_FALSE(gsm().mfc_sms_obj && gsm().mfc_sms_obj->port && gsm().mfc_sms_obj->port->isOpen());
    }

    platform::ClockScale fast{0.05}; // room for a loaded machine: a 1 s read takes 50 ms
    testsupport::TempDataFolder tmp;
    testsupport::ScriptedUi ui;
    std::unique_ptr<Ombrix_Application> app;
    std::vector<std::unique_ptr<SimModem>> sims;
    int runs = 0;
    int runBarValue = -1, runBarMaximum = -1;
};

} // namespace

TEST_F(SendModemsTest, TwoModemsEachNumberReachesOneModemOnce)
{
    Make_Modems(2, {"Text Mode", "Text Mode"});
    Add_Rows(6);
    const auto rows = Send();
    ASSERT_EQ(runs, 1);
    ASSERT_EQ(rows.size(), 6u);
    QHash<QString, int> reached;
    for (const auto &sim : sims)
        for (const QString &n : Text_Numbers(*sim))
            ++reached[n];
    EXPECT_EQ(reached.size(), 6);
    for (int c : reached)
        EXPECT_EQ(c, 1);
    for (const auto &r : rows) {
        EXPECT_EQ(r.Status, "Message sent successfully.") << r.Number.toStdString();
        EXPECT_EQ(r.Current_Status, "Done (" + r.Use_Port + ")");
    }
    EXPECT_EQ(ui.informations().last(), "\nSMS Sending process is finished.");
    EXPECT_EQ(ui.informations().count("\nSMS Sending process is finished."), 1);
    Expect_Ports_Closed();
}

TEST_F(SendModemsTest, ThreeModemsOneHangsUpMidRun)
{
    Make_Modems(3, {"PDU Mode", "PDU Mode", "PDU Mode"});
    sims[1]->hangUpAtBody(2);
    Add_Rows(9);
    const auto rows = Send();
    ASSERT_EQ(rows.size(), 9u);
    QHash<QString, int> sentBy;
    int errors = 0;
    for (const auto &r : rows) {
        if (r.Status == "Message sent successfully.") {
            ++sentBy[r.Use_Port];
        } else {
            ++errors;
            EXPECT_EQ(r.Use_Port, sims[1]->path()) << r.Status.toStdString();
            EXPECT_EQ(r.Status, "Device Connection Error!");
        }
    }
    EXPECT_EQ(errors, 1) << "the hung-up modem's worker ends after that row";
    EXPECT_EQ(sentBy.value(sims[1]->path()), 1);
    EXPECT_EQ(sentBy.value(sims[0]->path()), sims[0]->sendCount());
    EXPECT_EQ(sentBy.value(sims[2]->path()), sims[2]->sendCount());
    EXPECT_EQ(sentBy.value(sims[0]->path()) + sentBy.value(sims[2]->path()), 7) << "the others send the rest";
    EXPECT_EQ(ui.informations().last(), "\nSMS Sending process is finished.\n\nPorts that failed:\n" + sims[1]->path() +
                                            " stopped answering while sending.");
    Expect_Ports_Closed();
}

TEST_F(SendModemsTest, SilentModemIsNamedAndTheOthersSend)
{
    Make_Modems(3, {"Text Mode", "Text Mode", "Text Mode"});
    sims[2]->setSilent(true);
    Add_Rows(4);
    ui.queueAnswer(true);
    const auto rows = Send();
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(ui.questions().first().startsWith("SIM800 Device connected on modem2 \n\nDevice not connected properly"));
    EXPECT_EQ(gsm()._cb_ports_ComboBox_Sending->count(), 3);
    EXPECT_TRUE(Text_Numbers(*sims[2]).isEmpty());
    EXPECT_EQ(Text_Numbers(*sims[0]).size() + Text_Numbers(*sims[1]).size(), 4);
    Expect_Ports_Closed();
}

TEST_F(SendModemsTest, PortWithUnknownModeGetsNoWorker)
{
    Make_Modems(2, {"", "Text Mode"});
    Add_Rows(3);
    const auto rows = Send();
    EXPECT_TRUE(ui.informations().contains("\n" + sims[0]->path() +
                                           "\nSelected device is not working properly.Could not initialize device.\n"));
    EXPECT_EQ(sims[0]->sendCount(), 0);
    EXPECT_EQ(Text_Numbers(*sims[1]).size(), 3);
    EXPECT_EQ(ui.informations().last(), "\nSMS Sending process is finished.\n\nPorts that failed:\n" + sims[0]->path() +
                                            " could not be initialized.");
}

// Every modem hangs up at its second message: each is named once in the
// closing box, and no box speaks of a port without naming it.
TEST_F(SendModemsTest, AllModemsGoneDuringARunAreEachNamed)
{
    Make_Modems(4, {"PDU Mode", "PDU Mode", "PDU Mode", "PDU Mode"});
    for (auto &sim : sims)
        sim->hangUpAtBody(2);
    Add_Rows(10);
    const auto rows = Send();
    ASSERT_EQ(rows.size(), 10u);
    QStringList statuses;
    for (const auto &r : rows)
        statuses << r.Status;
    EXPECT_EQ(statuses.count("Message sent successfully."), 4);
    EXPECT_EQ(statuses.count("Device Connection Error!"), 4);
    EXPECT_EQ(statuses.count("Stopped."), 2);
    QString expected = "\nSMS Sending process is finished.\n\nPorts that failed:";
    for (const auto &sim : sims)
        expected += "\n" + sim->path() + " stopped answering while sending.";
    EXPECT_EQ(ui.informations().last(), expected);
    for (const QString &box : ui.informations())
        EXPECT_FALSE(box.startsWith("\nSelected device")) << box.toStdString();
    EXPECT_EQ(runBarValue, 10);
    EXPECT_EQ(runBarMaximum, 10);
    Expect_Ports_Closed();
}

// A text-mode modem that offers no character set for the euro sign refuses
// every row: the run says that no message was sent.
TEST_F(SendModemsTest, RunOfRowsTheModemCannotCarrySaysNoMessageWasSent)
{
    Make_Modems(1, {"Text Mode"});
    sims[0]->setCscsSupport("\"IRA\",\"GSM\"");
    for (int i = 0; i < 2; ++i)
        gsm().Create_Num_Msg_List(QString::number(4915100000 + i), QString::fromUtf8("Price: 5 \u20ac"));
    gsm().Reload_Table();
    const auto rows = Send();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto &r : rows)
        EXPECT_EQ(r.Status, "Not sent: this modem cannot send these characters in text mode.");
    EXPECT_EQ(sims[0]->sendCount(), 0);
    EXPECT_EQ(ui.informations().last(), "\nSMS Sending process ended. No message was sent.");
    EXPECT_EQ(ui.informations().count("\nSMS Sending process is finished."), 0);
}

namespace {
// The data coding scheme of an SMS-SUBMIT PDU as hex text: after the service
// centre, the first octet, the reference, the destination, the protocol id.
QString Pdu_Dcs(const QString &hex)
{
    bool ok = false;
    int i = 2 + 2 * hex.mid(0, 2).toInt(&ok, 16); // the service centre
    i += 4;                                        // first octet, reference
    const int digits = hex.mid(i, 2).toInt(&ok, 16);
    i += 4 + 2 * ((digits + 1) / 2); // length, type, digits
    i += 2;                          // protocol id
    return hex.mid(i, 2);
}
} // namespace

// The window's Unicode box and message type reach the wire: the PDU's coding
// scheme, or AT+CSMP in text mode.
TEST_F(SendModemsTest, UnicodeAndNotificationFromTheWindowReachTheModem)
{
    struct Case {
        const char *mode;
        bool unicode;
        const char *type;
        const char *expected; // PDU coding scheme, or the AT+CSMP line
    } cases[] = {
        {"PDU Mode", false, "Normal", "00"},
        {"PDU Mode", false, "Notification", "10"},
        {"PDU Mode", true, "Normal", "08"},
        {"PDU Mode", true, "Notification", "18"},
        {"Text Mode", false, "Notification", "AT+CSMP=17,255,0,16"},
        {"Text Mode", true, "Notification", "AT+CSMP=17,255,0,24"},
        {"Text Mode", true, "Normal", "AT+CSMP=17,255,0,8"},
    };
    for (const Case &c : cases) {
        const std::string name = std::string(c.mode) + (c.unicode ? " unicode " : " gsm ") + c.type;
        sims.clear();
        Make_Modems(1, {c.mode});
        gsm().nsListDataObject()->clear();
        gsm().Create_Num_Msg_List("4915100000", QString::fromUtf8("Привет"));
        gsm().Reload_Table();
        gsm()._Unicode_SMS_Chk->setChecked(c.unicode);
        gsm()._Msg_TypeComboBox->setCurrentText(QString::fromLatin1(c.type));
        ASSERT_EQ(gsm()._Msg_TypeComboBox->currentText(), QString::fromLatin1(c.type));
        const auto rows = Send();
        ASSERT_EQ(rows.size(), 1u) << name;
        EXPECT_EQ(rows[0].Status, "Message sent successfully.") << name;
        if (QString::fromLatin1(c.mode) == "PDU Mode") {
            ASSERT_EQ(sims[0]->bodies().size(), 1) << name;
            EXPECT_EQ(Pdu_Dcs(sims[0]->bodies().first()), QString::fromLatin1(c.expected)) << name;
        } else {
            EXPECT_TRUE(sims[0]->commands().contains(QString::fromLatin1(c.expected)))
                << name << ": " << sims[0]->commands().join(" | ").toStdString();
        }
    }
}

// The window's save boxes decide what the run records.
TEST_F(SendModemsTest, SaveBoxesOfTheWindowDecideWhatIsRecorded)
{
    for (const bool on : {false, true}) {
        sims.clear();
        Make_Modems(1, {"PDU Mode"});
        gsm().nsListDataObject()->clear();
        gsm().Create_Num_Msg_List("4915100000", on ? "Kept message" : "Unkept message");
        gsm().Reload_Table();
        gsm()._Save_Sent_Item_Chk->setChecked(on);
        gsm()._Save_Templates_Chk->setChecked(on);
        const auto rows = Send();
        ASSERT_EQ(rows.size(), 1u);
        const QByteArray sent = testsupport::TempDataFolder::readFile(Sent_Item_Path);
        const QByteArray templates = testsupport::TempDataFolder::readFile(Templates_Path);
        EXPECT_EQ(sent.contains("\a4915100000\vKept message\a"), on) << sent.toStdString();
        EXPECT_EQ(templates, on ? QByteArray("Kept message\n") : QByteArray()) << templates.toStdString();
        EXPECT_FALSE(sent.contains("Unkept"));
    }
}
