#pragma once
// The shared single-shot progress window of the Android runs. Stand-in until the
// Android run lands: it records itself as the shared instance and shows
// nothing of its own.
#include "platform/ModalRun.h"

class Single_Shot_Modeless : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Single_Shot_Modeless(QWidget *parent = nullptr);
    ~Single_Shot_Modeless() override;
    // The instance recorded by the constructor; never creates one.
    static Single_Shot_Modeless *defaultInstance();
};
