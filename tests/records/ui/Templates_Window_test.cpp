// The templates window and its editor on the started application, opened
// from both main windows and driven through scripted modal runs.
#include "Records_Test_Support.h"
#include "records/Record_Lists.h"
#include "core/Batch_Load.h"
#include "records/ui/Export_Dialogs.h"
#include "records/ui/Templates.h"
#include "records/ui/UpdateTemp.h"
#include "sheet_import/ui/Import_Excel.h"
#include "shell/Main_Windows_Fixture.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTableView>
#include <QTextCursor>

#include <functional>
#include <ostream>

using testsupport::pressButton;
using testsupport::pressEscape;
using testsupport::ScriptedModal;
using testsupport::serveEventsUntil;
using testsupport::TempDataFolder;

namespace {

const QString kLoseChanges = "\nYour changes could not be saved.\n\nDo you want to close the window and lose them?";
const QString kNothingImported =
    "\nEither file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
    "Items are skipped because of duplicate template already exists in list.";

QStringList rows(const Templates &w)
{
    QStringList out;
    for (int i = 0; i < w.nsTemplateListData()->count(); ++i)
        out << w.nsTemplateListData()->at(i);
    return out;
}

class TemplatesWindow : public RecordsWindowsTest {
protected:
    Templates &templates() { return app->templates; }
    void open(int mode, const std::function<void(Templates &)> &body)
    {
        openWith<Templates>(mode, "Templates", &Ombrix_Main_Wnd::_View_Templates_btn, body);
        EXPECT_FALSE(templates().isVisible());
    }
    // Runs the editor with `text` typed and OK pressed; returns the dialog's
    // visibility after OK (true: it stayed open).
    bool edit(const std::function<void()> &open, const QString &text)
    {
        bool stayed = false;
        ScriptedModal s("UpdateTemp", [&](QDialog &d) {
            auto &e = static_cast<UpdateTemp &>(d);
            e.m_templ_msg_str->setPlainText(text);
            pressButton(e, "OKPressed");
            stayed = e.isVisible();
        });
        open();
        return stayed;
    }
    // Imports a file of that name through the Import button; waits for it.
    void import(Templates &w, const QString &name, const QByteArray &bytes)
    {
        ui.queueOpenPath(tmp.writeFile("in/" + name, bytes));
        w.Import_Btn();
        ASSERT_TRUE(Wait_For_Loads(30000));
    }
};

} // namespace

TEST_F(TemplatesWindow, LoadsByTheTemplateRulesAndWritesOnlyChanges)
{
    const QByteArray file = "Hello\n  Hello  \n" + QByteArray(76, '=') + "\n[ Ombrix - Templates]\n\nTwo|AP*|DX/lines\r\n" +
                            QByteArray(2000, 'x') + "\n";
    writeFile(data("Templates.QOVA"), file);
    open(1, [&](Templates &w) {
        EXPECT_EQ(rows(w), (QStringList{"Hello", "Two\nlines", QString(1600, 'x')}));
        EXPECT_EQ(w._templ_list_count->text(), "Total Items : 3");
        EXPECT_EQ(w.Current_Load_State(), Records_Window::Load_State::Loaded);
    });
    EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), file) << "closed unchanged: nothing written";

    open(2, [&](Templates &w) {
        selectRows(w.idTemplateList(), {0});
        w.Clear_Sel_Btn();
        EXPECT_EQ(rows(w).size(), 2);
        EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), file) << "only on close";
    });
    EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), "Two|AP*|DX/lines\n" + QByteArray(1600, 'x') + "\n");

    open(1, [&](Templates &w) {
        ui.queueAnswer(true);
        w.Clear_All_Btn();
        EXPECT_TRUE(rows(w).isEmpty());
        EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), QByteArray()) << "at once";
        ui.clear();
        w.Clear_All_Btn();
        w.Clear_Sel_Btn();
        w.Update_Btn();
        w.Use_template_Btn();
        w.Export_Btn();
        EXPECT_EQ(ui.informations(), (QStringList{"\nTemplates items list is empty.", "\nTemplates list is empty.",
                                                  "\nTemplates number list is empty.", "\nTemplates list is empty.",
                                                  "\nTemplates list is empty."}));
    });
}

TEST_F(TemplatesWindow, AFailedWriteAsksAtEveryLaterCloseBeforeTheAddedTemplateGoes)
{
    writeFile(data("Templates.QOVA"), "One\n");
    const QString folder = tmp.appSupport() + "/OMBRIX_DATA";
    open(1, [&](Templates &w) {
        EXPECT_FALSE(edit([&] { w.AddNew_Btn(); }, "Added"));
        // The data folder goes away and a file takes its place: nothing can be written there.
        ASSERT_TRUE(QDir().rename(folder, folder + ".away"));
        writeFile(folder, "in the way");
        ui.clear();
        pressButton(w, "m_cancel_btn");
        EXPECT_EQ(ui.informations(), QStringList{"\nError in file accessing."});
        EXPECT_TRUE(ui.questions().isEmpty());
        EXPECT_TRUE(w.isVisible());
        for (int i = 0; i < 2; ++i) {
            ui.clear();
            ui.queueAnswer(false);
            pressEscape(w);
            EXPECT_EQ(ui.questions(), QStringList{kLoseChanges}) << "close " << i + 2;
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(rows(w), (QStringList{"One", "Added"}));
        }
        // The folder is back: the next close writes and asks nothing.
        QFile::remove(folder);
        ASSERT_TRUE(QDir().rename(folder + ".away", folder));
        ui.clear();
        pressButton(w, "m_cancel_btn");
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(ui.questions().isEmpty());
    });
    EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), "One\nAdded\n");
}

TEST_F(TemplatesWindow, EditorAddsAndChangesUnderTheDuplicateAndLengthRules)
{
    open(1, [&](Templates &w) {
        EXPECT_FALSE(edit([&] { w.AddNew_Btn(); }, "  Hello there \n"));
        EXPECT_EQ(rows(w), QStringList{"Hello there"});
        EXPECT_EQ(w.Update_temp_Window->windowTitle(), "Add Templates");
        EXPECT_TRUE(edit([&] { w.AddNew_Btn(); }, "Hello there"));
        EXPECT_TRUE(edit([&] { w.AddNew_Btn(); }, " \n "));
        EXPECT_EQ(ui.informations(), (QStringList{"\nEntered template already exists.", "\nPlease type template message."}));
        EXPECT_FALSE(edit([&] { w.AddNew_Btn(); }, "Second"));

        ui.clear();
        w.Update_Btn();
        selectRows(w.idTemplateList(), {0, 1});
        w.Update_Btn();
        EXPECT_EQ(ui.informations(),
                  (QStringList{"\nPlease select at least one record from the templates list to continue.",
                               "\nPlease select only one record to update."}));
        selectRows(w.idTemplateList(), {0});
        ui.clear();
        EXPECT_TRUE(edit([&] { w.Update_Btn(); }, "Hello there ")) << "only a blank added";
        EXPECT_EQ(ui.informations(), QStringList{"\nEntered template already exists."});
        EXPECT_EQ(w.Update_temp_Window->windowTitle(), "Update Templates");
        EXPECT_FALSE(edit([&] { w.Update_Btn(); }, "Hello there")) << "saved unchanged";
        EXPECT_TRUE(edit([&] { w.Update_Btn(); }, "Second")) << "the text of another row";
        EXPECT_FALSE(edit([&] { w.doubleClickInTable(); }, " Changed\n"));
        EXPECT_EQ(rows(w), (QStringList{" Changed\n", "Second"})) << "stored as typed";
    });
    EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), " Changed|AP*|DX/\nSecond\n");
    open(1, [&](Templates &w) { EXPECT_EQ(rows(w), (QStringList{"Changed", "Second"})) << "trimmed by the loader"; });
}

TEST_F(TemplatesWindow, EditorKeepsItsTextTo1600UnitsWithoutSplittingAPair)
{
    UpdateTemp &e = *templates().Update_temp_Window;
    e.m_templ_msg_str->setPlainText(QString(2000, 'a'));
    EXPECT_EQ(e.m_templ_msg_str->toPlainText().size(), 1600);
    EXPECT_EQ(e.m_st_msg_cnt->text(), "1600 Characters");
    e.m_templ_msg_str->setPlainText(QString(1599, 'a') + QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(e.m_templ_msg_str->toPlainText(), QString(1599, 'a'));
    e.CancelPressed();
    EXPECT_TRUE(e.m_templ_msg_str->toPlainText().isEmpty());
    EXPECT_EQ(e.m_st_msg_cnt->text(), "0 Characters");
}

// Each opening of the editor, also after one that a click on its OK button
// closed, has the keyboard in the text: what is typed lands there, and a
// blank presses no button. Tab leaves the text for the buttons.
TEST_F(TemplatesWindow, EveryOpeningOfTheEditorPutsTheKeyboardInTheText)
{
    open(1, [&](Templates &w) {
        UpdateTemp &e = *w.Update_temp_Window;
        struct Opening {
            std::function<void()> open;
            QString typed;
        } openings[] = {
            {[&] { w.AddNew_Btn(); }, "First"},
            {[&] { w.AddNew_Btn(); }, "Second changed"},
            {[&] {
                 selectRows(w.idTemplateList(), {0});
                 w.Update_Btn();
             },
             "Edited "},
            {[&] { w.doubleClickInTable(); }, "Again "},
        };
        for (const Opening &o : openings) {
            QWidget *focus = nullptr;
            QString text;
            ScriptedModal s("UpdateTemp", [&](QDialog &d) {
                EXPECT_TRUE(testsupport::waitActive(d));
                focus = QApplication::focusWidget();
                testsupport::typeText(o.typed);
                text = e.m_templ_msg_str->toPlainText();
                EXPECT_TRUE(d.isVisible()) << "a typed blank pressed a button";
                testsupport::clickButton(d, "OKPressed");
            });
            o.open();
            EXPECT_EQ(s.runs(), 1);
            EXPECT_EQ(focus, e.m_templ_msg_str) << o.typed.toStdString();
            EXPECT_TRUE(text.contains(o.typed)) << text.toStdString();
        }
        EXPECT_EQ(rows(w).size(), 2);
        EXPECT_TRUE(rows(w).value(0).contains("Again Edited ")) << rows(w).value(0).toStdString();
        EXPECT_EQ(rows(w).value(1), "Second changed");

        // Tab: no tab character, the keyboard moves on.
        ScriptedModal s("UpdateTemp", [&](QDialog &d) {
            EXPECT_TRUE(testsupport::waitActive(d));
            testsupport::typeText("x");
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
            QCoreApplication::sendEvent(e.m_templ_msg_str, &tab);
            EXPECT_EQ(e.m_templ_msg_str->toPlainText(), "x");
            EXPECT_NE(QApplication::focusWidget(), e.m_templ_msg_str);
            pressButton(d, "CancelPressed");
        });
        w.AddNew_Btn();
        EXPECT_EQ(s.runs(), 1);
    });
}

TEST_F(TemplatesWindow, UseTemplatePutsItIntoTheComposerOfTheMode)
{
    writeFile(data("Templates.QOVA"), "Hello\nWorld\n" + QByteArray(200, 't') + "\n");
    const QString moved = "\nSelected template message has been moved to Message Composer window of Software.";
    // At the cursor, in place of a selected range, and beyond 1600 with each answer.
    struct Case {
        int mode;
        int row;
        QString composer;
        int selectFrom, selectTo; // the composer's selection
        int answer;               // -1 no question expected, else the answer
        QString result;
    } cases[] = {
        {1, 0, "Say: ", 5, 5, -1, "Say: Hello"},
        {2, 1, "Hi there!", 3, 8, -1, "Hi World!"},
        {1, 2, QString(1500, 'c'), 1500, 1500, 0, QString(1500, 'c')},
        {2, 2, QString(1500, 'c'), 1500, 1500, 1, QString(1500, 'c') + QString(100, 't')},
    };
    for (const Case &c : cases) {
        Ombrix_Main_Wnd &w = mainOf(c.mode);
        w._messageEdit->setPlainText(c.composer);
        QTextCursor cursor = w._messageEdit->textCursor();
        cursor.setPosition(c.selectFrom);
        cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        w._messageEdit->setTextCursor(cursor);
        ui.clear();
        if (c.answer >= 0)
            ui.queueAnswer(c.answer == 1);
        open(c.mode, [&](Templates &t) {
            selectRows(t.idTemplateList(), {c.row});
            t.Use_template_Btn();
        });
        EXPECT_EQ(w._messageEdit->toPlainText(), c.result) << c.mode << " row " << c.row;
        EXPECT_EQ(ui.questions().size(), c.answer >= 0 ? 1 : 0);
        if (c.answer != 0) {
            EXPECT_EQ(ui.informations(), QStringList{moved});
            EXPECT_EQ(w._Msg_char_count->text(), QStringLiteral("%1 Characters").arg(c.result.size()));
        } else {
            EXPECT_TRUE(ui.informations().isEmpty());
        }
    }
    open(1, [&](Templates &t) {
        ui.clear();
        selectRows(t.idTemplateList(), {0, 1});
        t.Use_template_Btn();
        EXPECT_EQ(ui.informations(), QStringList{"\nPlease select only one record."});
    });
}

TEST_F(TemplatesWindow, ImportsTextCsvAndRtfByTheRecipientReadersRules)
{
    open(1, [&](Templates &w) {
        struct Case {
            const char *name;
            QByteArray bytes;
            QStringList added;
        } cases[] = {
            {"lf.txt", "one\ntwo\n", {"one", "two"}},
            {"crlf.TXT", "three\r\nfour\r\n", {"three", "four"}},
            {"cr.txt", "five\rsix\r", {"five", "six"}},
            {"quoted.csv", "a,b\rc\r\"d, with comma\",\"e\r\nover two lines\"\n", {"a", "b", "c", "d, with comma",
                                                                                  "e\r\nover two lines"}},
            {"text.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Bold} words\\par Next\\par}", {"Bold words",
                                                                                                     "Next"}},
            {"bom16.txt", QByteArray("\xFF\xFE", 2) + QByteArray("s\0e\0v\0e\0n\0", 10), {"seven"}},
        };
        QStringList expected;
        for (const Case &c : cases) {
            ui.clear();
            import(w, c.name, c.bytes);
            expected += c.added;
            EXPECT_EQ(rows(w), expected) << c.name;
            EXPECT_TRUE(ui.informations().isEmpty()) << c.name;
        }

        const struct {
            const char *name;
            QByteArray bytes;
            QString message;
        } nothing[] = {
            {"again.txt", "one\n  two \n", kNothingImported},
            {"empty.txt", "", kNothingImported},
            {"binary.txt", QByteArray("\0\1\2", 3), kNothingImported},
        };
        for (const auto &c : nothing) {
            ui.clear();
            import(w, c.name, c.bytes);
            EXPECT_EQ(ui.informations(), QStringList{c.message}) << c.name;
        }
        ui.clear();
        ui.queueOpenPath(tmp.root() + "/in");
        w.Import_Btn();
        ASSERT_TRUE(Wait_For_Loads(30000));
        EXPECT_EQ(ui.informations(), QStringList{"\nPlease select a valid file."}) << "a folder";
        EXPECT_EQ(rows(w), expected);
        EXPECT_TRUE(ui.panelTypes().contains("txt,TXT,rtf,RTF,csv,CSV,xlsx,XLSX"));
    });
}

TEST_F(TemplatesWindow, SpreadsheetImportGoesThroughTheSheetImportWithItsTarget)
{
    open(1, [&](Templates &w) {
        // Cancelled in the sheet import dialog: nothing changes, nothing is said.
        QString mode;
        {
            ScriptedModal sheet("Import_Excel", [&](QDialog &d) {
                auto &dlg = static_cast<Import_Excel &>(d);
                mode = dlg.Load_Mode_str;
                ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !dlg.Busy(); }));
                EXPECT_TRUE(pressButton(d, "Cancel"));
            });
            ui.clear();
            // A real workbook: the export template.
            const QString book = tmp.root() + "/book.XLSX";
            ASSERT_TRUE(QFile::copy(qEnvironmentVariable("OMBRIX_BUILD_DIR") + "/share/qova-ombrix/Template.xlsx", book));
            ui.queueOpenPath(book);
            w.Import_Btn();
            EXPECT_EQ(sheet.runs(), 1);
        }
        EXPECT_EQ(mode, "TEMP");
        EXPECT_TRUE(ui.informations().isEmpty());
        // What the sheet import hands over: the same rules as a file import.
        EXPECT_TRUE(w.Add_Imported_Template("  From a cell "));
        EXPECT_FALSE(w.Add_Imported_Template("From a cell"));
        EXPECT_FALSE(w.Add_Imported_Template(QString(76, '=')));
        EXPECT_EQ(rows(w), QStringList{"From a cell"});
    });
    EXPECT_EQ(TempDataFolder::readFile(data("Templates.QOVA")), "From a cell\n");
}

TEST_F(TemplatesWindow, ExportsAndATextExportImportsBack)
{
    writeFile(data("Templates.QOVA"), "Hi there|AP*|DX/friend\n<b>&\n");
    int format = 0;
    ScriptedModal formats("Export_Option", [&](QDialog &d) {
        pressButton(d, format == 0 ? "_export_in_txt" : "_export_in_html");
        pressButton(d, "OKPressed");
    });
    ScriptedModal openLog("Open_Export_Log", [](QDialog &d) { pressButton(d, "CancelPressed"); });
    int filterAsked = 0;
    ScriptedModal filter("Status_Export_Option", [&](QDialog &d) {
        ++filterAsked;
        pressButton(d, "CancelPressed");
    });
    open(1, [&](Templates &w) {
        ui.queueSavePath(tmp.root() + "/t");
        w.Export_Btn();
        format = 1;
        ui.queueSavePath(tmp.root() + "/t.html");
        w.Export_Btn();
        ui.queueAnswer(true);
        w.Clear_All_Btn();
        import(w, "t.txt", TempDataFolder::readFile(tmp.root() + "/t.txt"));
        EXPECT_EQ(rows(w), (QStringList{"Hi there", "friend", "<b>&"}))
            << "banners refused, byte-order marks trimmed, a line break splits";
    });
    EXPECT_EQ(filterAsked, 0);
    const QByteArray txt = TempDataFolder::readFile(tmp.root() + "/t.txt");
    EXPECT_EQ(txt, Build_Export_Bytes(Export_Kind::Templates, 0, {{"", "Hi there\nfriend", "", "", ""},
                                                                 {"", "<b>&", "", "", ""}}));
    const QString html = exportText(TempDataFolder::readFile(tmp.root() + "/t.html"));
    EXPECT_TRUE(html.contains("<title>[ Ombrix - Templates ]</title>"));
    EXPECT_TRUE(html.contains(">Templates:</th></tr>"));
    EXPECT_TRUE(html.contains("Hi&nbsp;there<br>friend"));
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;"));
}
