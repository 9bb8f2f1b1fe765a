#pragma once
// The send-mode test cases of a modem port: the four cases, the order in
// which each window lists them, the test history text and the statuses read
// back from it.
#include <QList>
#include <QString>
#include <QStringList>

struct TestCaseRow {
    QString Possible_Case; // "Case %d:"
    QString Description;
    QString Status;
    QString Case_SMS; // "<Description> is working for Device Model: <model>"
    QString Case_Name;

    // By column identifier; "" for an unknown key.
    QString value(const QString &key) const;
    // False (and nothing changed) for an unknown key.
    bool setValue(const QString &key, const QString &v);
    static const QStringList &keys();
    bool operator==(const TestCaseRow &) const = default;
};

namespace test_cases {
inline const QString PDU_DEF_SMSC = QStringLiteral("PDU_DEF_SMSC");
inline const QString PDU_CUS_SMSC = QStringLiteral("PDU_CUS_SMSC");
inline const QString TXT_DEF_SMSC = QStringLiteral("TXT_DEF_SMSC");
inline const QString TXT_CUS_SMSC = QStringLiteral("TXT_CUS_SMSC");
} // namespace test_cases

// The description of a case name; "" for a name that is none of the four.
QString Case_Description(const QString &caseName);
// 1 PDU, 2 text, 0 for an unknown name.
int Case_Mode(const QString &caseName);
bool Case_Is_Custom(const QString &caseName);

// Case names in the device list's order: per supported mode, the custom case
// first (only with a custom centre), then the default case.
QStringList Device_List_Case_Names(const QString &supModes, const QString &cusSmsc);
// Case names in the test window's order: per supported mode, the default case
// (only with a default centre), then the custom case.
QStringList Test_Window_Case_Names(const QString &supModes, const QString &defSmsc);

// One row per name, numbered from 1, statuses read from the history.
QList<TestCaseRow> Build_Case_Rows(const QStringList &names, const QString &modelText, const QString &history);

// The case list's accessors: the row's value, "" (and a log line) for a row
// outside the list; a row replaced by a copy with one value changed, false
// for a row outside the list (an unknown key changes nothing).
QString Case_List_Value(const QList<TestCaseRow> &cases, int row, const QString &key);
bool Set_Case_List_Value(QList<TestCaseRow> &cases, int row, const QString &key, const QString &value);

// The status of a case in a history text: the text after "<name>||" up to the
// next "||"; "" when the history is empty, lacks the name or has no closing "||".
QString Status_From_History(const QString &history, const QString &caseName);
// "<name>||<status>||" for every row, in list order.
QString Make_History(const QList<TestCaseRow> &rows);
