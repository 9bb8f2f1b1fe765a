/*
 * Tries one message through a sending mode and reports the outcome in a Mode_Test_Case. The
 * single-shot and standard cases write a work file, push it and start the companion app, each step
 * only if the one before worked; the first failure is named in failed_step. Both then clean up
 * whatever the outcome, while the classic case uses no file.
 */
#include "android/Android_Mode_Test.h"

#include "android/Adb_Phone_Link.h"
#include "android/Android_Run.h"
#include "platform/Clock.h"
#include "shell/Text_Functions.h"

namespace {

const QString kSingleShot = QString::fromLatin1(Android_Work_File::Single_Shot);
const QString kMessageFile = QString::fromLatin1(Android_Work_File::Message);
const QString kNotWritten = QStringLiteral("the work file could not be written on this computer.");
const QString kNotStored = QStringLiteral("the work file could not be stored on your mobile device.");
const QString kNotStarted = QStringLiteral("the companion app could not be started on your mobile device.");

void Sleep_Seconds(double s) { platform::Clock::sleepForSeconds(s); }

// Judges a start request made for a case.
void Judge(Mode_Test_Case &c, const Adb_Reply &reply)
{
    // Means that a start was requested, not that it worked; a case that fails at writing or
    // pushing never gets here.
    c.started = true;
    c.answer = Trim_Str(reply.output);
    c.sent = !Start_Request_Failed(reply);
    if (!c.sent)
        c.failed_step = kNotStarted;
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
    // The first round pushes an empty file, so a storage failure shows before the message itself
    // is written and pushed.
    if (!Write_Work_File(folder, kSingleShot, QByteArray())) {
        c.failed_step = kNotWritten;
    } else if (!link.Save_File_To_Phone_Storage(kSingleShot, false)) {
        c.failed_step = kNotStored;
    } else if (!Write_Work_File(folder, kSingleShot, Single_Shot_Line(number, text).toUtf8())) {
        c.failed_step = kNotWritten;
    } else if (!link.Save_File_To_Phone_Storage(kSingleShot, log_push)) {
        c.failed_step = kNotStored;
    } else {
        // Made only after the pushes, so a stop can still end those but not the start.
        Adb_Runs_To_End toEnd;
        Judge(c, link.Start_Companion_App());
        // Leaves the phone's copy in place for a second after the start, before the delete command
        // below.
        Sleep_Seconds(1.0);
    }
    Remove_Work_File(folder, kSingleShot);
    link.Send_DEL_File_Command_To_Phone();
    Sleep_Seconds(1.0);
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
        {
            Adb_Runs_To_End toEnd;
            // The empty message makes this a number-only start, since the text went ahead in the
            // pushed file.
            Judge(c, link.Send_AN_MSG_Request(number, QString()));
        }
        Remove_Work_File(folder, kMessageFile);
        Sleep_Seconds(1.0);
    }
    // Covers the failure branches; after a start the file is already gone.
    Remove_Work_File(folder, kMessageFile);
    link.Send_DEL_File_Command_To_Phone();
    Sleep_Seconds(1.0);
    return c;
}

Mode_Test_Case Classic_Test_Case(Adb_Phone_Link &link, const QString &number, const QString &text)
{
    Mode_Test_Case c;
    {
        Adb_Runs_To_End toEnd;
        Judge(c, link.Send_AN_MSG_Request(number, text));
    }
    // Equals the two one-second pauses of a file-based case that reached its start.
    Sleep_Seconds(2.0);
    return c;
}
