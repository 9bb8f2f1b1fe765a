#include "core/Globals.h"

QString Resource_Path;
QString Created_Resource_Path;
QString Ombrix_Data_Folder_Path;
QString Sent_Item_Path;
QString Sent_Item_Path_Android;
QString Templates_Path;
QString Applied_Exclusion_Path;
QString Exclusion_Folder_Path;
QString Exclusion_Index_Path;
QString TRBLSHOOT_FILE_PATH;

std::mutex g_state_mutex;

std::mutex port_det_mutex;
QStringList port_val_str_array;
QList<PortRecordRef> port_det_str_array;
QString sel_port_bsd_str;
QString sel_port_name_str;
QString Cus_SMS_Num_STR;
QString AND_Sel_Dev_Details;

QStringList Selected_Modem_Ports()
{
    std::lock_guard<std::mutex> lock(port_det_mutex);
    QStringList ports = port_val_str_array;
    ports.removeAll(QStringLiteral("All Device"));
    return ports;
}

std::atomic<int> gsm_and_none{0};
std::atomic<int> yes_no_msg_val{0};
std::atomic<int> Stop_SMS_Sending_Now{0};
std::atomic<int> Pause_Timer_Running{0};
std::atomic<int> AND_SMS_sending_mode{1};

QString Message_IS;

std::atomic<int> TOT_PROC{0};
std::atomic<int> TOT{0};
std::atomic<int> SKPD{0};
std::atomic<int> EXLD{0};

QString Export_File_Path;
std::atomic<int> SENT_EXPORT_MODE{0};
std::atomic<int> Status_EXPORT_MODE{0};
std::atomic<int> sent_item_or_sms_sending{0};

std::atomic<int> time_delay_for_timer{5};
std::atomic<int> gsm_ph_find_thread{0};
std::atomic<int> test_auto_sms_th_gsm{0};
std::atomic<int> stop_automate_thread_gsm{0};
std::atomic<int> test_auto_sms_th{0};
std::atomic<int> stop_automate_thread{0};
std::atomic<int> tst_sms_th_2{0};
std::atomic<int> send_time_pause{1};
QStringList Automate_SMS_Case_Array;
QString Test_MSG_Str = QStringLiteral("Test Message From QOVA Ombrix Software.");
QString file_skip_exclude = QStringLiteral("No contacts have been imported to the list.");
QString SW_Name = QStringLiteral("QOVA Ombrix for USB Modems");
std::atomic<int> file_saved_once{1};
std::atomic<int> Excel_Sheet_Number{1};
std::atomic<int> Excel_Sheet_Columns{1};
