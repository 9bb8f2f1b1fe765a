#include "android/ui/Android_Pictures.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

QPixmap Android_Picture(const QString &name, int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    const QString file = platform::Paths::resourceFolder() + u'/' + name + QStringLiteral(".svg");
    if (!QFileInfo(file).isFile())
        return picture;
    QSvgRenderer svg(file);
    if (svg.isValid()) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
    }
    return picture;
}

void Show_Android_Picture(QLabel *view, const QString &name, const QPixmap &picture)
{
    if (!view)
        return;
    view->setPixmap(picture);
    view->setProperty("picture", name);
}
