#pragma once
// The runner of the send-mode test cases, shared by the device list and the
// test window. Each window hands in its engine, flags and controls, and the
// few steps in which the two windows differ on purpose.
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

#include "modem_devices/Test_Cases.h"

class MFCSMS;
class QLabel;
class QObject;
class QProgressBar;
class Progress_Ticker;

struct Test_Run {
    MFCSMS *engine = nullptr;
    std::atomic<int> *running = nullptr;  // the window's running flag, ours on entry
    std::atomic<int> *stop = nullptr;     // the window's stop flag
    std::atomic<int> *portOpen = nullptr; // 1 while the runner holds the port open
    QObject *context = nullptr;           // the window: refreshes queued to it never outlive it
    QProgressBar *progress = nullptr;
    QLabel *status = nullptr;
    QList<TestCaseRow> *cases = nullptr;
    Progress_Ticker *ticker = nullptr;
    std::function<void()> reloadCases;
    std::function<void(int row, const QString &status)> setCaseStatus;
    std::function<void(const QString &path, const QString &history)> storeHistory;
    std::function<void()> showTestControls;
    // Puts the controls back at the end; `shown` tells whether
    // showTestControls ran (the probe passed).
    std::function<void(bool shown)> restoreControls;
    std::function<void()> hideSheet;

    // Where the two windows differ.
    std::function<void()> startTimerAfterProbe; // the window's startTimerThread; none: the button started it
    bool resetEveryCase = false;                // else once before the first case
    QString caseLabel;                  // "%1" the case number, "%2" its description
    const std::atomic<int> *pauseAfterGoodSend = nullptr; // seconds, read per send; none: no pause
    double pauseAfterSend = 0;    // seconds after every send, whatever it answered
    double pauseBeforeStatus = 0; // seconds before each status is written, sent or not
};

// Runs every case on the port (on the runner's thread; main-thread work goes
// through the window). The running flag is given back on every way out.
// True when the cases ran (also when stopped).
bool Run_Test_Cases(const Test_Run &run, const QString &path, const QString &cus_smsc, const QString &test_num);

// Stop of a running test, on the main thread: asks, raises the stop flag,
// and while the port is open shows the sheet (the runner takes it down),
// else gives the runner a second to end.
void Ask_Stop_Test(const std::atomic<int> &running, std::atomic<int> &stop, const std::atomic<int> &portOpen,
                   const std::function<void()> &showSheet);

// The next value of a test's progress bar: 20 more, where 100 counts as 0.
int Next_Test_Progress(int value);
