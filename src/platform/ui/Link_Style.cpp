#include "platform/ui/Link_Style.h"

#include <QFont>
#include <QPushButton>

void Style_Link_Button(QPushButton *button, const QString &color, int pointSize, bool centred)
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
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: white; border: none; text-align: %2; }")
                              .arg(color, centred ? QStringLiteral("center") : QStringLiteral("left")));
}

void Style_As_Link(QPushButton *button, int pointSize, bool centred)
{
    Style_Link_Button(button, QStringLiteral("blue"), pointSize, centred);
}
