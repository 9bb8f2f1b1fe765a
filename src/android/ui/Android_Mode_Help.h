#pragma once
// The help box on the Android sending modes; OK (Esc, the close button)
// ends it with 1.
#include "platform/ui/ModalRun.h"

class Android_Mode_Help : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Android_Mode_Help(QWidget *parent = nullptr);
    void cancelPath() override { OKPressed(); }

public slots:
    void OKPressed() { done(1); }
};
