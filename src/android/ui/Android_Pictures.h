#pragma once
// The pictures of the Android dialogs, drawn by us as SVG files in the
// resource folder: "Arrow", "Tick", "cut_cross" (the finder's status lines),
// "no_android" and "rsa" (the connection error box). A missing file gives a
// blank picture of the same size.
#include <QPixmap>
#include <QString>

class QLabel;

QPixmap Android_Picture(const QString &name, int size);
// Shows the picture in the label and records its name in the label's
// property "picture" (what tests and the window state read).
void Show_Android_Picture(QLabel *view, const QString &name, const QPixmap &picture);
