#include "records/ui/UpdateTemp.h"

#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "records/Record_Files.h"
#include "records/ui/Templates.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

UpdateTemp::UpdateTemp(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("UpdateTemp"));
    setWindowTitle(QStringLiteral("Add Templates"));
    resize(520, 320);
    auto *layout = new QVBoxLayout(this);
    m_templ_msg_str = new QPlainTextEdit(this);
    m_templ_msg_str->setObjectName(QStringLiteral("m_templ_msg_str"));
    // A tab would go out as "?": Tab moves on to the buttons.
    m_templ_msg_str->setTabChangesFocus(true);
    setOpeningFocus(m_templ_msg_str);
    layout->addWidget(m_templ_msg_str, 1);
    m_st_msg_cnt = new QLabel(QStringLiteral("0 Characters"), this);
    m_st_msg_cnt->setObjectName(QStringLiteral("m_st_msg_cnt"));
    layout->addWidget(m_st_msg_cnt);
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelPressed"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKPressed"));
    ok->setAutoDefault(false);
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(ok, &QPushButton::clicked, this, [this] { OKPressed(); });
    connect(m_templ_msg_str, &QPlainTextEdit::textChanged, this, [this] { textDidChange(); });
}

void UpdateTemp::Set_Template(const QString &text, const QString &index)
{
    m_templ_msg_str->setPlainText(text);
    m_s_temp_str = text;
    m_templ_index = index;
    m_st_msg_cnt->setText(QStringLiteral("%1 Characters").arg(m_templ_msg_str->toPlainText().size()));
}

void UpdateTemp::textDidChange()
{
    if (m_capping)
        return;
    QString text = m_templ_msg_str->toPlainText();
    if (text.size() > Record_Message_Cap) {
        text = Cap_Str_To_Length(text, Record_Message_Cap);
        m_capping = true;
        m_templ_msg_str->setPlainText(text);
        m_templ_msg_str->moveCursor(QTextCursor::End);
        m_capping = false;
    }
    m_st_msg_cnt->setText(QStringLiteral("%1 Characters").arg(text.size()));
}

void UpdateTemp::Empty_Fields()
{
    m_templ_index.clear();
    m_s_temp_str.clear();
    m_capping = true;
    m_templ_msg_str->clear();
    m_capping = false;
    m_st_msg_cnt->setText(QStringLiteral("0 Characters"));
    m_templ_msg_str->document()->clearUndoRedoStacks();
}

void UpdateTemp::OKPressed()
{
    Templates *w = Template_Window;
    const QString x = m_templ_msg_str->toPlainText();
    if (Trim_Str(Cap_Str_To_Length(x, Record_Message_Cap)).isEmpty()) {
        Show_MessageBox(QStringLiteral("Please type template message."));
        m_templ_msg_str->setFocus();
        return;
    }
    if (w) {
        const bool duplicate = w->Check_Duplicate_Template(x);
        if (!m_templ_index.isEmpty()) {
            if (duplicate && m_s_temp_str != x) {
                Show_MessageBox(QStringLiteral("Entered template already exists."));
                m_templ_msg_str->setFocus();
                return;
            }
            w->Replace_Template(m_templ_index.toInt(), x);
        } else {
            if (duplicate) {
                Show_MessageBox(QStringLiteral("Entered template already exists."));
                m_templ_msg_str->setFocus();
                return;
            }
            w->Create_Template_List(x);
        }
    }
    Empty_Fields();
    done(1);
}

void UpdateTemp::CancelPressed()
{
    Empty_Fields();
    done(0);
}
