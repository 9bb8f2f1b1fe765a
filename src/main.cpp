#include <QApplication>
#include <QByteArray>
#include <QList>

#include "platform/Paths.h"
#include "platform/ui/QtUiServices.h"
#include "shell/Ombrix_Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The windowing platform Qt will use: "-platform NAME" wins over
// QT_QPA_PLATFORM; empty means Qt's default (a desktop session).
QByteArray chosenPlatform(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 && i + 1 < argc)
            return QByteArray(argv[i + 1]);
        if (std::strncmp(argv[i], "-platform=", 10) == 0)
            return QByteArray(argv[i] + 10);
    }
    return qgetenv("QT_QPA_PLATFORM");
}

void noDesktop(const QByteArray &why)
{
    std::fprintf(stderr, "QOVA Ombrix needs a desktop session: %s\n", why.constData());
    std::fflush(stderr);
}

// What Qt says while it connects to the display is held back: when the
// connection fails, the one line of noDesktop replaces Qt's abort and its
// messages; when it works, they are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
QList<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

void holdDuringConnect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const QByteArray display = qEnvironmentVariableIsEmpty("DISPLAY") ? qgetenv("WAYLAND_DISPLAY") : qgetenv("DISPLAY");
        noDesktop("the display \"" + display + "\" cannot be reached.");
        std::_Exit(1);
    }
    g_held.append({type, QByteArray(context.file), QByteArray(context.function), QByteArray(context.category),
                   context.line, text});
}

void passHeldMessages()
{
    qInstallMessageHandler(g_previous);
    for (const HeldMessage &m : g_held) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        if (g_previous)
            g_previous(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
    }
    g_held.clear();
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray platform = chosenPlatform(argc, argv).split(':').first();
    const bool desktop = platform.isEmpty() || platform == "xcb" || platform.startsWith("wayland");
    if (desktop && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        noDesktop("no display is set (neither DISPLAY nor WAYLAND_DISPLAY).");
        return 1;
    }
    g_previous = qInstallMessageHandler(holdDuringConnect);
    QApplication app(argc, argv);
    passHeldMessages();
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
