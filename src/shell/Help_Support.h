#pragma once
// The contact box (support mail and web site links, OK) and the share box.
#include "platform/ui/ModalRun.h"

class QPushButton;

class Help_Support : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Help_Support(QWidget *parent = nullptr);
    QPushButton *email_link = nullptr;
    QPushButton *website_link = nullptr;

public slots:
    void OKPressed() { done(1); }
};

class Share_It_Dlg : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Share_It_Dlg(QWidget *parent = nullptr);

public slots:
    void Go_Share_It_Pressed();
    void OK_Pressed() { done(1); }
};
