#include "android/Android_Mode_Test.h"

#include "android/Adb_Phone_Link.h"
#include "android/Android_Run.h"
#include "core/Text_Functions.h"
#include "platform/Clock.h"

#include <functional>

namespace {

const QString kSingleShot = QString::fromLatin1(Android_Work_File::Single_Shot);
const QString kMessageFile = QString::fromLatin1(Android_Work_File::Message);
const QString kNotWritten = QStringLiteral("the work file could not be written on this computer.");
const QString kNotStored = QStringLiteral("the work file could not be stored on your mobile device.");
const QString kNotStarted = QStringLiteral("the companion app could not be started on your mobile device.");
const QString kNotConfirmed =
    QStringLiteral("your mobile device did not answer the start request in time after Stop; the test was stopped.");
const QString kStopped = QStringLiteral("the test was stopped.");

// A case's fixed wait; after Stop nothing is left to wait for.
void Wait(Adb_Phone_Link &link, double seconds)
{
    platform::Clock::sleepForUnless(std::chrono::milliseconds(static_cast<qint64>(seconds * 1000.0)), link.Stop_Flag());
}

// Makes a case's start request and judges it. After Stop no request starts,
// and one under way gets the grace, then is killed.
void Start_And_Judge(Mode_Test_Case &c, Adb_Phone_Link &link, const std::function<Adb_Reply()> &start)
{
    Adb_Stop_Grace grace(link);
    if (grace.Raised()) {
        c.failed_step = kStopped;
        return;
    }
    Adb_Reply reply;
    {
        Adb_Runs_On_After_Stop late(grace);
        reply = start();
    }
    c.started = true;
    c.answer = Trim_Str(reply.output);
    c.sent = !Start_Request_Failed(reply);
    if (!c.sent)
        c.failed_step = reply.started && reply.stopped ? kNotConfirmed : kNotStarted;
}

} // namespace

QString Mode_Test_Text(const QString &mode_name, const QString &model)
{
    return mode_name + QStringLiteral(" is working for Device Model: ") + model;
}

Mode_Test_Case Single_Shot_Test_Case(Adb_Phone_Link &link, const QString &folder, const QString &number,
                                     const QString &text, bool log_push)
{
    Mode_Test_Case c;
    Remove_Work_File(folder, kSingleShot);
    if (!Write_Work_File(folder, kSingleShot, QByteArray())) {
        c.failed_step = kNotWritten;
    } else if (!link.Save_File_To_Phone_Storage(kSingleShot, false)) {
        c.failed_step = kNotStored;
    } else if (!Write_Work_File(folder, kSingleShot, Single_Shot_Line(number, text).toUtf8())) {
        c.failed_step = kNotWritten;
    } else if (!link.Save_File_To_Phone_Storage(kSingleShot, log_push)) {
        c.failed_step = kNotStored;
    } else {
        Start_And_Judge(c, link, [&] { return link.Start_Companion_App(); });
        Wait(link, 1.0);
    }
    Remove_Work_File(folder, kSingleShot);
    link.Send_DEL_File_Command_To_Phone();
    Wait(link, 1.0);
    return c;
}

Mode_Test_Case Standard_Test_Case(Adb_Phone_Link &link, const QString &folder, const QString &number,
                                  const QString &text)
{
    Mode_Test_Case c;
    Remove_Work_File(folder, kMessageFile);
    if (!Write_Work_File(folder, kMessageFile, text.toUtf8())) {
        c.failed_step = kNotWritten;
    } else if (!link.Save_File_To_Phone_Storage(kMessageFile, false)) {
        c.failed_step = kNotStored;
    } else {
        Start_And_Judge(c, link, [&] { return link.Send_AN_MSG_Request(number, QString()); });
        Remove_Work_File(folder, kMessageFile);
        Wait(link, 1.0);
    }
    Remove_Work_File(folder, kMessageFile);
    link.Send_DEL_File_Command_To_Phone();
    Wait(link, 1.0);
    return c;
}

Mode_Test_Case Classic_Test_Case(Adb_Phone_Link &link, const QString &number, const QString &text)
{
    Mode_Test_Case c;
    Start_And_Judge(c, link, [&] { return link.Send_AN_MSG_Request(number, text); });
    Wait(link, 2.0);
    return c;
}
