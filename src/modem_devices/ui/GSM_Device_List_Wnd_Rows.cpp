// The device list's port rows: adding, ticking and reading them, the shown
// row and its details, and the row updates of the port SMS settings.
#include "modem_devices/ui/GSM_Device_List_Wnd.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <exception>

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Sequence.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"

namespace {

const QString kKeyPath = QStringLiteral("PORT_DETAL");
const QString kKeyCom = QStringLiteral("COM_PORT");

} // namespace

void GSM_Device_List_Wnd::Create_Port_List(const QString &name, const QString &Port_Det, const QString &Port_stat,
                                           const QString &Port_IMEI, bool ExtState)
{
    const QString trimmed = Trim_Str(name);
    if (trimmed.isEmpty())
        return;
    auto row = std::make_shared<PortRecord>();
    row->set(kKeyCom, trimmed);
    row->set(kKeyPath, Port_Det);
    row->set(QStringLiteral("PORT_STATUS"), Port_stat);
    row->set(QStringLiteral("IMEI"), Port_IMEI);
    row->set(QStringLiteral("State"), ExtState);
    nsPortListData.append(row);
    Reload_Port_Table();
}

bool GSM_Device_List_Wnd::Check_For_One_Extension_Selection()
{
    for (const auto &r : nsPortListData)
        if (Is_Ticked(*r))
            return true;
    return false;
}

int GSM_Device_List_Wnd::Count_For_Device_Selection()
{
    int n = 0;
    for (const auto &r : nsPortListData)
        if (Is_Ticked(*r))
            ++n;
    return n;
}

QVariant GSM_Device_List_Wnd::Get_Item_Text(int row, const QString &key_val)
{
    if (row < 0 || row >= nsPortListData.size()) {
        Show_NSLog_Message(QStringLiteral("Get_Item_Text: row %1 outside the list").arg(row));
        return QString(QLatin1String(""));
    }
    return nsPortListData.at(row)->value(key_val);
}

void GSM_Device_List_Wnd::Set_Row_State(int row, bool on)
{
    if (row < 0 || row >= nsPortListData.size())
        return;
    // The record may already be published: workers read it under this lock.
    std::lock_guard<std::mutex> lock(port_det_mutex);
    nsPortListData.at(row)->set(QStringLiteral("State"), on);
}

void GSM_Device_List_Wnd::Reload_Port_Table()
{
    const bool shown = Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size());
    Reload_Port_View(m_portModel, idPortList, shown ? static_cast<int>(Prev_Index) : -1, m_inSelectionChange);
}

void GSM_Device_List_Wnd::Select_Row_Alone(int row)
{
    idPortList->clearSelection();
    idPortList->selectRow(row);
}

void GSM_Device_List_Wnd::Select_Port_Row(int row)
{
    Select_Row_Alone(row);
}

void GSM_Device_List_Wnd::tableViewSelectionDidChange()
{
    if (m_inSelectionChange)
        return;
    try {
        if (Search_Running())
            return;
        const QModelIndexList sel = idPortList->selectionModel()->selectedRows();
        if (sel.isEmpty()) {
            // Once a row was shown, one stays selected.
            if (Prev_Index != kNoIndex && Prev_Index < quint64(nsPortListData.size()))
                Reselect_Row(idPortList, static_cast<int>(Prev_Index), m_inSelectionChange);
            else
                Show_NSLog_Message(QStringLiteral("no port row to keep selected"));
            return;
        }
        int index = sel.first().row();
        for (const auto &i : sel)
            index = std::min(index, i.row());
        if (quint64(index) == Prev_Index || index >= nsPortListData.size())
            return;
        Prev_Index = quint64(index);
        const PortRecordRef row = nsPortListData.at(index);
        _comport_edit->setText(row->text(kKeyCom));
        _port_det_edit->setText(row->text(kKeyPath));
        Set_Details_Field(QString());
        m_info_str->clear();
        _Sel_Dev_Heading_Lbl->clear();
        _test_sms_send_Lbl->clear();
        Clear_Value_Fields();
        Reset_Service_Centre();
        if (Automate_Wnd_Open != 1) {
            m_inSelectionChange = true;
            Select_Row_Alone(index);
            m_inSelectionChange = false;
            idPortList->viewport()->update();
        }
        const QString details = Get_And_Fill_Details(row->text(kKeyPath));
        Set_Details_Field(details);
        updateOutput(details);
        _Sel_Dev_Heading_Lbl->setText(
            Settings_Heading_Text(_manfacturer_edit->text(), _model_edit->text(), row->text(kKeyCom)));
        Fill_Test_case_List();
    } catch (const std::exception &e) {
        m_inSelectionChange = false;
        Log_Exception("tableViewSelectionDidChange", e);
    }
}

QString GSM_Device_List_Wnd::Get_And_Fill_Details(const QString &path)
{
    const int i = Index_Of_Path(nsPortListData, path);
    if (i < 0)
        return QString(QLatin1String(""));
    const PortRecord &row = *nsPortListData.at(i);
    _manfacturer_edit->setText(row.text(QStringLiteral("Manufacture")));
    _model_edit->setText(row.text(QStringLiteral("Model")));
    const QString text = Port_Details_Text(row);
    Show_Port_Settings(row);
    return text;
}

void GSM_Device_List_Wnd::Set_Details_Field(const QString &text)
{
    m_dev_det_text = text;
    m_dev_det_str->setPlainText(text);
}

void GSM_Device_List_Wnd::updateOutput(const QString &text)
{
    m_info_str->setPlainText(text);
}

void GSM_Device_List_Wnd::ClosePort(int descriptor)
{
    int fd = descriptor;
    End_Port(*mfc_sms_obj, fd);
}

// ---------------------------------------------------------------------------
// Port SMS settings

void GSM_Device_List_Wnd::Update_Column_Value(const QString &path, const QString &key, const QVariant &value)
{
    Replace_By_Path(nsPortListData, path, key, value);
    Reload_Port_Table();
}

void GSM_Device_List_Wnd::Set_SMSC_Use_Status(const QString &path, bool status, const QString &smsc)
{
    Port_Settings_Controls::Set_SMSC_Use_Status(path, status, smsc);
    // The device list's rows reach the shared records only on Select or
    // Automate, so the test window's choice is written to both here.
    Update_Column_Value_For_Main_array(path, QStringLiteral("UseCusSMSC"),
                                       status ? QStringLiteral("Y") : QStringLiteral("N"));
    Update_Column_Value_For_Main_array(path, QStringLiteral("CusSMSC"), status ? smsc : QString(QLatin1String("")));
    if (status)
        Fill_Test_case_List();
}
