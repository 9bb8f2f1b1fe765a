#include "modem_devices/Test_Cases.h"

#include "core/Text_Functions.h"

const QStringList &TestCaseRow::keys()
{
    // Built once, on the first call. The strings must stay equal to those compared in value() and
    // setValue(), so a new column has to be added in all three places.
    static const QStringList k{QStringLiteral("Possible_Case"), QStringLiteral("Description"),
                               QStringLiteral("Status"), QStringLiteral("Case_SMS"), QStringLiteral("Case_Name")};
    return k;
}

QString TestCaseRow::value(const QString &key) const
{
    if (key == QLatin1String("Possible_Case"))
        return Possible_Case;
    if (key == QLatin1String("Description"))
        return Description;
    if (key == QLatin1String("Status"))
        return Status;
    if (key == QLatin1String("Case_SMS"))
        return Case_SMS;
    if (key == QLatin1String("Case_Name"))
        return Case_Name;
    return QString();
}

bool TestCaseRow::setValue(const QString &key, const QString &v)
{
    if (key == QLatin1String("Possible_Case"))
        Possible_Case = v;
    else if (key == QLatin1String("Description"))
        Description = v;
    else if (key == QLatin1String("Status"))
        Status = v;
    else if (key == QLatin1String("Case_SMS"))
        Case_SMS = v;
    else if (key == QLatin1String("Case_Name"))
        Case_Name = v;
    else
        return false;
    return true;
}

QString Case_Description(const QString &caseName)
{
    using namespace test_cases;
    if (caseName == PDU_DEF_SMSC)
        return QStringLiteral("PDU Mode with Default SMSC");
    if (caseName == PDU_CUS_SMSC)
        return QStringLiteral("PDU Mode with Custom SMSC");
    if (caseName == TXT_DEF_SMSC)
        return QStringLiteral("Text Mode with Default SMSC");
    if (caseName == TXT_CUS_SMSC)
        return QStringLiteral("Text Mode with Custom SMSC");
    return QString();
}

// Run_Test_Cases sends nothing for a case with mode 0 and records an error status instead.
int Case_Mode(const QString &caseName)
{
    using namespace test_cases;
    if (caseName == PDU_DEF_SMSC || caseName == PDU_CUS_SMSC)
        return 1;
    if (caseName == TXT_DEF_SMSC || caseName == TXT_CUS_SMSC)
        return 2;
    return 0;
}

// False also covers unknown names, so it says "default centre" only when Case_Mode is not 0.
bool Case_Is_Custom(const QString &caseName)
{
    return caseName == test_cases::PDU_CUS_SMSC || caseName == test_cases::TXT_CUS_SMSC;
}

// With both modes found and a custom centre set, the order is PDU_CUS, PDU_DEF, TXT_CUS, TXT_DEF;
// with an empty centre only PDU_DEF and TXT_DEF remain.
QStringList Device_List_Case_Names(const QString &supModes, const QString &cusSmsc)
{
    using namespace test_cases;
    QStringList names;
    const bool custom = !cusSmsc.isEmpty();
    if (Find_Str(supModes, QStringLiteral("PDU Mode"))) {
        if (custom)
            names << PDU_CUS_SMSC;
        names << PDU_DEF_SMSC;
    }
    if (Find_Str(supModes, QStringLiteral("Text Mode"))) {
        if (custom)
            names << TXT_CUS_SMSC;
        names << TXT_DEF_SMSC;
    }
    return names;
}

// The mirror of the device list's order: here the custom case is listed unconditionally and the
// default case depends on its centre. With both modes found and no default centre the result is
// PDU_CUS, TXT_CUS.
QStringList Test_Window_Case_Names(const QString &supModes, const QString &defSmsc)
{
    using namespace test_cases;
    QStringList names;
    const bool def = !defSmsc.isEmpty();
    if (Find_Str(supModes, QStringLiteral("PDU Mode"))) {
        if (def)
            names << PDU_DEF_SMSC;
        names << PDU_CUS_SMSC;
    }
    if (Find_Str(supModes, QStringLiteral("Text Mode"))) {
        if (def)
            names << TXT_DEF_SMSC;
        names << TXT_CUS_SMSC;
    }
    return names;
}

QList<TestCaseRow> Build_Case_Rows(const QStringList &names, const QString &modelText, const QString &history)
{
    QList<TestCaseRow> rows;
    rows.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        TestCaseRow r;
        r.Possible_Case = QStringLiteral("Case %1:").arg(i + 1);
        r.Description = Case_Description(names.at(i));
        r.Status = Status_From_History(history, names.at(i));
        // The two-argument arg() fills both places in one pass, so a "%1" inside the model text is
        // left as it is.
        r.Case_SMS = QStringLiteral("%1 is working for Device Model: %2").arg(r.Description, modelText);
        r.Case_Name = names.at(i);
        rows << r;
    }
    return rows;
}

QString Status_From_History(const QString &history, const QString &caseName)
{
    // An empty name has to be caught here, because indexOf would find it at position 0.
    if (history.isEmpty() || caseName.isEmpty())
        return QString(QLatin1String(""));
    // None of the four names is part of another, so the search cannot stop inside a different
    // case's name.
    const int at = history.indexOf(caseName);
    if (at < 0)
        return QString(QLatin1String(""));
    const QString sep = QStringLiteral("||");
    // The status starts after the name and its "||".
    const int start = at + caseName.size() + 2;
    // Catches a history cut off right after the name: "PDU_DEF_SMSC|" has 13 characters, but the
    // status would start at 14.
    if (start > history.size())
        return QString(QLatin1String(""));
    const int end = history.indexOf(sep, start);
    if (end < 0)
        return QString(QLatin1String(""));
    // For "PDU_DEF_SMSC||Success||" the name is found at 0, start is 0 + 12 + 2 = 14, end is 21,
    // and the 7 characters between them are "Success".
    return history.mid(start, end - start);
}

// The bars after the last status are needed too, since Status_From_History ignores a status
// without them. A status must not contain "||" itself.
QString Make_History(const QList<TestCaseRow> &rows)
{
    QString h;
    for (const auto &r : rows)
        h += r.Case_Name + QStringLiteral("||") + r.Status + QStringLiteral("||");
    return h;
}

QString Case_List_Value(const QList<TestCaseRow> &cases, int row, const QString &key)
{
    if (row < 0 || row >= cases.size()) {
        Show_NSLog_Message(QStringLiteral("Get_Item_Text_Case_List: row %1 outside the list").arg(row));
        return QString(QLatin1String(""));
    }
    return cases.at(row).value(key);
}

bool Set_Case_List_Value(QList<TestCaseRow> &cases, int row, const QString &key, const QString &value)
{
    if (row < 0 || row >= cases.size())
        return false;
    TestCaseRow copy = cases.at(row);
    // The list is written only for a known key; the true below says that the row exists, not that
    // a value was stored.
    if (copy.setValue(key, value))
        cases[row] = copy;
    return true;
}
