// The export frame with its dialogs scripted: filter, format, save panel,
// the written bytes and the open-file question.
#include "core/Globals.h"
#include "records/ui/Export_Dialogs.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"
#include "support/Run_Process.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::TempDataFolder;

namespace {

void Click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

const QList<Export_Row> kRows{{"111", "Hi there\n", "", "Excluded.", "Done"},
                              {"222", "<b>", "", "+CMS ERROR: 38", "Done (/dev/ttyUSB0)"}};

struct Frame {
    Export_Option format;
    Status_Export_Option status;
    Open_Export_Log open;
    Export_Request request()
    {
        Export_Request r;
        r.kind = Export_Kind::Run_Statuses;
        r.rows = Export_Source::Of(kRows);
        r.ask_filter = true;
        r.list_source = 0;
        r.empty_message = "Sent items list is empty.";
        return r;
    }
};

} // namespace

TEST(ExportFrame, FilterWithoutMatchStaysOpenThenHtmlIsWritten)
{
    TempDataFolder tmp;
    ScriptedUi ui;
    Status_Export_Option::Set_Statuses_Source(0, [] { return QStringList{"Excluded.", "+CMS ERROR: 38"}; });
    Frame f;
    ScriptedModal filter("Status_Export_Option", [&](QDialog &d) {
        Click(d, "_export_Sent");
        Click(d, "OKPressed");
        EXPECT_TRUE(d.isVisible()) << "no sent row: the dialog stays";
        EXPECT_EQ(Status_EXPORT_MODE.load(), 3);
        Click(d, "_export_Not_Sent");
        Click(d, "OKPressed");
    });
    ScriptedModal format("Export_Option", [&](QDialog &d) {
        Click(d, "_export_in_html");
        Click(d, "OKPressed");
    });
    ScriptedModal open("Open_Export_Log", [&](QDialog &d) {
        d.findChild<QCheckBox *>("_open_log_chk")->setChecked(false);
        Click(d, "OKPressed");
    });
    ui.queueSavePath(tmp.root() + "/Items");
    ASSERT_TRUE(Run_Export_Frame(f.request(), f.format, &f.status, f.open));
    EXPECT_EQ(ui.informations(), QStringList{"\nThere is no item for selected Export Option."});
    EXPECT_EQ(Export_File_Path, tmp.root() + "/Items.html");
    EXPECT_EQ(TempDataFolder::readFile(Export_File_Path), Build_Export_Bytes(Export_Kind::Run_Statuses, 1, kRows));
    EXPECT_TRUE(ui.opened().isEmpty());
    EXPECT_TRUE(f.open._open_log_chk->isChecked()) << "ticked again";
    EXPECT_TRUE(f.format._export_in_txt->isChecked());
    EXPECT_TRUE(f.status._export_Al->isChecked());
}

TEST(ExportFrame, TextExportOpensTheFileWhenTicked)
{
    TempDataFolder tmp;
    ScriptedUi ui;
    Frame f;
    ScriptedModal filter("Status_Export_Option", [](QDialog &d) { Click(d, "OKPressed"); });
    ScriptedModal format("Export_Option", [](QDialog &d) { Click(d, "OKPressed"); });
    ScriptedModal open("Open_Export_Log", [](QDialog &d) { Click(d, "OKPressed"); });
    Status_Export_Option::Set_Statuses_Source(0, [] { return QStringList{"Excluded."}; });
    const QString old = tmp.writeFile("report.txt", "old");
    ui.queueSavePath(old);
    ASSERT_TRUE(Run_Export_Frame(f.request(), f.format, &f.status, f.open));
    const QByteArray bytes = TempDataFolder::readFile(old);
    EXPECT_EQ(bytes, Build_Export_Bytes(Export_Kind::Run_Statuses, 0, kRows));
    EXPECT_EQ(bytes.count("\xFF\xFE"), 3);
    EXPECT_EQ(ui.opened(), QStringList{old});
}

TEST(ExportFrame, CancelsAndEmptyListWriteNothing)
{
    TempDataFolder tmp;
    ScriptedUi ui;
    Frame f;
    Export_Request r = f.request();
    r.rows = Export_Source();
    EXPECT_FALSE(Run_Export_Frame(r, f.format, &f.status, f.open));
    EXPECT_EQ(ui.informations(), QStringList{"\nSent items list is empty."});

    Status_Export_Option::Set_Statuses_Source(0, [] { return QStringList{"Excluded."}; });
    ScriptedModal filter("Status_Export_Option", [](QDialog &d) { Click(d, "OKPressed"); });
    ScriptedModal format("Export_Option", [](QDialog &d) { Click(d, "OKPressed"); });
    ScriptedModal open("Open_Export_Log", [](QDialog &d) { Click(d, "OKPressed"); });
    const QString old = tmp.writeFile("keep.txt", "old");
    Export_File_Path = "before";
    EXPECT_FALSE(Run_Export_Frame(f.request(), f.format, &f.status, f.open)) << "save panel cancelled";
    EXPECT_EQ(TempDataFolder::readFile(old), "old");
    EXPECT_EQ(Export_File_Path, "before");
    EXPECT_EQ(open.runs(), 0);

    ScriptedModal cancelFormat("Export_Option", [](QDialog &d) { Click(d, "CancelPressed"); });
    ui.queueSavePath(old);
    EXPECT_FALSE(Run_Export_Frame(f.request(), f.format, &f.status, f.open));
    EXPECT_EQ(SENT_EXPORT_MODE.load(), 0);
    EXPECT_EQ(TempDataFolder::readFile(old), "old");
}

TEST(ExportFrame, WorkbookOfRunStatuses)
{
    TempDataFolder tmp;
    ScriptedUi ui;
    Frame f;
    Status_Export_Option::Set_Statuses_Source(0, [] { return QStringList{"Excluded."}; });
    ScriptedModal filter("Status_Export_Option", [](QDialog &d) { Click(d, "OKPressed"); });
    ScriptedModal format("Export_Option", [](QDialog &d) {
        Click(d, "_export_in_Xlsx");
        Click(d, "OKPressed");
    });
    ScriptedModal open("Open_Export_Log", [](QDialog &d) { Click(d, "CancelPressed"); });
    ui.queueSavePath(tmp.root() + "/run");
    QFile::copy(qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx",
                tmp.resources() + "/Template.xlsx");
    ASSERT_TRUE(Run_Export_Frame(f.request(), f.format, &f.status, f.open));
    EXPECT_TRUE(QFile::exists(tmp.root() + "/run.xlsx"));
    EXPECT_TRUE(TempDataFolder::readFile(tmp.root() + "/run.xlsx").startsWith("PK"));
    const testsupport::Process_Result py = testsupport::openpyxlRows(tmp.root() + "/run.xlsx");
    ASSERT_TRUE(py.finished);
    EXPECT_EQ(QString::fromUtf8(py.out).trimmed(),
              "[['Number', 'Message', 'Current Status', 'Sent Status'], [111, 'Hi there\\n', 'Done', 'Excluded.'], "
              "[222, '<b>', 'Done (/dev/ttyUSB0)', '+CMS ERROR: 38']]");
}
