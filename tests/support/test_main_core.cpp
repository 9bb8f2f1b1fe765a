// GoogleTest main for the tests of widget-free libraries: a QCoreApplication,
// so that a widget compiled into such a library fails to link here.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Paths.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // No test starts the system's adb (and its server) unless it asks for it.
    platform::Paths::setSystemAdb(QStringLiteral("/nonexistent/system-adb"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
