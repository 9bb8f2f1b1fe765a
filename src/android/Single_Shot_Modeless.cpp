#include "android/Single_Shot_Modeless.h"

namespace {
Single_Shot_Modeless *g_instance = nullptr;
}

Single_Shot_Modeless::Single_Shot_Modeless(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("single_shot_send_modls_wnd"));
    g_instance = this;
}

Single_Shot_Modeless::~Single_Shot_Modeless()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Single_Shot_Modeless *Single_Shot_Modeless::defaultInstance() { return g_instance; }
