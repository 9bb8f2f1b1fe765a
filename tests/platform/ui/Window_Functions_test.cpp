// A worker's message box while a modal dialog runs, the enabling of a box
// with every control in it, and a window class's default instance.
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "core/Shared_Functions.h"
#include "platform/ui/Default_Instance.h"
#include "platform/ui/ModalRun.h"
#include "platform/ui/SetObjEnabled.h"
#include "platform/ui/TableColumns.h"
#include "support/ScriptedUi.h"

namespace {

// Also called from inside a modal script, where it serves events while the dialog is still open.
// It returns only when the condition holds; there is no time limit.
void processUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class Recorded_Window;
// Null while no window is recorded. Declared ahead of the class because the constructor hands it
// to m_default.
Recorded_Window *g_recorded = nullptr;

class Recorded_Window : public QWidget {
public:
    Recorded_Window() : m_default(g_recorded, this) {}

private:
    // As a member it lives exactly as long as its window, which ties making and clearing the
    // record to the window's construction and destruction.
    Default_Instance<Recorded_Window> m_default;
};

} // namespace

TEST(MessageBoxes, AWorkersBoxIsShownWhileAModalDialogRuns)
{
    testsupport::ScriptedUi ui;
    ui.setDefaultAnswer(true);
    std::atomic<int> answer{-1};
    std::thread worker;
    // Runs while runModal has the dialog open. The lambda uses answer and worker by reference, so
    // both are declared before it.
    platform::setModalScript(QStringLiteral("platform::ModalDialog"), [&](QDialog &d) {
        worker = std::thread([&] { answer = Show_YES_NO_MessageBox(QStringLiteral("during")) ? 1 : 0; });
        // The worker's question is answered through the main thread, so events are served here
        // until -1 is replaced. Joining the worker at this point instead would block the thread it
        // waits for.
        processUntil([&] { return answer.load() != -1; });
        d.done(5);
    });
    platform::ModalDialog dialog;
    EXPECT_EQ(platform::runModal(dialog), 5);
    // The stored script refers to locals of this test and must not outlive them.
    platform::clearModalScripts();
    // A std::thread still joinable when destroyed ends the program. The answer is already stored
    // by now, so the join is short.
    worker.join();
    EXPECT_EQ(answer.load(), 1);
    EXPECT_EQ(ui.questions(), QStringList{QStringLiteral("during")});
}

TEST(ControlFunctions, SetObjEnabledReachesEveryControlOfABox)
{
    QWidget window;
    auto *outer = new QVBoxLayout(&window);
    auto *box = new QGroupBox(QStringLiteral("Options"), &window);
    outer->addWidget(box);
    auto *lay = new QVBoxLayout(box);
    auto *field = new QLineEdit(box);
    auto *label = new QLabel(QStringLiteral("Count"), box);
    auto *combo = new QComboBox(box);
    // A box within the box: its button is two levels down, so reaching only direct children would
    // not be enough.
    auto *inner = new QGroupBox(box);
    auto *innerLay = new QVBoxLayout(inner);
    auto *button = new QPushButton(inner);
    innerLay->addWidget(button);
    lay->addWidget(field);
    lay->addWidget(label);
    lay->addWidget(combo);
    lay->addWidget(inner);
    // A sibling of the box, there to show that the change stops at the box's edge.
    auto *outside = new QPushButton(&window);
    outer->addWidget(outside);

    SetObjEnabled(box, false);
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(field), static_cast<QWidget *>(label),
                       static_cast<QWidget *>(combo), static_cast<QWidget *>(inner), static_cast<QWidget *>(button)})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_TRUE(outside->isEnabled());
    // In Qt a child that was disabled itself stays disabled when its parent is enabled, so
    // enabling has to reach each control too.
    SetObjEnabled(box, true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(field->isEnabled());
    // A null object is accepted and does nothing.
    SetObjEnabled(nullptr, false);
}

TEST(ControlFunctions, TheFirstWindowMadeIsTheDefaultUntilItGoes)
{
    // The test counts on an empty record; a window left by another test would be taken for the
    // first.
    ASSERT_EQ(g_recorded, nullptr);
    auto *first = new Recorded_Window;
    auto *second = new Recorded_Window;
    EXPECT_EQ(g_recorded, first);
    // A later window going leaves the first one recorded.
    delete second;
    EXPECT_EQ(g_recorded, first);
    EXPECT_EQ(Made_Default_Instance(g_recorded), first);
    // The second window is already gone, so nothing can take the first one's place and the record
    // falls back to null.
    delete first;
    EXPECT_EQ(g_recorded, nullptr);
    // With none left, one is made and is the default from then on.
    Recorded_Window *made = Made_Default_Instance(g_recorded);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(g_recorded, made);
    EXPECT_EQ(Made_Default_Instance(g_recorded), made);
    // The caller deletes the window it had made, which also leaves the record empty for other
    // tests.
    delete made;
    EXPECT_EQ(g_recorded, nullptr);
}

// A shown window whose table grows wider for its rows (a modem with long
// names found during a search) stays on its screen, though the window
// manager placed it for its old width.
TEST(ControlFunctions, AWindowThatGrowsForItsColumnsStaysOnItsScreen)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new QTableView;
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Port"), QStringLiteral("Manufacturer")});
    view->setModel(&model);
    layout->addWidget(view);
    platform::keepColumnsWhole(view);
    window.resize(300, 200);
    window.show();
    const QRect room = window.screen()->availableGeometry();
    // The window starts 300 wide and must pass 400, so a narrower screen could not show growth and
    // staying inside at once.
    ASSERT_GT(room.width(), 700) << "the test screen is too small for the case";
    // Puts the frame close to the right edge. On a screen spanning 0 to 799 with a 300 wide frame,
    // x is 799 - 300 - 10 = 489 and the frame ends at 788, so growing by more than 11 pixels
    // crosses the edge unless the window also moves left.
    window.move(room.right() - window.frameGeometry().width() - 10, room.top() + 10);
    QCoreApplication::processEvents();
    ASSERT_LE(window.frameGeometry().right(), room.right());

    model.appendRow({new QStandardItem(QStringLiteral("USB0")), new QStandardItem(QString(34, u'W'))});
    // Several turns, because one event's resize or move can post further events.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Without this growth the edge checks below would hold even if the window had never been
    // moved.
    EXPECT_GT(window.width(), 400) << "the window grew for the long name";
    EXPECT_LE(window.frameGeometry().right(), room.right());
    // Moving left to make room must not push the window out on the other side.
    EXPECT_GE(window.frameGeometry().left(), room.left());
}
