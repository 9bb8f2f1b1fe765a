#include "support/Finder_Scripts.h"

#include "android/ui/Phone_List_Wnd.h"
#include "support/EventWait.h"

#include <QDialog>

namespace testsupport {

Finder_Goes_Back::Finder_Goes_Back()
    : m_box(QStringLiteral("And_Conn_Err"), [](QDialog &d) { pressButton(d, QStringLiteral("OK")); }),
      m_finder(QStringLiteral("Phone_List_Wnd"), [](QDialog &d) {
          pressButton(d, QStringLiteral("stop_btn"));
          serveEventsUntil([] { return ph_find_thread.load() == 0; });
          pressButton(d, QStringLiteral("mobil_dev_sel_btn"));
      })
{
}

} // namespace testsupport
