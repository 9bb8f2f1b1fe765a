#include "records/ui/Sent_Items.h"

#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Recipient_List.h"
#include "core/Records_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/TableColumns.h"
#include "records/Record_Lists.h"
#include "records/ui/Export_Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

Sent_Items *SENT_WND = nullptr;

namespace {

Sent_Items *Sent_item_DefaultInstance = nullptr;

const QString kEmpty = QStringLiteral("Sent items list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the sent items list to continue.");

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

} // namespace

Sent_Items::Sent_Items(QWidget *parent) : Records_Window(parent)
{
    setObjectName(QStringLiteral("Sent_Items"));
    setWindowTitle(QStringLiteral("Sent Items"));
    resize(900, 620);
    m_rows = new Sent_Item_List(this);
    m_rows->setObjectName(QStringLiteral("nsSendListData"));
    auto *layout = new QVBoxLayout(this);
    QTableView *table = Make_Records_Table(m_rows);
    table->setObjectName(QStringLiteral("idSendList"));
    layout->addWidget(table, 3);
    _Mess_det_edit = new QPlainTextEdit(this);
    _Mess_det_edit->setObjectName(QStringLiteral("_Mess_det_edit"));
    _Mess_det_edit->setReadOnly(true);
    // Tab stops at which "Date" and its two tabs end where the other labels
    // and their one tab do: the values line up.
    {
        const QFontMetrics fm = _Mess_det_edit->fontMetrics();
        int longest = 0;
        for (const char *label : {"Number", "Message", "Status"})
            longest = std::max(longest, fm.horizontalAdvance(QLatin1String(label)));
        _Mess_det_edit->setTabStopDistance(std::max(fm.horizontalAdvance(QStringLiteral("Date")), longest / 2) + 2);
    }
    layout->addWidget(_Mess_det_edit, 1);

    auto *counts = new QHBoxLayout;
    _sent_list_count = new QLabel(QStringLiteral("Total Items : 0"), this);
    _sent_list_count->setObjectName(QStringLiteral("_sent_list_count"));
    counts->addWidget(_sent_list_count);
    counts->addStretch();
    counts->addWidget(Make_Email_Link());
    layout->addLayout(counts);

    auto *buttons = new QHBoxLayout;
    m_export_btn = Make_Button(tr("Export"), "m_export_btn");
    m_clear_sel_btn = Make_Button(tr("Clear Selected"), "m_clear_sel_btn");
    m_clear_all_btn = Make_Button(tr("Clear All"), "m_clear_all_btn");
    m_send_to_btn = Make_Button(tr("Send to Composer"), "m_send_to_btn");
    m_cancel_btn = Make_Button(tr("Close"), "m_cancel_btn");
    for (QPushButton *b : {m_export_btn, m_clear_sel_btn, m_clear_all_btn, m_send_to_btn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_cancel_btn);
    layout->addLayout(buttons);
    connect(m_export_btn, &QPushButton::clicked, this, [this] { Export_Btn(); });
    connect(m_clear_sel_btn, &QPushButton::clicked, this, [this] { Clear_Sel_Btn(); });
    connect(m_clear_all_btn, &QPushButton::clicked, this, [this] { Clear_All_Btn(); });
    connect(m_send_to_btn, &QPushButton::clicked, this, [this] { Send_To_Main_Wnd_Btn(); });
    connect(m_cancel_btn, &QPushButton::clicked, this, [this] { Cancel_Btn(); });
    connect(table, &QTableView::clicked, this, [this] { clickTable(); });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });

    Export_Opt_Wnd = new Export_Option(this);
    Status_Export_Opt_Wnd = new Status_Export_Option(this);
    Open_Export_Files = new Open_Export_Log(this);
    Status_Export_Option::Set_Statuses_Source(1, [] {
        return SENT_WND ? SENT_WND->nsSendListData()->statuses() : QStringList();
    });

    if (!Sent_item_DefaultInstance)
        Sent_item_DefaultInstance = this;
    if (!SENT_WND)
        SENT_WND = this;
}

Sent_Items::~Sent_Items()
{
    if (SENT_WND == this)
        SENT_WND = nullptr;
    if (Sent_item_DefaultInstance == this)
        Sent_item_DefaultInstance = nullptr;
}

Sent_Items *Sent_Items::defaultInstance() { return Sent_item_DefaultInstance; }

QString Sent_Items::Sent_Items_File() { return Android_Mode() ? Sent_Item_Path_Android : Sent_Item_Path; }

void Sent_Items::Set_Columns_For_Mode()
{
    QHeaderView *h = m_table->horizontalHeader();
    const int s = Sent_Item_List::Status_Column;
    h->resizeSection(0, platform::columnWidthFor(m_table, 0, {platform::longestNumberText()}));
    if (!m_android) {
        m_table->setColumnHidden(s, false);
        h->resizeSection(s - 2, 300);
        h->resizeSection(s - 1, 100);
    } else {
        m_table->setColumnHidden(s, true);
        h->resizeSection(s - 2, 400);
        m_table->resizeColumnToContents(s - 1);
    }
}

void Sent_Items::Open_Sent_Item_Wnd()
{
    try {
        m_android = Android_Mode();
        Set_Columns_For_Mode();
        LoadItems_Sent_Items();
        // The window opens at once: the rows arrive in batches while it is shown.
        platform::runModal(*this);
        hide();
        // The rows live while the window is open.
        m_rows->clear();
        Update_Send_List_Count();
    } catch (const std::exception &e) {
        logFailure("Open_Sent_Item_Wnd", e);
    }
}

Record_Read Sent_Items::Load_Thread(const QString &path, const std::atomic<int> &stop,
                                    const std::function<bool(std::vector<Sent_Item_Entry> &&)> &give)
{
    return Read_Sent_Items_Batches(path, &stop, give);
}

void Sent_Items::LoadItems_Sent_Items()
{
    m_path = Sent_Items_File();
    m_rows->clear();
    Set_Detail(QString());
    Prev_Index = -1;
    Update_Send_List_Count();
    QPointer<Sent_Items> self(this);
    auto steps = Load_Steps<Sent_Item_Entry>();
    steps.read = [path = m_path](const std::atomic<int> &stop, const auto &give) {
        return Load_Thread(path, stop, give);
    };
    steps.apply = [self](std::vector<Sent_Item_Entry> &rows) {
        if (self)
            self->Create_Sent_Item_List(rows);
    };
    steps.finish = [self](Record_Read result) {
        if (!self)
            return;
        self->End_Load(result);
        self->ListreloadData();
    };
    Begin_Load(Start_Batch_Load(std::move(steps)),
               {m_export_btn, m_cancel_btn, m_clear_sel_btn, m_clear_all_btn, m_send_to_btn});
}

void Sent_Items::Create_Sent_Item_List(std::vector<Sent_Item_Entry> &rows)
{
    try {
        m_rows->append(std::move(rows));
        Update_Send_List_Count();
    } catch (const std::exception &e) {
        logFailure("Create_Sent_Item_List", e);
    }
}

void Sent_Items::Update_Send_List_Count()
{
    _sent_list_count->setText(QStringLiteral("Total Items : %1").arg(m_rows->count()));
}

void Sent_Items::ListreloadData() { m_table->viewport()->update(); }

void Sent_Items::Set_Detail(const QString &text)
{
    m_detail = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    _Mess_det_edit->setPlainText(shown);
}

void Sent_Items::tableViewSelectionDidChange()
{
    try {
        const int i = First_Selected_Row();
        if (i < 0 || i >= m_rows->count() || i == Prev_Index)
            return;
        const Sent_Item_Entry &e = m_rows->at(i);
        QString text = QStringLiteral("Number\t: ") + e.Number() + QStringLiteral("\r\n\r\nMessage\t: ") + e.Message() +
                       QStringLiteral("\r\n\r\nDate\t\t: ") + e.Date;
        if (!m_android)
            text += QStringLiteral("\r\n\r\nStatus\t: ") + e.Status;
        Set_Detail(text);
        Prev_Index = i;
    } catch (const std::exception &e) {
        logFailure("tableViewSelectionDidChange", e);
    }
}

bool Sent_Items::Rewrite(qsizetype count)
{
    Check_Path_And_Create_Files();
    return Rewrite_Sent_Items_File(
        m_path, count, [this](qsizetype i) -> const Sent_Item_Entry & { return m_rows->at(int(i)); }, m_android);
}

void Sent_Items::Clear_Sel_Btn()
{
    try {
        Clear_Selected(
            m_rows->count(), kEmpty, kSelectOne,
            [this](const std::vector<char> &mask) {
                m_rows->removeFlagged(mask);
                // The pane then shows the row now at index 0, not the removed one.
                Prev_Index = -1;
            },
            [this] {
                Update_Send_List_Count();
                if (m_rows->isEmpty())
                    Set_Detail(QString());
            });
    } catch (const std::exception &e) {
        Hide_Destroy_Modeless();
        logFailure("Clear_Sel_Btn", e);
    }
}

void Sent_Items::Clear_All_Btn()
{
    try {
        Clear_All(
            m_rows->count(), kEmpty, [this] { return Rewrite(0); },
            [this] {
                m_rows->clear();
                Prev_Index = -1;
                Update_Send_List_Count();
                Set_Detail(QString());
            });
    } catch (const std::exception &e) {
        Hide_Destroy_Modeless();
        logFailure("Clear_All_Btn", e);
    }
}

void Sent_Items::Send_To_Main_Wnd_Btn()
{
    bool waiting = false;
    try {
        std::vector<char> mask;
        if (!Selection_For_Action(m_rows->count(), kEmpty, kSelectOne, &mask, nullptr))
            return;
        // The rows go to the main window of the current mode.
        Records_Target *target = Current_Records_Target();
        if (!target)
            return;
        Reset_Import_Counts();
        RecipientList *list = target->nsListDataObject();
        RecipientList::Taken_Rows saved;
        bool cleared = false;
        if (!list->isEmpty()) {
            const int code = target->Ask_Load_Question();
            if (code == 1) {
                saved = list->takeAll();
                cleared = true;
                target->Reload_Table();
                target->Update_List_Count();
            } else if (code != 0) {
                return;
            }
        }
        const int before = list->count();
        Show_Create_Modeless();
        waiting = true;
        for (size_t i = 0; i < mask.size(); ++i) {
            if (!mask[i])
                continue;
            const Sent_Item_Entry &e = m_rows->at(int(i));
            const QString n = target->Num_Able_To_insert(e.Number());
            if (!n.isEmpty())
                target->Create_Num_Msg_List(n, e.Message());
        }
        const bool added = !list->isEmpty() && list->count() != before;
        // "Clear the list first" takes effect only when a number came in.
        if (cleared && !added)
            list->restore(std::move(saved));
        target->Reload_Table();
        target->Update_List_Count();
        Hide_Destroy_Modeless();
        waiting = false;
        if (added)
            Show_MessageBox(QStringLiteral("Selected sent items inserted in SMS Composer successfully."));
        else
            Show_MessageBox(Import_Counts_Summary());
        const QModelIndex current = m_table->selectionModel()->currentIndex();
        Select_Only(current.isValid() ? current.row() : First_Selected_Row());
        ListreloadData();
    } catch (const std::exception &e) {
        if (waiting)
            Hide_Destroy_Modeless();
        logFailure("Send_To_Main_Wnd_Btn", e);
    }
}

void Sent_Items::Export_Btn()
{
    if (m_rows->isEmpty()) {
        Show_MessageBox(kEmpty);
        m_table->setFocus();
        return;
    }
    QMetaObject::invokeMethod(this, [this] { Export_Items_Th(); }, Qt::QueuedConnection);
}

void Sent_Items::Export_Items_Th()
{
    try {
        Export_Item_Function();
    } catch (const std::exception &e) {
        logFailure("Export_Items_Th", e);
    }
}

void Sent_Items::Export_Item_Function()
{
    Export_Request r;
    const bool android = m_android;
    r.kind = android ? Export_Kind::Sent_Items_Android : Export_Kind::Sent_Items_Modem;
    r.rows.count = m_rows->count();
    r.rows.row = [this, android](qsizetype i) {
        const Sent_Item_Entry &e = m_rows->at(int(i));
        return Export_Row{e.Number(), e.Message(), e.Date, android ? QString() : e.Status, QString()};
    };
    r.ask_filter = !android;
    r.list_source = 1;
    r.empty_message = kEmpty;
    r.window = this;
    r.focus_table = [this] { m_table->setFocus(); };
    r.show_wait = [this] { Show_Create_Modeless(); };
    r.hide_wait = [this] { Hide_Destroy_Modeless(); };
    Run_Export_Frame(r, *Export_Opt_Wnd, Status_Export_Opt_Wnd, *Open_Export_Files);
}

void Sent_Items::Cancel_Btn()
{
    try {
        Close_With_Rewrite([this] { return Rewrite(m_rows->count()); });
    } catch (const std::exception &e) {
        logFailure("Cancel_Btn", e);
        done(0);
    }
}
