#pragma once
// Scripts for the Android phone finder in tests of the windows that open it:
// while in scope, the finder's search is stopped and the finder left through
// its device-type button (Open_Ph_List_Wnd answers NO), and every connection
// error box the search shows is closed with OK.
#include "support/ScriptedModal.h"

namespace testsupport {

class Finder_Goes_Back {
public:
    Finder_Goes_Back();

private:
    ScriptedModal m_box;
    ScriptedModal m_finder;
};

} // namespace testsupport
