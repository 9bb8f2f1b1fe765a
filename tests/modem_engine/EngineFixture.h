#pragma once
// An engine attached to a simulated modem by the standard port sequence, with
// every wait scaled down (1 s takes 20 ms, room enough for a loaded machine).
#include "modem_engine/MFCSMS.h"
#include "platform/Clock.h"
#include "support/LogCapture.h"
#include "support/SimModem.h"

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test {
protected:
    platform::ClockScale fast{0.02};
    testsupport::LogCapture log;
    testsupport::SimModem sim;
    MFCSMS engine;
    int fd = -1;

    // Probe, close, attach with the given read time-out.
    void attach(double timeout = 1.0)
    {
        const QByteArray path = sim.path().toUtf8();
        fd = engine.OpenSerialPort(path.constData());
        ASSERT_GE(fd, 0);
        engine.CloseSerialPort(fd);
        fd = -1;
        engine.initPort_with_decp(sim.path(), fd);
        ASSERT_TRUE(engine.port && engine.port->isOpen());
        engine.port->setReadTimeout(timeout);
    }

    // The commands the modem got that begin with the prefix.
    QStringList commandsStartingWith(const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : sim.commands())
            if (c.startsWith(prefix))
                out << c;
        return out;
    }
};
