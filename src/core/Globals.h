#pragma once
// Program-wide state that lives as long as the application.
// Flags are atomics; texts and lists shared with worker threads are either set
// before the threads start or read under g_state_mutex (selection globals
// under port_det_mutex).
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

#include "core/PortRecord.h"

// Paths, set once at start-up (Resource_Path and TRBLSHOOT_FILE_PATH again by
// every Check_Path_And_Create_Files).
extern QString Resource_Path;
extern QString Created_Resource_Path;
extern QString Ombrix_Data_Folder_Path;
extern QString Sent_Item_Path;
extern QString Sent_Item_Path_Android;
extern QString Templates_Path;
extern QString Applied_Exclusion_Path;
extern QString Exclusion_Folder_Path;
extern QString Exclusion_Index_Path;
extern QString TRBLSHOOT_FILE_PATH;

// Guards the texts below that workers read while the main thread may change them.
extern std::mutex g_state_mutex;

// Device selection (modem ports or the phone).
extern std::mutex port_det_mutex; // guards port_val_str_array and port_det_str_array
extern QStringList port_val_str_array;
extern QList<PortRecordRef> port_det_str_array;
extern QString sel_port_bsd_str;
extern QString sel_port_name_str;
extern QString Cus_SMS_Num_STR;
extern QString AND_Sel_Dev_Details;

// The modem ports the modem window sends through: port_val_str_array without
// its "All Device" entry, empty when no modem is chosen. The modem window's
// ticker, its port combo and its send check all read this one list, which
// only that window's device search changes; sel_port_name_str and
// sel_port_bsd_str are what the last device window handed over, in either
// mode, and are not read for it. Takes port_det_mutex.
QStringList Selected_Modem_Ports();

extern std::atomic<int> gsm_and_none;        // 0 until launched, then 1 modem, 2 Android
extern std::atomic<int> yes_no_msg_val;      // last answer of a question box
extern std::atomic<int> Stop_SMS_Sending_Now;
extern std::atomic<int> Pause_Timer_Running;
extern std::atomic<int> AND_SMS_sending_mode; // 0 single-shot, 1 one-by-one standard, 3 classic

extern QString Message_IS;

// Import counters.
extern std::atomic<int> TOT_PROC;
extern std::atomic<int> TOT;
extern std::atomic<int> SKPD;
extern std::atomic<int> EXLD;

// Export state.
extern QString Export_File_Path;
extern std::atomic<int> SENT_EXPORT_MODE;
extern std::atomic<int> Status_EXPORT_MODE;
extern std::atomic<int> sent_item_or_sms_sending;

extern std::atomic<int> time_delay_for_timer;
extern std::atomic<int> gsm_ph_find_thread;
extern std::atomic<int> test_auto_sms_th_gsm;
extern std::atomic<int> stop_automate_thread_gsm;
extern std::atomic<int> test_auto_sms_th;
extern std::atomic<int> stop_automate_thread;
extern std::atomic<int> tst_sms_th_2;
extern std::atomic<int> send_time_pause;
extern QStringList Automate_SMS_Case_Array;
extern QString Test_MSG_Str;
extern QString file_skip_exclude;
extern QString SW_Name;
extern std::atomic<int> file_saved_once;
extern std::atomic<int> Excel_Sheet_Number;
extern std::atomic<int> Excel_Sheet_Columns;
