#pragma once
// What the modem windows share around a test of a port. Modem_Test_Panel,
// in all three: the custom centre and test number fields with their cap, the
// please-wait sheet over them, the test's running flag and its worker.
// Test_Case_Panel, in the device list and the test window: the case table
// and the run of the send-mode cases through the shared runner, its
// progress ticker and its stop. Each window sets its own hooks on the
// runner and keeps what it does differently as its own members.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>

#include "core/PortRecord.h"
#include "modem_devices/Test_Cases.h"
#include "platform/Worker.h"
#include "platform/ui/Progress_Ticker.h"
#include "platform/ui/Record_Table_Model.h"

class MFCSMS;
class QCheckBox;
class QDialog;
class QLineEdit;
class QObject;
class QTableView;
class QWidget;
struct Test_Run;

// A log line for an exception a window's handler caught.
void Log_Exception(const char *where, const std::exception &e);

// A table model over a window's own list of rows (port records or rows
// with a value(key)); the list outlives the model.
inline QVariant Row_Value(const PortRecordRef &row, const QString &key)
{
    return row->value(key);
}
template <class Row>
QVariant Row_Value(const Row &row, const QString &key)
{
    return QVariant(row.value(key));
}
template <class Row>
Record_Table_Model *Rows_Model(QStringList keys, QStringList titles, const QList<Row> &rows, QObject *parent)
{
    return new Record_Table_Model(
        std::move(keys), std::move(titles), [&rows] { return static_cast<int>(rows.size()); },
        [&rows](int row, const QString &key) { return Row_Value(rows.at(row), key); }, parent);
}

// Reloads a port table; when no row is left selected, `shownRow` (the
// row the window shows, -1 none) is selected again.
void Reload_Port_View(Record_Table_Model *model, QTableView *view, int shownRow, bool &inSelectionChange);

class Modem_Test_Panel {
public:
    // `running` is the window's test flag (1 while a test runs), `stop` the
    // flag its worker reads (none: the window's test cannot be stopped).
    Modem_Test_Panel(const char *workerName, std::atomic<int> &running, std::atomic<int> *stop = nullptr);
    virtual ~Modem_Test_Panel();
    Modem_Test_Panel(const Modem_Test_Panel &) = delete;
    Modem_Test_Panel &operator=(const Modem_Test_Panel &) = delete;

    bool Test_Running() const { return m_testRunning.load() == 1; }
    void controlTextDidChange(QLineEdit *field);
    void Show_Create_Modeless();
    void Hide_Destroy_Modeless();

    QPointer<QDialog> plz_wait_Window;
    QLineEdit *_cus_smsc_edit = nullptr, *test_sms_num = nullptr;
    // None in the test window: its custom number is always needed.
    QCheckBox *_cus_smsc_chk = nullptr;

protected:
    // The custom centre (read only when `checkCustom`, else "") and the test
    // number, cleaned; a bad one shows its message (`badNumber` for the test
    // number) with its field focused, and gives false.
    bool Read_Test_Numbers(bool checkCustom, const QString &badNumber, QString &custom, QString &number);

    std::atomic<int> &m_testRunning;
    std::atomic<int> *m_testStop;
    platform::Worker m_test_thread;
};

class Test_Case_Panel : public Modem_Test_Panel {
public:
    using Modem_Test_Panel::Modem_Test_Panel;
    ~Test_Case_Panel() override;

    void Create_Case_List(const QString &Possible_Case, const QString &Description, const QString &status,
                          const QString &case_SMS, const QString &case_name);
    QString Get_Item_Text_Case_List(int row, const QString &key_val);
    void Set_Item_Text_Case_List(int row, const QString &chnge_port_key, const QString &new_value_change);

    // Runs the cases on the runner's thread: args are the path, the default
    // centre, the custom centre and the test number.
    void Send_Auto_Test_SMS_Therad(const QStringList &args);
    bool Chk_Test_Automate_SMS_fun(const QString &path, const QString &def_smsc, const QString &cus_smsc,
                                   const QString &test_num);
    void startTimerThread();
    // One tick of the test's progress, on the main thread.
    virtual void Timer_Curr_Prg_Send_Modeless() = 0;

    QList<TestCaseRow> nsCaseListData;
    QTableView *idCaseList = nullptr;

protected:
    // The case table in `parent`; its model belongs to `window`.
    QTableView *Make_Case_Table(QWidget *parent, QObject *window, bool singleSelection);
    void Reload_Case_Table();
    // The runner's view of the window with what both windows give it alike:
    // the window adds its controls, its hooks and its pauses.
    Test_Run &New_Test_Run(MFCSMS *engine, QObject *window);
    // Takes the test flag, locks the window's controls (on the main thread,
    // before the runner starts, so a second press finds the test running)
    // and starts the run; false when a test runs.
    bool Start_Test_Run(const QStringList &args, const std::function<void()> &lockControls);
    // What a run started by Chk_Test_Automate_SMS_fun locks first, on the
    // main thread; none: nothing.
    std::function<void()> m_lockForDirectRun;
    // The Stop button: asks, then stops the run.
    void Ask_Stop_Test_Run();
    // While testing: the `idle` controls hidden, the `busy` ones shown, the
    // test number field and the port table disabled; the custom field as told.
    void Show_Test_Controls(bool testing, std::initializer_list<QWidget *> idle, std::initializer_list<QWidget *> busy,
                            bool customEnabled, QWidget *portTable);

    Record_Table_Model *m_caseModel = nullptr;
    std::atomic<int> m_port_open{0}; // the runner holds the port open
    Progress_Ticker m_ticker;
    std::unique_ptr<Test_Run> m_run;
};
