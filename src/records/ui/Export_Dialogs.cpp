#include "records/ui/Export_Dialogs.h"

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "core/Globals.h"
#include "core/Ombrix_Links.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace {

QPushButton *Add_Buttons(QDialog *dialog, QVBoxLayout *layout, const char *okName, const char *cancelName)
{
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(QObject::tr("Cancel"), dialog);
    cancel->setObjectName(QLatin1String(cancelName));
    auto *ok = new QPushButton(QObject::tr("OK"), dialog);
    ok->setObjectName(QLatin1String(okName));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    return cancel;
}

QHash<int, Status_Export_Option::Statuses_Source> &Sources()
{
    static QHash<int, Status_Export_Option::Statuses_Source> s;
    return s;
}

} // namespace

// --- Export_Option ------------------------------------------------------------

Export_Option::Export_Option(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Export_Option"));
    setWindowTitle(tr("Export"));
    auto *layout = new QVBoxLayout(this);
    _export_in_txt = new QRadioButton(tr("Text file (TXT)"), this);
    _export_in_txt->setObjectName(QStringLiteral("_export_in_txt"));
    _export_in_html = new QRadioButton(tr("Web page (HTML)"), this);
    _export_in_html->setObjectName(QStringLiteral("_export_in_html"));
    _export_in_Xlsx = new QRadioButton(tr("Spreadsheet (XLSX)"), this);
    _export_in_Xlsx->setObjectName(QStringLiteral("_export_in_Xlsx"));
    for (QRadioButton *r : {_export_in_txt, _export_in_html, _export_in_Xlsx}) {
        r->setAutoExclusive(false);
        layout->addWidget(r);
    }
    _export_in_txt->setChecked(true);
    connect(_export_in_txt, &QRadioButton::clicked, this, [this] { Export_In_Text_RD(); });
    connect(_export_in_html, &QRadioButton::clicked, this, [this] { Export_In_Html_RD(); });
    connect(_export_in_Xlsx, &QRadioButton::clicked, this, [this] { Export_In_Xlsx_RD(); });
    QPushButton *cancel = Add_Buttons(this, layout, "OKPressed", "CancelPressed");
    connect(cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(findChild<QPushButton *>(QStringLiteral("OKPressed")), &QPushButton::clicked, this, [this] { OKPressed(); });
}

void Export_Option::Select(int mode)
{
    SENT_EXPORT_MODE = mode;
    _export_in_txt->setChecked(mode == 0);
    _export_in_html->setChecked(mode == 1);
    _export_in_Xlsx->setChecked(mode == 2);
}

void Export_Option::Export_In_Text_RD() { Select(0); }
void Export_Option::Export_In_Html_RD() { Select(1); }
void Export_Option::Export_In_Xlsx_RD() { Select(2); }

void Export_Option::OKPressed()
{
    const int chosen = SENT_EXPORT_MODE.load();
    Select(0);
    SENT_EXPORT_MODE = chosen;
    done(1);
}

void Export_Option::CancelPressed()
{
    Select(0);
    done(0);
}

// --- Status_Export_Option -------------------------------------------------------

Status_Export_Option::Status_Export_Option(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Status_Export_Option"));
    setWindowTitle(tr("Export"));
    auto *layout = new QVBoxLayout(this);
    _export_Al = new QRadioButton(tr("All"), this);
    _export_Al->setObjectName(QStringLiteral("_export_Al"));
    _export_Sent = new QRadioButton(tr("Sent"), this);
    _export_Sent->setObjectName(QStringLiteral("_export_Sent"));
    _export_Not_Sent = new QRadioButton(tr("Not sent"), this);
    _export_Not_Sent->setObjectName(QStringLiteral("_export_Not_Sent"));
    for (QRadioButton *r : {_export_Al, _export_Sent, _export_Not_Sent}) {
        r->setAutoExclusive(false);
        layout->addWidget(r);
    }
    _export_Al->setChecked(true);
    connect(_export_Al, &QRadioButton::clicked, this, [this] { Export_All_RD(); });
    connect(_export_Sent, &QRadioButton::clicked, this, [this] { Export_Sent_RD(); });
    connect(_export_Not_Sent, &QRadioButton::clicked, this, [this] { Export_Not_Sent_RD(); });
    QPushButton *cancel = Add_Buttons(this, layout, "OKPressed", "CancelPressed");
    connect(cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(findChild<QPushButton *>(QStringLiteral("OKPressed")), &QPushButton::clicked, this, [this] { OKPressed(); });
}

void Status_Export_Option::Set_Statuses_Source(int which, Statuses_Source source)
{
    Sources().insert(which, std::move(source));
}

void Status_Export_Option::Select(int mode)
{
    Status_EXPORT_MODE = mode;
    _export_Al->setChecked(mode == 0);
    _export_Sent->setChecked(mode == 1);
    _export_Not_Sent->setChecked(mode == 2);
}

void Status_Export_Option::Export_All_RD() { Select(0); }
void Status_Export_Option::Export_Sent_RD() { Select(1); }
void Status_Export_Option::Export_Not_Sent_RD() { Select(2); }

void Status_Export_Option::OKPressed()
{
    const int which = sent_item_or_sms_sending.load();
    const int mode = Status_EXPORT_MODE.load();
    bool found = false;
    if ((which == 0 || which == 1) && Sources().contains(which) && Sources().value(which)) {
        const QStringList statuses = Sources().value(which)();
        for (const QString &s : statuses)
            if (Export_Filter_Keeps(mode, s)) {
                found = true;
                break;
            }
    }
    if (!found) {
        Status_EXPORT_MODE = 3;
        Show_MessageBox(QStringLiteral("There is no item for selected Export Option."));
        return; // stays open for another choice
    }
    Select(0);
    Status_EXPORT_MODE = mode;
    done(1);
}

void Status_Export_Option::CancelPressed()
{
    Select(0);
    done(0);
}

// --- Open_Export_Log --------------------------------------------------------------

Open_Export_Log::Open_Export_Log(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Open_Export_Log"));
    setWindowTitle(tr("Export finished"));
    auto *layout = new QVBoxLayout(this);
    _open_log_chk = new QCheckBox(tr("Open the exported file"), this);
    _open_log_chk->setObjectName(QStringLiteral("_open_log_chk"));
    _open_log_chk->setChecked(true);
    layout->addWidget(_open_log_chk);
    QPushButton *cancel = Add_Buttons(this, layout, "OKPressed", "CancelPressed");
    connect(cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(findChild<QPushButton *>(QStringLiteral("OKPressed")), &QPushButton::clicked, this, [this] { OKPressed(); });
}

void Open_Export_Log::OKPressed()
{
    const bool open = _open_log_chk->isChecked() && !Export_File_Path.isEmpty();
    _open_log_chk->setChecked(true);
    done(1);
    // After the box has gone, so that a "could not open" box is not hidden by it.
    if (open)
        Open_File_With_Desktop(Export_File_Path);
}

void Open_Export_Log::CancelPressed()
{
    _open_log_chk->setChecked(true);
    done(0);
}

// --- The frame ----------------------------------------------------------------------

bool Run_Export_Frame(const Export_Request &r, Export_Option &formatDialog, Status_Export_Option *statusDialog,
                      Open_Export_Log &openDialog)
{
    if (r.rows.count == 0) {
        Show_MessageBox(r.empty_message);
        if (r.focus_table)
            r.focus_table();
        return false;
    }
    if (r.window) {
        r.window->raise();
        r.window->activateWindow();
    }
    SENT_EXPORT_MODE = 0;
    if (r.list_source >= 0) {
        Status_EXPORT_MODE = 0;
        sent_item_or_sms_sending = r.list_source;
    }
    int filter = 0;
    if (r.ask_filter && statusDialog) {
        const int code = platform::runModal(*statusDialog);
        statusDialog->hide();
        if (code == 0 || Status_EXPORT_MODE.load() == 3)
            return false;
        filter = Status_EXPORT_MODE.load();
    }
    const int formatCode = platform::runModal(formatDialog);
    formatDialog.hide();
    if (formatCode == 0)
        return false;
    const int format = SENT_EXPORT_MODE.load();
    const QString type = Export_File_Type(format);
    QString path = platform::UiServices::current().savePanel(QStringLiteral("Export"), {type}, QString());
    if (path.isEmpty())
        return false;
    path = Export_Path_With_Type(path, type);

    if (r.show_wait)
        r.show_wait();
    Export_File_Path = path;
    bool ok = false;
    try {
        if (format == 2)
            ok = SpreadsheetWriter::WriteWorkbook(path, Build_Export_Table(r.kind, r.rows, filter), false);
        else
            ok = Write_Export_Pieces(path, r.kind, format, r.rows, filter);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
        ok = false;
    }
    if (r.hide_wait)
        r.hide_wait();
    if (!ok) {
        Show_MessageBox(QStringLiteral("Error in file accessing."));
        return false;
    }
    if (r.window) {
        r.window->raise();
        r.window->activateWindow();
    }
    platform::runModal(openDialog);
    openDialog.hide();
    return true;
}
