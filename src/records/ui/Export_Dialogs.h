#pragma once
// The export frame's three small dialogs and the frame itself, shared by the
// run window, the sent-items window and the templates window.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/ModalRun.h"
#include "records/Export_Format.h"

class QCheckBox;
class QRadioButton;
class QWidget;

// The format: text, HTML or XLSX (SENT_EXPORT_MODE 0, 1, 2).
class Export_Option : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Export_Option(QWidget *parent = nullptr);
    void Export_In_Text_RD();
    void Export_In_Html_RD();
    void Export_In_Xlsx_RD();
    void OKPressed();
    void CancelPressed();
    void cancelPath() override { CancelPressed(); }

    QRadioButton *_export_in_txt = nullptr;
    QRadioButton *_export_in_html = nullptr;
    QRadioButton *_export_in_Xlsx = nullptr;

private:
    void Select(int mode);
};

// Which rows by their status (Status_EXPORT_MODE 0 all, 1 sent, 2 not sent).
class Status_Export_Option : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Status_Export_Option(QWidget *parent = nullptr);
    void Export_All_RD();
    void Export_Sent_RD();
    void Export_Not_Sent_RD();
    void OKPressed();
    void CancelPressed();
    void cancelPath() override { CancelPressed(); }

    // The statuses of the list the dialog inspects, by sent_item_or_sms_sending
    // (1 the sent-items window's rows, 0 the run window's rows).
    using Statuses_Source = std::function<QStringList()>;
    static void Set_Statuses_Source(int which, Statuses_Source source);

    QRadioButton *_export_Al = nullptr;
    QRadioButton *_export_Sent = nullptr;
    QRadioButton *_export_Not_Sent = nullptr;

private:
    void Select(int mode);
};

// After an export: whether to open the exported file.
class Open_Export_Log : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Open_Export_Log(QWidget *parent = nullptr);
    void OKPressed();
    void CancelPressed();
    void cancelPath() override { CancelPressed(); }

    QCheckBox *_open_log_chk = nullptr;
};

// One run of the export frame for an exporter (main thread).
struct Export_Request {
    Export_Kind kind = Export_Kind::Run_Statuses;
    Export_Source rows;
    bool ask_filter = false;
    // 1 sent items, 0 run statuses; -1 leaves sent_item_or_sms_sending alone.
    int list_source = -1;
    QString empty_message;
    QWidget *window = nullptr;
    std::function<void()> focus_table;
    std::function<void()> show_wait;
    std::function<void()> hide_wait;
};
// The dialogs are the exporter's outlets (Export_Opt_Wnd, Status_Export_Opt_Wnd,
// Open_Export_Files); statusDialog may be null when no filter is asked.
// True when a file was written.
bool Run_Export_Frame(const Export_Request &request, Export_Option &formatDialog,
                      Status_Export_Option *statusDialog, Open_Export_Log &openDialog);
