#include "platform/ui/Link_Style.h"

#include <QFont>
#include <QPushButton>

void Style_As_Link(QPushButton *button, int pointSize)
{
    if (!button)
        return;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont f = button->font();
    f.setBold(true);
    f.setUnderline(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    button->setFont(f);
    button->setStyleSheet(QStringLiteral("QPushButton { color: blue; background-color: white; border: none; }"));
}

void Style_Link_Button(QPushButton *b, const QString &color, int pointSize)
{
    QFont f = b->font();
    f.setBold(true);
    f.setUnderline(true);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: none; text-align: left; }")
                         .arg(color));
    b->setCursor(Qt::PointingHandCursor);
}
