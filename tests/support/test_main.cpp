// GoogleTest main for every test program: a QApplication on the offscreen
// platform, so window tests and worker threads with main-thread calls work.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/Paths.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test starts the system's adb (and its server) unless it asks for it.
    platform::Paths::setSystemAdb(QStringLiteral("/nonexistent/system-adb"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
