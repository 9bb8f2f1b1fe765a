#include "sheet_import/ui/Import_Excel.h"

#include "core/Globals.h"
#include "core/List_Import_Target.h"
#include "core/Number_Admission.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/List_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "sheet_import/Column_Choice_List.h"
#include "sheet_import/ui/Sheet_Dialog_Parts.h"
#include "sheet_import/ui/Sheet_Import_Targets.h"
#include "sheet_import/ui/Sheet_Import_Work.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

Import_Excel *g_instance = nullptr;

void logFailure(const char *where, const std::exception &e)
{
    Show_NSLog_Message(QStringLiteral("%1: %2").arg(QLatin1String(where), QString::fromUtf8(e.what())));
}

List_Import_Target *mainWindowOfMode(const QString &mode)
{
    if (mode == QLatin1String("AND"))
        return List_Import_Target_Of(false);
    if (mode == QLatin1String("GSM"))
        return List_Import_Target_Of(true);
    return nullptr;
}

} // namespace

Import_Excel::Import_Excel(QWidget *parent) : platform::ModalDialog(parent), m_default(g_instance, this)
{
    setObjectName(QStringLiteral("Import_Excel"));
    setWindowTitle(QStringLiteral("Import from Spreadsheet"));
    setCancelCode(0);

    file_path = new QLineEdit(this);
    file_path->setObjectName(QStringLiteral("file_path"));
    Show_As_Read_Only(file_path);
    Sheet_ComboBox = new QComboBox(this);
    Sheet_ComboBox->setObjectName(QStringLiteral("Sheet_ComboBox"));
    contains_header = new QCheckBox(QStringLiteral("The first row holds column titles"), this);
    contains_header->setObjectName(QStringLiteral("contains_header"));
    ListData = new Column_Choice_List(QStringLiteral("Import"), QStringLiteral("Column Title"), this);
    ColList = Make_Column_Choice_Table(ListData, this);
    Style_Table_Header(ColList);

    auto *select = new QPushButton(QStringLiteral("Select All"), this);
    select->setObjectName(QStringLiteral("Select_ALL"));
    auto *clear = new QPushButton(QStringLiteral("Clear All"), this);
    clear->setObjectName(QStringLiteral("Clear_All"));
    ok_btn = new QPushButton(QStringLiteral("OK"), this);
    ok_btn->setObjectName(QStringLiteral("OK"));
    cancel_btn = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_btn->setObjectName(QStringLiteral("Cancel"));
    for (QPushButton *b : {select, clear, ok_btn, cancel_btn})
        b->setAutoDefault(false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Spreadsheet file:"), this), 0, 0);
    fields->addWidget(file_path, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Sheet:"), this), 1, 0);
    fields->addWidget(Sheet_ComboBox, 1, 1);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(select);
    listButtons->addWidget(clear);
    listButtons->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_btn);
    buttons->addWidget(ok_btn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(contains_header);
    layout->addWidget(new QLabel(QStringLiteral("Tick the columns to import:"), this));
    layout->addWidget(ColList, 1);
    layout->addLayout(listButtons);
    layout->addLayout(buttons);
    resize(520, 460);

    plz_wait_Window = new PleaseWait_Modeless(this);
    m_work = std::make_unique<Sheet_Import_Work>(plz_wait_Window);

    connect(select, &QPushButton::clicked, this, [this] { Select_ALL_Pressed(); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear_All_Pressed(); });
    connect(ok_btn, &QPushButton::clicked, this, [this] { OKPressed(); });
    connect(cancel_btn, &QPushButton::clicked, this, [this] { CancelPressed(); });
    Connect_User_Choice(Sheet_ComboBox, this, m_fillingSheets, [this](int index) { Sheet_Selection_Changed(index); });
}

Import_Excel::~Import_Excel() { m_work.reset(); }

Import_Excel *Import_Excel::defaultInstance() { return g_instance; }

bool Import_Excel::Busy() const { return m_work->Busy() || !m_pendingLoad.isEmpty(); }

int Import_Excel::Open_excel_Wnd(const QString &path, const QString &mode, bool clearFirst)
{
    int code = 1;
    try {
        Load_Mode_str = mode;
        m_clearFirst = clearFirst;
        Excel_Sheet_Number = 1;
        file_path->setText(path);
        contains_header->setChecked(true);
        ListData->clear();
        m_fillingSheets = true;
        Sheet_ComboBox->clear();
        m_fillingSheets = false;
        excel_content.clear();
        m_importing = false;
        // The workbook is read once the dialog shows, under its sheet.
        m_pendingLoad = path;
        code = platform::runModal(*this);
        hide();
    } catch (const std::exception &e) {
        logFailure("Open_excel_Wnd", e);
        code = 1;
    }
    m_pendingLoad.clear();
    m_work->Abandon();
    m_work->Release();
    m_target.reset();
    excel_content.clear();
    // The unpacked workbook holds the user's numbers: it goes with the dialog.
    SpreadsheetWriter::Release_Data();
    return code;
}

void Import_Excel::showEvent(QShowEvent *event)
{
    platform::ModalDialog::showEvent(event);
    if (m_pendingLoad.isEmpty())
        return;
    // After the window has been mapped, so the please-wait sheet sits on it.
    QTimer::singleShot(0, this, [this] {
        const QString path = std::exchange(m_pendingLoad, QString());
        if (!path.isEmpty() && isVisible())
            Load_file_Func(path);
    });
}

void Import_Excel::Load_file_Func(const QString &path)
{
    try {
        m_fillingSheets = true;
        Sheet_ComboBox->clear();
        m_fillingSheets = false;
        m_work->Load(path, [this](const Loaded_Sheets &sheets) {
            const int first = First_Shown_Sheet(sheets);
            if (!Fill_Sheet_List(Sheet_ComboBox, m_fillingSheets, sheets, first)) {
                Close_Unreadable(sheets.fault);
                return;
            }
            Sheet_Selection_Changed(first);
        });
    } catch (const std::exception &e) {
        logFailure("Load_file_Func", e);
    }
}

void Import_Excel::Sheet_Selection_Changed(int index)
{
    if (index < 0 || m_importing)
        return;
    try {
        const auto unreadable = [this](Workbook_Fault fault) { Close_Unreadable(fault); };
        Read_Chosen_Header(*m_work, index, unreadable, [this](const Sheet_Header &header) {
            excel_content = header.titles;
            // No header row: the column list stays as it was.
            if (header.titles.isEmpty())
                return;
            ListData->setTitles(header.titles.first(), false);
            ColList->scrollToTop();
        });
    } catch (const std::exception &e) {
        logFailure("Sheet_ComboBox", e);
    }
}

void Import_Excel::Close_Unreadable(Workbook_Fault fault)
{
    Tell_Unreadable(file_path->text(), fault);
    m_work->Abandon();
    excel_content.clear();
    done(0);
}

void Import_Excel::Select_ALL_Pressed()
{
    if (!Busy())
        ListData->setAll(true);
}

void Import_Excel::Clear_All_Pressed()
{
    if (!Busy())
        ListData->setAll(false);
}

bool Import_Excel::Check_For_One_Extension_Selection() const { return !ListData->tickedRows().isEmpty(); }

bool Import_Excel::Get_Selection_State(int index) const { return ListData->ticked(index); }

void Import_Excel::OKPressed()
{
    try {
        if (Busy() || !Column_Choice_Made(*ListData))
            return;
        Insert_file_Func(file_path->text());
        excel_content.clear();
    } catch (const std::exception &e) {
        logFailure("OKPressed", e);
    }
}

void Import_Excel::CancelPressed()
{
    // An import under way ends by itself (its rows are in the list already).
    if (m_importing)
        return;
    m_work->Abandon();
    excel_content.clear();
    done(0);
}

void Import_Excel::Insert_file_Func(const QString &path)
{
    Q_UNUSED(path); // the rows come from the workbook loaded when the dialog opened
    try {
        Reset_Import_Counts();
        for (List_Import_Target *w : {List_Import_Target_Of(false), List_Import_Target_Of(true)})
            if (w)
                w->Set_Prev_List_Item(w->nsListDataObject()->count());
        m_target = Sheet_Import_Target::For_Mode(Load_Mode_str, m_clearFirst);
        if (!m_target) {
            Show_NSLog_Message(QStringLiteral("Import_Excel: no list for mode %1").arg(Load_Mode_str));
            done(1);
            return;
        }
        m_importing = true;
        const bool skipTitles = contains_header->isChecked();
        // A main list's numbers are cleaned and tested on the reading thread.
        m_work->Read_Rows(
            Excel_Sheet_Number, ListData->tickedRows(), -1,
            [skipTitles, counts = m_target->Counts()](const SheetRowCells &cells, qsizetype row,
                                                      const std::function<bool(QString &&)> &give) {
                if (skipTitles && row == 0)
                    return;
                for (const SheetCell &c : cells) {
                    QString value = counts ? Admit_Sheet_Number(c.text, *counts) : c.text;
                    if (!value.isEmpty() && !give(std::move(value)))
                        return;
                }
            },
            [this](const QStringList &cells) {
                if (m_target)
                    m_target->Take(cells);
            },
            [this](Sheet_Read result, qsizetype rows) { Import_Ended(result, rows); });
    } catch (const std::exception &e) {
        logFailure("Insert_file_Func", e);
        m_importing = false;
        done(1);
    }
}

void Import_Excel::Import_Ended(Sheet_Read result, qsizetype rows)
{
    try {
        const bool read = result == Sheet_Read::Read;
        if (m_target)
            m_target->Finish(read);
        m_target.reset();
        m_importing = false;
        // The exclusion wizard and the templates window tell their own.
        Report_Main_List_Import(mainWindowOfMode(Load_Mode_str), result, rows);
    } catch (const std::exception &e) {
        logFailure("Insert_file_Func", e);
    }
    m_importing = false;
    done(1);
}
