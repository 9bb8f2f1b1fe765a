// The readers of what adb and the phone print, on raw bytes read as the
// command layer reads them (UTF-8, replacement characters for the rest):
// the device list, the install and error marks, the property read-out; and
// the phone shell quoting, which must give back every value unchanged.
#include "FuzzSupport.h"

#include "android/Adb_Phone_Link.h"
#include "android/Phone_Properties.h"

namespace {

// The value a POSIX shell makes of one word built only from '...' runs and
// backslash-escaped characters (what Quote_For_Phone_Shell writes).
bool Unquote(const QString &word, QString &out)
{
    out.clear();
    bool quoted = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (quoted) {
            if (c == u'\'')
                quoted = false;
            else
                out += c;
        } else if (c == u'\'') {
            quoted = true;
        } else if (c == u'\\' && i + 1 < word.size()) {
            out += word[++i];
        } else {
            return false; // a character the shell would read unquoted
        }
    }
    return !quoted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const Adb_Device_List list = Parse_Device_List(text);
    if (!list.header)
        FUZZ_CHECK(list.devices.isEmpty() && list.block.isEmpty());
    for (const Adb_Device &d : list.devices) {
        FUZZ_CHECK(!d.serial.isEmpty() && !d.state.isEmpty());
        FUZZ_CHECK(!d.serial.contains(u'\t') && !d.serial.contains(u'\n') && !d.state.contains(u'\n'));
        FUZZ_CHECK(Device_Text(d).startsWith(QLatin1String("Android Device ")));
    }
    if (Has_Success_Line(text))
        FUZZ_CHECK(text.contains(QLatin1String("Success")));
    Adb_Reply_Says_Phone_Lost(text);
    Adb_Phone_Link::Find_Error_In_Stat_Activity(text);
    const QString valid = Adb_Phone_Link::Check_Command_Response_Is_Valid(text);
    FUZZ_CHECK(valid.isEmpty() || valid == text);
    const QString detail = Adb_Phone_Link::Android_Device_Details(text);
    FUZZ_CHECK(detail.isEmpty() || text.contains(u'='));

    QString back;
    FUZZ_CHECK(Unquote(Quote_For_Phone_Shell(text), back));
    QString expected = text;
    expected.remove(QChar(u'\0'));
    FUZZ_CHECK(back == expected);

    // The read-out: every property answered with a piece of the input.
    const QStringList pieces = text.split(u'|');
    int k = 0;
    const QString work = Build_Prop_Text([&](const QString &) { return pieces.value(k++ % pieces.size()); });
    for (const Phone_Properties &p : {Parse_Build_Prop(work), Parse_Build_Prop(text)})
        for (const QString &v : {p.manufacturer, p.model, p.name, p.release, p.sdk, p.pda, p.sim_state, p.sim_operator})
            FUZZ_CHECK(!v.contains(u'\n'));
    return 0;
}
