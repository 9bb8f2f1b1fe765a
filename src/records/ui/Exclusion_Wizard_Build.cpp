#include "records/ui/Exclusion_Wizard.h"

#include "core/Ombrix_Links.h"
#include "core/Recipient_List.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "records/ui/Exclusion_Wizard_Pieces.h"
#include "records/ui/Export_Dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

using namespace exclusion_wizard;

namespace {

// The lists and numbers take the window's height; the name screen's spacer
// only what they leave.
constexpr int kPaneStretch = 1000;

} // namespace

void Exclusion_Wizard::Build_Window()
{
    auto *root = new QVBoxLayout(this);
    Build_Message_Box(root);
    Build_Name_Screen(root);
    Build_Lists_Screen(root);
    Build_Numbers_Screen(root);
    // The name screen has no pane: its controls stay at the top.
    root->addStretch(1);
    Build_Steps(root);

    plz_wait_Window = new PleaseWait_Modeless(this);
    Open_Export_Files = new Open_Export_Log(this);
    Update_Excl_Num_Window = new Update_Ex_Num(this);
    Update_m_ex_num_str = Update_Excl_Num_Window->m_ex_num_str;
    Update_m_s_number = Update_Excl_Num_Window->m_s_number;
    Update_m_ex_num_index = Update_Excl_Num_Window->m_ex_num_index;
    resize(780, 560);
    Connect_Controls();
}

// The explanation over the lists and name screens.
void Exclusion_Wizard::Build_Message_Box(QVBoxLayout *root)
{
    m_st_msg_gp_box = new QGroupBox(this);
    m_st_msg_gp_box->setObjectName(QStringLiteral("m_st_msg_gp_box"));
    auto *msgLay = new QVBoxLayout(m_st_msg_gp_box);
    m_st_msg = label(QStringLiteral("m_st_msg"), message_info1, m_st_msg_gp_box);
    m_st_msg->setWordWrap(true);
    m_st_msg->setTextFormat(Qt::PlainText);
    msgLay->addWidget(m_st_msg);
    root->addWidget(m_st_msg_gp_box);
}

// The name screen: the name field and its example.
void Exclusion_Wizard::Build_Name_Screen(QVBoxLayout *root)
{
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
}

// The lists screen: every list, the move buttons, the applied lists, and
// the buttons under them.
void Exclusion_Wizard::Build_Lists_Screen(QVBoxLayout *root)
{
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
}

// The numbers screen: the list's name, its rename box, and its numbers with
// the ways to load, type, change, remove and export them.
void Exclusion_Wizard::Build_Numbers_Screen(QVBoxLayout *root)
{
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
}

// The support link and the step buttons under every screen.
void Exclusion_Wizard::Build_Steps(QVBoxLayout *root)
{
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
}

// What each button, field and table does.
void Exclusion_Wizard::Connect_Controls()
{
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
