// The property read-out's work file, its parse, the rows, the display name
// and the model details, on phones described by their getprop replies.
#include <gtest/gtest.h>

#include <QMap>

#include "android/Phone_Properties.h"

// GoogleTest finds this by the argument's type, so it must stand in the global namespace beside
// QString. Moved into the unnamed namespace below it would no longer be found, and failures would
// not show the text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// getprop replies as the command layer passes them on: the value and the
// line end the phone's getprop prints ("\n" alone for an unset property).
Phone_Properties Read(const QMap<QString, QString> &props)
{
    // Runs a phone description through both steps, writing the work file text and parsing it, so a
    // test sees what the finder would get. A key missing from the map counts as an unset property.
    return Parse_Build_Prop(Build_Prop_Text([&](const QString &key) { return props.value(key) + QStringLiteral("\n"); }));
}

QStringList Labels(const QList<PhonePropertyRow> &rows)
{
    QStringList l;
    for (const auto &r : rows)
        l << r.COM_PORT;
    return l;
}

} // namespace

// Checks the text first and its parse second, because the parser depends on the exact line layout.
TEST(PhoneProperties, WorkFileLinesAndTheirParse)
{
    const QString text = Build_Prop_Text([](const QString &key) {
        if (key == QLatin1String("ro.product.model"))
            return QStringLiteral("X1\n");
        if (key == QLatin1String("gsm.operator.alpha.2"))
            return QStringLiteral(" Ombrix Net \n");
        // The second operator slot has already answered, so this property must not be asked. Its
        // text would show up in the work file if it were.
        if (key == QLatin1String("gsm.sim.operator.alpha"))
            return QStringLiteral("Never asked\n");
        if (key == QLatin1String("gsm.sim.state"))
            return QStringLiteral("READY\n");
        return QStringLiteral("\n");
    });
    const QStringList lines = text.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("shell getprop ro.product.manufacturer=")); // reply "\n" then CR LF LF
    EXPECT_EQ(lines[1], QStringLiteral("\r"));
    EXPECT_EQ(lines[3], QStringLiteral("shell getprop ro.product.model=X1"));
    // The value came from slot 2 but is written under the plain operator key, in capitals and with
    // leading blanks that the parse removes.
    EXPECT_TRUE(text.contains(QStringLiteral("SHELL GETPROP GSM.OPERATOR.ALPHA=  OMBRIX NET\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("NEVER ASKED")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("SHELL GETPROP GSM.SIM.STATE=READY\n")));

    const Phone_Properties p = Parse_Build_Prop(text);
    EXPECT_EQ(p.model, QStringLiteral("X1"));
    EXPECT_EQ(p.manufacturer, QString());
    EXPECT_EQ(p.sim_operator, QStringLiteral("OMBRIX NET"));
    EXPECT_EQ(p.sim_state, QStringLiteral("READY"));
}

TEST(PhoneProperties, SimStatesOperatorsAndCommas)
{
    // Each entry lists only the properties that are set. The SIM states of further slots are
    // joined with two blanks, and a comma within a state stays. For the operator a comma at either
    // end is dropped, one between names stays, and slot 1 wins over slot 2.
    struct Case {
        const char *name;
        QMap<QString, QString> props;
        QString sim_state, sim_operator;
    } cases[] = {
        {"first slot only", {{"gsm.sim.state", "READY,ABSENT"}, {"gsm.operator.alpha", "Vodafone UK,"}},
         "READY,ABSENT", "VODAFONE UK"},
        {"further slots follow", {{"gsm.sim.state", "ready"}, {"gsm.sim.state.1", "absent"}, {"gsm.sim.state.2", "loaded"}},
         "READY  ABSENT  LOADED", ""},
        {"leading comma", {{"gsm.operator.alpha", ",Ombrix"}}, "", "OMBRIX"},
        {"comma between names stays", {{"gsm.operator.alpha", "One,Two"}}, "", "ONE,TWO"},
        {"first fall-back", {{"gsm.operator.alpha.1", "Alpha1"}, {"gsm.operator.alpha.2", "Alpha2"}}, "", "ALPHA1"},
        {"sim operator fall-back", {{"gsm.sim.operator.alpha", "SimOp"}}, "", "SIMOP"},
        {"last fall-back", {{"gsm.sim.operator.alpha.2", "Last"}}, "", "LAST"},
        {"nothing", {}, "", ""},
    };
    for (const Case &c : cases) {
        const Phone_Properties p = Read(c.props);
        // The case name is added to the message because all cases share these lines; a failure
        // does not stop the ones after it.
        EXPECT_EQ(p.sim_state, c.sim_state) << c.name;
        EXPECT_EQ(p.sim_operator, c.sim_operator) << c.name;
    }
}

TEST(PhoneProperties, RowsDisplayNameAndModelDetails)
{
    const Phone_Properties p = Read({{"ro.product.manufacturer", "Acme"},
                                     {"ro.product.model", "X1"},
                                     {"ro.product.name", "x1_eea"},
                                     {"ro.build.version.release", "11"},
                                     {"ro.build.version.sdk", "30"},
                                     {"gsm.sim.state", "READY"},
                                     {"gsm.operator.alpha", "Ombrix Net"}});
    // Property_Rows gives the seven rows from Manufacturer to Sim Operator. The Device and Serial
    // Number rows are put around them here, which makes nine.
    QList<PhonePropertyRow> rows{Phone_Row("Device", "Android Device SER1")};
    rows += Property_Rows(p);
    // The serial loses its line end and turns to capitals: "ser1\n" becomes SER1.
    rows << Phone_Row("Serial Number", Serial_Number_Value("ser1\n"));
    EXPECT_EQ(Labels(rows), (QStringList{"Device", "Manufacturer", "Model Number", "Device Name", "Android Version",
                                         "SDK (API) Version", "Sim Status", "Sim Operator", "Serial Number"}));
    EXPECT_EQ(rows[1].PORT_DETAL, QStringLiteral("ACME"));
    EXPECT_EQ(rows[3].PORT_DETAL, QStringLiteral("X1_EEA"));
    EXPECT_EQ(rows[4].PORT_DETAL, QStringLiteral("11"));
    EXPECT_EQ(rows[8].PORT_DETAL, QStringLiteral("SER1"));
    for (const auto &r : rows) {
        // Fresh rows carry no status and are not ticked.
        EXPECT_EQ(r.value("PORT_STATUS").toString(), QString());
        EXPECT_EQ(r.value("State").toBool(), false);
    }
    EXPECT_EQ(Device_Name_Of(rows), QStringLiteral("ACME X1"));
    EXPECT_EQ(Model_Details_Text(rows),
              QStringLiteral("Model Details:\n---------------------------------------\n"
                             "Manufacturer : ACME, Android Device SER1\nModel Number : X1\nDevice Name : X1_EEA\n"
                             "Android Version : 11\nSDK (API) Version : 30\nSim Status : READY\nSim Operator : OMBRIX NET\n"));

    // The manufacturer text holds the model: the model alone.
    rows[1].PORT_DETAL = QStringLiteral("ACME X1 GLOBAL");
    // Joining both would give "ACME X1 GLOBAL X1", with the model twice.
    EXPECT_EQ(Device_Name_Of(rows), QStringLiteral("X1"));
    // Empty properties: no name; the selection takes the device text.
    rows[1].PORT_DETAL.clear();
    rows[2].PORT_DETAL.clear();
    EXPECT_EQ(Device_Name_Of(rows), QString());
    EXPECT_EQ(Selection_Name(Device_Name_Of(rows), "Android Device SER1"), QStringLiteral("Android Device SER1"));
    // A name with UNKNOWN in front of the model is no better than none, so the device text is
    // taken here too.
    EXPECT_EQ(Selection_Name("UNKNOWN X1", "Android Device SER1"), QStringLiteral("Android Device SER1"));
    EXPECT_EQ(Selection_Name("ACME X1", "Android Device SER1"), QStringLiteral("ACME X1"));

    // A pass that could not read the work file: Device and Serial Number only.
    const QList<PhonePropertyRow> shortList{Phone_Row("Device", "Android Device SER1"),
                                            Phone_Row("Serial Number", Serial_Number_Value(""))};
    // An empty reply gives UNKNOWN, and so does adb's error text further down; neither may pass
    // for a serial number.
    EXPECT_EQ(shortList[1].PORT_DETAL, QStringLiteral("UNKNOWN"));
    EXPECT_EQ(Device_Name_Of(shortList), QString());
    // Heading and rule stay even when there is no property row to put below them.
    EXPECT_EQ(Model_Details_Text(shortList), QStringLiteral("Model Details:\n---------------------------------------\n"));
    EXPECT_EQ(Serial_Number_Value("error: device offline"), QStringLiteral("UNKNOWN"));

    // Each word gets a capital first letter and small letters after it, so "CONNECTION failed"
    // becomes "Connection Failed". Commas and a blank at the end are kept; the finder's label
    // "Android Device " ends in such a blank.
    EXPECT_EQ(Capitalised_Words("Android device found"), QStringLiteral("Android Device Found"));
    EXPECT_EQ(Capitalised_Words("Still waiting for user permissions, retrying"),
              QStringLiteral("Still Waiting For User Permissions, Retrying"));
    EXPECT_EQ(Capitalised_Words("Android Device "), QStringLiteral("Android Device "));
    EXPECT_EQ(Capitalised_Words("CONNECTION failed"), QStringLiteral("Connection Failed"));
}
