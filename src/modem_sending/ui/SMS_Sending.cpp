#include "modem_sending/ui/SMS_Sending.h"

#include "core/Exit_Work.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_engine/MFCSMS.h"
#include "modem_sending/Engine_Table.h"
#include "modem_sending/Modem_Run_Source.h"
#include "modem_sending/Send_Engine.h"
#include "modem_sending/Send_Run_Model.h"
#include "platform/Clock.h"
#include "platform/Serve_Events.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "platform/ui/TableColumns.h"
#include "records/ui/Export_Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

SMS_Sending *SMS_Sending_var = nullptr;

namespace {

Modem_Run_Source *g_source = nullptr;
QPointer<QWidget> g_source_window;
SMS_Sending::Engines_Provider &Provider()
{
    static SMS_Sending::Engines_Provider p;
    return p;
}
} // namespace

void SMS_Sending::Set_Engines_Provider(Engines_Provider provider) { Provider() = std::move(provider); }

void SMS_Sending::Bind_Modem_Window(Modem_Run_Source *source, QWidget *window)
{
    g_source = source;
    g_source_window = window;
}

SMS_Sending *SMS_Sending::defaultInstance()
{
    if (!SMS_Sending_var)
        SMS_Sending_var = new SMS_Sending(g_source_window.data());
    return SMS_Sending_var;
}

SMS_Sending::SMS_Sending(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("SMS_Sending"));
    setWindowTitle(QStringLiteral("Sending Messages, Please wait..."));
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    _send_status_label = new QLabel(this);
    _send_status_label->setObjectName(QStringLiteral("_send_status_label"));
    QFont bold = _send_status_label->font();
    bold.setBold(true);
    _send_status_label->setFont(bold);
    _plz_wait_msg = new QLabel(this);
    _plz_wait_msg->setObjectName(QStringLiteral("_plz_wait_msg"));
    _plz_wait_msg->setWordWrap(true);
    layout->addWidget(_send_status_label);
    layout->addWidget(_plz_wait_msg);

    m_model = new Send_Run_Model(this);
    List_View = new QTableView(this);
    List_View->setObjectName(QStringLiteral("List_View"));
    List_View->setModel(m_model);
    List_View->setSelectionBehavior(QAbstractItemView::SelectRows);
    List_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List_View->horizontalHeader()->setStretchLastSection(true);
    List_View->verticalHeader()->setDefaultSectionSize(List_View->fontMetrics().height() + 6);
    QFont headerFont = List_View->horizontalHeader()->font();
    headerFont.setBold(true);
    headerFont.setPointSize(12);
    List_View->horizontalHeader()->setFont(headerFont);
    layout->addWidget(List_View, 1);

    auto *counts = new QHBoxLayout;
    counts->addWidget(new QLabel(tr("Total:"), this));
    _tot_msg_cnt = new QLabel(this);
    _tot_msg_cnt->setObjectName(QStringLiteral("_tot_msg_cnt"));
    counts->addWidget(_tot_msg_cnt);
    counts->addSpacing(20);
    _current_send_msg = new QLabel(this);
    _current_send_msg->setObjectName(QStringLiteral("_current_send_msg"));
    counts->addWidget(_current_send_msg);
    counts->addStretch();
    _pause_timer = new QLabel(this);
    _pause_timer->setObjectName(QStringLiteral("_pause_timer"));
    counts->addWidget(_pause_timer);
    layout->addLayout(counts);

    m_SMS_Prg_1 = new QProgressBar(this);
    m_SMS_Prg_1->setObjectName(QStringLiteral("m_SMS_Prg_1"));
    m_SMS_Prg_2 = new QProgressBar(this);
    m_SMS_Prg_2->setObjectName(QStringLiteral("m_SMS_Prg_2"));
    m_SMS_Prg_2->setTextVisible(false);
    layout->addWidget(m_SMS_Prg_1);
    layout->addWidget(m_SMS_Prg_2);

    auto *buttons = new QHBoxLayout;
    _export_btn = new QPushButton(tr("Export"), this);
    _export_btn->setObjectName(QStringLiteral("_export_btn"));
    _stop_btn = new QPushButton(tr("Stop"), this);
    _stop_btn->setObjectName(QStringLiteral("_stop_btn"));
    _close_btn = new QPushButton(tr("Close"), this);
    _close_btn->setObjectName(QStringLiteral("_close_btn"));
    for (QPushButton *b : {_export_btn, _stop_btn, _close_btn})
        b->setAutoDefault(false);
    buttons->addWidget(_export_btn);
    buttons->addStretch();
    buttons->addWidget(_stop_btn);
    buttons->addWidget(_close_btn);
    layout->addLayout(buttons);
    connect(_stop_btn, &QPushButton::clicked, this, [this] { Stop_Btn(); });
    connect(_close_btn, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(_export_btn, &QPushButton::clicked, this, [this] { Export_Btn(); });

    plz_wait_Window = new PleaseWait_Modeless(this);
    Export_Opt_Wnd = new Export_Option(this);
    Status_Export_Opt_Wnd = new Status_Export_Option(this);
    Open_Export_Files = new Open_Export_Log(this);

    connect(m_model, &Send_Run_Model::stateRefreshed, this, [this] { Refresh(); });
    connect(m_model, &Send_Run_Model::closeRequested, this, [this] { Close_Sending_Window(); });
    connect(m_model, &Send_Run_Model::rowSelectRequested, this, [this](int row) {
        List_View->selectRow(row);
        List_View->scrollTo(m_model->index(row, 0));
    });
    connect(&m_progress_timer, &QTimer::timeout, this, [this] {
        if (m_run)
            m_run->Progress_Tick();
    });

    Status_Export_Option::Set_Statuses_Source(0, [] {
        QStringList statuses;
        if (SMS_Sending_var)
            for (const SendRunRow &r : SMS_Sending_var->List_data_Object())
                statuses << r.Status;
        return statuses;
    });
    if (!SMS_Sending_var)
        SMS_Sending_var = this;
}

SMS_Sending::~SMS_Sending()
{
    if (m_run) {
        if (!m_run->Threads_Done()) {
            m_run->Abandon();
            Cancel_Pending_Message_Boxes();
            Wait_For_Threads();
        }
        m_run->Shutdown();
        m_model->Set_Run(nullptr);
    }
    if (SMS_Sending_var == this)
        SMS_Sending_var = nullptr;
}

Send_Run_Options SMS_Sending::Snapshot_Options() const
{
    Send_Run_Options o;
    if (!g_source)
        return o;
    g_source->Snapshot_Run_Options(o);
    for (const QString &p : o.sending_ports)
        if (p != QLatin1String("All Device"))
            o.port_settings.insert(p, {MFCSMS::Get_Sel_Port_Details(p, QStringLiteral("SMSMode")),
                                       MFCSMS::Get_Sel_Port_Details(p, QStringLiteral("UseCusSMSC")),
                                       MFCSMS::Get_Sel_Port_Details(p, QStringLiteral("CusSMSC")),
                                       MFCSMS::Get_Sel_Port_Details(p, QStringLiteral("SMS_CAPABLE"))});
    o.sent_item_path = Sent_Item_Path;
    o.templates_path = Templates_Path;
    return o;
}

void SMS_Sending::Size_Run_Columns(const Send_Run_Options &o)
{
    // Widths from the texts the run will show, not measured over its rows:
    // a run of a million rows opens as fast as one of ten.
    QStringList messages;
    for (int i = 0; i < o.recipients.size() && i < 200; ++i)
        messages << o.recipients.at(i).second.section(QLatin1Char('\n'), 0, 0).left(40);
    QStringList ports, statuses{QStringLiteral("Wait to dispatch..."), QStringLiteral("Stopped")};
    for (const QString &p : o.sending_ports)
        if (p != QLatin1String("All Device")) {
            ports << p;
            statuses << QStringLiteral("Sending (%1)").arg(p) << QStringLiteral("Done (%1)").arg(p);
        }
    // The results a row can end with; modem error replies ("+CMS ERROR: 38")
    // are shorter than the longest of them.
    const QStringList results{QString::fromLatin1(MFCSMS::kSentSuccessfully),
                              QString::fromLatin1(MFCSMS::kDeviceConnectionError),
                              QString::fromLatin1(MFCSMS::kStopped),
                              QString::fromLatin1(MFCSMS::kInvalidNumber),
                              QString::fromLatin1(MFCSMS::kInvalidSMSC),
                              QString::fromLatin1(MFCSMS::kTextModeCannotSend),
                              QStringLiteral("Error : +CMS ERROR: 500."),
                              QStringLiteral("Excluded."),
                              QStringLiteral("Skipped.")};
    platform::sizeColumnsToTexts(List_View, {{platform::longestNumberText()}, messages, ports, statuses, results});

    // Wide enough to show every column whole where the screen allows it; a
    // narrower screen keeps the window on it and the table scrolls sideways.
    QHeaderView *h = List_View->horizontalHeader();
    int needed = 2 * List_View->frameWidth() + List_View->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c + 1 < h->count(); ++c)
        needed += h->sectionSize(c);
    needed += platform::columnWidthFor(List_View, h->count() - 1, results);
    if (QHeaderView *rows = List_View->verticalHeader(); !rows->isHidden()) {
        // The row numbers' header, as wide as it will be for the last row
        // (measured the way the header measures its sections: bold).
        QStyleOptionHeader opt;
        opt.initFrom(rows);
        opt.orientation = Qt::Vertical;
        QFont bold = rows->font();
        bold.setBold(true);
        opt.fontMetrics = QFontMetrics(bold);
        opt.text = QString::number(std::max<qsizetype>(1, o.recipients.size()));
        needed += rows->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), rows).width();
    }
    const QMargins m = layout()->contentsMargins();
    needed += m.left() + m.right();
    int widest = needed;
    if (QScreen *s = screen()) {
        // The frame is that of the modem window, when it is on screen.
        int frame = 0;
        if (QWidget *w = parentWidget() ? parentWidget()->window() : nullptr; w && w->isVisible())
            frame = w->frameGeometry().width() - w->geometry().width();
        widest = s->availableGeometry().width() - frame;
    }
    resize(std::max(std::min(needed, widest), std::min(width(), widest)), height());
}

void SMS_Sending::Wait_For_Threads()
{
    // A run thread may wait for a box on this thread: keep serving events.
    if (m_run && !platform::serveEventsUntil([this] { return m_run->Threads_Done(); }, Work_End_Limit,
                                             QEventLoop::AllEvents, QStringLiteral("modem sending run")))
        Cancel_Pending_Message_Boxes(); // none of its threads is to wait for this one any longer
    if (m_run)
        m_run->Shutdown();
}

void SMS_Sending::Open_SMS_Sending_Dialog()
{
    try {
        if (m_run) {
            Wait_For_Threads();
            m_model->Set_Run(nullptr);
            m_run.reset();
        }
        Send_Run_Options options = Snapshot_Options();
        Size_Run_Columns(options);
        if (options.save_sent_items || options.save_templates)
            Check_Path_And_Create_Files();

        std::vector<Send_Engine *> engines;
        if (Provider()) {
            engines = Provider()();
        } else {
            m_adapters.clear();
            for (const auto &e : mfc_sms_obj_arr) {
                m_adapters.push_back(e ? std::make_unique<MFCSMS_Send_Engine>(*e) : nullptr);
                engines.push_back(m_adapters.back().get());
            }
        }
        m_run = std::make_unique<Send_Run>(std::move(options), engines, m_model);
        m_model->Set_Run(m_run.get());
        m_sheet = false;
        Refresh();
        if (g_source)
            g_source->Reload_Table();
        m_progress_timer.start(std::max(1, platform::Clock::scaledMs(500)));
        // The way out stops this run and waits for its threads.
        Send_Run *run = m_run.get();
        struct Exit_Registration {
            int id;
            ~Exit_Registration() { Unregister_Exit_Work(id); }
        } exitWork{Register_Exit_Work(
            QStringLiteral("modem sending run"), [run] { run->Abandon(); }, [run] { return run->Threads_Done(); })};
        m_run->Start();

        // One second for the loader to begin, without freezing the window.
        platform::serveEventsFor(platform::Clock::scaled(std::chrono::milliseconds(1000)), QEventLoop::AllEvents);

        if (Stop_SMS_Sending_Now.load() != 1)
            platform::runModal(*this);
        hide();
        Wait_For_Threads();
        m_progress_timer.stop();
        m_model->Flush();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QStringLiteral("sms sending window exception \n") + QString::fromUtf8(e.what()));
    }
}

void SMS_Sending::Refresh()
{
    if (!m_run)
        return;
    const Send_Run_View v = m_run->View();
    _send_status_label->setText(v.status_label);
    _plz_wait_msg->setText(v.plz_wait_msg);
    setWindowTitle(v.title);
    _tot_msg_cnt->setText(QString::number(v.list_count));
    _current_send_msg->setText(v.count_text);
    _current_send_msg->setVisible(v.count_visible);
    _pause_timer->setText(v.pause_text);
    m_SMS_Prg_1->setRange(0, v.bar1_max);
    m_SMS_Prg_1->setValue(v.bar1_value);
    m_SMS_Prg_2->setRange(0, 100);
    m_SMS_Prg_2->setValue(v.bar2_value);
    m_SMS_Prg_2->setVisible(v.bar2_visible);
    _stop_btn->setVisible(v.stop_visible);
    _stop_btn->setEnabled(v.stop_enabled);
    _close_btn->setEnabled(v.close_enabled);
    _export_btn->setVisible(v.export_visible);
    _export_btn->setEnabled(v.export_visible);
    if (v.sheet_shown != m_sheet) {
        m_sheet = v.sheet_shown;
        if (m_sheet)
            Show_Create_Modeless();
        else
            Hide_Destroy_Modeless();
    }
    if (v.phase == Send_Phase::Finished)
        m_progress_timer.stop();
}

void SMS_Sending::Stop_Btn()
{
    try {
        if (m_run)
            m_run->Stop_Btn();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void SMS_Sending::CancelPressed()
{
    try {
        if (!m_run || m_run->CancelPressed())
            Close_Sending_Window();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void SMS_Sending::Close_Sending_Window()
{
    if (isVisible())
        done(0);
    hide();
}

void SMS_Sending::Show_Create_Modeless() { plz_wait_Window->Begin_Sheet(); }

void SMS_Sending::Hide_Destroy_Modeless()
{
    Show_NSLog_Message(QStringLiteral("Hide and destroy call"));
    plz_wait_Window->End_Sheet();
}

std::vector<SendRunRow> SMS_Sending::List_data_Object() const
{
    return m_run ? m_run->Rows() : std::vector<SendRunRow>();
}

void SMS_Sending::Export_Btn()
{
    QMetaObject::invokeMethod(this, [this] { Export_Items_Th(); }, Qt::QueuedConnection);
}

void SMS_Sending::Export_Items_Th()
{
    try {
        Export_Item_Function();
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void SMS_Sending::Export_Item_Function()
{
    Export_Request r;
    r.kind = Export_Kind::Run_Statuses;
    QList<Export_Row> rows;
    for (const SendRunRow &row : List_data_Object())
        rows.append({row.Number, row.Message, QString(), row.Status, row.Current_Status});
    r.rows = Export_Source::Of(std::move(rows));
    r.ask_filter = true;
    r.list_source = 0;
    r.empty_message = QStringLiteral("Sent items list is empty.");
    r.window = this;
    r.focus_table = [this] { List_View->setFocus(); };
    r.show_wait = [this] { Show_Create_Modeless(); };
    r.hide_wait = [this] { Hide_Destroy_Modeless(); };
    Run_Export_Frame(r, *Export_Opt_Wnd, Status_Export_Opt_Wnd, *Open_Export_Files);
}
