#include "modem_devices/ui/Test_Runner.h"

#include <QLabel>
#include <QProgressBar>
#include <exception>

#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Sequence.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/ui/Modem_Test_Panel.h"
#include "modem_engine/MFCSMS.h"
#include "platform/Clock.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Progress_Ticker.h"

namespace {

void Mark_Empty_Cases(QList<TestCaseRow> &cases, const QString &status)
{
    for (auto &c : cases)
        if (c.Status.isEmpty())
            c.Status = status;
}

} // namespace

bool Run_Test_Cases(const Test_Run &run, const QString &path, const QString &cus_smsc, const QString &test_num)
{
    MFCSMS &engine = *run.engine;
    QList<TestCaseRow> &cases = *run.cases;
    bool testControls = false;
    auto finish = [&] {
        run.ticker->stop();
        On_Main([&] {
            run.restoreControls(testControls);
            if (run.stop->load() == 1)
                run.hideSheet();
        });
        *run.running = 0;
    };
    int fd = -1;
    try {
        *run.stop = 0;
        On_Main([&] {
            for (auto &c : cases)
                c.Status = QString(QLatin1String(""));
            run.reloadCases();
            run.progress->setRange(0, 100);
            run.progress->setValue(0);
            run.status->setText(QStringLiteral("Connecting Device"));
        });
        if (!Probe_Port(engine, path)) {
            Show_MessageBox(devices_text::Port_Open_Failed_Test);
            finish();
            return false;
        }
        testControls = true;
        On_Main([&] { run.showTestControls(); });
        if (run.startTimerAfterProbe)
            run.startTimerAfterProbe();
        Attach_Port(engine, path, fd, 1.0);
        *run.portOpen = (engine.port && engine.port->isOpen()) ? 1 : 0;
        Post_Main(run.context, [label = run.status] { label->setText(QStringLiteral("Initialize Device")); });
        if (!engine.Check_Connection(fd)) {
            On_Main([&] {
                Mark_Empty_Cases(cases, QStringLiteral("Device Connection Error"));
                run.reloadCases();
                run.storeHistory(path, Make_History(cases));
            });
            End_Port(engine, fd);
            *run.portOpen = 0;
            finish();
            return false;
        }
        if (!run.resetEveryCase)
            engine.ATZ_reset_Modem(fd);
        for (int i = 0; run.stop->load() == 0; ++i) {
            TestCaseRow c;
            bool have = false;
            On_Main([&] {
                if (i < cases.size()) {
                    c = cases.at(i);
                    have = true;
                }
            });
            if (!have)
                break;
            const QString message = QStringLiteral("'%1'").arg(c.Case_SMS);
            Post_Main(run.context, [&run, i, d = c.Description] {
                run.status->setText(run.caseLabel.arg(i + 1).arg(d));
                run.progress->setValue(0);
            });
            QString status(QLatin1String(""));
            const int mode = Case_Mode(c.Case_Name);
            if (mode == 0) {
                status = QStringLiteral("Error : +CMS ERROR: 500.");
            } else {
                if (run.resetEveryCase)
                    engine.ATZ_reset_Modem(fd);
                const QString centre = Case_Is_Custom(c.Case_Name) ? cus_smsc : QString(QLatin1String(""));
                Prepare_For_Mode(engine, fd, mode);
                try {
                    QString st(QLatin1String(""));
                    const bool ok = Send_By_Mode(engine, fd, mode, test_num, message, centre, path, st,
                                                 QStringLiteral("Yes"));
                    status = st;
                    if (ok && run.pauseAfterGoodSend)
                        platform::Clock::sleepForSeconds(run.pauseAfterGoodSend->load());
                } catch (const std::exception &e) {
                    Log_Exception("test send", e);
                }
                if (run.pauseAfterSend > 0)
                    platform::Clock::sleepForSeconds(run.pauseAfterSend);
            }
            if (run.pauseBeforeStatus > 0)
                platform::Clock::sleepForSeconds(run.pauseBeforeStatus);
            On_Main([&] {
                run.setCaseStatus(i, status);
                run.progress->setValue(100);
            });
        }
        End_Port(engine, fd);
        *run.portOpen = 0;
        On_Main([&] {
            if (run.stop->load() == 1)
                Mark_Empty_Cases(cases, QStringLiteral("Stopped"));
            run.reloadCases();
            run.storeHistory(path, Make_History(cases));
        });
        finish();
        return true;
    } catch (const std::exception &e) {
        Log_Exception("Chk_Test_Automate_SMS_fun", e);
        End_Port(engine, fd);
        *run.portOpen = 0;
        finish();
        return false;
    }
}

void Ask_Stop_Test(const std::atomic<int> &running, std::atomic<int> &stop, const std::atomic<int> &portOpen,
                   const std::function<void()> &showSheet)
{
    if (running.load() != 1)
        return;
    if (!Show_YES_NO_MessageBox(devices_text::Stop_Test_Question))
        return;
    stop = 1;
    if (running.load() != 1)
        return;
    // The runner closes the port before it looks at the stop flag, so a sheet
    // shown while the port is open is always taken down by the runner.
    if (portOpen.load() == 1)
        showSheet();
    else
        Wait_Serving_Main(1000);
}

int Next_Test_Progress(int value)
{
    return (value == 100 ? 0 : value) + 20;
}
