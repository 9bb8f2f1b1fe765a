#include "shell/Manually_Add_Num.h"

#include "core/Globals.h"
#include "core/List_Dialog_Target.h"
#include "core/Number_File_Reader.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/ui/Intake_Wait.h"
#include "shell/List_Dialog_Parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <exception>

Manually_Add_Num::Manually_Add_Num(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Manually_Add_Num"));
    setWindowTitle(QStringLiteral("Add Numbers"));
    setCancelCode(0);
    _numberEdit = new QPlainTextEdit(this);
    _numberEdit->setObjectName(QStringLiteral("_numberEdit"));
    setOpeningFocus(_numberEdit);
    m_st_cnt = new QLabel(QStringLiteral("1"), this);
    m_st_cnt->setObjectName(QStringLiteral("m_st_cnt"));
    connect(_numberEdit, &QPlainTextEdit::textChanged, this, &Manually_Add_Num::textDidChange);
    const Closing_Buttons closing = Make_Closing_Buttons(this, QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Cancel"));
    QHBoxLayout *buttons = Make_Closing_Row({new QLabel(QStringLiteral("Lines:"), this), m_st_cnt}, closing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Type or paste phone numbers, one per line or separated by tabs:"), this));
    layout->addWidget(_numberEdit);
    layout->addLayout(buttons);
}

void Manually_Add_Num::textDidChange()
{
    // Lines as laid out in the view: a wrapped line counts once per displayed line.
    int lines = 0;
    // Three paragraphs of which one wraps onto two displayed lines give 4. A block that has no
    // layout yet reports no lines and counts as 1.
    for (QTextBlock b = _numberEdit->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    m_st_cnt->setText(QString::number(std::max(lines, 1)));
}

void Manually_Add_Num::End_With(int code)
{
    // Emptied before the dialog ends, so old numbers do not appear when the same dialog is opened
    // again. Setting the text also fires textDidChange().
    _numberEdit->setPlainText(QString()); // also empties the undo history
    _numberEdit->document()->clearUndoRedoStacks();
    m_st_cnt->setText(QStringLiteral("1"));
    done(code);
}

void Manually_Add_Num::OKPressed()
{
    try {
        const QString text = Trim_Str(_numberEdit->toPlainText());
        if (text.isEmpty()) {
            Show_MessageBox(QStringLiteral("No item to insert in list."));
            _numberEdit->setFocus();
            return;
        }
        QStringEncoder encoder(QStringConverter::Utf8);
        const QByteArray utf8 = encoder.encode(text);
        if (encoder.hasError() || utf8.isEmpty()) {
            Show_MessageBox(Load_Failure_Text());
            return;
        }
        TOT_PROC = 0;
        TOT = 0;
        SKPD = 0;
        EXLD = 0;
        Change_Rows_Under_Wait(*this, [&] {
            if (List_Dialog_Target *target = Current_List_Target()) {
                const QString message = target->Composer_Text();
                for (const QString &line : text.split(u'\n')) {
                    const QStringList pieces = line.contains(u'\t') ? line.split(u'\t') : QStringList{line};
                    for (const QString &piece : pieces) {
                        const QString number = target->Num_Able_To_insert(piece);
                        if (!number.isEmpty())
                            target->Create_Num_Msg_List(number, message);
                    }
                }
                target->Reload_Table();
            }
        });
        End_With(1);
    } catch (const std::exception &e) {
        Show_NSLog_Message(QString::fromUtf8(e.what()));
    }
}

void Manually_Add_Num::CancelPressed() { End_With(0); }

void Manually_Add_Num::Show_Create_Modeless() { Intake_Begin_Wait(this); }
void Manually_Add_Num::Hide_Destroy_Modeless() { Intake_End_Wait(this); }
