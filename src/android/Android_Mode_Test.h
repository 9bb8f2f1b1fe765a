#pragma once
// The three test messages of the Android sending modes, one case each, as
// the finder's send test and the mode test wizard send them: single-shot (a
// pushed qovasms.txt read by the companion app), one-by-one standard (a
// pushed message.txt and the number on the start request) and one-by-one
// classic (the message on the start request). Each case removes its work
// files from this computer and the phone and waits its fixed seconds; a case
// went out only when its pushes and its start request succeeded.
#include <QString>

class Adb_Phone_Link;

struct Mode_Test_Case {
    bool sent = false;   // every push and the start request succeeded
    bool started = false; // a start request was made
    QString answer;      // the start request's answer, trimmed ("" when none was made)
    QString failed_step; // what went wrong ("" when sent)
};

// The test message of a mode: "<mode> is working for Device Model: <model>".
QString Mode_Test_Text(const QString &mode_name, const QString &model);
inline const QString kSingle_Shot_Mode_Name = QStringLiteral("Single-shot Execution Mode");
inline const QString kStandard_Mode_Name = QStringLiteral("One-by-One Contact Process - Standard Mode");
inline const QString kClassic_Mode_Name = QStringLiteral("One-by-One Contact Process - Classic Mode");

// folder: where the work files are made. log_push: the push of the filled
// qovasms.txt writes its report into the troubleshooting log.
Mode_Test_Case Single_Shot_Test_Case(Adb_Phone_Link &link, const QString &folder, const QString &number,
                                     const QString &text, bool log_push);
Mode_Test_Case Standard_Test_Case(Adb_Phone_Link &link, const QString &folder, const QString &number,
                                  const QString &text);
Mode_Test_Case Classic_Test_Case(Adb_Phone_Link &link, const QString &number, const QString &text);
