#pragma once
// What the modem window tests share: rows put into the device list as the
// search puts them, Select waited for, the selection globals cleared, and
// the information boxes as their callers passed them.
#include <QString>
#include <QStringList>
#include <mutex>

#include "core/Globals.h"
#include "core/PortRecord.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "platform/ui/Devices_Ui.h"
#include "support/ScriptedUi.h"

// A found port, then its identified record, as the discovery reports them.
inline void Add_Row(GSM_Device_List_Wnd &w, const PortRecordRef &rec)
{
    w.Insert_port_in_List(rec->text(QStringLiteral("PORT_DETAL")));
    w.Replace_Port_Row(rec->text(QStringLiteral("PORT_DETAL")), rec);
}

inline void Select_And_Wait(GSM_Device_List_Wnd &w)
{
    w.Sel_Device_Pressed();
    Wait_Until([&] { return !w.Select_Running(); });
}

// The hand-over of a Select, as before any was made.
inline void Clear_Selection_Globals()
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    port_val_str_array.clear();
    port_det_str_array.clear();
    sel_port_name_str = QString();
    sel_port_bsd_str = QString();
    Cus_SMS_Num_STR = QString();
}

// The information boxes as their callers passed them (the box puts a line
// feed before every text).
inline QStringList Infos(const testsupport::ScriptedUi &ui)
{
    QStringList out;
    for (QString t : ui.informations()) {
        if (t.startsWith(QLatin1Char('\n')))
            t.remove(0, 1);
        out << t;
    }
    return out;
}
