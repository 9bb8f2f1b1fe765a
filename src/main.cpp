#include <QApplication>
#include <QLabel>

#include "platform/Paths.h"
#include "platform/QtUiServices.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::Paths::applicationName());
    platform::QtUiServices ui;
    platform::UiServices::install(&ui);
    // Start-up proper (data folder, main windows) is wired by the shell.
    QLabel placeholder(QStringLiteral("QOVA Ombrix"));
    placeholder.show();
    return app.exec();
}
