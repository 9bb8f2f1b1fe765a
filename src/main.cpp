#include <QApplication>

#include "platform/Paths.h"
#include "platform/QtUiServices.h"
#include "shell/Ombrix_Application.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::Paths::applicationName());
    // The exit question decides when the application ends, not the last
    // window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::QtUiServices ui;
    platform::UiServices::install(&ui);

    int result = 1;
    {
        Ombrix_Application ombrix;
        if (ombrix.start())
            result = app.exec();
    }
    platform::UiServices::install(nullptr);
    return result;
}
