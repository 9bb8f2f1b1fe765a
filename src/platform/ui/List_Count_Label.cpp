#include "platform/ui/List_Count_Label.h"

#include <QFontMetrics>
#include <QPainter>

List_Count_Label::List_Count_Label(const QString &prefix, QWidget *parent) : QWidget(parent), m_prefix(prefix)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void List_Count_Label::setCount(int count)
{
    m_count = count;
    if (!m_repaintAsked) {
        m_repaintAsked = true;
        update();
    }
}

QSize List_Count_Label::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(m_prefix + QStringLiteral("00000000")) + 8, fm.height() + 6);
}

void List_Count_Label::paintEvent(QPaintEvent *)
{
    m_repaintAsked = false;
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
