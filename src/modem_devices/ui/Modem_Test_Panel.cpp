#include "modem_devices/ui/Modem_Test_Panel.h"

#include <QCheckBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_devices/Port_Settings_Rules.h"
#include "modem_devices/ui/Port_Settings_Controls.h"
#include "modem_devices/ui/Test_Runner.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Record_Table_Model.h"

void Log_Exception(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

void Reload_Port_View(Record_Table_Model *model, QTableView *view, int shownRow, bool &inSelectionChange)
{
    model->reload();
    if (shownRow >= 0 && view->selectionModel()->selectedRows().isEmpty())
        Reselect_Row(view, shownRow, inSelectionChange);
    view->viewport()->update();
}

Modem_Test_Panel::Modem_Test_Panel(const char *workerName, std::atomic<int> &running, std::atomic<int> *stop)
    : m_testRunning(running), m_testStop(stop), m_test_thread(workerName, stop)
{
}

Modem_Test_Panel::~Modem_Test_Panel() = default;

void Modem_Test_Panel::controlTextDidChange(QLineEdit *field)
{
    Cap_Number_Field(field, {_cus_smsc_edit, test_sms_num});
}

void Modem_Test_Panel::Show_Create_Modeless()
{
    Show_Wait_Sheet(plz_wait_Window, _cus_smsc_edit, test_sms_num);
}

void Modem_Test_Panel::Hide_Destroy_Modeless()
{
    Hide_Wait_Sheet(plz_wait_Window, _cus_smsc_edit, test_sms_num, !_cus_smsc_chk || _cus_smsc_chk->isChecked());
}

bool Modem_Test_Panel::Read_Test_Numbers(bool checkCustom, const QString &badNumber, QString &custom,
                                         QString &number)
{
    custom = QString(QLatin1String(""));
    if (checkCustom && !Check_SMSC_Number(_cus_smsc_edit->text(), &custom)) {
        Show_Message_Focus(devices_text::Invalid_SMSC, _cus_smsc_edit);
        return false;
    }
    if (!Check_Test_Number(test_sms_num->text(), &number)) {
        Show_Message_Focus(badNumber, test_sms_num);
        return false;
    }
    return true;
}

Test_Case_Panel::~Test_Case_Panel() = default;

QTableView *Test_Case_Panel::Make_Case_Table(QWidget *parent, QObject *window, bool singleSelection)
{
    idCaseList = new QTableView(parent);
    m_caseModel = Rows_Model({QStringLiteral("Possible_Case"), QStringLiteral("Description"), QStringLiteral("Status")},
                             {QStringLiteral("Case"), QStringLiteral("Description"), QStringLiteral("Status")},
                             nsCaseListData, window);
    Setup_Record_Table(idCaseList, m_caseModel, singleSelection);
    return idCaseList;
}

void Test_Case_Panel::Reload_Case_Table()
{
    m_caseModel->reload();
    idCaseList->viewport()->update();
}

void Test_Case_Panel::Create_Case_List(const QString &Possible_Case, const QString &Description,
                                       const QString &status, const QString &case_SMS, const QString &case_name)
{
    nsCaseListData.append(TestCaseRow{Possible_Case, Description, status, case_SMS, case_name});
    Reload_Case_Table();
}

QString Test_Case_Panel::Get_Item_Text_Case_List(int row, const QString &key_val)
{
    return Case_List_Value(nsCaseListData, row, key_val);
}

void Test_Case_Panel::Set_Item_Text_Case_List(int row, const QString &chnge_port_key,
                                              const QString &new_value_change)
{
    if (Set_Case_List_Value(nsCaseListData, row, chnge_port_key, new_value_change))
        Reload_Case_Table();
}

Test_Run &Test_Case_Panel::New_Test_Run(MFCSMS *engine, QObject *window)
{
    m_run = std::make_unique<Test_Run>();
    Test_Run &r = *m_run;
    r.engine = engine;
    r.running = &m_testRunning;
    r.stop = m_testStop;
    r.portOpen = &m_port_open;
    r.context = window;
    r.cases = &nsCaseListData;
    r.ticker = &m_ticker;
    r.reloadCases = [this] { Reload_Case_Table(); };
    r.setCaseStatus = [this](int row, const QString &s) { Set_Item_Text_Case_List(row, QStringLiteral("Status"), s); };
    r.hideSheet = [this] { Hide_Destroy_Modeless(); };
    return r;
}

bool Test_Case_Panel::Start_Test_Run(const QStringList &args, const std::function<void()> &lockControls)
{
    int expected = 0;
    if (!m_testRunning.compare_exchange_strong(expected, 1))
        return false;
    lockControls();
    m_test_thread.start([this, args] { Send_Auto_Test_SMS_Therad(args); });
    return true;
}

void Test_Case_Panel::Send_Auto_Test_SMS_Therad(const QStringList &args)
{
    if (args.size() < 4)
        return;
    Run_Test_Cases(*m_run, args.at(0), args.at(2), args.at(3));
}

bool Test_Case_Panel::Chk_Test_Automate_SMS_fun(const QString &path, const QString & /*def_smsc*/,
                                               const QString &cus_smsc, const QString &test_num)
{
    int expected = 0;
    if (!m_testRunning.compare_exchange_strong(expected, 1))
        return false;
    if (m_lockForDirectRun)
        On_Main(m_lockForDirectRun);
    return Run_Test_Cases(*m_run, path, cus_smsc, test_num);
}

void Test_Case_Panel::startTimerThread()
{
    m_ticker.start(m_run->context, [this] { Timer_Curr_Prg_Send_Modeless(); });
}

void Test_Case_Panel::Show_Test_Controls(bool testing, std::initializer_list<QWidget *> idle,
                                         std::initializer_list<QWidget *> busy, bool customEnabled,
                                         QWidget *portTable)
{
    for (QWidget *w : idle)
        w->setVisible(!testing);
    for (QWidget *w : busy)
        w->setVisible(testing);
    _cus_smsc_edit->setEnabled(customEnabled);
    test_sms_num->setEnabled(!testing);
    portTable->setEnabled(!testing);
}

void Test_Case_Panel::Ask_Stop_Test_Run()
{
    Ask_Stop_Test(m_testRunning, *m_testStop, m_port_open, [this] { Show_Create_Modeless(); });
}
