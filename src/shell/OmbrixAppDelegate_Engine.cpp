// The delegate's reach into the GSM alphabet test of the engine.
#include "modem_engine/PDU.h"
#include "shell/OmbrixAppDelegate.h"

int OmbrixAppDelegate::Check_UNICODE_Message(const QString &text) const { return ::Check_UNICODE_Message(text); }
