/*
 * Lets the user change one number of the exclusion wizard's table in a small modal box. Two hidden
 * edits carry the number as it was and its row index, and OKPressed reads both back to decide
 * whether and where to replace. The dialog ends with code 1 after OK and 0 after Cancel; a refused
 * number keeps it open.
 */
#include "records/ui/Update_Ex_Num.h"

#include "core/Number_Admission.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "records/ui/Exclusion_Wizard.h"
#include "records/ui/Exclusion_Wizard_Pieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace exclusion_wizard;

Update_Ex_Num::Update_Ex_Num(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Update_Ex_Num"));
    setWindowTitle(tr("Update Number"));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(tr("Number:"), this));
    m_ex_num_str = field(QStringLiteral("m_ex_num_str"), this);
    lay->addWidget(m_ex_num_str);
    setOpeningFocus(m_ex_num_str);
    m_s_number = field(QStringLiteral("m_s_number"), this);
    m_s_number->hide();
    m_ex_num_index = field(QStringLiteral("m_ex_num_index"), this);
    m_ex_num_index->hide();
    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelPressed"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKPressed"));
    ok->setDefault(true);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    lay->addLayout(row);
    setMinimumWidth(300);
    connect(ok, &QPushButton::clicked, this, [this] { OKPressed(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CancelPressed(); });
    connect(m_ex_num_str, &QLineEdit::textChanged, this, [this] { controlTextDidChange(m_ex_num_str); });
}

void Update_Ex_Num::OKPressed()
{
    const QString text = m_ex_num_str->text();
    // Unchanged text closes before the duplicate test, which could otherwise match the number's
    // own row in the table.
    if (text == m_s_number->text()) {
        done(1);
        return;
    }
    const QString number = Clean_Number_Candidate(text, false);
    if (!Is_Admissible_Number(number)) {
        Show_MessageBox(kInvalidNumber);
        m_ex_num_str->setFocus();
        return;
    }
    Exclusion_Wizard *w = Exclusion_wnd;
    if (w && w->Skip_Duplicate_Number(number)) {
        Show_MessageBox(kNumberExists);
        m_ex_num_str->setFocus();
        return;
    }
    // toInt leaves ok false for an empty or non-numeric index; then, or without a wizard, no row
    // is replaced and the dialog still closes.
    bool ok = false;
    const int index = m_ex_num_index->text().toInt(&ok);
    if (w && ok)
        w->Replace_Ex_Num(index, number);
    m_ex_num_str->clear();
    m_s_number->clear();
    m_ex_num_index->clear();
    done(1);
}

void Update_Ex_Num::CancelPressed()
{
    m_ex_num_str->clear();
    m_s_number->clear();
    m_ex_num_index->clear();
    done(0);
}

void Update_Ex_Num::controlTextDidChange(QObject *control)
{
    if (control != m_ex_num_str)
        return;
    // setText emits textChanged again and so re-enters this method; the capped text is then within
    // kNumberCap and nothing more happens. Text already short enough is left alone, which keeps
    // the caret where it is.
    if (m_ex_num_str->text().size() > kNumberCap)
        m_ex_num_str->setText(Cap_Str_To_Length(m_ex_num_str->text(), kNumberCap));
}
