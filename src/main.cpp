#include <QApplication>
#include <QLabel>

#include "platform/Paths.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::Paths::applicationName());
    // Start-up proper (data folder, main windows) is wired by the shell.
    QLabel placeholder(QStringLiteral("QOVA Ombrix"));
    placeholder.show();
    return app.exec();
}
