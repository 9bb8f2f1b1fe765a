// The modem window's send road and the run window, on the started
// application with the scripted UI and stand-in engines.
#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "modem_sending/Send_Run.h"
#include "modem_sending/Send_Run_Model.h"
#include "modem_sending/Stand_In_Engine.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "platform/Clock.h"
#include "records/ui/Exclusion_Wizard.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Ombrix_Application.h"
#include "shell/Send_Road.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QThread>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kWizard = "Please use USB Modem Connection Wizard for finding device or establishing connection.";

QStringList Items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class SendRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gsm_and_none = 0;
        Stop_SMS_Sending_Now = 0;
        app = std::make_unique<Ombrix_Application>();
        ASSERT_TRUE(app->start());
        gsm_and_none = 1;
        for (int i = 0; i < 32; ++i)
            slotEngines.push_back(std::make_unique<Stand_In_Engine>());
        SMS_Sending::Set_Engines_Provider([this] {
            std::vector<Send_Engine *> v;
            for (auto &e : slotEngines)
                v.push_back(e.get());
            return v;
        });
        Set_Send_Road_Probe_Engine(&probe);
    }
    void TearDown() override
    {
        Set_Send_Road_Probe_Engine(nullptr);
        SMS_Sending::Set_Engines_Provider(nullptr);
        {
            std::lock_guard<std::mutex> lk(port_det_mutex);
            port_val_str_array.clear();
            port_det_str_array.clear();
            sel_port_bsd_str.clear();
        }
        app.reset();
        gsm_and_none = 0;
        Stop_SMS_Sending_Now = 0;
    }
    Gsm_Ombrix_Wnd &gsm() { return app->gsmWindow; }

    void Accept_Ports(const QStringList &paths)
    {
        std::lock_guard<std::mutex> lk(port_det_mutex);
        port_val_str_array = paths;
        port_det_str_array.clear();
        int n = 0;
        for (const QString &p : paths) {
            auto r = std::make_shared<PortRecord>();
            r->set("PORT_DETAL", p);
            r->set("Model", QString("E%1").arg(173 + n));
            r->set("COM_PORT", p.mid(5));
            r->set("SMSMode", "PDU Mode");
            r->set("UseCusSMSC", "N");
            r->set("CusSMSC", "");
            r->set("SMS_CAPABLE", "Detected");
            port_det_str_array << r;
            ++n;
        }
        if (paths.size() >= 2)
            port_val_str_array << "All Device";
        sel_port_bsd_str = paths.value(paths.size() - 1);
        gsm()._cb_ports_ComboBox->clear();
        gsm()._cb_ports_ComboBox->addItems(port_val_str_array);
        gsm()._cb_ports_ComboBox->setCurrentIndex(gsm()._cb_ports_ComboBox->count() - 1);
    }
    void Add_Rows(const QStringList &numbers, const QString &message = "Hello")
    {
        for (const QString &n : numbers)
            gsm().Create_Num_Msg_List(n, message);
        gsm().Reload_Table();
    }
    // The run window's script: wait for the closing message, then Close.
    std::unique_ptr<testsupport::ScriptedModal> Run_To_End()
    {
        return std::make_unique<testsupport::ScriptedModal>("SMS_Sending", [this](QDialog &d) {
            auto &w = static_cast<SMS_Sending &>(d);
            EXPECT_TRUE(testsupport::serveEventsUntil([&w] {
                return w.Current_Run() && !w.Current_Run()->Closing_Message().isEmpty() &&
                       w.Current_Run()->Threads_Done();
            })) << "the run ended";
            QCoreApplication::processEvents();
            finishLabel = w._send_status_label->text();
            exportShown = w._export_btn->isVisibleTo(&w);
            barValue = w.m_SMS_Prg_1->value();
            barMaximum = w.m_SMS_Prg_1->maximum();
            testsupport::pressButton(w, "_close_btn");
        });
    }

    platform::ClockScale fast{0.001};
    testsupport::TempDataFolder tmp;
    testsupport::ScriptedUi ui;
    std::unique_ptr<Ombrix_Application> app;
    Stand_In_Engine probe;
    std::vector<std::unique_ptr<Stand_In_Engine>> slotEngines;
    QString finishLabel;
    bool exportShown = false;
    int barValue = -1, barMaximum = -1;
};

} // namespace

TEST_F(SendRoadTest, ChecksInOrderWithTheirTexts)
{
    gsm().Send_SMS_Btn();
    Accept_Ports({"/dev/ttyUSB0"});
    gsm()._cb_ports_ComboBox->setCurrentIndex(-1);
    gsm().Send_SMS_Btn();
    gsm()._cb_ports_ComboBox->setCurrentIndex(0);
    gsm()._numberEdit->setText("123");
    gsm().Send_SMS_Btn(); // typed number comes before the empty list
    gsm()._numberEdit->clear();
    gsm().Send_SMS_Btn();
    Add_Rows({"111"});
    gsm()._Delayed_Delivry_Chk->setChecked(true);
    gsm()._delayed_msg_count_combo->setCurrentIndex(-1);
    gsm().Send_SMS_Btn();
    EXPECT_EQ(ui.informations(),
              (QStringList{"\nEither USB Modem is not connected properly or No USB Modem is selected.\n\n" + kWizard,
                           "\nPlease select a device for sms sending.", "\nPlease insert entered number to the list.",
                           "\nPhone numbers-Messages list is empty.",
                           "\nNo values have been selected in 'Delayed Delivery Options'."}));
    EXPECT_TRUE(probe.opened().isEmpty());
}

TEST_F(SendRoadTest, BlankMessagesAskAndNoEndsTheSend)
{
    Accept_Ports({"/dev/ttyUSB0"});
    Add_Rows({"111", "222"}, "");
    gsm()._messageEdit->clear();
    ui.queueAnswer(false);
    gsm().Send_SMS_Btn();
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_TRUE(ui.questions().first().startsWith("\nYou have composed no text message yet"));
    EXPECT_TRUE(probe.opened().isEmpty());
}

TEST_F(SendRoadTest, SilentSinglePortOpensNoRun)
{
    Accept_Ports({"/dev/ttyUSB0"});
    Add_Rows({"111"});
    probe.silent_paths << "/dev/ttyUSB0";
    testsupport::ScriptedModal window("SMS_Sending", [](QDialog &d) { d.done(0); });
    gsm().Send_SMS_Btn();
    EXPECT_EQ(ui.informations(),
              QStringList{"\nE173 Device connected on ttyUSB0 \nDevice is not connected properly or Device is not "
                          "functioning.\n\n" + kWizard});
    EXPECT_EQ(window.runs(), 0);
    EXPECT_EQ(gsm()._cb_ports_ComboBox_Sending->count(), 0);
    EXPECT_FALSE(probe.attached.load()) << "the probe leaves no port open";
}

TEST_F(SendRoadTest, AllDeviceWithASilentPortAsksThenSendsThroughTheOthers)
{
    Accept_Ports({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"});
    probe.silent_paths << "/dev/ttyUSB1";
    Add_Rows({"100", "200", "300", "400", "500", "600"});
    for (auto &e : slotEngines)
        e->send_time = std::chrono::milliseconds(3);
    ui.queueAnswer(true);
    auto window = Run_To_End();
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window->runs(), 1);
    ASSERT_EQ(ui.questions().size(), 1);
    EXPECT_EQ(ui.questions().first(),
              "E174 Device connected on ttyUSB1 \n\nDevice not connected properly or Device is not functioning.\n\n" +
                  kWizard + "\n\nOR\n\nDo you want to continue sending process with other connected device?");
    EXPECT_EQ(Items(gsm()._cb_ports_ComboBox_Sending), (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB2", "All Device"}));
    EXPECT_EQ(gsm()._cb_ports_ComboBox_Sending->currentText(), "All Device");
    QHash<QString, int> sends;
    for (auto &e : slotEngines)
        for (const QString &n : e->sent())
            ++sends[n];
    EXPECT_EQ(sends.size(), 6);
    for (int c : sends)
        EXPECT_EQ(c, 1);
    EXPECT_TRUE(slotEngines[2]->sent().isEmpty() || slotEngines[1]->sent().isEmpty());
    EXPECT_EQ(finishLabel, "Finish.");
    EXPECT_TRUE(exportShown);
    EXPECT_EQ(ui.informations().last(), "\nSMS Sending process is finished.");
    const auto rows = SMS_Sending_var->List_data_Object();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].Number, "600") << "the run keeps the list's order, newest first";
}

TEST_F(SendRoadTest, AllDeviceWhereNoPortAnswers)
{
    Accept_Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    probe.unopenable_paths << "/dev/ttyUSB0";
    probe.silent_paths << "/dev/ttyUSB1";
    Add_Rows({"100"});
    testsupport::ScriptedModal window("SMS_Sending", [](QDialog &d) { d.done(0); });
    gsm().Send_SMS_Btn();
    EXPECT_EQ(window.runs(), 0);
    EXPECT_EQ(ui.informations(),
              QStringList{"\nE173 Device connected on ttyUSB0 \nE174 Device connected on ttyUSB1 \n\n All Device not "
                          "connected properly or Device is not functioning.\n\n" + kWizard});
}

// Ports that answered the probe but fail in the run: each box names its port,
// the closing box names them all, and the bar of the ended run is full.
TEST_F(SendRoadTest, PortsFailingInTheRunAreNamedAndTheBarEndsFull)
{
    Accept_Ports({"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3"});
    Add_Rows({"100", "200", "300", "400", "500", "600", "700", "800"});
    slotEngines[0]->reply = [](const QString &, int i) {
        return std::make_pair(i == 0, QString(i == 0 ? "Message sent successfully." : "Device Connection Error!"));
    };
    slotEngines[1]->open_fails = true;
    slotEngines[2]->answers = false;
    slotEngines[3]->prepare_ok = false;
    auto window = Run_To_End();
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window->runs(), 1);
    const QStringList infos = ui.informations();
    for (const QString &box : infos)
        EXPECT_FALSE(box.startsWith("\nSelected device")) << "a box without its port: " << box.toStdString();
    EXPECT_TRUE(infos.contains("\n/dev/ttyUSB1\nSelected device is not working properly. Please use Mobiles "
                               "Connection Wizard for finding device or establishing connection."));
    EXPECT_TRUE(infos.contains("\n/dev/ttyUSB3\nSelected device is not working properly.Could not initialize device.\n"));
    EXPECT_EQ(infos.last(), "\nSMS Sending process is finished.\n\nPorts that failed:\n"
                            "/dev/ttyUSB0 stopped answering while sending.\n/dev/ttyUSB1 could not be opened.\n"
                            "/dev/ttyUSB2 did not answer.\n/dev/ttyUSB3 could not be initialized.");
    EXPECT_EQ(barMaximum, 8);
    EXPECT_EQ(barValue, 8) << "six rows were stopped, and the bar still stands at the row count";
}

TEST_F(SendRoadTest, RunStatusesExportAfterTheRun)
{
    Accept_Ports({"/dev/ttyUSB0"});
    Add_Rows({"100", "200"});
    gsm()._Skip_Duplicate_Chk->setChecked(true);
    Add_Rows({"100"});
    auto window = Run_To_End();
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window->runs(), 1);
    testsupport::ScriptedModal filter("Status_Export_Option", [](QDialog &d) { testsupport::pressButton(d, "OKPressed"); });
    testsupport::ScriptedModal format("Export_Option", [](QDialog &d) { testsupport::pressButton(d, "OKPressed"); });
    testsupport::ScriptedModal open("Open_Export_Log", [](QDialog &d) { testsupport::pressButton(d, "CancelPressed"); });
    ui.queueSavePath(tmp.root() + "/statuses");
    SMS_Sending_var->Export_Item_Function();
    const QByteArray bytes = testsupport::TempDataFolder::readFile(tmp.root() + "/statuses.txt");
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.count("\xFF\xFE"), 4);
    QString text;
    for (const QByteArray &piece : bytes.split('\xFF'))
        if (piece.startsWith('\xFE'))
            text += QString::fromUtf16(reinterpret_cast<const char16_t *>(piece.constData() + 1), (piece.size() - 1) / 2);
    EXPECT_TRUE(text.contains("Number\t\t: 100\nMessage\t\t: Hello\nCurrent Status\t: Done\nSent Status\t: Skipped.\n"));
    EXPECT_TRUE(text.contains("Current Status\t: Done (/dev/ttyUSB0)\nSent Status\t: Message sent successfully.\n"));
}

TEST_F(SendRoadTest, ExitDuringARunStopsItAndWaitsForItsThreads)
{
    Accept_Ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    QStringList numbers;
    for (int i = 0; i < 200; ++i)
        numbers << QString::number(5000 + i);
    Add_Rows(numbers);
    // From its fourth row on, a port's send lasts until the stop is raised,
    // so the run cannot end before the way out comes, however slow the machine.
    for (auto &e : slotEngines) {
        e->send_time = std::chrono::milliseconds(2);
        e->reply = [](const QString &, int index) {
            const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (index >= 3 && Stop_SMS_Sending_Now.load() == 0 && std::chrono::steady_clock::now() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return std::make_pair(true, QString("Message sent successfully."));
        };
    }
    bool stopped = false;
    testsupport::ScriptedModal window("SMS_Sending", [&](QDialog &d) {
        auto &w = static_cast<SMS_Sending &>(d);
        EXPECT_TRUE(testsupport::serveEventsUntil([this] { return slotEngines[0]->sent().size() >= 3; }));
        // An hour's bound is 3.6 s at this clock: room for a loaded machine.
        stopped = Stop_All_Work(3600000);
        EXPECT_TRUE(w.Current_Run()->Threads_Done());
        d.done(0);
    });
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window.runs(), 1);
    EXPECT_TRUE(stopped);
    int sent = 0;
    for (auto &e : slotEngines)
        sent += static_cast<int>(e->sent().size());
    EXPECT_LT(sent, 200);
    for (auto &e : slotEngines)
        EXPECT_FALSE(e->attached.load()) << "every port closed on the way out";
}

TEST_F(SendRoadTest, SecondRunStartsFromAnEmptyTable)
{
    Accept_Ports({"/dev/ttyUSB0"});
    Add_Rows({"100", "200", "300"});
    {
        auto window = Run_To_End();
        gsm().Send_SMS_Btn();
        ASSERT_EQ(window->runs(), 1);
    }
    gsm().nsListDataObject()->clear();
    Add_Rows({"900"});
    bool exportNotLeftOverAtOpen = false;
    int rowsAtOpen = -1;
    testsupport::ScriptedModal window("SMS_Sending", [&](QDialog &d) {
        auto &w = static_cast<SMS_Sending &>(d);
        // On a busy machine the one-row run may be over before the window
        // opens; an Export shown then must be this run's, never the last one's.
        exportNotLeftOverAtOpen = !w._export_btn->isVisibleTo(&w) || w.Current_Run()->View().phase == Send_Phase::Finished;
        rowsAtOpen = static_cast<int>(w.List_data_Object().size());
        EXPECT_TRUE(testsupport::serveEventsUntil([&w] {
            return !w.Current_Run()->Closing_Message().isEmpty() && w.Current_Run()->Threads_Done();
        })) << "the run ended";
        testsupport::pressButton(w, "_close_btn");
    });
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window.runs(), 1);
    EXPECT_TRUE(exportNotLeftOverAtOpen);
    EXPECT_LE(rowsAtOpen, 1);
    const auto rows = SMS_Sending_var->List_data_Object();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Number, "900");
    EXPECT_EQ(ui.informations().count("\nSMS Sending process is finished."), 2);
}

TEST_F(SendRoadTest, ComposerIsOfferedAgainAfterACancel)
{
    Accept_Ports({"/dev/ttyUSB0"});
    Add_Rows({"100"}, "");
    gsm()._messageEdit->setPlainText("Fresh text");
    {
        testsupport::ScriptedModal fill("Send_Msg_Info", [](QDialog &d) { testsupport::pressButton(d, "Cancel"); });
        gsm().Send_SMS_Btn();
        EXPECT_EQ(fill.runs(), 1);
        EXPECT_TRUE(probe.opened().isEmpty()) << "Cancel ends the send";
    }
    EXPECT_NE(gsm().prev_composer_msg(), "Fresh text");
    auto window = Run_To_End();
    testsupport::ScriptedModal fill("Send_Msg_Info", [](QDialog &d) { testsupport::pressButton(d, "OK"); });
    gsm().Send_SMS_Btn();
    EXPECT_EQ(fill.runs(), 1) << "offered again";
    EXPECT_EQ(gsm().prev_composer_msg(), "Fresh text");
    ASSERT_EQ(window->runs(), 1);
    const auto rows = SMS_Sending_var->List_data_Object();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Message, "Fresh text");
    EXPECT_EQ(slotEngines[0]->messages(), QStringList{"Fresh text"});
}

TEST_F(SendRoadTest, TableShowsTheLastRowAfterLoadingThenTheFirstAtDispatch)
{
    Accept_Ports({"/dev/ttyUSB0"});
    Add_Rows({"100", "200", "300", "400"});
    QList<int> selected;
    QObject::connect(SMS_Sending::defaultInstance()->Model(), &Send_Run_Model::rowSelectRequested,
                     [&](int row) { selected << row; });
    int selectedRow = -1;
    testsupport::ScriptedModal window("SMS_Sending", [&](QDialog &d) {
        auto &w = static_cast<SMS_Sending &>(d);
        EXPECT_TRUE(testsupport::serveEventsUntil([&w] {
            return !w.Current_Run()->Closing_Message().isEmpty() && w.Current_Run()->Threads_Done();
        })) << "the run ended";
        QCoreApplication::processEvents();
        const QModelIndexList rows = w.List_View->selectionModel()->selectedRows();
        if (rows.size() == 1)
            selectedRow = rows.first().row();
        testsupport::pressButton(w, "_close_btn");
    });
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window.runs(), 1);
    EXPECT_EQ(selected, (QList<int>{3, 0}));
    EXPECT_EQ(selectedRow, 0);
}

TEST_F(SendRoadTest, ExclusionListsMadeInTheWizardMarkExactlyTheirNumbers)
{
    Accept_Ports({"/dev/ttyUSB0"});
    // Two lists made in the wizard; only "Office" is applied.
    testsupport::ScriptedModal wizard("Exclusion_Wizard", [&](QDialog &d) {
        auto &w = static_cast<Exclusion_Wizard &>(d);
        auto make = [&](const QString &name, const QStringList &numbers) {
            testsupport::pressButton(w, "m_addnew_btn");
            w.m_ex_list_name_edit->setText(name);
            testsupport::pressButton(w, "m_next_btn");
            for (const QString &n : numbers) {
                w.m_loadnum_edit->setText(n);
                testsupport::pressButton(w, "m_add_num_btn");
            }
            ui.queueAnswer(true);
            testsupport::pressButton(w, "m_finish_btn");
        };
        make("Office", {"200", "+44 400"});
        make("Family", {"300"});
        w.m_exclusion_list->selectRow(0);
        testsupport::pressButton(w, "m_addlist_btn");
        ui.queueAnswer(true);
        testsupport::pressButton(w, "m_saveapplied_btn");
        testsupport::pressButton(w, "m_cancel_btn");
    });
    gsm()._View_Exclusion_btn->click();
    ASSERT_EQ(wizard.runs(), 1);
    Add_Rows({"100", "200", "300", "+44400", "44400"});
    gsm()._Exclusion_Chk->setChecked(true);
    auto window = Run_To_End();
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window->runs(), 1);
    QHash<QString, QString> status;
    for (const SendRunRow &r : SMS_Sending_var->List_data_Object())
        status[r.Number] = r.Status;
    EXPECT_EQ(status.value("200"), "Excluded.");
    EXPECT_EQ(status.value("+44400"), "Excluded.");
    for (const char *sent : {"100", "300", "44400"})
        EXPECT_EQ(status.value(sent), "Message sent successfully.") << sent;
    QStringList sentNumbers;
    for (auto &e : slotEngines)
        sentNumbers += e->sent();
    sentNumbers.sort();
    EXPECT_EQ(sentNumbers, (QStringList{"100", "300", "44400"}));
}

// The run table's columns show their numbers, ports and statuses whole, at
// the window's normal size and after it was resized; the last one stretches.
TEST_F(SendRoadTest, RunColumnsShowTheirTextsWhole)
{
    Accept_Ports({"/dev/ttyUSB10", "/dev/ttyUSB11"});
    Add_Rows({"+44770090012345678901", "+447700900124"});
    slotEngines[0]->reply = [](const QString &, int) { return std::make_pair(true, QString("+CMS ERROR: 38")); };
    bool checked = false;
    testsupport::ScriptedModal window("SMS_Sending", [&](QDialog &d) {
        auto &w = static_cast<SMS_Sending &>(d);
        EXPECT_TRUE(testsupport::serveEventsUntil([&w] {
            return !w.Current_Run()->Closing_Message().isEmpty() && w.Current_Run()->Threads_Done();
        })) << "the run ended";
        QHeaderView *h = w.List_View->horizontalHeader();
        const QFontMetrics fm = w.List_View->fontMetrics();
        const auto column = [&](const char *title) { return Send_Run_Model::Column_Identifiers().indexOf(title); };
        const auto fits = [&](const char *title, const QString &text) {
            const int c = column(title);
            EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(text)) << title << " " << text.toStdString();
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << title << " (its title)";
        };
        // It opens on the screen, and fits one of 1024x768.
        const QRect screen = w.screen()->availableGeometry();
        EXPECT_LE(w.width(), screen.width());
        EXPECT_LE(w.minimumSizeHint().width(), 1024);
        EXPECT_LE(w.minimumSizeHint().height(), 768);
        for (const QSize size : {w.size(), QSize(1500, 700), QSize(1380, 700), QSize(1000, 700), QSize(700, 500)}) {
            w.resize(size);
            QCoreApplication::processEvents();
            fits("Number", "+00000000000000000000");
            fits("Use Port", "/dev/ttyUSB11");
            fits("Current Status", "Sending (/dev/ttyUSB11)");
            fits("Current Status", "Wait to dispatch...");
            for (const char *status : {"Message sent successfully.", "+CMS ERROR: 38", "Device Connection Error!",
                                       "Not sent: this modem cannot send these characters in text mode."})
                fits("Status", status);
        }
        w.resize(1500, 700);
        QCoreApplication::processEvents();
        const int last = h->count() - 1;
        EXPECT_EQ(h->sectionViewportPosition(last) + h->sectionSize(last), w.List_View->viewport()->width());
        checked = true;
        testsupport::pressButton(w, "_close_btn");
    });
    gsm().Send_SMS_Btn();
    ASSERT_EQ(window.runs(), 1);
    EXPECT_TRUE(checked);
}
