#include "records/ui/Exclusion_Wizard.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Number_Admission.h"
#include "core/Ombrix_Links.h"
#include "core/Recipient_List.h"
#include "core/Records_Target.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/MainThread.h"
#include "platform/Serve_Events.h"
#include "platform/UiServices.h"
#include "platform/ui/Intake_Wait.h"
#include "platform/ui/Link_Style.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "records/Exclusion_Files.h"
#include "records/Exclusion_Lists.h"
#include "records/ui/Export_Dialogs.h"
#include "sheet_import/ui/Import_Excel.h"
#include "core/Batch_Load.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <atomic>
#include <exception>

Exclusion_Wizard *Exclusion_wnd = nullptr;
Exclusion_Wizard *Exclusion_DefaultInstance = nullptr;

const QString Exclusion_Wizard::message_info1 = QStringLiteral(
    "Exclusion List Wizard allows you to maintain the Lists of contacts or Groups, which you may need to exclude "
    "time to time when sending messages.\n\nFor Example, if you have lists of contacts of Marketing, "
    "Administration, R & D and Customer Care Team members and you want to send messages to all the teams "
    "'Except' Administration team, you can apply exclusion rules to Administration team members contacts list.");
const QString Exclusion_Wizard::message_info2 =
    QStringLiteral("\n\nGive a friendly name to your Exclusion list so that you can identify it easily.");

namespace {

const QString kFileError = QStringLiteral("Error in file accessing.");
const QString kSure = QStringLiteral("\nAre you sure you want to continue");
const QString kUnsavedNumbers = QStringLiteral("\nYou have made changes in exclusion number list that have not been "
                                               "saved yet.\n\nDo you want to save the changes?");
const QString kUnsavedApplied = QStringLiteral("\nYou have made changes in 'Exclude when sending SMS' list that have "
                                               "not been saved yet.\n\nDo you want to save the changes?");
const QString kDeleteQuestion = QStringLiteral("\nAre you sure you want delete the selected available list?");
const QString kAvailEmpty = QStringLiteral("Available list is empty.");
const QString kSelectAvail = QStringLiteral("Please select a record from the available list to continue.");
const QString kOnlyOne = QStringLiteral("Please select only one record to update.");
const QString kInUse = QStringLiteral("Selected list is already in use.");
const QString kAllInUse = QStringLiteral("All available lists are already in use.");
const QString kAppliedEmpty = QStringLiteral("Exclude when sending SMS list is empty.");
const QString kSelectApplied = QStringLiteral("Please select a record from Exclude when sending SMS list to continue.");
const QString kNumbersEmpty = QStringLiteral("Exclusion number list is empty.");
const QString kSelectNumber =
    QStringLiteral("Please select at least one record from the exclusion number list to continue.");
const QString kInvalidNumber = QStringLiteral("Please enter a valid phone number.");
const QString kNumberExists = QStringLiteral("Entered number already exists.");
const QString kSelectFile = QStringLiteral("Please select a valid file.");
const QString kImportedNothing =
    QStringLiteral("Either file is corrupted or selected file contains invalid characters.\n\nOR\n\nNumbers are "
                   "skipped because of duplicate number already exists in exclusion list.");

constexpr int kNumberCap = 20;
constexpr int kNameCap = Exclusion_Name_Cap;
// The lists and numbers take the window's height; the name screen's spacer
// only what they leave.
constexpr int kPaneStretch = 1000;
// How long the opener waits for the name files at most (real time).
constexpr std::chrono::milliseconds kNamesWait{10000};

std::atomic<int> g_nameLoaders{0};

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Return in a field belongs to that field, never to a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *field(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

void setShown(std::initializer_list<QWidget *> widgets, bool hide)
{
    for (QWidget *w : widgets)
        if (w)
            w->setVisible(!hide);
}

} // namespace

// Exclusion_Name_Table ----------------------------------------------------------------

Exclusion_Name_Table::Exclusion_Name_Table(QString columnIdentifier, QString title, QObject *parent)
    : QAbstractTableModel(parent), m_id(std::move(columnIdentifier)), m_title(std::move(title))
{
}

void Exclusion_Name_Table::setNames(const QStringList &names)
{
    beginResetModel();
    m_names = names;
    endResetModel();
}

void Exclusion_Name_Table::append(const QString &name)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_names.append(name);
    endInsertRows();
}

int Exclusion_Name_Table::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int Exclusion_Name_Table::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant Exclusion_Name_Table::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.column() != 0)
        return {};
    if (index.row() < 0 || index.row() >= count()) {
        Show_NSLog_Message(QStringLiteral("Exclusion list table asked for row %1 of %2").arg(index.row()).arg(count()));
        return {};
    }
    return m_names.at(index.row());
}

QVariant Exclusion_Name_Table::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return m_title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Construction ----------------------------------------------------------------------------

Exclusion_Wizard::Exclusion_Wizard(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Exclusion_Wizard"));
    setWindowTitle(tr("Exclusion Lists"));
    Exclusion_DefaultInstance = this;
    Build_Window();
}

Exclusion_Wizard::~Exclusion_Wizard()
{
    if (Exclusion_wnd == this)
        Exclusion_wnd = nullptr;
    if (Exclusion_DefaultInstance == this)
        Exclusion_DefaultInstance = nullptr;
}

Exclusion_Wizard *Exclusion_Wizard::defaultInstance() { return Exclusion_DefaultInstance; }

void Exclusion_Wizard::Build_Window()
{
    auto *root = new QVBoxLayout(this);

    m_st_msg_gp_box = new QGroupBox(this);
    m_st_msg_gp_box->setObjectName(QStringLiteral("m_st_msg_gp_box"));
    auto *msgLay = new QVBoxLayout(m_st_msg_gp_box);
    m_st_msg = label(QStringLiteral("m_st_msg"), message_info1, m_st_msg_gp_box);
    m_st_msg->setWordWrap(true);
    m_st_msg->setTextFormat(Qt::PlainText);
    msgLay->addWidget(m_st_msg);
    root->addWidget(m_st_msg_gp_box);

    // Name screen.
    auto *name = new QGridLayout;
    m_ex_list_name = label(QStringLiteral("m_ex_list_name"), tr("Exclusion list name:"), this);
    m_ex_list_name_edit = field(QStringLiteral("m_ex_list_name_edit"), this);
    m_ex_list_name_eg = label(QStringLiteral("m_ex_list_name_eg"), tr("For example:"), this);
    m_ex_list_name_eg_val = label(QStringLiteral("m_ex_list_name_eg_val"), tr("Administration Team"), this);
    name->addWidget(m_ex_list_name, 0, 0);
    name->addWidget(m_ex_list_name_edit, 0, 1);
    name->addWidget(m_ex_list_name_eg, 1, 0);
    name->addWidget(m_ex_list_name_eg_val, 1, 1);
    root->addLayout(name);

    // Lists screen: every list, the move buttons, the applied lists.
    m_exclusion_list_Data = new Exclusion_Name_Table(QStringLiteral("Avail_List"), tr("Available Lists"), this);
    m_applied_axclusion_list_Data =
        new Exclusion_Name_Table(QStringLiteral("Exclude_List"), tr("Exclude when sending SMS"), this);
    m_ex_num_list_Data = new ExclusionList(this, tr("Exclusion Numbers"));
    // The lists screen's tables and move buttons share one pane, so that
    // the pane gives its room to the other screens when it is hidden.
    m_listsPane = new QWidget(this);
    auto *lists = new QHBoxLayout(m_listsPane);
    lists->setContentsMargins(0, 0, 0, 0);
    m_exclusion_list = Make_List_Table(m_exclusion_list_Data, m_listsPane, true);
    m_exclusion_list->setObjectName(QStringLiteral("m_exclusion_list"));
    m_applied_axclusion_list = Make_List_Table(m_applied_axclusion_list_Data, m_listsPane, true);
    m_applied_axclusion_list->setObjectName(QStringLiteral("m_applied_axclusion_list"));
    auto *moves = new QVBoxLayout;
    m_addlist_btn = button(QStringLiteral("m_addlist_btn"), QStringLiteral(">"), m_listsPane);
    m_addAll_list_btn = button(QStringLiteral("m_addAll_list_btn"), QStringLiteral(">>"), m_listsPane);
    m_dellist_btn = button(QStringLiteral("m_dellist_btn"), QStringLiteral("<"), m_listsPane);
    m_delall_list_btn = button(QStringLiteral("m_delall_list_btn"), QStringLiteral("<<"), m_listsPane);
    m_addlist_btn->setToolTip(tr("Exclude the selected lists when sending"));
    m_addAll_list_btn->setToolTip(tr("Exclude every list when sending"));
    m_dellist_btn->setToolTip(tr("Stop excluding the selected lists"));
    m_delall_list_btn->setToolTip(tr("Stop excluding every list"));
    moves->addStretch(1);
    for (QPushButton *b : {m_addlist_btn, m_addAll_list_btn, m_dellist_btn, m_delall_list_btn})
        moves->addWidget(b);
    moves->addStretch(1);
    lists->addWidget(m_exclusion_list, 1);
    lists->addLayout(moves);
    lists->addWidget(m_applied_axclusion_list, 1);
    root->addWidget(m_listsPane, kPaneStretch);
    auto *listButtons = new QHBoxLayout;
    m_addnew_btn = button(QStringLiteral("m_addnew_btn"), tr("Add New"), this);
    m_update_btn = button(QStringLiteral("m_update_btn"), tr("Update"), this);
    m_delete_btn = button(QStringLiteral("m_delete_btn"), tr("Delete"), this);
    m_saveapplied_btn = button(QStringLiteral("m_saveapplied_btn"), tr("Save"), this);
    m_cancel_btn = button(QStringLiteral("m_cancel_btn"), tr("Cancel"), this);
    for (QPushButton *b : {m_addnew_btn, m_update_btn, m_delete_btn})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    listButtons->addWidget(m_saveapplied_btn);
    listButtons->addWidget(m_cancel_btn);
    root->addLayout(listButtons);

    // Numbers screen.
    auto *current = new QHBoxLayout;
    m_currentCaption = new QLabel(tr("Exclusion list:"), this);
    m_st_curr_use_ex_list = label(QStringLiteral("m_st_curr_use_ex_list"), QString(), this);
    m_st_curr_use_ex_list->setTextFormat(Qt::PlainText);
    QFont bold = m_st_curr_use_ex_list->font();
    bold.setBold(true);
    m_st_curr_use_ex_list->setFont(bold);
    current->addWidget(m_currentCaption);
    current->addWidget(m_st_curr_use_ex_list, 1);
    root->addLayout(current);
    ex_list_name_gp_box = new QGroupBox(tr("Rename the list"), this);
    ex_list_name_gp_box->setObjectName(QStringLiteral("ex_list_name_gp_box"));
    auto *rename = new QHBoxLayout(ex_list_name_gp_box);
    st_update_ex_list_name = label(QStringLiteral("st_update_ex_list_name"), tr("New name:"), ex_list_name_gp_box);
    m_ex_list_name_edit_2 = field(QStringLiteral("m_ex_list_name_edit_2"), ex_list_name_gp_box);
    m_update_list_name_btn = button(QStringLiteral("m_update_list_name_btn"), tr("Rename"), ex_list_name_gp_box);
    rename->addWidget(st_update_ex_list_name);
    rename->addWidget(m_ex_list_name_edit_2, 1);
    rename->addWidget(m_update_list_name_btn);
    root->addWidget(ex_list_name_gp_box);
    m_final_screen_box = new QGroupBox(tr("Numbers of the list"), this);
    m_final_screen_box->setObjectName(QStringLiteral("m_final_screen_box"));
    auto *numbers = new QGridLayout(m_final_screen_box);
    m_loadfile_label = label(QStringLiteral("m_loadfile_label"), tr("Load from a file:"), m_final_screen_box);
    m_loadfile_edit = field(QStringLiteral("m_loadfile_edit"), m_final_screen_box);
    m_loadfile_edit->setPlaceholderText(tr("TXT, CSV, RTF or XLSX file"));
    m_browse_btn = button(QStringLiteral("m_browse_btn"), tr("Browse..."), m_final_screen_box);
    m_load_btn = button(QStringLiteral("m_load_btn"), tr("Load"), m_final_screen_box);
    m_OR_label = label(QStringLiteral("m_OR_label"), tr("OR"), m_final_screen_box);
    m_loadnum_label = label(QStringLiteral("m_loadnum_label"), tr("Type a number:"), m_final_screen_box);
    m_loadnum_edit = field(QStringLiteral("m_loadnum_edit"), m_final_screen_box);
    m_add_num_btn = button(QStringLiteral("m_add_num_btn"), tr("Add"), m_final_screen_box);
    m_ex_num_list = Make_List_Table(m_ex_num_list_Data, m_final_screen_box, true);
    m_ex_num_list->setObjectName(QStringLiteral("m_ex_num_list"));
    m_st_num_count = label(QStringLiteral("m_st_num_count"), QStringLiteral("Total Numbers : 0"), m_final_screen_box);
    m_update_num_btn = button(QStringLiteral("m_update_num_btn"), tr("Update Number"), m_final_screen_box);
    m_del_num_btn = button(QStringLiteral("m_del_num_btn"), tr("Remove"), m_final_screen_box);
    m_export_num_btn = button(QStringLiteral("m_export_num_btn"), tr("Export"), m_final_screen_box);
    numbers->addWidget(m_loadfile_label, 0, 0);
    numbers->addWidget(m_loadfile_edit, 0, 1);
    numbers->addWidget(m_browse_btn, 0, 2);
    numbers->addWidget(m_load_btn, 0, 3);
    numbers->addWidget(m_OR_label, 1, 0);
    numbers->addWidget(m_loadnum_label, 2, 0);
    numbers->addWidget(m_loadnum_edit, 2, 1);
    numbers->addWidget(m_add_num_btn, 2, 2);
    numbers->addWidget(m_ex_num_list, 3, 0, 1, 4);
    auto *numberButtons = new QHBoxLayout;
    numberButtons->addWidget(m_st_num_count, 1);
    numberButtons->addWidget(m_update_num_btn);
    numberButtons->addWidget(m_del_num_btn);
    numberButtons->addWidget(m_export_num_btn);
    numbers->addLayout(numberButtons, 4, 0, 1, 4);
    numbers->setRowStretch(3, 1);
    root->addWidget(m_final_screen_box, kPaneStretch);
    // The name screen has no pane: its controls stay at the top.
    root->addStretch(1);

    // The steps.
    auto *steps = new QHBoxLayout;
    email_link = button(QStringLiteral("email_link"), QString::fromLatin1(Ombrix_Links::Support_Address), this);
    email_link->setFlat(true);
    m_back_btn = button(QStringLiteral("m_back_btn"), tr("< Back"), this);
    m_next_btn = button(QStringLiteral("m_next_btn"), tr("Next >"), this);
    m_finish_btn = button(QStringLiteral("m_finish_btn"), tr("Finish"), this);
    m_cancel2_btn = button(QStringLiteral("m_cancel2_btn"), tr("Cancel"), this);
    steps->addWidget(email_link);
    steps->addStretch(1);
    for (QPushButton *b : {m_back_btn, m_next_btn, m_finish_btn, m_cancel2_btn})
        steps->addWidget(b);
    root->addLayout(steps);

    plz_wait_Window = new PleaseWait_Modeless(this);
    Open_Export_Files = new Open_Export_Log(this);
    Update_Excl_Num_Window = new Update_Ex_Num(this);
    Update_m_ex_num_str = Update_Excl_Num_Window->m_ex_num_str;
    Update_m_s_number = Update_Excl_Num_Window->m_s_number;
    Update_m_ex_num_index = Update_Excl_Num_Window->m_ex_num_index;
    resize(780, 560);

    const std::pair<QPushButton *, void (Exclusion_Wizard::*)()> actions[] = {
        {m_addlist_btn, &Exclusion_Wizard::Add_List_Btn},
        {m_addAll_list_btn, &Exclusion_Wizard::Add_All_List_Btn},
        {m_dellist_btn, &Exclusion_Wizard::Remove_List_Btn},
        {m_delall_list_btn, &Exclusion_Wizard::Remove_All_List_Btn},
        {m_addnew_btn, &Exclusion_Wizard::AddNew_Btn},
        {m_update_btn, &Exclusion_Wizard::Update_Btn},
        {m_delete_btn, &Exclusion_Wizard::Delete_Btn},
        {m_saveapplied_btn, &Exclusion_Wizard::Save_Applied_Btn},
        {m_cancel_btn, &Exclusion_Wizard::Cancel_Btn},
        {m_back_btn, &Exclusion_Wizard::Back_Btn},
        {m_next_btn, &Exclusion_Wizard::Next_Btn},
        {m_finish_btn, &Exclusion_Wizard::Finish_Btn},
        {m_cancel2_btn, &Exclusion_Wizard::Cancel_2_Btn},
        {m_update_list_name_btn, &Exclusion_Wizard::Update_ex_list_Name_Btn},
        {m_browse_btn, &Exclusion_Wizard::Browse_Btn},
        {m_load_btn, &Exclusion_Wizard::Load_File_Btn},
        {m_add_num_btn, &Exclusion_Wizard::Add_Number_Btn},
        {m_update_num_btn, &Exclusion_Wizard::Update_Number_Btn},
        {m_del_num_btn, &Exclusion_Wizard::Remove_Number_Btn},
        {m_export_num_btn, &Exclusion_Wizard::Export_Number_Btn},
    };
    for (const auto &[b, fn] : actions)
        connect(b, &QPushButton::clicked, this, [this, fn = fn] {
            try {
                (this->*fn)();
            } catch (const std::exception &e) {
                logFailure("Exclusion_Wizard", e);
            }
        });
    connect(email_link, &QPushButton::clicked, this, [] { Open_Support_Mail_Program(); });
    for (QLineEdit *e : {m_ex_list_name_edit, m_ex_list_name_edit_2, m_loadnum_edit})
        connect(e, &QLineEdit::textChanged, this, [this, e] { controlTextDidChange(e); });
    connect(m_loadnum_edit, &QLineEdit::returnPressed, this, [this] { controlTextDidEndEditing(m_loadnum_edit, 16); });
    for (QTableView *t : {m_exclusion_list, m_applied_axclusion_list, m_ex_num_list})
        connect(t, &QTableView::doubleClicked, this, [this, t] { doubleClickInTable(t); });
}

void Exclusion_Wizard::awakeFromNib()
{
    Exclusion_wnd = this;
    Style_Link_Button(email_link, QStringLiteral("blue"), 11);
    for (QTableView *t : {m_exclusion_list, m_applied_axclusion_list, m_ex_num_list})
        Style_Table_Header(t);
    static bool registered = false;
    if (!registered) {
        registered = true;
        Register_Exit_Work(QStringLiteral("exclusion list loading"), nullptr, [] { return g_nameLoaders.load() == 0; });
    }
}

// Opening -----------------------------------------------------------------------------------

void Exclusion_Wizard::Open_Exclusion_Wnd()
{
    if (isVisible() || m_opening)
        return;
    m_opening = true;
    add_count = 0;
    update_count = 0;
    back_flag = false;
    update_app_ex = false;
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(true);
    m_st_msg->setText(message_info1);
    Show_Hide_First_Screen(false);
    m_finish_btn->hide();

    // The name files are read on a loader thread; the opener waits for it,
    // so the window opens with its lists. Until they are in, nothing on the
    // lists screen acts on the (empty) tables.
    const int generation = ++m_namesGeneration;
    m_namesLoaded = false;
    m_exclusion_list_Data->setNames({});
    m_applied_axclusion_list_Data->setNames({});
    QPointer<Exclusion_Wizard> self(this);
    ++g_nameLoaders;
    m_names_thread.start([self, generation, index = Exclusion_Index_Path, applied = Applied_Exclusion_Path] {
        QStringList avail, exclude;
        try {
            avail = Read_Exclusion_Names(index);
            exclude = Read_Exclusion_Names(applied);
        } catch (const std::exception &e) {
            logFailure("Load_Thread", e);
        }
        platform::runOnMainThread(
            [self, generation, avail, exclude] {
                if (self && generation == self->m_namesGeneration)
                    self->LoadItems_Ex_Numbers(avail, exclude);
                --g_nameLoaders;
            },
            false);
    });
    platform::serveEventsUntil([this] { return m_namesLoaded; }, kNamesWait, QEventLoop::AllEvents,
                               QStringLiteral("exclusion list loading"));
    m_opening = false;
    platform::runModal(*this);
    hide();
}

void Exclusion_Wizard::LoadItems_Ex_Numbers(const QStringList &avail, const QStringList &applied)
{
    m_exclusion_list_Data->setNames({});
    m_applied_axclusion_list_Data->setNames({});
    for (const QString &n : avail)
        Create_Avail_List(n);
    for (const QString &n : applied)
        Create_Exclude_List(n);
    m_exclusion_list->scrollToTop();
    m_applied_axclusion_list->scrollToTop();
    m_namesLoaded = true;
}

void Exclusion_Wizard::Create_Avail_List(const QString &name)
{
    const QString n = Trim_Str(name);
    if (!n.isEmpty())
        m_exclusion_list_Data->append(n);
}

void Exclusion_Wizard::Create_Exclude_List(const QString &name)
{
    const QString n = Trim_Str(name);
    if (!n.isEmpty())
        m_applied_axclusion_list_Data->append(n);
}

void Exclusion_Wizard::Create_Ex_Num_List(const QString &number)
{
    QString n = Trim_Str(number);
    if (n.isEmpty())
        return;
    m_ex_num_list_Data->appendShown(ExclusionRow{std::move(n)});
    Update_Exclusion_Num_Count();
}

// Control groups ---------------------------------------------------------------------------

void Exclusion_Wizard::Show_Hide_First_Screen(bool hide)
{
    setShown({m_st_msg, m_st_msg_gp_box, m_addlist_btn, m_addAll_list_btn, m_dellist_btn, m_delall_list_btn,
              m_addnew_btn, m_update_btn, m_delete_btn, m_saveapplied_btn, m_cancel_btn, m_exclusion_list,
              m_applied_axclusion_list, m_listsPane},
             hide);
}

void Exclusion_Wizard::Show_Hide_Add_Screen_1(bool hide)
{
    setShown({m_st_msg, m_st_msg_gp_box, m_ex_list_name, m_ex_list_name_edit, m_ex_list_name_eg, m_ex_list_name_eg_val,
              m_back_btn, m_next_btn, m_finish_btn, m_cancel2_btn},
             hide);
}

void Exclusion_Wizard::Show_Hide_Add_Screen_2(bool hide)
{
    setShown({m_st_msg, m_st_msg_gp_box, m_ex_list_name, m_ex_list_name_edit, m_ex_list_name_eg, m_ex_list_name_eg_val},
             hide);
    m_next_btn->setEnabled(true);
    if (!hide) {
        m_next_btn->show();
        m_finish_btn->hide();
    }
}

void Exclusion_Wizard::Show_Hide_Finish_Screen(bool hide)
{
    setShown({m_update_list_name_btn, m_ex_list_name_edit_2, ex_list_name_gp_box, st_update_ex_list_name,
              m_loadfile_label, m_loadfile_edit, m_OR_label, m_browse_btn, m_load_btn, m_st_num_count, m_add_num_btn,
              m_update_num_btn, m_del_num_btn, m_export_num_btn, m_final_screen_box, m_st_curr_use_ex_list,
              m_loadnum_label, m_loadnum_edit, m_ex_num_list, m_currentCaption},
             hide);
    m_ex_list_name_edit_2->clear();
    m_finish_btn->setEnabled(true);
    if (!hide) {
        m_finish_btn->show();
        m_next_btn->hide();
        m_ex_list_name_edit_2->setFocus();
    }
}

void Exclusion_Wizard::Show_Create_Modeless() { Intake_Begin_Wait(this); }

void Exclusion_Wizard::Hide_Destroy_Modeless() { Intake_End_Wait(this); }

void Exclusion_Wizard::Show_Lists_Screen()
{
    m_st_msg->setText(message_info1);
    Show_Hide_Add_Screen_1(true);
    Show_Hide_Finish_Screen(true);
    Show_Hide_First_Screen(false);
    m_exclusion_list->setFocus();
}

void Exclusion_Wizard::Show_Name_Screen_Again()
{
    back_flag = false;
    add_count = 1;
    m_st_msg->setText(message_info2);
    Show_Hide_Finish_Screen(true);
    Show_Hide_Add_Screen_2(false);
    m_ex_list_name_edit->setFocus();
}

void Exclusion_Wizard::Show_Numbers_Screen(const QString &name)
{
    m_st_msg->hide();
    m_st_msg_gp_box->hide();
    m_st_curr_use_ex_list->setText(name);
    Show_Hide_Add_Screen_2(true);
    Show_Hide_Finish_Screen(false);
    m_ex_num_list->scrollToTop();
}

void Exclusion_Wizard::Return_To_Lists_After_Save()
{
    Clear_Numbers();
    Show_Lists_Screen();
    m_ex_list_name_edit->clear();
    m_loadfile_edit->clear();
    Reload_Active_Main_Window();
}

void Exclusion_Wizard::Clear_Numbers()
{
    m_ex_num_list_Data->clear();
    m_ex_num_list_Data->reloadData();
    Update_Exclusion_Num_Count();
}

// Helpers ----------------------------------------------------------------------------------------

void Exclusion_Wizard::Message(const QString &text, QWidget *focus)
{
    Show_MessageBox(text);
    if (focus)
        focus->setFocus();
}

QList<int> Exclusion_Wizard::Selected(QTableView *table) const { return Selected_Table_Rows(table); }

QList<int> Exclusion_Wizard::Checked_Selection(QTableView *table, const Exclusion_Name_Table *names,
                                               const QString &emptyText, const QString &selectText)
{
    if (names->count() == 0) {
        Message(emptyText);
        return {};
    }
    const QList<int> sel = Selected(table);
    if (sel.isEmpty() || Trim_Str(names->at(sel.first())).isEmpty()) {
        Message(selectText, table);
        return {};
    }
    return sel;
}

QList<int> Exclusion_Wizard::Checked_Number_Selection()
{
    if (m_ex_num_list_Data->isEmpty()) {
        Message(kNumbersEmpty);
        return {};
    }
    const QList<int> sel = Selected(m_ex_num_list);
    if (sel.isEmpty() || Trim_Str(m_ex_num_list_Data->at(sel.first()).Number).isEmpty()) {
        Message(kSelectNumber, m_ex_num_list);
        return {};
    }
    return sel;
}

void Exclusion_Wizard::Reload_Active_Main_Window()
{
    if (Records_Target *w = Current_Records_Target())
        w->Fill_Exclusion_Num_List();
}

bool Exclusion_Wizard::IsValidFileName(const QString &name) { return Exclusion_Name_Chars_Valid(name); }

// Lists screen --------------------------------------------------------------------------------------

void Exclusion_Wizard::Add_List_Btn()
{
    if (Busy())
        return;
    const QList<int> sel = Checked_Selection(m_exclusion_list, m_exclusion_list_Data, kAvailEmpty, kSelectAvail);
    if (sel.isEmpty())
        return;
    QStringList names;
    for (int row : sel)
        names.append(m_exclusion_list_Data->at(row));
    Apply_Lists(names, kInUse);
}

void Exclusion_Wizard::Apply_Lists(const QStringList &names, const QString &allAppliedText)
{
    bool allApplied = true;
    for (const QString &name : names)
        if (!m_applied_axclusion_list_Data->contains(name))
            allApplied = false;
    if (m_applied_axclusion_list_Data->count() > 0 && allApplied) {
        Message(allAppliedText, m_exclusion_list);
        return;
    }
    for (const QString &name : names)
        if (!m_applied_axclusion_list_Data->contains(name))
            Create_Exclude_List(name);
    update_app_ex = true;
}

void Exclusion_Wizard::Add_All_List_Btn()
{
    if (Busy())
        return;
    if (m_exclusion_list_Data->count() == 0) {
        Message(kAvailEmpty);
        return;
    }
    Apply_Lists(m_exclusion_list_Data->names(), kAllInUse);
}

void Exclusion_Wizard::Remove_List_Btn()
{
    if (Busy())
        return;
    const QList<int> sel =
        Checked_Selection(m_applied_axclusion_list, m_applied_axclusion_list_Data, kAppliedEmpty, kSelectApplied);
    if (sel.isEmpty())
        return;
    QStringList kept;
    for (int i = 0; i < m_applied_axclusion_list_Data->count(); ++i)
        if (!sel.contains(i))
            kept.append(m_applied_axclusion_list_Data->at(i));
    m_applied_axclusion_list_Data->setNames(kept);
    update_app_ex = true;
    if (!kept.isEmpty())
        m_applied_axclusion_list->selectRow(0);
    m_applied_axclusion_list->setFocus();
}

void Exclusion_Wizard::Remove_All_List_Btn()
{
    if (Busy())
        return;
    if (m_applied_axclusion_list_Data->count() == 0) {
        Message(kAppliedEmpty);
        return;
    }
    m_applied_axclusion_list_Data->setNames({});
    update_app_ex = true;
}

void Exclusion_Wizard::AddNew_Btn()
{
    if (Busy())
        return;
    add_count = 0;
    update_count = 0;
    m_ex_list_name_edit->clear();
    m_loadnum_edit->clear();
    m_loadfile_edit->clear();
    Show_Hide_First_Screen(true);
    m_st_msg->setText(message_info2);
    Show_Hide_Add_Screen_1(false);
    m_next_btn->setEnabled(true);
    m_finish_btn->hide();
    m_ex_list_name_edit->setFocus();
    add_count = 1;
}

void Exclusion_Wizard::Update_Btn() { OnUpdate(); }

QString Exclusion_Wizard::Pick_One_List(QTableView *table, const Exclusion_Name_Table *names, const QString &emptyText,
                                        const QString &selectText)
{
    add_count = 0;
    update_count = 0;
    m_ex_list_name_edit->clear();
    m_loadnum_edit->clear();
    m_loadfile_edit->clear();
    const QList<int> sel = Checked_Selection(table, names, emptyText, selectText);
    if (sel.isEmpty())
        return QString();
    if (sel.size() > 1) {
        Message(kOnlyOne);
        return QString();
    }
    return Trim_Str(names->at(sel.first()));
}

void Exclusion_Wizard::OnUpdate()
{
    if (Busy())
        return;
    const QString name = Pick_One_List(m_exclusion_list, m_exclusion_list_Data, kAvailEmpty, kSelectAvail);
    if (name.isEmpty())
        return;
    // The list's number file is made when it is missing.
    if (!Create_Exclusion_List_File(Exclusion_List_File_Path(name))) {
        Message(kFileError);
        return;
    }
    Open_List(name);
}

void Exclusion_Wizard::Update_By_Applied_List()
{
    if (Busy())
        return;
    const QString name =
        Pick_One_List(m_applied_axclusion_list, m_applied_axclusion_list_Data, kAppliedEmpty, kSelectApplied);
    if (!name.isEmpty())
        Open_List(name);
}

void Exclusion_Wizard::Open_List(const QString &name)
{
    // OnContinue empties the number table and loads the list's file.
    m_ex_list_name_edit->setText(name);
    Show_Hide_First_Screen(true);
    m_st_msg->setText(message_info1);
    Show_Hide_Add_Screen_1(false);
    m_next_btn->setEnabled(true);
    m_finish_btn->hide();
    update_count = 2;
    OnContinue();
}

void Exclusion_Wizard::Delete_Btn()
{
    if (Busy())
        return;
    if (Checked_Selection(m_exclusion_list, m_exclusion_list_Data, kAvailEmpty, kSelectAvail).isEmpty())
        return;
    if (Show_YES_NO_MessageBox(kDeleteQuestion))
        Delete_Selected_Lists();
    m_exclusion_list->setFocus();
}

void Exclusion_Wizard::Delete_Selected_Lists()
{
    QStringList avail = m_exclusion_list_Data->names();
    QStringList applied = m_applied_axclusion_list_Data->names();
    switch (Delete_Exclusion_Lists(avail, applied, Selected(m_exclusion_list))) {
    case Exclusion_Delete::Applied_Not_Written:
        Message(kFileError);
        return;
    case Exclusion_Delete::Index_Not_Written:
        m_applied_axclusion_list_Data->setNames(applied);
        update_app_ex = false;
        Message(kFileError);
        Reload_Active_Main_Window();
        return;
    case Exclusion_Delete::Done:
        break;
    }
    m_applied_axclusion_list_Data->setNames(applied);
    update_app_ex = false;
    m_exclusion_list_Data->setNames(avail);
    Reload_Active_Main_Window();
}

void Exclusion_Wizard::Save_Applied_Btn()
{
    if (Busy())
        return;
    if (Show_YES_NO_MessageBox(kSure))
        Save_Applied_List();
}

bool Exclusion_Wizard::Save_Applied_List()
{
    if (!Write_Exclusion_Names(Applied_Exclusion_Path, m_applied_axclusion_list_Data->names())) {
        Message(kFileError);
        return false;
    }
    update_app_ex = false;
    Reload_Active_Main_Window();
    return true;
}

void Exclusion_Wizard::Cancel_Btn()
{
    if (m_loading)
        return;
    // Both questions come before anything is dropped; a save that fails
    // keeps the window open with what it holds.
    if (back_flag && Show_YES_NO_MessageBox(kUnsavedNumbers) && Finish() == Finish_Result::Failed)
        return;
    if (update_app_ex && Show_YES_NO_MessageBox(kUnsavedApplied) && !Save_Applied_List())
        return;
    done(0);
}

void Exclusion_Wizard::Cancel_2_Btn() { Cancel_Btn(); }

// Name and numbers screens ----------------------------------------------------------------------

void Exclusion_Wizard::Next_Btn()
{
    if (Busy())
        return;
    OnContinue();
}

void Exclusion_Wizard::OnContinue()
{
    if (add_count == 1) {
        back_flag = false;
        const QString name = Trim_Str(m_ex_list_name_edit->text());
        const Exclusion_Name_Fault fault = Check_Exclusion_Name(name);
        if (fault != Exclusion_Name_Fault::None) {
            Message(Exclusion_Name_Fault_Text(fault), m_ex_list_name_edit);
            return;
        }
        if (m_exclusion_list_Data->contains(name)) {
            Message(QString::fromLatin1(Exclusion_Name_Taken_Text), m_ex_list_name_edit);
            return;
        }
        Clear_Numbers();
        add_count = 2;
        Show_Numbers_Screen(name);
        return;
    }
    if (update_count == 2) {
        back_flag = false;
        const QString name = Trim_Str(m_ex_list_name_edit->text());
        Clear_Numbers();
        update_count = 3;
        Show_Numbers_Screen(name);
        Start_Number_Load(Exclusion_List_File_Path(name), false);
    }
}

void Exclusion_Wizard::Start_Number_Load(const QString &path, bool import)
{
    m_loading = true;
    Show_Create_Modeless();
    const int generation = ++m_loadGeneration;
    const QString name = Trim_Str(m_ex_list_name_edit->text());
    QPointer<Exclusion_Wizard> self(this);
    Batch_Load load;
    load.read = [path, import](const std::function<bool(QString &&)> &keep) {
        return Read_Exclusion_Load(path, import, keep);
    };
    load.batch = [self, generation, import](const QStringList &numbers) {
        if (!self || generation != self->m_loadGeneration)
            return;
        if (self->Append_Numbers(numbers, import) > 0 && import)
            self->back_flag = true;
    };
    load.done = [self, generation, import, name](int result) {
        if (self && generation == self->m_loadGeneration)
            self->Finish_Number_Load(result, import, name);
    };
    Start_Batch_Load(std::move(load));
}

int Exclusion_Wizard::Append_Numbers(const QStringList &numbers, bool unique)
{
    int added = 0;
    for (const QString &n : numbers) {
        if (n.isEmpty() || (unique && m_ex_num_list_Data->containsNumber(n)))
            continue;
        m_ex_num_list_Data->append(ExclusionRow{n});
        ++added;
    }
    if (added > 0)
        m_ex_num_list_Data->reloadData();
    Update_Exclusion_Num_Count();
    return added;
}

void Exclusion_Wizard::Finish_Number_Load(int result, bool import, const QString &name)
{
    Q_UNUSED(name);
    m_loading = false;
    Hide_Destroy_Modeless();
    if (!import) {
        if (result != Exclusion_Load_Read) {
            // A list whose file cannot be read is not opened: saving it from
            // an empty table would lose its numbers.
            Clear_Numbers();
            update_count = 0;
            Message(kFileError);
            Show_Lists_Screen();
            return;
        }
        m_ex_num_list->scrollToTop();
        m_ex_list_name_edit_2->setFocus();
        return;
    }
    if (result == Exclusion_Load_Unreadable) {
        Message(kSelectFile);
        return;
    }
    const int n = m_ex_num_list_Data->count();
    if (result != Exclusion_Load_Read || n == 0 || n == prev_list_item)
        Message(kImportedNothing);
}

Exclusion_Wizard::Finish_Result Exclusion_Wizard::Finish()
{
    if (m_ex_num_list_Data->isEmpty()) {
        Message(kNumbersEmpty);
        return Finish_Result::Declined;
    }
    Check_Path_And_Create_Files();
    if (add_count == 2) {
        if (!Show_YES_NO_MessageBox(kSure))
            return Finish_Result::Declined;
        if (!Save_New_List())
            return Finish_Result::Failed;
        back_flag = false;
        add_count = 1;
        Return_To_Lists_After_Save();
        return Finish_Result::Saved;
    }
    if (update_count == 3) {
        if (!Show_YES_NO_MessageBox(kSure))
            return Finish_Result::Declined;
        if (!Save_Existing_List())
            return Finish_Result::Failed;
        back_flag = false;
        Return_To_Lists_After_Save();
        return Finish_Result::Saved;
    }
    return Finish_Result::Declined;
}

void Exclusion_Wizard::Finish_Btn()
{
    if (Busy())
        return;
    Finish();
}

bool Exclusion_Wizard::Save_New_List()
{
    Check_and_update_file_name(false);
    const QString name = Trim_Str(m_ex_list_name_edit->text());
    const QString path = Exclusion_List_File_Path(name);
    if (path.isEmpty() || m_exclusion_list_Data->contains(name)) {
        Message(kFileError);
        return false;
    }
    if (!Save_New_Exclusion_List(name, *m_ex_num_list_Data)) {
        Message(kFileError);
        return false;
    }
    Create_Avail_List(name);
    return true;
}

bool Exclusion_Wizard::Save_Existing_List()
{
    Check_and_update_file_name(false);
    const QString path = Exclusion_List_File_Path(Trim_Str(m_ex_list_name_edit->text()));
    if (path.isEmpty() || !Write_Exclusion_Numbers(path, *m_ex_num_list_Data)) {
        Message(kFileError);
        return false;
    }
    return true;
}

void Exclusion_Wizard::Back_Btn()
{
    if (Busy())
        return;
    if (add_count == 1) {
        add_count = 0;
        m_st_msg->setText(message_info1);
        Show_Hide_Add_Screen_1(true);
        Show_Hide_First_Screen(false);
        m_exclusion_list->setFocus();
        return;
    }
    if (add_count == 2) {
        if (!back_flag) {
            Show_Name_Screen_Again();
            return;
        }
        if (!Show_YES_NO_MessageBox(kUnsavedNumbers))
            return;
        switch (Finish()) {
        case Finish_Result::Saved:
            add_count = 0;
            return;
        case Finish_Result::Failed:
            return; // the numbers stay on their screen
        case Finish_Result::Declined:
            Show_Name_Screen_Again();
            back_flag = true;
            return;
        }
        return;
    }
    if (update_count == 3) {
        if (back_flag) {
            if (!Show_YES_NO_MessageBox(kUnsavedNumbers))
                return;
            if (Finish() == Finish_Result::Failed)
                return;
        }
        back_flag = false;
        update_count = 0;
        Show_Lists_Screen();
    }
}

// Renaming -----------------------------------------------------------------------------------------

void Exclusion_Wizard::Update_ex_list_Name_Btn()
{
    if (Busy())
        return;
    Check_and_update_file_name(true);
}

void Exclusion_Wizard::Check_and_update_file_name(bool show_msg)
{
    // The name field holds the name as typed; the list's name is trimmed.
    const QString oldName = Trim_Str(m_ex_list_name_edit->text());
    const QString newName = m_ex_list_name_edit_2->text();
    if (update_count == 3)
        Update_Exclusion_List_Name_Fun(oldName, newName, show_msg);
    else
        Update_Exclusion_List_Name_Fun_Just_Name(oldName, newName, show_msg);
}

Exclusion_Wizard::Rename_Check Exclusion_Wizard::Check_New_Name(const QString &oldName, QString &newName,
                                                                bool show_msg)
{
    newName = Trim_Str(newName);
    if (newName.isEmpty()) {
        if (show_msg) {
            Message(Exclusion_Name_Fault_Text(Exclusion_Name_Fault::Empty), m_ex_list_name_edit_2);
            return Rename_Check::Refused;
        }
        newName = oldName;
    }
    const Exclusion_Name_Fault fault = Check_Exclusion_Name(newName);
    if (fault != Exclusion_Name_Fault::None) {
        Message(Exclusion_Name_Fault_Text(fault), m_ex_list_name_edit_2);
        return Rename_Check::Refused;
    }
    if (newName == oldName)
        return Rename_Check::Same;
    if (m_exclusion_list_Data->contains(newName)) {
        Message(QString::fromLatin1(Exclusion_Name_Taken_Text), m_ex_list_name_edit_2);
        return Rename_Check::Refused;
    }
    return Rename_Check::Go;
}

void Exclusion_Wizard::Show_Renamed(const QString &newName)
{
    m_ex_list_name_edit->setText(newName);
    m_ex_list_name_edit_2->clear();
    m_st_curr_use_ex_list->setText(newName);
}

bool Exclusion_Wizard::Update_Exclusion_List_Name_Fun(const QString &oldName, const QString &newNameIn, bool show_msg)
{
    QString newName = newNameIn;
    if (Check_New_Name(oldName, newName, show_msg) != Rename_Check::Go)
        return false;
    Check_Path_And_Create_Files();
    if (show_msg && !Show_YES_NO_MessageBox(kSure))
        return false;
    // The applied file keeps what it holds, only the name changes: changes
    // of the applied table that were not saved stay unsaved.
    QStringList avail;
    if (!Rename_Exclusion_List(oldName, newName, m_exclusion_list_Data->names(), avail)) {
        Message(kFileError);
        return false;
    }
    m_exclusion_list_Data->setNames(avail);
    QStringList applied = m_applied_axclusion_list_Data->names();
    if (Rename_First_Name(applied, oldName, newName))
        m_applied_axclusion_list_Data->setNames(applied);
    Show_Renamed(newName);
    return true;
}

bool Exclusion_Wizard::Update_Exclusion_List_Name_Fun_Just_Name(const QString &oldName, const QString &newNameIn,
                                                                bool show_msg)
{
    QString newName = newNameIn;
    if (Check_New_Name(oldName, newName, show_msg) != Rename_Check::Go)
        return false;
    if (show_msg && !Show_YES_NO_MessageBox(kSure))
        return false;
    Show_Renamed(newName);
    return true;
}

// Table and field handlers ----------------------------------------------------------------------

void Exclusion_Wizard::doubleClickInTable(QTableView *table)
{
    try {
        if (Busy())
            return;
        const QList<int> sel = Selected(table);
        if (sel.isEmpty())
            return;
        if (sel.size() > 1) {
            Message(kOnlyOne);
            return;
        }
        if (table == m_exclusion_list)
            OnUpdate();
        else if (table == m_applied_axclusion_list)
            Update_By_Applied_List();
        else if (table == m_ex_num_list)
            OnGetSelected();
    } catch (const std::exception &e) {
        logFailure("doubleClickInTable", e);
    }
}

void Exclusion_Wizard::controlTextDidChange(QObject *control)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit)
        return;
    const int cap = edit == m_loadnum_edit ? kNumberCap
                    : (edit == m_ex_list_name_edit || edit == m_ex_list_name_edit_2) ? kNameCap
                                                                                     : 0;
    if (cap > 0 && edit->text().size() > cap)
        edit->setText(Cap_Str_To_Length(edit->text(), cap));
}

void Exclusion_Wizard::controlTextDidEndEditing(QObject *control, int textMovement)
{
    try {
        if (control != m_loadnum_edit || textMovement != 16)
            return;
        if (Trim_Str(m_loadnum_edit->text()).isEmpty())
            return;
        Add_number_To_List();
    } catch (const std::exception &e) {
        logFailure("controlTextDidEndEditing", e);
    }
}

// Numbers --------------------------------------------------------------------------------------------

void Exclusion_Wizard::Add_Number_Btn() { Add_number_To_List(); }

void Exclusion_Wizard::Add_number_To_List()
{
    if (Busy())
        return;
    const QString number = Clean_Number_Candidate(m_loadnum_edit->text(), false);
    if (!Is_Admissible_Number(number)) {
        Message(kInvalidNumber, m_loadnum_edit);
        return;
    }
    if (Skip_Duplicate_Number(number)) {
        Message(kNumberExists, m_loadnum_edit);
        return;
    }
    back_flag = true;
    Create_Ex_Num_List(number);
    m_loadnum_edit->clear();
    m_loadnum_edit->setFocus();
}

bool Exclusion_Wizard::chk_and_insert_validation(const QString &text)
{
    const QString number = Clean_Number_Candidate(text, true);
    if (!Is_Admissible_Number(number) || Skip_Duplicate_Number(number))
        return false;
    back_flag = true;
    Create_Ex_Num_List(number);
    return true;
}

int Exclusion_Wizard::Add_Imported_Numbers(const QStringList &values)
{
    QStringList numbers;
    numbers.reserve(values.size());
    for (const QString &v : values) {
        QString n = Clean_Number_Candidate(v, true);
        if (Is_Admissible_Number(n))
            numbers.append(std::move(n));
    }
    const int added = Append_Numbers(numbers, true);
    if (added > 0)
        back_flag = true;
    return added;
}

bool Exclusion_Wizard::Skip_Duplicate_Number(const QString &number) const
{
    return m_ex_num_list_Data->containsNumber(number);
}

void Exclusion_Wizard::Update_Exclusion_Num_Count()
{
    m_st_num_count->setText(QStringLiteral("Total Numbers : %1").arg(m_ex_num_list_Data->count()));
}

void Exclusion_Wizard::Replace_Ex_Num(int index, const QString &number)
{
    m_ex_num_list_Data->replaceAt(index, ExclusionRow{number});
}

void Exclusion_Wizard::Browse_Btn()
{
    if (Busy())
        return;
    m_loadfile_edit->clear();
    const QString path = platform::UiServices::current().openPanel(
        QStringLiteral("Load Numbers"),
        {QStringLiteral("txt"), QStringLiteral("TXT"), QStringLiteral("rtf"), QStringLiteral("RTF"),
         QStringLiteral("csv"), QStringLiteral("CSV"), QStringLiteral("xlsx"), QStringLiteral("XLSX")});
    if (!path.isEmpty())
        m_loadfile_edit->setText(path);
}

void Exclusion_Wizard::Load_File_Btn()
{
    if (Busy())
        return;
    const QString path = m_loadfile_edit->text();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        Message(kSelectFile);
        return;
    }
    prev_list_item = m_ex_num_list_Data->count();
    if (QFileInfo(path).suffix().toLower() == QLatin1String("xlsx")) {
        // The sheet import dialog hands the chosen cells to
        // chk_and_insert_validation or Add_Imported_Numbers.
        Import_Excel *dialog = Import_Excel::defaultInstance();
        if (!dialog || dialog->Open_excel_Wnd(path, QStringLiteral("EX")) != 1)
            return;
        const int n = m_ex_num_list_Data->count();
        if (n == 0 || n == prev_list_item)
            Message(kImportedNothing);
        return;
    }
    Start_Number_Load(path, true);
}

void Exclusion_Wizard::Update_Number_Btn()
{
    if (Busy())
        return;
    const QList<int> sel = Checked_Number_Selection();
    if (sel.isEmpty())
        return;
    if (sel.size() > 1) {
        Message(kOnlyOne);
        return;
    }
    OnGetSelected();
}

void Exclusion_Wizard::OnGetSelected()
{
    if (m_ex_num_list_Data->isEmpty())
        return;
    const QList<int> sel = Selected(m_ex_num_list);
    if (sel.isEmpty())
        return;
    const int index = sel.first();
    const QString number = Trim_Str(m_ex_num_list_Data->at(index).Number);
    Update_m_ex_num_str->setText(number);
    Update_m_s_number->setText(number);
    Update_m_ex_num_index->setText(QString::number(index));
    const int code = platform::runModal(*Update_Excl_Num_Window);
    Update_Excl_Num_Window->hide();
    if (code == 1)
        back_flag = true;
}

void Exclusion_Wizard::Remove_Number_Btn()
{
    if (Busy())
        return;
    const QList<int> sel = Checked_Number_Selection();
    if (sel.isEmpty())
        return;
    Show_Create_Modeless();
    m_ex_num_list_Data->removeAt(sel);
    back_flag = true;
    if (!m_ex_num_list_Data->isEmpty())
        m_ex_num_list->selectRow(0);
    Update_Exclusion_Num_Count();
    m_ex_num_list->setFocus();
    Hide_Destroy_Modeless();
}

void Exclusion_Wizard::Export_Number_Btn()
{
    if (Busy())
        return;
    if (m_ex_num_list_Data->isEmpty()) {
        Message(kNumbersEmpty);
        return;
    }
    QString path = platform::UiServices::current().savePanel(
        QStringLiteral("Export"), {QStringLiteral("txt"), QStringLiteral("xlsx")},
        QStringLiteral("Exclusion Numbers.txt"));
    if (path.isEmpty())
        return;
    Show_Create_Modeless();
    bool written = false;
    try {
        path = Exclusion_Export_Path(path);
        {
            std::lock_guard<std::mutex> lock(g_state_mutex);
            Export_File_Path = path;
        }
        written = Write_Exclusion_Export(path, *m_ex_num_list_Data);
    } catch (const std::exception &e) {
        logFailure("Export_Number_Btn", e);
        written = false;
    }
    Hide_Destroy_Modeless();
    if (!written) {
        Message(kFileError);
        return;
    }
    raise();
    activateWindow();
    platform::runModal(*Open_Export_Files);
    Open_Export_Files->hide();
}

// Update_Ex_Num ------------------------------------------------------------------------------------

Update_Ex_Num::Update_Ex_Num(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Update_Ex_Num"));
    setWindowTitle(tr("Update Number"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(tr("Number:"), this));
    m_ex_num_str = field(QStringLiteral("m_ex_num_str"), this);
    lay->addWidget(m_ex_num_str);
    setOpeningFocus(m_ex_num_str);
    m_s_number = field(QStringLiteral("m_s_number"), this);
    m_s_number->hide();
    m_ex_num_index = field(QStringLiteral("m_ex_num_index"), this);
    m_ex_num_index->hide();
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelPressed"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKPressed"));
    ok->setDefault(true);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    lay->addLayout(row);
    setMinimumWidth(300);
    connect(ok, &QPushButton::clicked, this, [this] { OKPressed(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(m_ex_num_str, &QLineEdit::textChanged, this, [this] { controlTextDidChange(m_ex_num_str); });
}

void Update_Ex_Num::OKPressed()
{
    const QString text = m_ex_num_str->text();
    if (text == m_s_number->text()) {
        done(1);
        return;
    }
    const QString number = Clean_Number_Candidate(text, false);
    if (!Is_Admissible_Number(number)) {
        Show_MessageBox(kInvalidNumber);
        m_ex_num_str->setFocus();
        return;
    }
    Exclusion_Wizard *w = Exclusion_wnd;
    if (w && w->Skip_Duplicate_Number(number)) {
        Show_MessageBox(kNumberExists);
        m_ex_num_str->setFocus();
        return;
    }
    bool ok = false;
    const int index = m_ex_num_index->text().toInt(&ok);
    if (w && ok)
        w->Replace_Ex_Num(index, number);
    m_ex_num_str->clear();
    m_s_number->clear();
    m_ex_num_index->clear();
    done(1);
}

void Update_Ex_Num::CancelPressed()
{
    m_ex_num_str->clear();
    m_s_number->clear();
    m_ex_num_index->clear();
    done(0);
}

void Update_Ex_Num::controlTextDidChange(QObject *control)
{
    if (control != m_ex_num_str)
        return;
    if (m_ex_num_str->text().size() > kNumberCap)
        m_ex_num_str->setText(Cap_Str_To_Length(m_ex_num_str->text(), kNumberCap));
}
