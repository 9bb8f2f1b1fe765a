#include "android/ui/Single_Shot_Modeless.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

Single_Shot_Modeless *Single_shot_Mod_DefaultInstance = nullptr;

Single_Shot_Modeless::Single_Shot_Modeless(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("single_shot_send_modls_wnd"));
    setWindowTitle(QStringLiteral("Sending Messages"));
    Single_shot_Mod_DefaultInstance = this;
    auto *caption = new QLabel(QStringLiteral("Total messages:"), this);
    _tot_msg_cnt = new QLabel(this);
    _tot_msg_cnt->setObjectName(QStringLiteral("_tot_msg_cnt"));
    _tot_msg_cnt->setTextFormat(Qt::PlainText);
    _st_msg_status = new QLabel(QStringLiteral("Initializing Mobile device to send sms..."), this);
    _st_msg_status->setObjectName(QStringLiteral("_st_msg_status"));
    _st_msg_status->setTextFormat(Qt::PlainText);
    _Curr_Progress = new QProgressBar(this);
    _Curr_Progress->setObjectName(QStringLiteral("_Curr_Progress"));
    _Curr_Progress->setTextVisible(false);
    auto *g = new QGridLayout(this);
    g->addWidget(caption, 0, 0);
    g->addWidget(_tot_msg_cnt, 0, 1);
    g->addWidget(_st_msg_status, 1, 0, 1, 2);
    g->addWidget(_Curr_Progress, 2, 0, 1, 2);
    setMinimumWidth(380);
}

Single_Shot_Modeless::~Single_Shot_Modeless()
{
    if (Single_shot_Mod_DefaultInstance == this)
        Single_shot_Mod_DefaultInstance = nullptr;
}

Single_Shot_Modeless *Single_Shot_Modeless::defaultInstance() { return Single_shot_Mod_DefaultInstance; }
