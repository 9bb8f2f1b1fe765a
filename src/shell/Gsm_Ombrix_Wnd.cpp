#include "shell/Gsm_Ombrix_Wnd.h"

#include "android/ui/Send_Modeless.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "modem_engine/MFCSMS.h"
#include "modem_sending/Engine_Table.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "shell/OmbrixAppDelegate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

Gsm_Ombrix_Wnd *GSM_App_wnd = nullptr;

namespace {
Gsm_Ombrix_Wnd *GSM_SMS_DefaultInstance = nullptr;
}

Gsm_Ombrix_Wnd::Gsm_Ombrix_Wnd(QWidget *parent) : Ombrix_Main_Wnd(parent)
{
    GSM_SMS_DefaultInstance = this;
    mfc_sms_obj = std::make_unique<MFCSMS>();
    // Each construction replaces all engines in the shared table, so the window has to exist
    // before workers use the slots.
    Fill_Engine_Table();
    prev_list_item = 0;
    setPrev_composer_msg(QString());
    setObjectName(QStringLiteral("GSM_SMScontrolPanel"));
    setWindowTitle(QStringLiteral("QOVA Ombrix for USB Modems"));

    auto *sending = new QWidget;
    auto *lay = new QHBoxLayout(sending);
    lay->setContentsMargins(0, 0, 0, 0);
    _cb_ports_ComboBox_Sending = new QComboBox(sending);
    _cb_ports_ComboBox_Sending->setObjectName(QStringLiteral("_cb_ports_ComboBox_Sending"));
    _cb_ports_ComboBox_Sending->setMinimumContentsLength(18);
    lay->addWidget(new QLabel(tr("Sending ports:"), sending));
    lay->addWidget(_cb_ports_ComboBox_Sending);
    Build_Common_Controls(sending, nullptr);
    Attach_Text_Handlers();
    connect(_sent_btn, &QPushButton::clicked, this, [this] { Send_SMS_Btn(); });
    // This belongs in this constructor and not in the base's: it asks the virtual
    // Is_Modem_Window(), which would give the base class's answer while the base is still being
    // built.
    Make_Intake_Dialogs();
    resize(1000, 640);
}

Gsm_Ombrix_Wnd::~Gsm_Ombrix_Wnd()
{
    // Each pointer is cleared if it still names this window, so a newer instance stays known when
    // an older one goes.
    if (GSM_SMS_DefaultInstance == this)
        GSM_SMS_DefaultInstance = nullptr;
    if (GSM_App_wnd == this)
        GSM_App_wnd = nullptr;
}

Gsm_Ombrix_Wnd *Gsm_Ombrix_Wnd::defaultInstance() { return GSM_SMS_DefaultInstance; }

void Gsm_Ombrix_Wnd::awakeFromNib()
{
    Load_Common_Controls();
    _cb_ports_ComboBox_Sending->setEditable(false);
    Check_Path_And_Create_Files();
    send_modls_wnd = Send_Modeless::defaultInstance();
    GSM_App_wnd = defaultInstance();
}

void Gsm_Ombrix_Wnd::Exit_Btn()
{
    if (Main_App_wnd)
        Main_App_wnd->Exit_App();
}

void Gsm_Ombrix_Wnd::windowWillClose() { Exit_Btn(); }

void Gsm_Ombrix_Wnd::closeEvent(QCloseEvent *event)
{
    if (OmbrixAppDelegate::Close_Asks_Exit(event))
        windowWillClose();
}

void Gsm_Ombrix_Wnd::Hide_Destroy_Modeless()
{
    Show_NSLog_Message(QStringLiteral("Hide and destroy call"));
    Ombrix_Main_Wnd::Hide_Destroy_Modeless();
}
