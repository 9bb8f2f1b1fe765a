#include "android/Send_Modeless.h"

namespace {
Send_Modeless *g_instance = nullptr;
}

Send_Modeless::Send_Modeless(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("send_modls_wnd"));
    g_instance = this;
}

Send_Modeless::~Send_Modeless()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Send_Modeless *Send_Modeless::defaultInstance() { return g_instance; }
