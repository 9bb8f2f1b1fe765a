#include "records/ui/Templates.h"

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/UiServices.h"
#include "records/Record_Lists.h"
#include "records/ui/Export_Dialogs.h"
#include "records/ui/UpdateTemp.h"
#include "sheet_import/ui/Import_Excel.h"
#include "core/Main_Windows.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>
#include <exception>

Templates *Template_Window = nullptr;

namespace {

Templates *Template_DefaultInstance = nullptr;

const QString kEmpty = QStringLiteral("Templates list is empty.");
const QString kSelectOne = QStringLiteral("Please select at least one record from the templates list to continue.");
const QString kImportNothing =
    QStringLiteral("Either file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
                   "Items are skipped because of duplicate template already exists in list.");

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

} // namespace

Templates::Templates(QWidget *parent) : Records_Window(parent)
{
    setObjectName(QStringLiteral("Templates"));
    setWindowTitle(QStringLiteral("Templates"));
    resize(760, 560);
    m_rows = new Template_List(this);
    m_rows->setObjectName(QStringLiteral("nsTemplateListData"));
    auto *layout = new QVBoxLayout(this);
    QTableView *table = Make_Records_Table(m_rows);
    table->setObjectName(QStringLiteral("idTemplateList"));
    layout->addWidget(table, 1);

    auto *counts = new QHBoxLayout;
    _templ_list_count = new QLabel(QStringLiteral("Total Items : 0"), this);
    _templ_list_count->setObjectName(QStringLiteral("_templ_list_count"));
    counts->addWidget(_templ_list_count);
    counts->addStretch();
    counts->addWidget(Make_Email_Link());
    layout->addLayout(counts);

    auto *buttons = new QHBoxLayout;
    m_add_btn = Make_Button(tr("Add"), "m_add_btn");
    m_update_btn = Make_Button(tr("Update"), "m_update_btn");
    m_clear_sel_btn = Make_Button(tr("Clear Selected"), "m_clear_sel_btn");
    m_clear_all_btn = Make_Button(tr("Clear All"), "m_clear_all_btn");
    m_use_temp_btn = Make_Button(tr("Use Template"), "m_use_temp_btn");
    m_import_btn = Make_Button(tr("Import"), "m_import_btn");
    m_export_btn = Make_Button(tr("Export"), "m_export_btn");
    m_cancel_btn = Make_Button(tr("Close"), "m_cancel_btn");
    for (QPushButton *b : {m_add_btn, m_update_btn, m_clear_sel_btn, m_clear_all_btn, m_use_temp_btn, m_import_btn,
                           m_export_btn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_cancel_btn);
    layout->addLayout(buttons);
    connect(m_add_btn, &QPushButton::clicked, this, [this] { AddNew_Btn(); });
    connect(m_update_btn, &QPushButton::clicked, this, [this] { Update_Btn(); });
    connect(m_clear_sel_btn, &QPushButton::clicked, this, [this] { Clear_Sel_Btn(); });
    connect(m_clear_all_btn, &QPushButton::clicked, this, [this] { Clear_All_Btn(); });
    connect(m_use_temp_btn, &QPushButton::clicked, this, [this] { Use_template_Btn(); });
    connect(m_import_btn, &QPushButton::clicked, this, [this] { Import_Btn(); });
    connect(m_export_btn, &QPushButton::clicked, this, [this] { Export_Btn(); });
    connect(m_cancel_btn, &QPushButton::clicked, this, [this] { Cancel_Btn(); });
    connect(table, &QTableView::clicked, this, [this] { clickTable(); });
    connect(table, &QTableView::doubleClicked, this, [this] { doubleClickInTable(); });

    Export_Opt_Wnd = new Export_Option(this);
    Open_Export_Files = new Open_Export_Log(this);
    Update_temp_Window = new UpdateTemp(this);

    if (!Template_DefaultInstance)
        Template_DefaultInstance = this;
    if (!Template_Window)
        Template_Window = this;
}

Templates::~Templates()
{
    if (m_import)
        m_import->Abandon();
    if (Template_Window == this)
        Template_Window = nullptr;
    if (Template_DefaultInstance == this)
        Template_DefaultInstance = nullptr;
}

Templates *Templates::defaultInstance() { return Template_DefaultInstance; }

void Templates::Bind_Composers(QPlainTextEdit *modemComposer, QLabel *modemCount, QPlainTextEdit *androidComposer,
                               QLabel *androidCount)
{
    GSM_Update_Composer_Msg = modemComposer;
    GSM_Update_Composer_Msg_Count = modemCount;
    Update_Composer_Msg = androidComposer;
    Update_Composer_Msg_Count = androidCount;
}

QPlainTextEdit *Templates::Composer_Of_Mode() const
{
    switch (Current_Main_Window()) {
    case Main_Window::Modem: return GSM_Update_Composer_Msg;
    case Main_Window::Android: return Update_Composer_Msg;
    case Main_Window::None: break;
    }
    return nullptr;
}

QLabel *Templates::Composer_Count_Of_Mode() const
{
    switch (Current_Main_Window()) {
    case Main_Window::Modem: return GSM_Update_Composer_Msg_Count;
    case Main_Window::Android: return Update_Composer_Msg_Count;
    case Main_Window::None: break;
    }
    return nullptr;
}

void Templates::Open_Template_Wnd()
{
    try {
        LoadItems_templates();
        // The window opens at once: the rows arrive in batches while it is shown.
        platform::runModal(*this);
        hide();
        // The rows live while the window is open.
        m_rows->clear();
        Update_Template_List_Count();
    } catch (const std::exception &e) {
        logFailure("Open_Template_Wnd", e);
    }
}

Record_Read Templates::Load_Thread(const QString &path, const std::atomic<int> &stop,
                                   const std::function<bool(std::vector<QString> &&)> &give)
{
    return Read_Template_Batches(path, &stop, give);
}

void Templates::LoadItems_templates()
{
    m_rows->clear();
    Update_Template_List_Count();
    QPointer<Templates> self(this);
    auto steps = Load_Steps<QString>();
    steps.read = [path = Templates_Path](const std::atomic<int> &stop, const auto &give) {
        return Load_Thread(path, stop, give);
    };
    steps.apply = [self](std::vector<QString> &texts) {
        if (self)
            self->Take_Templates(texts);
    };
    steps.finish = [self](Record_Read result) {
        if (self)
            self->End_Load(result);
    };
    Begin_Load(Start_Batch_Load(std::move(steps)), {m_add_btn, m_update_btn, m_clear_sel_btn, m_clear_all_btn,
                                                     m_use_temp_btn, m_import_btn, m_export_btn, m_cancel_btn});
}

void Templates::Take_Templates(std::vector<QString> &texts)
{
    try {
        m_rows->appendUnique(std::move(texts));
        Update_Template_List_Count();
    } catch (const std::exception &e) {
        logFailure("LoadItems_templates", e);
    }
}

void Templates::Update_Template_List_Count()
{
    _templ_list_count->setText(QStringLiteral("Total Items : %1").arg(m_rows->count()));
    m_table->viewport()->update();
}

bool Templates::Check_Duplicate_Template(const QString &text) const
{
    try {
        return m_rows->Is_Duplicate(text);
    } catch (const std::exception &e) {
        logFailure("Check_Duplicate_Template", e);
        return false;
    }
}

void Templates::Create_Template_List(const QString &text)
{
    const QString t = Make_Template_Text(text);
    if (t.isEmpty())
        return;
    m_rows->append(t);
    Mark_Changed();
    Update_Template_List_Count();
}

bool Templates::Add_Imported_Template(const QString &text)
{
    // Many cells come one after another: the opener reloads the table once.
    const QString t = Make_Template_Text(text);
    if (t.isEmpty() || Check_Duplicate_Template(t))
        return false;
    m_rows->appendQuiet(t);
    Mark_Changed();
    return true;
}

void Templates::Replace_Template(int index, const QString &text)
{
    if (index < 0 || index >= m_rows->count())
        return;
    m_rows->replaceAt(index, text);
    Mark_Changed();
    Update_Template_List_Count();
}

bool Templates::Write_Template_file()
{
    Check_Path_And_Create_Files();
    return Rewrite_Templates_File(Templates_Path, m_rows->count(), [this](qsizetype i) { return m_rows->at(int(i)); });
}

void Templates::Run_Editor(const QString &title)
{
    Update_temp_Window->setWindowTitle(title);
    platform::runModal(*Update_temp_Window);
    Update_temp_Window->hide();
}

void Templates::AddNew_Btn()
{
    if (Current_Load_State() == Load_State::Loading)
        return;
    Update_temp_Window->Set_Template(QString(), QString());
    Run_Editor(QStringLiteral("Add Templates"));
}

void Templates::Update_Btn()
{
    if (Current_Load_State() == Load_State::Loading)
        return;
    if (m_rows->isEmpty()) {
        Show_MessageBox(QStringLiteral("Templates number list is empty."));
        return;
    }
    int selected = 0;
    if (!Selection_For_Action(m_rows->count(), QString(), kSelectOne, nullptr, &selected))
        return;
    if (selected > 1) {
        Show_MessageBox(QStringLiteral("Please select only one record to update."));
        return;
    }
    if (Trim_Str(m_rows->at(First_Selected_Row())).isEmpty()) {
        Show_MessageBox(kSelectOne);
        m_table->setFocus();
        return;
    }
    OnGetSelected();
}

void Templates::doubleClickInTable()
{
    if (Current_Load_State() == Load_State::Loading)
        return;
    int selected = 0;
    Selected_Mask(m_rows->count(), &selected);
    if (selected == 0)
        return;
    if (selected > 1) {
        Show_MessageBox(QStringLiteral("Please select only one record to update."));
        return;
    }
    OnGetSelected();
}

void Templates::OnGetSelected()
{
    const int i = First_Selected_Row();
    if (m_rows->isEmpty() || i < 0 || i >= m_rows->count())
        return;
    Update_temp_Window->Set_Template(m_rows->at(i), QString::number(i));
    Run_Editor(QStringLiteral("Update Templates"));
}

void Templates::Clear_Sel_Btn()
{
    try {
        Clear_Selected(
            m_rows->count(), kEmpty, kSelectOne, [this](const std::vector<char> &mask) { m_rows->removeFlagged(mask); },
            [this] { Update_Template_List_Count(); });
    } catch (const std::exception &e) {
        Hide_Destroy_Modeless();
        logFailure("Clear_Sel_Btn", e);
    }
}

void Templates::Clear_All_Btn()
{
    try {
        Clear_All(
            m_rows->count(), QStringLiteral("Templates items list is empty."),
            [] {
                Check_Path_And_Create_Files();
                return Rewrite_Templates_File(Templates_Path, QStringList());
            },
            [this] {
                m_rows->clear();
                Update_Template_List_Count();
            });
    } catch (const std::exception &e) {
        Hide_Destroy_Modeless();
        logFailure("Clear_All_Btn", e);
    }
}

void Templates::Use_template_Btn()
{
    int selected = 0;
    if (!Selection_For_Action(m_rows->count(), kEmpty, kSelectOne, nullptr, &selected))
        return;
    if (selected > 1) {
        Show_MessageBox(QStringLiteral("Please select only one record."));
        return;
    }
    try {
        QPlainTextEdit *composer = Composer_Of_Mode();
        QLabel *count = Composer_Count_Of_Mode();
        if (!composer)
            return;
        const QString t = m_rows->at(First_Selected_Row());
        QTextCursor cursor = composer->textCursor();
        const int selectedLength = cursor.selectionEnd() - cursor.selectionStart();
        qsizetype n = composer->toPlainText().size() + t.size() - selectedLength;
        if (n > Record_Message_Cap) {
            if (!Show_YES_NO_MessageBox(QStringLiteral(
                    "Maximum characters limit is 1600.\r\n\r\nPress 'Yes to continue to composer window and it will "
                    "show first 1600 characters of your message otherwise press 'No''")))
                return;
        }
        cursor.insertText(t);
        composer->setTextCursor(cursor);
        const QString text = composer->toPlainText();
        if (text.size() > Record_Message_Cap)
            composer->setPlainText(Cap_Str_To_Length(text, Record_Message_Cap));
        n = composer->toPlainText().size();
        if (count)
            count->setText(QStringLiteral("%1 Characters").arg(n));
        Show_MessageBox(QStringLiteral("Selected template message has been moved to Message Composer window of Software."));
    } catch (const std::exception &e) {
        logFailure("Use_template_Btn", e);
    }
}

void Templates::Import_Btn()
{
    try {
        if (Current_Load_State() == Load_State::Loading || m_import)
            return;
        const QString path = platform::UiServices::current().openPanel(
            QStringLiteral("Import Templates"),
            {QStringLiteral("txt"), QStringLiteral("TXT"), QStringLiteral("rtf"), QStringLiteral("RTF"),
             QStringLiteral("csv"), QStringLiteral("CSV"), QStringLiteral("xlsx"), QStringLiteral("XLSX")});
        if (path.isEmpty())
            return;
        prev_list_item = m_rows->count();
        if (QFileInfo(path).suffix().toLower() == QLatin1String("xlsx")) {
            // The sheet import dialog hands every chosen cell to Add_Imported_Template.
            Import_Excel *dialog = Import_Excel::defaultInstance();
            const int code = dialog ? dialog->Open_excel_Wnd(path, QStringLiteral("TEMP")) : 0;
            m_rows->reloadData();
            Update_Template_List_Count();
            if (code == 1 && (m_rows->isEmpty() || m_rows->count() == prev_list_item))
                Show_MessageBox(kImportNothing);
            return;
        }
        Import_File(path);
    } catch (const std::exception &e) {
        logFailure("Import_Btn", e);
    }
}

void Templates::Import_File(const QString &path)
{
    Show_Create_Modeless();
    QPointer<Templates> self(this);
    auto steps = Load_Steps<QString>();
    steps.read = [path](const std::atomic<int> &stop, const auto &give) {
        return Read_Template_Import_Batches(path, &stop, give);
    };
    steps.apply = [self](std::vector<QString> &texts) {
        if (!self)
            return;
        if (self->m_rows->appendUnique(std::move(texts)) > 0)
            self->Mark_Changed();
        self->Update_Template_List_Count();
    };
    steps.finish = [self](Record_Read result) {
        if (self)
            self->Import_Finished(result);
    };
    m_import = Start_Batch_Load(std::move(steps));
}

void Templates::Import_Finished(Record_Read result)
{
    m_import.reset();
    Hide_Destroy_Modeless();
    if (result == Record_Read::Unreadable) {
        Show_MessageBox(QStringLiteral("Please select a valid file."));
        return;
    }
    if (result != Record_Read::Stopped && (m_rows->isEmpty() || m_rows->count() == prev_list_item))
        Show_MessageBox(kImportNothing);
}

void Templates::Export_Btn()
{
    try {
        Export_Request r;
        r.kind = Export_Kind::Templates;
        r.rows.count = m_rows->count();
        r.rows.row = [this](qsizetype i) { return Export_Row{QString(), m_rows->at(int(i)), QString(), QString(), QString()}; };
        r.empty_message = kEmpty;
        r.window = this;
        r.focus_table = [this] { m_table->setFocus(); };
        r.show_wait = [this] { Show_Create_Modeless(); };
        r.hide_wait = [this] { Hide_Destroy_Modeless(); };
        Run_Export_Frame(r, *Export_Opt_Wnd, nullptr, *Open_Export_Files);
    } catch (const std::exception &e) {
        logFailure("Export_Btn", e);
    }
}

void Templates::Cancel_Btn()
{
    try {
        Close_With_Rewrite([this] { return Write_Template_file(); });
    } catch (const std::exception &e) {
        logFailure("Cancel_Btn", e);
        done(0);
    }
}
