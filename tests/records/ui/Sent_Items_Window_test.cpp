// The sent-items window on the started application, opened from both main
// windows and driven through scripted modal runs.
#include "Records_Test_Support.h"
#include "records/Record_Lists.h"
#include "core/Batch_Load.h"
#include "records/ui/Export_Dialogs.h"
#include "records/ui/Sent_Items.h"
#include "shell/Main_Windows_Fixture.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/Run_Process.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTableView>
#include <sys/stat.h>

#include <functional>
#include <ostream>

using testsupport::pressButton;
using testsupport::pressEscape;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;
using testsupport::TempDataFolder;

namespace {

const QString kLoseChanges = "\nYour changes could not be saved.\n\nDo you want to close the window and lose them?";

QByteArray rec(const QString &number, const QString &message, const QString &date, const QString &status)
{
    return Make_Sent_Item_Record(number, message, date, status).toUtf8();
}

struct File_Stamp {
    ino_t ino = 0;
    QByteArray bytes;
    static File_Stamp of(const QString &path)
    {
        File_Stamp s;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            s.ino = st.st_ino;
        s.bytes = TempDataFolder::readFile(path);
        return s;
    }
    bool operator==(const File_Stamp &o) const { return ino == o.ino && bytes == o.bytes; }
};

QStringList numbers(const Sent_Items &w)
{
    QStringList out;
    for (int i = 0; i < w.nsSendListData()->count(); ++i)
        out << w.nsSendListData()->at(i).Number();
    return out;
}

QStringList listNumbers(Ombrix_Main_Wnd &w)
{
    QStringList out;
    for (int i = 0; i < w.nsListDataObject()->count(); ++i)
        out << w.nsListDataObject()->at(i).Number;
    return out;
}

class SentItemsWindow : public RecordsWindowsTest {
protected:
    Sent_Items &sent() { return app->sentItems; }
    void open(int mode, const std::function<void(Sent_Items &)> &body)
    {
        openWith<Sent_Items>(mode, "Sent_Items", &Ombrix_Main_Wnd::_Sent_Item_btn, body);
        EXPECT_FALSE(sent().isVisible());
    }

    const QByteArray threeRecords = rec("+4411", "Hi\nthere", "01/02/2026", "Message sent successfully.") +
                                    rec("222", "Second", "02/02/2026", "+CMS ERROR: 38") +
                                    rec("333", "Third", "03/02/2026", "Message sent to device.");
};

} // namespace

TEST_F(SentItemsWindow, BothModesLoadTheirFileAndShowTheirColumnsAndDetail)
{
    writeFile(data("SentItem.QOVA"), threeRecords);
    writeFile(data("SentItemAnd.QOVA"), rec("999", "Phone", "04/02/2026", ""));
    const File_Stamp modem = File_Stamp::of(data("SentItem.QOVA"));
    open(1, [&](Sent_Items &w) {
        EXPECT_EQ(numbers(w), (QStringList{"+4411", "222", "333"}));
        EXPECT_EQ(w.nsSendListData()->at(0).Message(), "Hi\nthere");
        EXPECT_EQ(w._sent_list_count->text(), "Total Items : 3");
        EXPECT_FALSE(w.idSendList()->isColumnHidden(Sent_Item_List::Status_Column));
        EXPECT_EQ(w.idSendList()->horizontalHeader()->sectionSize(1), 300);
        for (QPushButton *b : {w.m_export_btn, w.m_cancel_btn, w.m_clear_sel_btn, w.m_clear_all_btn, w.m_send_to_btn})
            EXPECT_TRUE(b->isEnabled());
        selectRows(w.idSendList(), {1});
        EXPECT_EQ(w.Detail_Text(), "Number\t: 222\r\n\r\nMessage\t: Second\r\n\r\nDate\t\t: 02/02/2026\r\n\r\n"
                                   "Status\t: +CMS ERROR: 38");
    });
    EXPECT_EQ(File_Stamp::of(data("SentItem.QOVA")), modem) << "closed unchanged: nothing written";

    const File_Stamp phone = File_Stamp::of(data("SentItemAnd.QOVA"));
    open(2, [&](Sent_Items &w) {
        EXPECT_EQ(numbers(w), QStringList{"999"});
        EXPECT_TRUE(w.idSendList()->isColumnHidden(Sent_Item_List::Status_Column));
        selectRows(w.idSendList(), {0});
        EXPECT_EQ(w.Detail_Text(), "Number\t: 999\r\n\r\nMessage\t: Phone\r\n\r\nDate\t\t: 04/02/2026");
        pressButton(w, "m_cancel_btn");
    });
    EXPECT_EQ(File_Stamp::of(data("SentItemAnd.QOVA")), phone);
}

TEST_F(SentItemsWindow, HandEditedAndDamagedLinesKeepTheirRecordsAndTheFile)
{
    const QByteArray bytes = QByteArray("\x07" "1\x0B" "a\x07" "d\x0B" "s\r\n") + "a line with no separator\n" +
                             QByteArray("\x07" "5\x0B" "x\xff\xfe" "y\x07" "d\x0B" "s\n") +
                             QByteArray("\x07  \x0B" "blank number\x07" "d\x0B" "s\x07" "6\x0B" "m\x07" "e\x0B" "t");
    writeFile(data("SentItem.QOVA"), bytes);
    open(1, [&](Sent_Items &w) {
        EXPECT_EQ(numbers(w), (QStringList{"1", "5", "6"}));
        EXPECT_EQ(w.nsSendListData()->at(0).Status, "s") << "the CR of a CR LF end is trimmed";
        EXPECT_TRUE(w.nsSendListData()->at(1).Message().contains(QChar(0xFFFD)));
        EXPECT_EQ(w.Current_Load_State(), Records_Window::Load_State::Loaded);
    });
    EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), bytes) << "never rewritten while unchanged";
}

TEST_F(SentItemsWindow, ClearSelectedReachesTheFileOnCloseAndAndroidWritesEmptyStatuses)
{
    writeFile(data("SentItem.QOVA"), threeRecords);
    open(1, [&](Sent_Items &w) {
        w.Clear_Sel_Btn();
        EXPECT_EQ(ui.informations().value(0),
                  "\nPlease select at least one record from the sent items list to continue.");
        selectRows(w.idSendList(), {0});
        EXPECT_TRUE(w.Detail_Text().contains("+4411"));
        selectRows(w.idSendList(), {0, 2});
        w.Clear_Sel_Btn();
        EXPECT_EQ(numbers(w), QStringList{"222"});
        EXPECT_EQ(w._sent_list_count->text(), "Total Items : 1");
        EXPECT_TRUE(w.Detail_Text().contains("Number\t: 222")) << "the row now at 0, not the removed one";
        EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), threeRecords) << "only on close";
    });
    EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), rec("222", "Second", "02/02/2026", "+CMS ERROR: 38"));

    writeFile(data("SentItemAnd.QOVA"), threeRecords);
    open(2, [&](Sent_Items &w) {
        selectRows(w.idSendList(), {1});
        w.Clear_Sel_Btn();
        selectRows(w.idSendList(), {0, 1});
        w.Clear_Sel_Btn();
        EXPECT_TRUE(w.nsSendListData()->isEmpty());
        EXPECT_TRUE(w.Detail_Text().isEmpty());
        ui.clear();
        w.Clear_Sel_Btn();
        EXPECT_EQ(ui.informations(), QStringList{"\nSent items list is empty."});
    });
    EXPECT_EQ(TempDataFolder::readFile(data("SentItemAnd.QOVA")), QByteArray());

    writeFile(data("SentItemAnd.QOVA"), threeRecords);
    open(2, [&](Sent_Items &w) {
        selectRows(w.idSendList(), {1});
        w.Clear_Sel_Btn();
    });
    EXPECT_EQ(TempDataFolder::readFile(data("SentItemAnd.QOVA")),
              rec("+4411", "Hi\nthere", "01/02/2026", "") + rec("333", "Third", "03/02/2026", ""));
}

TEST_F(SentItemsWindow, ClearAllAsksThenEmptiesTheFileAtOnce)
{
    writeFile(data("SentItem.QOVA"), threeRecords);
    open(1, [&](Sent_Items &w) {
        ui.queueAnswer(false);
        w.Clear_All_Btn();
        EXPECT_EQ(ui.questions(), QStringList{"\nThis option will clear the entire list contents. Are you sure you "
                                              "want to continue clearing the entire list?"});
        EXPECT_EQ(w.nsSendListData()->count(), 3);
        EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), threeRecords);
        ui.queueAnswer(true);
        w.Clear_All_Btn();
        EXPECT_TRUE(w.nsSendListData()->isEmpty());
        EXPECT_EQ(w._sent_list_count->text(), "Total Items : 0");
        EXPECT_TRUE(QFile::exists(data("SentItem.QOVA")));
        EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), QByteArray()) << "at once";
        ui.clear();
        w.Clear_All_Btn();
        EXPECT_EQ(ui.informations(), QStringList{"\nSent items list is empty."});
    });
    EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), QByteArray());
}

TEST_F(SentItemsWindow, SendToComposerIntoEachMainWindowWithEachAnswer)
{
    writeFile(data("SentItem.QOVA"), rec("100", "m0", "d", "s") + rec("101", "m1", "d", "s") +
                                         rec("102", "m2", "d", "s") + rec("103", "m3", "d", "s") +
                                         rec("104", "m4", "d", "s") + rec("105", "m5", "d", "s"));
    writeFile(data("SentItemAnd.QOVA"), rec("100", "m0", "d", "") + rec("abc", "bad", "d", "") +
                                            rec("102", "m2", "d", "") + rec("103", "m3", "d", "") +
                                            rec("104", "m4", "d", "") + rec("105", "m5", "d", ""));
    struct Case {
        int mode;
        const char *answer; // to the load question; nullptr when the list is empty
        QStringList before;
        QStringList after;
        const char *message;
    } cases[] = {
        {1, nullptr, {}, {"105", "102"}, "\nSelected sent items inserted in SMS Composer successfully."},
        {1, "NO", {"7"}, {"105", "102", "7"}, "\nSelected sent items inserted in SMS Composer successfully."},
        {2, "YES", {"7", "8"}, {"105", "102"}, "\nSelected sent items inserted in SMS Composer successfully."},
        {2, "Cancel", {"7"}, {"7"}, nullptr},
    };
    for (const Case &c : cases) {
        Ombrix_Main_Wnd &target = mainOf(c.mode);
        target.nsListDataObject()->clear();
        for (auto it = c.before.rbegin(); it != c.before.rend(); ++it)
            target.Create_Num_Msg_List(*it, "old");
        ui.clear();
        int asked = 0;
        ScriptedModal question("Load_Num_Info", [&](QDialog &d) {
            ++asked;
            pressButton(d, c.answer);
        });
        open(c.mode, [&](Sent_Items &w) {
            selectRows(w.idSendList(), {2, 5});
            w.Send_To_Main_Wnd_Btn();
            EXPECT_EQ(asked, c.answer ? 1 : 0);
            const QModelIndexList selected = w.idSendList()->selectionModel()->selectedRows();
            if (c.message) {
                ASSERT_EQ(selected.size(), 1) << "reduced to the row last added to the selection";
                EXPECT_EQ(selected[0].row(), 5);
            } else {
                EXPECT_EQ(selected.size(), 2) << "Cancel leaves the selection";
            }
        });
        EXPECT_EQ(listNumbers(target), c.after) << c.mode << (c.answer ? c.answer : "");
        EXPECT_EQ(ui.informations(), c.message ? QStringList{c.message} : QStringList()) << c.mode;
        if (!c.after.isEmpty() && c.after[0] == "105") {
            EXPECT_EQ(target.nsListDataObject()->at(0).Message, "m5");
        }
    }

    // "Clear the list first" and no number admitted: the old list comes back.
    android().nsListDataObject()->clear();
    android().Create_Num_Msg_List("7", "old");
    ui.clear();
    ScriptedModal yes("Load_Num_Info", [](QDialog &d) { pressButton(d, "YES"); });
    open(2, [&](Sent_Items &w) {
        selectRows(w.idSendList(), {1});
        w.Send_To_Main_Wnd_Btn();
    });
    EXPECT_EQ(listNumbers(android()), QStringList{"7"});
    ASSERT_EQ(ui.informations().size(), 1);
    EXPECT_TRUE(ui.informations()[0].startsWith("\nNo contacts have been imported to the list."));

    // Skip duplicates: every selected number is there already.
    gsm().nsListDataObject()->clear();
    gsm().Create_Num_Msg_List("102", "x");
    gsm().Create_Num_Msg_List("105", "x");
    gsm()._Skip_Duplicate_Chk->setChecked(true);
    ui.clear();
    ScriptedModal no("Load_Num_Info", [](QDialog &d) { pressButton(d, "NO"); });
    open(1, [&](Sent_Items &w) {
        selectRows(w.idSendList(), {2, 5});
        w.Send_To_Main_Wnd_Btn();
    });
    EXPECT_EQ(listNumbers(gsm()), (QStringList{"105", "102"}));
    ASSERT_EQ(ui.informations().size(), 1);
    EXPECT_TRUE(ui.informations()[0].contains("Skipped due to user settings = 2"));
}

TEST_F(SentItemsWindow, WithNoModeChosenSendToComposerTouchesNeitherMainWindow)
{
    writeFile(data("SentItem.QOVA"), rec("100", "m0", "d", "s") + rec("101", "m1", "d", "s"));
    for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(&gsm()), static_cast<Ombrix_Main_Wnd *>(&android())}) {
        w->nsListDataObject()->clear();
        w->Create_Num_Msg_List("7", "old");
    }
    ui.clear();
    int asked = 0;
    ScriptedModal question("Load_Num_Info", [&](QDialog &d) {
        ++asked;
        pressButton(d, "NO");
    });
    open(1, [&](Sent_Items &w) {
        selectRows(w.idSendList(), {0, 1});
        gsm_and_none = 0; // no main window is current
        w.Send_To_Main_Wnd_Btn();
        gsm_and_none = 1;
    });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(listNumbers(gsm()), QStringList{"7"});
    EXPECT_EQ(listNumbers(android()), QStringList{"7"});
    EXPECT_TRUE(ui.informations().isEmpty());
}

TEST_F(SentItemsWindow, ExportsThroughTheFrameInEachFormat)
{
    QFile::remove(tmp.resources() + "/Template.xlsx");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx",
                            tmp.resources() + "/Template.xlsx"));
    writeFile(data("SentItem.QOVA"), threeRecords);
    writeFile(data("SentItemAnd.QOVA"), rec("999", "a b\n", "04/02/2026", ""));
    int filterAsked = 0;
    int format = 0;
    ScriptedModal filter("Status_Export_Option", [&](QDialog &d) {
        ++filterAsked;
        pressButton(d, "_export_Sent");
        pressButton(d, "OKPressed");
    });
    ScriptedModal formats("Export_Option", [&](QDialog &d) {
        pressButton(d, format == 0 ? "_export_in_txt" : format == 1 ? "_export_in_html" : "_export_in_Xlsx");
        pressButton(d, "OKPressed");
    });
    ScriptedModal openLog("Open_Export_Log", [](QDialog &d) { pressButton(d, "CancelPressed"); });

    open(1, [&](Sent_Items &w) {
        ui.queueSavePath(tmp.root() + "/items");
        w.Export_Btn();
        ASSERT_TRUE(serveEventsUntil([&] { return openLog.runs() == 1; }));
        const QByteArray text = TempDataFolder::readFile(tmp.root() + "/items.txt");
        EXPECT_EQ(text.count("\xFF\xFE"), 3) << "head and the two sent rows";
        EXPECT_TRUE(exportText(text).contains("Status\t: Message sent to device.\nNumber\t: 333"));
        EXPECT_FALSE(exportText(text).contains("222"));

        format = 1;
        ui.queueSavePath(tmp.root() + "/items.html");
        w.Export_Item_Function();
        const QString html = exportText(TempDataFolder::readFile(tmp.root() + "/items.html"));
        EXPECT_TRUE(html.contains("<title>[ Ombrix - Sent Items ]</title>"));
        EXPECT_TRUE(html.contains("class =style3>Sent Items:</th></tr>"));
        EXPECT_TRUE(html.contains("Hi<br>there"));

        format = 2;
        ui.queueSavePath(tmp.root() + "/items.xlsx");
        w.Export_Item_Function();
    });
    EXPECT_EQ(filterAsked, 3);
    const testsupport::Process_Result py = testsupport::openpyxlRows(tmp.root() + "/items.xlsx");
    ASSERT_TRUE(py.finished);
    EXPECT_EQ(QString::fromUtf8(py.out).trimmed(),
              "[['Date', 'Status', 'Number', 'Message'], ['01/02/2026', 'Message sent successfully.', '+4411', "
              "'Hi\\nthere'], ['03/02/2026', 'Message sent to device.', 333, 'Third']]");

    filterAsked = 0;
    format = 0;
    open(2, [&](Sent_Items &w) {
        ui.queueSavePath(tmp.root() + "/phone.txt");
        w.Export_Item_Function();
    });
    EXPECT_EQ(filterAsked, 0) << "Android mode asks no filter";
    EXPECT_EQ(exportText(TempDataFolder::readFile(tmp.root() + "/phone.txt")),
              Export_Text_Head(Export_Kind::Sent_Items_Android) +
                  "Date\t: 04/02/2026\nNumber\t: 999\nMessage\t: a b\n\n" + Export_Banner_Line() + "\n");
}

TEST_F(SentItemsWindow, ClosingDuringTheLoadStopsItAndWritesNothing)
{
    QByteArray big;
    const QByteArray one = rec("+447911123456", "A message of a usual length for the load to read", "01/02/2026",
                               "Message sent successfully.");
    for (int i = 0; i < 300000; ++i)
        big += one;
    writeFile(data("SentItem.QOVA"), big);
    const File_Stamp before = File_Stamp::of(data("SentItem.QOVA"));
    gsm_and_none = 1;
    bool wasLoading = false;
    bool closeLocked = false;
    ScriptedModal s("Sent_Items", [&](QDialog &d) {
        auto &w = static_cast<Sent_Items &>(d);
        // The loader holds at most two batches here: it cannot have finished.
        wasLoading = w.Current_Load_State() == Records_Window::Load_State::Loading;
        closeLocked = !w.m_cancel_btn->isEnabled();
        pressEscape(w);
    });
    gsm()._Sent_Item_btn->click();
    EXPECT_TRUE(wasLoading);
    EXPECT_TRUE(closeLocked);
    EXPECT_FALSE(sent().isVisible());
    ASSERT_TRUE(Wait_For_Loads(30000));
    EXPECT_EQ(sent().nsSendListData()->count(), 0) << "no batch reaches the closed window";
    EXPECT_EQ(File_Stamp::of(data("SentItem.QOVA")), before) << "byte for byte, not even replaced";

    // Opened again, the whole file loads.
    open(1, [&](Sent_Items &w) { EXPECT_EQ(w.nsSendListData()->count(), 300000); });
}

TEST_F(SentItemsWindow, AFileThatCannotBeReadIsNeverRewritten)
{
    // A folder where the file should be: it cannot be read (whoever runs the test).
    QFile::remove(data("SentItem.QOVA"));
    ASSERT_TRUE(QDir().mkpath(data("SentItem.QOVA")));
    open(1, [&](Sent_Items &w) {
        EXPECT_EQ(w.Current_Load_State(), Records_Window::Load_State::Failed);
        EXPECT_TRUE(w.nsSendListData()->isEmpty());
        EXPECT_TRUE(ui.informations().isEmpty()) << "opens as an empty list without a message";
        ui.queueAnswer(true);
        w.Clear_All_Btn();
    });
    EXPECT_TRUE(QFileInfo(data("SentItem.QOVA")).isDir());
}

TEST_F(SentItemsWindow, AFailedRewriteSaysSoAndKeepsTheWindowOpenWithItsRows)
{
    writeFile(data("SentItem.QOVA"), threeRecords);
    const QString folder = tmp.appSupport() + "/OMBRIX_DATA";
    open(1, [&](Sent_Items &w) {
        selectRows(w.idSendList(), {1});
        w.Clear_Sel_Btn();
        // The data folder goes away and a file takes its place: nothing can be written there.
        ASSERT_TRUE(QDir().rename(folder, folder + ".away"));
        writeFile(folder, "in the way");
        ui.clear();
        pressButton(w, "m_cancel_btn");
        EXPECT_EQ(ui.informations(), QStringList{"\nError in file accessing."});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.nsSendListData()->count(), 2);
        EXPECT_TRUE(ui.questions().isEmpty()) << "the first failure only tells";
        ui.queueAnswer(true);
        w.Clear_All_Btn();
        EXPECT_EQ(w.nsSendListData()->count(), 2) << "a failed Clear all keeps the rows";
        // Every later close that fails asks before the changes go; No stays.
        for (int i = 0; i < 2; ++i) {
            ui.clear();
            ui.queueAnswer(false);
            pressEscape(w);
            EXPECT_EQ(ui.informations(), QStringList{"\nError in file accessing."});
            EXPECT_EQ(ui.questions(), QStringList{kLoseChanges});
            EXPECT_TRUE(w.isVisible()) << "close " << i + 2;
            EXPECT_EQ(w.nsSendListData()->count(), 2);
        }
        ui.queueAnswer(true);
        pressButton(w, "m_cancel_btn");
        EXPECT_FALSE(w.isVisible()) << "Yes leaves with the file as it was";
    });
    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(folder + ".away", folder));
    EXPECT_EQ(TempDataFolder::readFile(data("SentItem.QOVA")), threeRecords);
}
