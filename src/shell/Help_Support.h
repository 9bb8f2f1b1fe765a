#pragma once
// The contact box (support mail and web site links, OK) and the share box.
#include "platform/ModalRun.h"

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

// The look of every link-styled button: bold system font at the given size
// (the system size when 0), blue on white, pointing hand, underlined.
void Style_As_Link(QPushButton *button, int pointSize);
