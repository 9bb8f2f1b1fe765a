#pragma once
// The progress sheet of the single-shot Android run: the total count, the
// state text and a moving bar. It has no Stop button; Esc and the close
// button do nothing: the run closes the sheet.
#include "platform/ui/ModalRun.h"

class QLabel;
class QProgressBar;

class Single_Shot_Modeless : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit Single_Shot_Modeless(QWidget *parent = nullptr);
    ~Single_Shot_Modeless() override;
    // The instance recorded by the constructor; never creates one.
    static Single_Shot_Modeless *defaultInstance();

    QLabel *_tot_msg_cnt = nullptr;
    QLabel *_st_msg_status = nullptr;
    QProgressBar *_Curr_Progress = nullptr;

    void cancelPath() override {}
};

extern Single_Shot_Modeless *Single_shot_Mod_DefaultInstance;
