// The main windows' list tools: loading files, adding by hand, export,
// clearing and reset, the fill and edit dialogs, the device search and
// tickers, help and contact. Both windows share these operations; each acts
// on its own list and controls.
#include "platform/ui/Link_Style.h"
#include "shell/Ombrix_Main_Wnd.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Number_Admission.h"
#include "core/Number_File_Reader.h"
#include "core/Ombrix_Links.h"
#include "core/Recipient_List_Export.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/UiServices.h"
#include "platform/ui/ModalRun.h"
#include "shell/Fill_Msg_In_List.h"
#include "shell/Gsm_Ombrix_Wnd.h"
#include "shell/Help_Support.h"
#include "shell/Intake_Loader.h"
#include "shell/Load_Num_Info.h"
#include "shell/Manually_Add_Num.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/OmbrixAppDelegate.h"
#include "shell/Send_Msg_Info.h"
#include "shell/Update_Num_SMS.h"
#include "shell/Update_Sel_Num_SMS.h"

#include "android/ui/Connection_Info.h"
#include "android/ui/Phone_List_Wnd.h"
#include "records/ui/Exclusion_Wizard.h"
#include "sheet_import/ui/Excel_Dynamic_Msg.h"
#include "sheet_import/ui/Import_Excel.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "modem_devices/ui/GSM_Device_List_Wnd.h"
#include "modem_devices/ui/Selected_Device_Details_GSM.h"
#include "records/ui/Export_Dialogs.h"
#include "records/ui/Sent_Items.h"
#include "records/ui/Templates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <exception>

namespace {

const QString &kNoDevice = kNo_Device_Ticker;
const QString kEmptyList = QStringLiteral("Phone numbers-Messages list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the phone numbers-messages list to continue.");

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

// Takes the window out of the list dialogs' targets when it goes (a child
// object: it is destroyed while the window still is one).
class Target_Registration final : public QObject {
public:
    Target_Registration(Ombrix_Main_Wnd *w) : QObject(w), m_w(w), m_modem(w->Is_Modem_Window())
    {
        Set_List_Dialog_Target(m_modem, w);
    }
    ~Target_Registration() override
    {
        if (List_Dialog_Target_Of(m_modem) == static_cast<List_Dialog_Target *>(m_w))
            Set_List_Dialog_Target(m_modem, nullptr);
    }

private:
    Ombrix_Main_Wnd *m_w;
    bool m_modem;
};

// The dialogs that serve both main windows.
Fill_Msg_In_List &fillDialog()
{
    static Fill_Msg_In_List *d = new Fill_Msg_In_List;
    return *d;
}

Manually_Add_Num &manualAddDialog()
{
    static Manually_Add_Num *d = new Manually_Add_Num;
    return *d;
}

Help_Support &contactBox()
{
    static Help_Support *d = new Help_Support;
    return *d;
}

} // namespace

// The common start of the three loading buttons --------------------------------------

int Intake_Common_Start(Ombrix_Main_Wnd *w)
{
    if (w->Add_Number_In_List_First())
        return Intake_Stop;
    w->_numberEdit->clear();
    if (w->nsListDataObject()->isEmpty())
        return Intake_Append;
    const int code = w->Ask_Load_Question();
    if (code == 1)
        return Intake_Clear_First;
    if (code == 0)
        return Intake_Append;
    return Intake_Stop;
}

int Ombrix_Main_Wnd::Ask_Load_Question()
{
    auto *box = qobject_cast<Load_Num_Info *>(Load_Number_Window);
    return box ? box->Ask() : Load_Num_Info::Abandon_Code;
}

QList<int> Intake_Selected_Rows(const Ombrix_Main_Wnd *w) { return w->Selected_Rows(); }

void Set_Ticker_Title(Ombrix_Main_Wnd *w, const QString &title)
{
    w->_Device_Name_Ticker->setText(title);
    w->Set_Attributed_String_for_dev_sel_ticker();
}

void Ombrix_Main_Wnd::Make_Intake_Dialogs()
{
    new Target_Registration(this);
    Load_Number_Window = new Load_Num_Info(this);
    Send_Msg_Window = new Send_Msg_Info(this);
    // The modem connection steps are bound by the modem tool windows.
    if (!Is_Modem_Window())
        connection_info_Window = Connection_Info::defaultInstance();
    Open_Export_Files = new Open_Export_Log(this);
    Update_Num_SMS::defaultInstance();
    Update_Sel_Num_SMS::defaultInstance();
}

// Loading -------------------------------------------------------------------------------

void Ombrix_Main_Wnd::Load_Number()
{
    try {
        if (Intake_Load_Running(this))
            return;
        const int start = Intake_Common_Start(this);
        if (start == Intake_Stop)
            return;
        const QString path = platform::UiServices::current().openPanel(
            QStringLiteral("Load Numbers"),
            {QStringLiteral("txt"), QStringLiteral("TXT"), QStringLiteral("rtf"), QStringLiteral("RTF"),
             QStringLiteral("csv"), QStringLiteral("CSV"), QStringLiteral("xlsx"), QStringLiteral("XLSX")});
        // A cancelled panel leaves the list as it was, also after "clear the list first".
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().toLower() == QLatin1String("xlsx")) {
            prev_list_item = nsListDataObject()->count();
            // "Clear the list first" takes effect when the sheet's rows arrive:
            // the list stays as it is while the dialog is open.
            if (Import_Excel *dialog = Import_Excel::defaultInstance())
                dialog->Open_excel_Wnd(path, Is_Modem_Window() ? QStringLiteral("GSM") : QStringLiteral("AND"),
                                       start == Intake_Clear_First);
            Reload_Table();
            Update_List_Count();
            return;
        }
        Intake_Start_Load(this, path, start == Intake_Clear_First);
    } catch (const std::exception &e) {
        logFailure("Load_Number", e);
    }
}

void Ombrix_Main_Wnd::Excel_Msg_Load_Btn()
{
    try {
        const int start = Intake_Common_Start(this);
        if (start == Intake_Stop)
            return;
        if (!Dyn_Per_Excel_Window) {
            Show_NSLog_Message(QStringLiteral("Excel_Msg_Load_Btn: the spreadsheet message wizard was not made"));
            return;
        }
        // "Clear the list first" takes effect when the sheet's rows arrive:
        // the list stays as it is while the wizard is open.
        auto *wizard = qobject_cast<Excel_Dynamic_Msg *>(Dyn_Per_Excel_Window);
        if (wizard)
            wizard->Clear_List_First = start == Intake_Clear_First ? this : nullptr;
        platform::runModal(*Dyn_Per_Excel_Window);
        Dyn_Per_Excel_Window->hide();
        if (wizard)
            wizard->Clear_List_First = nullptr;
        Reload_Table();
        Update_List_Count();
    } catch (const std::exception &e) {
        logFailure("Excel_Msg_Load_Btn", e);
    }
}

void Ombrix_Main_Wnd::Manually_Add_Btn()
{
    try {
        const int start = Intake_Common_Start(this);
        if (start == Intake_Stop)
            return;
        RecipientList::Taken_Rows saved;
        if (start == Intake_Clear_First) {
            saved = nsListDataObject()->takeAll();
            Reload_Table();
            Update_List_Count();
        }
        prev_list_item = nsListDataObject()->count();
        Manually_Add_Num &dlg = manualAddDialog();
        const int code = platform::runModal(dlg);
        dlg.hide();
        const int n = nsListDataObject()->count();
        // Cancelled, or no number admitted: "clear the list first" does not
        // take effect.
        if (!saved.empty() && (code != 1 || n == 0))
            nsListDataObject()->restore(std::move(saved));
        Reload_Table();
        Update_List_Count();
        if (code == 1 && (n == 0 || n == prev_list_item))
            Show_MessageBox(Import_Summary_Text(TOT_PROC, TOT, SKPD, EXLD));
    } catch (const std::exception &e) {
        logFailure("Manually_Add_Btn", e);
    }
}

// Export -----------------------------------------------------------------------------------

void Ombrix_Main_Wnd::Export_Btn()
{
    RecipientList *list = nsListDataObject();
    if (list->isEmpty()) {
        Show_MessageBox(kEmptyList);
        _numberEdit->setFocus();
        return;
    }
    bool waiting = false;
    try {
        // The panel adds ".txt" to a name with neither suffix, so the name
        // confirmed there is the name written.
        const QString path = platform::UiServices::current().savePanel(
            QStringLiteral("Export List"), {QStringLiteral("txt"), QStringLiteral("xlsx")},
            QStringLiteral("Contact List.txt"));
        if (path.isEmpty())
            return;
        Show_Create_Modeless();
        waiting = true;
        {
            std::lock_guard<std::mutex> lock(g_state_mutex);
            Export_File_Path = path;
        }
        bool written = false;
        if (QFileInfo(path).suffix().toLower() == QLatin1String("xlsx")) {
            SheetRows rows;
            rows.reserve(list->count() + 1);
            rows.append({QStringLiteral("Number"), QStringLiteral("Message")});
            for (int i = 0, n = list->count(); i < n; ++i)
                rows.append({list->at(i).Number, list->at(i).Message});
            written = SpreadsheetWriter::WriteWorkbook(path, rows, false);
        } else {
            Txt_Export_Writer writer(path);
            if (writer.open()) {
                for (int i = 0, n = list->count(); i < n; ++i)
                    writer.addRow(list->at(i).Number, list->at(i).Message);
                written = writer.commit();
            }
        }
        Hide_Destroy_Modeless();
        waiting = false;
        if (!written) {
            Show_MessageBox(QStringLiteral("Error in file accessing."));
            return;
        }
        raise();
        activateWindow();
        if (Open_Export_Files) {
            platform::runModal(*Open_Export_Files);
            Open_Export_Files->hide();
        }
    } catch (const std::exception &e) {
        if (waiting)
            Hide_Destroy_Modeless();
        logFailure("Export_Btn", e);
        Show_MessageBox(QStringLiteral("Error in file accessing."));
    }
}

// Clearing and reset ---------------------------------------------------------------------

void Ombrix_Main_Wnd::Clear_Sel_Btn()
{
    bool waiting = false;
    try {
        if (nsListDataObject()->isEmpty()) {
            Show_MessageBox(kEmptyList);
            idTableView()->setFocus();
            return;
        }
        const QList<int> selected = Intake_Selected_Rows(this);
        if (selected.isEmpty()) {
            Show_MessageBox(kSelectOne);
            idTableView()->setFocus();
            return;
        }
        Show_Create_Modeless();
        waiting = true;
        nsListDataObject()->removeAt(selected);
        Reload_Table();
        if (!nsListDataObject()->isEmpty())
            idTableView()->selectRow(0);
        else if (idTableView()->selectionModel())
            idTableView()->selectionModel()->clearSelection();
        Update_List_Count();
        Hide_Destroy_Modeless();
    } catch (const std::exception &e) {
        if (waiting)
            Hide_Destroy_Modeless();
        logFailure("Clear_Sel_Btn", e);
    }
}

void Ombrix_Main_Wnd::Clear_All_Btn()
{
    bool waiting = false;
    try {
        if (nsListDataObject()->isEmpty()) {
            Show_MessageBox(kEmptyList);
            idTableView()->setFocus();
            return;
        }
        if (!Show_YES_NO_MessageBox(QStringLiteral("\nThis option will clear the entire list contents. Are you sure "
                                                   "you want to continue clearing the entire list?")))
            return;
        Show_Create_Modeless();
        waiting = true;
        nsListDataObject()->clear();
        Reload_Table();
        Update_List_Count();
        Hide_Destroy_Modeless();
    } catch (const std::exception &e) {
        if (waiting)
            Hide_Destroy_Modeless();
        logFailure("Clear_All_Btn", e);
    }
}

void Ombrix_Main_Wnd::Reset_Btn()
{
    try {
        if (!Show_YES_NO_MessageBox(QStringLiteral("\nAre you sure you want to continue to reset?")))
            return;
        if (Main_App_wnd)
            Main_App_wnd->Set_Text_Change_Notification();
        setPrev_composer_msg(QString());
        _numberEdit->clear();
        _messageEdit->clear();
        nsListDataObject()->clear();
        Reload_Table();
        Update_List_Count();
        _Msg_char_count->setText(QStringLiteral("0 Characters"));
        _Msg_TypeComboBox->setCurrentIndex(1);
        if (auto *android = qobject_cast<OmbrixAppDelegate *>(this)) {
            android->_single_shot_mode_rd->setChecked(false);
            android->_one_by_one_mode_rd->setChecked(true);
            AND_SMS_sending_mode = 1;
            android->_obo_STD_mode_rd->setChecked(true);
            android->_obo_CLSC_mode_rd->setChecked(false);
            android->_obo_STD_mode_rd->setEnabled(true);
            android->_obo_CLSC_mode_rd->setEnabled(true);
            _Delayed_Delivry_Chk->setEnabled(true);
        }
        for (QCheckBox *box : {_Delayed_Delivry_Chk, _Exclusion_Chk, _Save_Sent_Item_Chk, _Save_Templates_Chk,
                               _Skip_Duplicate_Chk, _Unicode_SMS_Chk})
            box->setChecked(false);
        for (QComboBox *combo : {_delayed_time_combo, _delayed_msg_count_combo}) {
            combo->setEnabled(false);
            combo->setCurrentIndex(-1);
        }
        Update_List_Count();
        _numberEdit->setFocus();
    } catch (const std::exception &e) {
        logFailure("Reset_Btn", e);
    }
}

// Records windows ----------------------------------------------------------------------------

void Ombrix_Main_Wnd::Sent_Item_Btn()
{
    try {
        if (SENT_WND)
            SENT_WND->Open_Sent_Item_Wnd();
    } catch (const std::exception &e) {
        logFailure("Sent_Item_Btn", e);
    }
}

void Ombrix_Main_Wnd::View_Templates_Btn()
{
    try {
        if (Templates *templates = Templates::defaultInstance())
            templates->Open_Template_Wnd();
    } catch (const std::exception &e) {
        logFailure("View_Templates_Btn", e);
    }
}

void Ombrix_Main_Wnd::View_ExclusionWizrd_Btn()
{
    try {
        if (Exclusion_Wizard *wizard = Exclusion_Wizard::defaultInstance())
            wizard->Open_Exclusion_Wnd();
        else
            Show_NSLog_Message(QStringLiteral("View_ExclusionWizrd_Btn: the exclusion wizard was not made"));
    } catch (const std::exception &e) {
        logFailure("View_ExclusionWizrd_Btn", e);
    }
}

// Fill and edit -------------------------------------------------------------------------------

void Ombrix_Main_Wnd::Fill_Msg_Btn()
{
    try {
        if (nsListDataObject()->isEmpty()) {
            Show_MessageBox(kEmptyList);
            _numberEdit->setFocus();
            return;
        }
        QString message = _messageEdit->toPlainText();
        {
            std::lock_guard<std::mutex> lock(g_state_mutex);
            Message_IS = message;
        }
        if (message.isEmpty()) {
            Show_MessageBox(QStringLiteral("Please enter some text message."));
            _messageEdit->setFocus();
            return;
        }
        if (message.size() > 1600) {
            message = Cap_Str_To_Length(message, 1600);
            {
                std::lock_guard<std::mutex> lock(g_state_mutex);
                Message_IS = message;
            }
            _messageEdit->setPlainText(message);
        }
        Fill_Msg_In_List &dlg = fillDialog();
        const int code = platform::runModal(dlg);
        if (code == 1) {
            setPrev_composer_msg(message);
            Reload_Table();
        }
        dlg.hide();
    } catch (const std::exception &e) {
        logFailure("Fill_Msg_Btn", e);
    }
}

void Ombrix_Main_Wnd::Update_Sel_Msgs_Btn()
{
    try {
        if (nsListDataObject()->isEmpty()) {
            Show_MessageBox(kEmptyList);
            idTableView()->setFocus();
            return;
        }
        if (Intake_Selected_Rows(this).isEmpty()) {
            Show_MessageBox(kSelectOne);
            idTableView()->setFocus();
            return;
        }
        if (Up_Sel_Num_SMS)
            Up_Sel_Num_SMS->Open_Update_Sel_Num_SMS_Dialog();
        Reload_Table();
    } catch (const std::exception &e) {
        logFailure("Update_Sel_Msgs_Btn", e);
    }
}

void Ombrix_Main_Wnd::Edit_One_Row(int index)
{
    Update_Num_SMS *ed = Up_one_Num_SMS;
    if (!ed || index < 0 || index >= nsListDataObject()->count())
        return;
    const RecipientRow row = nsListDataObject()->at(index);
    ed->m_num_str->setText(row.Number);
    ed->m_s_str->setText(row.Number);
    ed->m_msg_str->setPlainText(row.Message);
    ed->m_s_indx_str->setText(QString::number(index));
    ed->m_st_msg_cnt->setText(QStringLiteral("%1 Characters").arg(row.Message.size()));
    ed->Open_Update_One_Num_SMS_Dialog();
    Reload_Table();
    ed->m_num_str->setText(QString());
    ed->m_s_str->setText(QString());
    ed->m_msg_str->setPlainText(QString());
    ed->m_s_indx_str->setText(QString());
    ed->m_st_msg_cnt->setText(QStringLiteral("0 Characters"));
}

// Help and contact ------------------------------------------------------------------------------

void Ombrix_Main_Wnd::Help_Btn()
{
    try {
        Open_Help_Document();
    } catch (const std::exception &e) {
        logFailure("Help_Btn", e);
    }
}

void Ombrix_Main_Wnd::Contact_Btn()
{
    try {
        Help_Support &box = contactBox();
        platform::runModal(box);
        box.hide();
    } catch (const std::exception &e) {
        logFailure("Contact_Btn", e);
    }
}

// Device search and tickers --------------------------------------------------------------------

void Ombrix_Main_Wnd::Set_Attributed_String_for_dev_sel_ticker()
{
    Style_As_Link(_Device_Name_Ticker, 0);
}

void Intake_Show_Modem_Search_Outcome(Ombrix_Main_Wnd *w)
{
    // The device list's outcome becomes the window's modem selection here,
    // and the ticker and the combo are drawn from that one list.
    QString name;
    QStringList ports;
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        name = sel_port_name_str;
        // A list left without a chosen device (Continue offline, Mobile
        // device) leaves no modem chosen, whatever a Select that did not
        // finish had accepted.
        if (name.isEmpty())
            port_val_str_array.clear();
        else if (port_val_str_array.size() >= 2)
            port_val_str_array.append(QStringLiteral("All Device"));
        ports = port_val_str_array;
    }
    w->_cb_ports_ComboBox->clear();
    if (ports.isEmpty()) {
        w->_cb_ports_ComboBox->setCurrentText(QString());
        Set_Ticker_Title(w, kNoDevice);
        w->_NO_Device_Ticker->show();
        return;
    }
    w->_NO_Device_Ticker->hide();
    // "All Device" was just appended: the count of accepted ports is one less.
    Set_Ticker_Title(w, ports.size() < 2 ? name : QStringLiteral("%1 USB Modem selected.").arg(ports.size() - 1));
    w->_cb_ports_ComboBox->addItems(ports);
    w->_cb_ports_ComboBox->setCurrentIndex(ports.size() < 2 ? 0 : int(ports.size()) - 1);
}

void Intake_Clear_Device_Selection(Ombrix_Main_Wnd *w)
{
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        sel_port_name_str.clear();
        sel_port_bsd_str.clear();
        // The modem window's selection goes with its ticker; the other mode's
        // search leaves it alone.
        if (w->Is_Modem_Window())
            port_val_str_array.clear();
    }
    w->_cb_ports_ComboBox->clear();
    w->_cb_ports_ComboBox->setCurrentText(QString());
    Set_Ticker_Title(w, kNoDevice);
    w->_NO_Device_Ticker->hide();
}

bool Intake_Run_Device_Window(Ombrix_Main_Wnd *w)
{
    if (w->Is_Modem_Window())
        return GSM_Device_List_Wnd::defaultInstance()->Open_Ph_List_Wnd();
    return Phone_List_Wnd::defaultInstance()->Open_Ph_List_Wnd();
}

void Intake_Show_Android_Search_Outcome(Ombrix_Main_Wnd *w)
{
    QString name;
    {
        std::lock_guard<std::mutex> lock(port_det_mutex);
        name = sel_port_name_str;
    }
    if (!name.isEmpty()) {
        w->_NO_Device_Ticker->hide();
        Set_Ticker_Title(w, name);
    } else {
        Set_Ticker_Title(w, kNoDevice);
        w->_NO_Device_Ticker->show();
    }
}

void Ombrix_Main_Wnd::Search_All_Modem()
{
    try {
        if (!connection_info_Window) {
            if (Is_Modem_Window()) {
                Show_NSLog_Message(QStringLiteral("Search_All_Modem: the modem connection steps were not bound"));
                return;
            }
        } else {
            const int code = platform::runModal(*connection_info_Window);
            connection_info_Window->hide();
            if (code == 0)
                return;
            // Back: choose the device type again; no search.
            if (code != 1) {
                if (Mobile_Sel_Wnd *chooser = Mobile_Sel_Wnd::defaultInstance())
                    chooser->Show_Chooser();
                return;
            }
        }
        Intake_Clear_Device_Selection(this);
        Intake_Run_Device_Window(this);
        if (Is_Modem_Window())
            Intake_Show_Modem_Search_Outcome(this);
        else
            Intake_Show_Android_Search_Outcome(this);
    } catch (const std::exception &e) {
        logFailure("Search_All_Modem", e);
    }
}

void Ombrix_Main_Wnd::No_Device_Ticker_Click() { Search_All_Modem(); }

void Ombrix_Main_Wnd::Open_Sel_Dev_Details_Window()
{
    try {
        const bool none = _Device_Name_Ticker->text() == kNoDevice;
        if (Is_Modem_Window()) {
            if (none) {
                Show_MessageBox(QStringLiteral("No USB Modem is selected.\n\nPlease use USB Modem Connection Wizard "
                                               "for finding device or establishing connection."));
                return;
            }
            if (SMS_Dev_Det_var)
                SMS_Dev_Det_var->Open_Gsm_Ph_Det_List_Wnd();
            return;
        }
        if (none) {
            Show_MessageBox(QStringLiteral("Either USB Modem is not connected properly or No USB Modem is selected.\n\n"
                                           "Please use USB Modem Connection Wizard for finding device or establishing "
                                           "connection."));
            return;
        }
        QString details;
        {
            std::lock_guard<std::mutex> lock(port_det_mutex);
            details = AND_Sel_Dev_Details;
        }
        Show_MessageBox(details);
    } catch (const std::exception &e) {
        logFailure("Open_Sel_Dev_Details_Window", e);
    }
}
