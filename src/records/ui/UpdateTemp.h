#pragma once
// The template editor of the templates window: adds a template when no row
// index is set, changes that row otherwise. The text is kept to 1600 units.
#include <QString>

#include "platform/ui/ModalRun.h"

class QLabel;
class QPlainTextEdit;

class UpdateTemp : public platform::ModalDialog {
    Q_OBJECT
public:
    explicit UpdateTemp(QWidget *parent = nullptr);

    void OKPressed();
    void CancelPressed();
    void cancelPath() override { CancelPressed(); }
    void textDidChange();

    // Prepares the editor: the text and its row index ("" when adding).
    void Set_Template(const QString &text, const QString &index);

    QPlainTextEdit *m_templ_msg_str = nullptr;
    QLabel *m_st_msg_cnt = nullptr;
    // The row index being changed ("" when adding) and the text before the
    // change.
    QString m_templ_index;
    QString m_s_temp_str;

private:
    void Empty_Fields();
    bool m_capping = false;
};
