#pragma once
// The shared sending-progress window of the Android runs. Stand-in until the
// Android run lands: it records itself as the shared instance and shows
// nothing of its own.
#include "platform/ModalRun.h"

class Send_Modeless : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Send_Modeless(QWidget *parent = nullptr);
    ~Send_Modeless() override;
    // The instance recorded by the constructor; never creates one.
    static Send_Modeless *defaultInstance();
};
