// UI services, main-thread calls and modal runs.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "platform/ui/ModalRun.h"
#include "platform/ui/QtUiServices.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"

namespace {

// Spins the main thread's event loop in slices of at most 5 ms and tests the condition between
// slices. Calls that workers hand to the main thread run inside these slices, so call it only from
// there. It has no time limit: a condition that never turns true hangs the test.
void processUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A dialog with OK (1), Cancel (its cancel path, code 7) and a field.
class SampleDialog : public platform::ModalDialog {
    Q_OBJECT
public:
    SampleDialog()
    {
        auto *lay = new QVBoxLayout(this);
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field"));
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
        lay->addWidget(field);
        lay->addWidget(ok);
        lay->addWidget(cancel);
        // OK ends the dialog directly, so cancels stays 0 on this way out.
        connect(ok, &QPushButton::clicked, this, [this] { done(1); });
        connect(cancel, &QPushButton::clicked, this, [this] { cancelPath(); });
    }
    // Code 7 differs from Qt's own Rejected (0) and Accepted (1), so a result of 7 shows that this
    // override ended the dialog and not a default reject.
    void cancelPath() override
    {
        // Counted so that a test can tell one pass through the cancel path from a second one set
        // off by the closing itself.
        ++cancels;
        done(7);
    }
    // Owned by the dialog as its Qt parent; valid only while the dialog lives.
    QLineEdit *field;
    int cancels = 0;
};

} // namespace

TEST(UiPlatform, DefaultSuffixRule)
{
    // The order matters: the first type is the suffix used when none was chosen.
    const QStringList types{QStringLiteral("xlsx"), QStringLiteral("txt")};
    struct Case {
        const char *path, *chosen, *expected;
    } cases[] = {
        {"/tmp/a", "", "/tmp/a.xlsx"},
        {"/tmp/a", "txt", "/tmp/a.txt"},
        {"/tmp/a.txt", "xlsx", "/tmp/a.txt"},
        {"/tmp/a.TXT", "", "/tmp/a.TXT"},
        {"/tmp/a.csv", "txt", "/tmp/a.csv.txt"},
        {"/tmp/my.list", "", "/tmp/my.list.xlsx"},
        {"", "", ""},
    };
    // A suffix counts as present when it is any of the listed types, in either case: "/tmp/a.txt"
    // stays as it is though xlsx was chosen. "csv" is not listed, so "/tmp/a.csv" with txt chosen
    // becomes "/tmp/a.csv.txt". An empty path stays empty and does not turn into a bare ".xlsx".
    for (const Case &c : cases)
        EXPECT_EQ(platform::withDefaultSuffix(QString::fromUtf8(c.path), types, QString::fromUtf8(c.chosen)),
                  QString::fromUtf8(c.expected))
            << c.path;
}

TEST(UiPlatform, RunOnMainThreadFromWorkerWaitsAndRunsOnMain)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        platform::runOnMainThread([&] { ranOnMain = platform::isMainThread(); }, true);
        EXPECT_TRUE(ranOnMain.load()); // waited for it
        finished = true;
    });
    // The worker is blocked until the main thread runs its call, so events must be served before
    // the join; joining first would leave each thread waiting for the other.
    processUntil([&] { return finished.load(); });
    worker.join();
    EXPECT_TRUE(ranOnMain);

    // On the main thread the call runs at once, also without waiting.
    bool direct = false;
    platform::runOnMainThread([&] { direct = true; }, false);
    EXPECT_TRUE(direct);
}

TEST(UiPlatform, RunOnMainThreadWithoutWaitReturnsBeforeItRuns)
{
    std::atomic<int> ran{0};
    std::thread worker([&] { platform::runOnMainThread([&] { ++ran; }, false); });
    // The join succeeds though no event has been served since the call was queued, which shows
    // that the worker did not wait. For the same reason ran must still be 0 on the next line.
    worker.join();
    EXPECT_EQ(ran.load(), 0);
    // The queued call holds a reference to ran, so it has to run before this function returns.
    processUntil([&] { return ran.load() == 1; });
}

TEST(UiPlatform, CallsQueuedWhileTheMainThreadServesWaitForItsNextTurn)
{
    // A worker that queues the next call as soon as one has run (two in
    // flight, as the file loaders do) must not keep the event loop from
    // turning: a timer of the main thread fires long before the last call.
    constexpr int kCalls = 300;
    std::atomic<int> served{0};
    // A permit is taken before a call is queued and given back inside that call, so at most two
    // calls are queued or running at a time.
    QSemaphore inFlight(2);
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i) {
            inFlight.acquire();
            platform::runOnMainThread(
                [&] {
                    ++served;
                    // Released before the sleep, so the worker can queue its next call while this
                    // one still occupies the main thread. The queue is then seldom empty when a
                    // call returns.
                    inFlight.release();
                    // Long enough for the worker to queue the next call meanwhile.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                },
                false);
        }
    });
    int servedWhenFired = -1;
    // The timer is set only once calls are flowing, so it has to compete with a queue that keeps
    // refilling.
    processUntil([&] { return served.load() >= 1; });
    QTimer::singleShot(1, [&] { servedWhenFired = served.load(); });
    // Waits for both: the last calls and the timer refer to locals of this test.
    processUntil([&] { return served.load() == kCalls && servedWhenFired >= 0; });
    worker.join();
    EXPECT_GE(servedWhenFired, 0);
    // The 300 calls sleep at least 600 ms in total and the timer is due after 1 ms, so it should
    // fire after a few calls. A loop that emptied the refilling queue in one turn would fire it
    // near 300, far above the limit of 150.
    EXPECT_LT(servedWhenFired, kCalls / 2);
}

TEST(UiPlatform, ScriptedDialogSetsFieldsAndPressesButtons)
{
    // The script has to exist before runModal, which blocks until the dialog ends. It is tied to
    // the dialog by class name, here without a namespace, whereas platform::ModalDialog is named
    // with its prefix.
    testsupport::ScriptedModal script(QStringLiteral("SampleDialog"), [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("field"))->setText(QStringLiteral("hello"));
        EXPECT_TRUE(testsupport::pressButton(d, QStringLiteral("OK")));
    });
    SampleDialog dlg;
    EXPECT_EQ(platform::runModal(dlg), 1);
    EXPECT_EQ(dlg.field->text(), QStringLiteral("hello"));
    EXPECT_EQ(script.runs(), 1);
}

TEST(UiPlatform, EscCloseButtonAndUnfinishedScriptTakeTheCancelPath)
{
    struct Case {
        const char *name;
        std::function<void(QDialog &)> act;
    } cases[] = {
        {"Esc", [](QDialog &d) { testsupport::pressEscape(d); }},
        {"close button", [](QDialog &d) { testsupport::pressCloseButton(d); }},
        {"Cancel button", [](QDialog &d) { testsupport::pressButton(d, QStringLiteral("Cancel")); }},
        {"script left it open", [](QDialog &) {}},
    };
    for (const Case &c : cases) {
        // Made anew in each pass, so one case's script is gone before the next registers under the
        // same class name.
        testsupport::ScriptedModal script(QStringLiteral("SampleDialog"), c.act);
        SampleDialog dlg;
        EXPECT_EQ(platform::runModal(dlg), 7) << c.name;
        // Exactly one: closing must not lead into the cancel path a second time.
        EXPECT_EQ(dlg.cancels, 1) << c.name;
    }
}

TEST(UiPlatform, PlainModalDialogCancelCode)
{
    testsupport::ScriptedModal script(QStringLiteral("platform::ModalDialog"),
                                      [](QDialog &d) { testsupport::pressEscape(d); });
    platform::ModalDialog dlg;
    // Without an override of cancelPath, the code set here is what Escape returns.
    dlg.setCancelCode(-1);
    EXPECT_EQ(platform::runModal(dlg), -1);
}

TEST(UiPlatform, ScriptedUiRecordsAndAnswers)
{
    testsupport::ScriptedUi ui;
    ui.queueAnswer(true);
    ui.answerWhen(QStringLiteral("exit"), false);
    ui.queueSavePath(QStringLiteral("/tmp/out"));
    // Asked for after ui is built, because the scripted object is the one expected to answer
    // through current().
    platform::UiServices &s = platform::UiServices::current();
    // The text contains "exit", so the matching rule answers and the queued true is left over. The
    // second question uses it up, and the third finds neither and gets false.
    EXPECT_FALSE(s.question(QStringLiteral("really exit?")));
    EXPECT_TRUE(s.question(QStringLiteral("other")));
    EXPECT_FALSE(s.question(QStringLiteral("third, unscripted")));
    // The queued "/tmp/out" comes back with the suffix of the first type added. The open panel
    // below has no queued path and gives an empty string.
    EXPECT_EQ(s.savePanel(QString(), {QStringLiteral("txt")}, QString()), QStringLiteral("/tmp/out.txt"));
    EXPECT_EQ(s.openPanel(QString(), {QStringLiteral("csv")}), QString());
    s.setClipboardText(QStringLiteral("a@b"));
    EXPECT_EQ(s.clipboardText(), QStringLiteral("a@b"));
    EXPECT_EQ(ui.questions().size(), 3);
    EXPECT_EQ(ui.panelTypes(), (QStringList{QStringLiteral("txt"), QStringLiteral("csv")}));
}

namespace {

// Presses a key in the box that the Qt services are about to show, and notes
// its text.
void pressInNextBox(int key, QString *text)
{
    // Must be called before the box is opened. Showing the box blocks the caller, and the zero
    // timer then fires inside the box's own event loop, when it is the active modal widget.
    QTimer::singleShot(0, [key, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *text = box->text();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the box, so the key does not depend on which window has the focus.
        QCoreApplication::sendEvent(box, &press);
    });
}

} // namespace

TEST(UiPlatform, QtQuestionHasYesAsDefaultAndEscMeansNo)
{
    platform::QtUiServices qt;
    QString shown;
    pressInNextBox(Qt::Key_Return, &shown);
    EXPECT_TRUE(qt.question(QStringLiteral("\n<b>Exit?</b>")));
    EXPECT_EQ(shown, QStringLiteral("\n<b>Exit?</b>")); // as plain text, markup and all
    pressInNextBox(Qt::Key_Escape, &shown);
    EXPECT_FALSE(qt.question(QStringLiteral("again")));
    pressInNextBox(Qt::Key_Escape, &shown);
    qt.information(QStringLiteral("\nDone."));
    EXPECT_EQ(shown, QStringLiteral("\nDone."));
}

#include "Ui_Platform_test.moc"

// Opening with the desktop runs the desktop's opener (a stand-in xdg-open on
// PATH here) with the path or address, and hears when it gives up.
TEST(QtUiServicesTest, TheDesktopOpenerIsRunAndItsRefusalIsHeard)
{
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("opened.txt"));
    {
        // The inner scope closes the file before it is run: its bytes must be written out, and
        // Linux refuses to execute a file still open for writing.
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Adds its first argument as one line to the log, then ends with the exit code the test
        // chose. The quotes keep a target with a space in one piece.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$OMBRIX_OPENER_LOG\"\nexit \"$OMBRIX_OPENER_EXIT\"\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    qputenv("OMBRIX_OPENER_LOG", QFile::encodeName(log));
    // A running opener shows up as a QProcess below the application object; none left means that
    // each has ended.
    const auto openersRunning = [] { return !QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(); };
    platform::QtUiServices ui;
    struct Case {
        const char *exit;
        const char *target;
        bool heardFailure;
    } cases[] = {
        {"0", "/tmp/ombrix help.pdf", false},
        {"4", "/tmp/no-viewer.xlsx", true},
        {"0", "mailto:support@example.org?subject=a b", false},
    };
    QStringList expected;
    for (const Case &c : cases) {
        qputenv("OMBRIX_OPENER_EXIT", c.exit);
        bool failed = false;
        // True even for the case that exits with 4: the result tells only that the opener was
        // started, and the refusal comes later through the callback. That callback refers to this
        // pass's failed, so the opener must be gone before the pass ends.
        EXPECT_TRUE(ui.openWithDesktopWatched(QString::fromUtf8(c.target), [&failed] { failed = true; })) << c.target;
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !openersRunning(); }, std::chrono::seconds(30)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(failed, c.heardFailure) << c.target;
        // Only the address contains " b", so only its space is expected as %20. The space in
        // "ombrix help.pdf" is followed by "h" and must arrive unchanged, as a path is passed
        // literally.
        expected << QString::fromUtf8(c.target).replace(QStringLiteral(" b"), QStringLiteral("%20b"));
    }
    QFile opened(log);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()).split(u'\n', Qt::SkipEmptyParts), expected);

    // No opener at all: the desktop services answer, here that they cannot.
    qputenv("PATH", QFile::encodeName(bin.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(ui.openWithDesktop(QStringLiteral("/tmp/ombrix help.pdf")));
    // The environment belongs to the whole process, so later tests would inherit the changed PATH.
    qputenv("PATH", oldPath);
    qunsetenv("OMBRIX_OPENER_LOG");
    qunsetenv("OMBRIX_OPENER_EXIT");
}
