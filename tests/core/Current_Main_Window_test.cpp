// The one answer to "which main window is current", and the targets that
// follow it: with no mode chosen there is none.
#include "core/Globals.h"
#include "core/Main_Windows.h"

#include <gtest/gtest.h>

namespace {

struct Mode_Guard {
    int saved = gsm_and_none.load();
    ~Mode_Guard() { gsm_and_none = saved; }
};

struct Stand_In {};

} // namespace

TEST(MainWindows, TheModeNamesTheCurrentMainWindow)
{
    Mode_Guard guard;
    const struct {
        int mode;
        Main_Window window;
    } cases[] = {
        {1, Main_Window::Modem}, {2, Main_Window::Android}, {0, Main_Window::None},
        {-1, Main_Window::None}, {3, Main_Window::None},
    };
    for (const auto &c : cases) {
        gsm_and_none = c.mode;
        EXPECT_EQ(Current_Main_Window(), c.window) << c.mode;
    }
}

TEST(MainWindows, TheTargetsFollowTheOneAnswer)
{
    Mode_Guard guard;
    Stand_In modem, android;
    using Targets = Main_Window_Targets<Stand_In>;
    Targets::Set(&modem, &android);
    EXPECT_EQ(Targets::Of(true), &modem);
    EXPECT_EQ(Targets::Of(false), &android);
    gsm_and_none = 1;
    EXPECT_EQ(Targets::Current(), &modem);
    gsm_and_none = 2;
    EXPECT_EQ(Targets::Current(), &android);
    gsm_and_none = 0;
    EXPECT_EQ(Targets::Current(), nullptr);
    Targets::Set(true, nullptr);
    gsm_and_none = 1;
    EXPECT_EQ(Targets::Current(), nullptr);
    Targets::Set(nullptr, nullptr);
}
