#include "android/ui/Send_Modeless.h"

#include "android/Adb_Phone_Link.h"
#include "core/Globals.h"
#include "core/Shared_Functions.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

Send_Modeless *Send_Mod_DefaultInstance = nullptr;

namespace {
QLabel *Plain(const QString &text, const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

Send_Modeless::Send_Modeless(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("send_modls_wnd"));
    setWindowTitle(QStringLiteral("Sending Messages"));
    Send_Mod_DefaultInstance = this;
    _tot_msg_cnt = Plain(QString(), "_tot_msg_cnt", this);
    _curr_msg_cnt = Plain(QString(), "_curr_msg_cnt", this);
    _current_send_label = Plain(QStringLiteral("Sending to:"), "_current_send_label", this);
    _current_send_msg = Plain(QString(), "_current_send_msg", this);
    _pause_timer = Plain(QString(), "_pause_timer", this);
    _Tot_Progress = new QProgressBar(this);
    _Tot_Progress->setObjectName(QStringLiteral("_Tot_Progress"));
    _Curr_Progress = new QProgressBar(this);
    _Curr_Progress->setObjectName(QStringLiteral("_Curr_Progress"));
    _Curr_Progress->setTextVisible(false);
    _stop_btn = new QPushButton(QStringLiteral("Stop"), this);
    _stop_btn->setObjectName(QStringLiteral("_stop_btn"));
    connect(_stop_btn, &QPushButton::clicked, this, &Send_Modeless::Stop_Sending_Pressed);

    auto *g = new QGridLayout(this);
    g->addWidget(Plain(QStringLiteral("Total messages:"), nullptr, this), 0, 0);
    g->addWidget(_tot_msg_cnt, 0, 1);
    g->addWidget(_curr_msg_cnt, 1, 0, 1, 2);
    g->addWidget(_current_send_label, 2, 0);
    g->addWidget(_current_send_msg, 2, 1);
    g->addWidget(_Tot_Progress, 3, 0, 1, 2);
    g->addWidget(_Curr_Progress, 4, 0, 1, 2);
    g->addWidget(_pause_timer, 5, 0, 1, 2);
    g->addWidget(_stop_btn, 6, 1, Qt::AlignRight);
    setMinimumWidth(380);
    Reset_For_Next_Run();
}

Send_Modeless::~Send_Modeless()
{
    if (Send_Mod_DefaultInstance == this)
        Send_Mod_DefaultInstance = nullptr;
}

Send_Modeless *Send_Modeless::defaultInstance() { return Send_Mod_DefaultInstance; }

void Send_Modeless::Reset_For_Next_Run()
{
    _current_send_label->hide();
    _Tot_Progress->hide();
    _curr_msg_cnt->setText(QStringLiteral("Initializing Mobile device to send sms..."));
    _current_send_msg->setText(QString(QLatin1String("")));
}

void Send_Modeless::Stop_Sending_Pressed()
{
    if (Show_YES_NO_MessageBox(QStringLiteral("\nTerminating the current process will stop sending text messages to "
                                              "the remaining contact. Are you sure you want to continue?"))) {
        Stop_SMS_Sending_Now = 1;
        // A push under way ends too; a start request gets a few seconds.
        Android_Stop_Modem_SRCH = 1;
    }
}
