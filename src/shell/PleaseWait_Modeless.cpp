#include "shell/PleaseWait_Modeless.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

PleaseWait_Modeless::PleaseWait_Modeless(QWidget *parent) : platform::ModalDialog(parent)
{
    setObjectName(QStringLiteral("plz_wait_Window"));
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    auto *lay = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Please wait..."), this);
    label->setAlignment(Qt::AlignCenter);
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy indicator
    lay->addWidget(label);
    lay->addWidget(bar);
    setMinimumWidth(260);
}

void PleaseWait_Modeless::Begin_Sheet()
{
    setWindowModality(Qt::WindowModal);
    show();
    raise();
}

void PleaseWait_Modeless::End_Sheet() { hide(); }
