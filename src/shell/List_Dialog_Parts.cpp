#include "shell/List_Dialog_Parts.h"

#include "core/Text_Functions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {
constexpr int kMessageCap = 1600;
const QString kNoCharacters = QStringLiteral("0 Characters");
} // namespace

QPlainTextEdit *Make_Message_Editor(QWidget *dialog)
{
    auto *editor = new QPlainTextEdit(dialog);
    editor->setObjectName(QStringLiteral("m_msg_str"));
    editor->setTabChangesFocus(true);
    return editor;
}

QLabel *Make_Message_Count(QWidget *dialog)
{
    auto *count = new QLabel(kNoCharacters, dialog);
    count->setObjectName(QStringLiteral("m_st_msg_cnt"));
    return count;
}

QString Capped_Message(const QPlainTextEdit *editor) { return Cap_Str_To_Length(editor->toPlainText(), kMessageCap); }

void Cap_And_Count_Message(QPlainTextEdit *editor, QLabel *count)
{
    QString text = editor->toPlainText();
    if (text.size() > kMessageCap) {
        text = Cap_Str_To_Length(text, kMessageCap);
        const QSignalBlocker block(editor);
        editor->setPlainText(text);
        editor->moveCursor(QTextCursor::End);
    }
    count->setText(QStringLiteral("%1 Characters").arg(text.size()));
}

void Clear_Message(QPlainTextEdit *editor, QLabel *count)
{
    {
        const QSignalBlocker block(editor);
        editor->setPlainText(QString());
    }
    editor->document()->clearUndoRedoStacks();
    count->setText(kNoCharacters);
}

QPushButton *Make_Named_Button(const QString &text, const QString &name, QWidget *dialog)
{
    auto *b = new QPushButton(text, dialog);
    b->setObjectName(name);
    return b;
}

QHBoxLayout *Make_Closing_Row(std::initializer_list<QWidget *> lead, const Closing_Buttons &buttons)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : lead)
        row->addWidget(w);
    row->addStretch();
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.ok);
    return row;
}
