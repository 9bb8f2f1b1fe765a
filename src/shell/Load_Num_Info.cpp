/*
 * Asks whether a non-empty list is to be emptied before new numbers are added, and turns the
 * answer into an end code. Ask() blocks until a button's slot calls done() with 1, 0 or the
 * abandon code, and hands that code to the caller.
 */
#include "shell/Load_Num_Info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Load_Num_Info::Load_Num_Info(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("Load_Num_Info"));
    setWindowTitle(QStringLiteral("Load Numbers"));
    // The same code as the Cancel button, so a dismissed box cannot be read as No, which is 0 and
    // would append.
    setCancelCode(Abandon_Code);
    auto *text = new QLabel(QStringLiteral("The phone numbers-messages list is not empty.\n\n"
                                           "Do you want to clear the list before adding the new numbers?\n"
                                           "Yes: clear the list first.  No: add to the list.  Cancel: add nothing."),
                            this);
    text->setWordWrap(true);
    auto *yes = new QPushButton(QStringLiteral("Yes"), this);
    yes->setObjectName(QStringLiteral("YES"));
    yes->setDefault(true);
    auto *no = new QPushButton(QStringLiteral("No"), this);
    no->setObjectName(QStringLiteral("NO"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(yes, &QPushButton::clicked, this, &Load_Num_Info::YESPressed);
    connect(no, &QPushButton::clicked, this, &Load_Num_Info::NOPressed);
    connect(cancel, &QPushButton::clicked, this, &Load_Num_Info::CancelPressed);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

int Load_Num_Info::Ask()
{
    const int code = platform::runModal(*this);
    // Hidden again after the run, so the box is off the screen before the caller starts on the
    // list.
    hide();
    return code;
}

void Load_Num_Info::YESPressed() { done(1); }
void Load_Num_Info::NOPressed() { done(0); }

void Load_Num_Info::CancelPressed()
{
    hide();
    done(Abandon_Code);
}
