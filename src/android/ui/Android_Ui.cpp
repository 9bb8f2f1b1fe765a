#include "android/ui/Android_Ui.h"

#include "core/Send_Rules.h"
#include "core/Text_Functions.h"
#include "platform/ui/Devices_Ui.h"
#include "platform/ui/Link_Style.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *Named_Button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QPushButton *Named_Link(const QString &text, const char *name, int pointSize, QWidget *parent)
{
    QPushButton *b = Named_Button(text, name, parent);
    Style_As_Link(b, pointSize);
    return b;
}

QLabel *Wrapped_Text(const QString &text, QWidget *parent)
{
    QLabel *l = Plain_Label(text, parent);
    l->setWordWrap(true);
    return l;
}

void Build_Question(QDialog *dialog, const QString &title, const QString &text, QWidget *extra, QPushButton *&ok,
                    QPushButton *&cancel)
{
    dialog->setWindowTitle(title);
    ok = Named_Button(QStringLiteral("OK"), "OK", dialog);
    ok->setDefault(true);
    cancel = Named_Button(QStringLiteral("Cancel"), "Cancel", dialog);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(Wrapped_Text(text, dialog));
    if (extra)
        layout->addWidget(extra);
    layout->addLayout(buttons);
    dialog->setMinimumWidth(440);
}

void Advance_Progress_Bar(QProgressBar *bar)
{
    if (bar)
        bar->setValue(Next_Progress_Value(bar->value()));
}

void Cap_Test_Number_Field(QLineEdit *field)
{
    const QString text = field->text();
    const QString capped = Cap_Str_To_Length(text, 20);
    if (capped != text)
        field->setText(capped);
}
