// How long one single-part and one three-part PDU message take against the
// simulated modem at the real waits (1.0 s read time-out, 5 s fixed wait).
#include "modem_engine/MFCSMS.h"
#include "support/SimModem.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

// Times real sends through an engine wired to a simulated modem and prints the seconds and the
// final status of each. The PDU pair runs first, and the engine is prepared for text mode before
// the text pair.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testsupport::SimModem sim;
    MFCSMS engine;
    const QByteArray path = sim.path().toUtf8();
    int fd = engine.OpenSerialPort(path.constData());
    engine.CloseSerialPort(fd);
    fd = -1;
    engine.initPort_with_decp(sim.path(), fd);
    engine.port->setReadTimeout(1.0);
    engine.Prepare_Modem_For_PDU_SMS(fd);

    auto timeOne = [&](const char *label, const QString &text, bool text_mode) {
        QString status;
        // steady_clock cannot jump when the system time is corrected, so the difference is pure
        // elapsed time.
        const auto start = std::chrono::steady_clock::now();
        if (text_mode)
            engine.Send_Text_SMS(fd, "+4912345678", text, "", false, false, sim.path(), status, "Yes");
        else
            engine.Send_PDU_SMS(fd, "+4912345678", text, "", false, false, status, "Yes");
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-28s %6.2f s  %s\n", label, s, status.toUtf8().constData());
    };
    timeOne("PDU, single part", "Hello", false);
    // 400 characters exceed the 160 of a single 7-bit message. Linked parts hold 153 each, so 400
    // needs three: 153 + 153 + 94.
    timeOne("PDU, three parts", QString("x").repeated(400), false);
    engine.Prepare_Modem_For_Text_SMS(fd);
    timeOne("text, single message", "Hello", true);
    timeOne("text, three messages", QString("x").repeated(400), true);
    return 0;
}
