#include "shell/Fill_Msg_In_List.h"
#include "shell/Load_Num_Info.h"
#include "shell/Manually_Add_Num.h"
#include "shell/Send_Msg_Info.h"
#include "shell/Update_Num_SMS.h"
#include "shell/Update_Sel_Num_SMS.h"

#include "core/Number_File_Reader.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "shell/Fake_List_Target.h"
#include "support/LogCapture.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::pressButton;
using testsupport::pressCloseButton;
using testsupport::pressEscape;
using testsupport::ScriptedModal;
using testsupport::ScriptedUi;

namespace {

// Message_IS is shared state guarded by g_state_mutex, so the text is set under the lock. The
// dialogs that fill rows from it need it set before they run.
void setMessage(const QString &text)
{
    std::lock_guard<std::mutex> lock(g_state_mutex);
    Message_IS = text;
}

// Lets expected rows be written inline in EXPECT_EQ: the preprocessor does not protect commas
// inside bare braces, but it does inside the parentheses of this call.
QList<QPair<QString, QString>> rows(std::initializer_list<QPair<QString, QString>> r) { return r; }

} // namespace

TEST(LoadNumInfo, ThreeAnswersAndEveryWayOutOfCancel)
{
    Load_Num_Info box;
    struct Case {
        const char *how;
        std::function<void(QDialog &)> act;
        int code;
    } cases[] = {
        {"Yes", [](QDialog &d) { pressButton(d, "YES"); }, 1},
        {"No", [](QDialog &d) { pressButton(d, "NO"); }, 0},
        {"Cancel", [](QDialog &d) { pressButton(d, "Cancel"); }, Load_Num_Info::Abandon_Code},
        {"Esc", [](QDialog &d) { pressEscape(d); }, Load_Num_Info::Abandon_Code},
        {"close", [](QDialog &d) { pressCloseButton(d); }, Load_Num_Info::Abandon_Code},
    };
    // The same box answers all five cases in turn, so an answer remembered from the previous run
    // would give a wrong code here.
    for (const Case &c : cases) {
        ScriptedModal script("Load_Num_Info", c.act);
        EXPECT_EQ(box.Ask(), c.code) << c.how;
        EXPECT_FALSE(box.isVisible());
    }
    // A QDialog closed by Esc normally returns 0, which here already means NO. The abandon code
    // must differ from both answers so that a caller can tell cancelling from declining.
    EXPECT_NE(Load_Num_Info::Abandon_Code, 0);
    EXPECT_NE(Load_Num_Info::Abandon_Code, 1);
}

TEST(SendMsgInfo, FillsAllOrBlankRowsContinuesOrAbandons)
{
    Fake_List_Target t;
    // The box is never handed t; it reaches the fake list through this scope, which therefore has
    // to outlive every run below.
    Fake_Target_Scope scope(t);
    setMessage("New");
    Send_Msg_Info box;
    // One row of each kind: an empty message, real text, and a single space, which tells empty
    // apart from merely blank-looking.
    const auto start = rows({{"1", ""}, {"2", "Old"}, {"3", " "}});

    t.rows = start;
    {
        ScriptedModal s("Send_Msg_Info", [](QDialog &d) { pressButton(d, "OK"); });
        EXPECT_EQ(box.Ask(), 1);
    }
    // No radio was pressed, so this also shows that filling all rows is the default, overwriting
    // "Old" as well.
    EXPECT_EQ(t.rows, rows({{"1", "New"}, {"2", "New"}, {"3", "New"}}));

    t.rows = start;
    {
        ScriptedModal s("Send_Msg_Info", [](QDialog &d) {
            pressButton(d, "_fill_msg_blank");
            pressButton(d, "OK");
        });
        EXPECT_EQ(box.Ask(), 1);
    }
    // Only the truly empty message is filled. The single space in row 3 counts as text and stays.
    EXPECT_EQ(t.rows, rows({{"1", "New"}, {"2", "Old"}, {"3", " "}}));
    // The blank radio was picked in that run, so the choice has gone back to all by the time the
    // box is closed.
    EXPECT_TRUE(box._fill_msg_all->isChecked());

    // Blank radio and no blank row: 1 and nothing changes.
    t.rows = rows({{"1", "A"}});
    {
        ScriptedModal s("Send_Msg_Info", [](QDialog &d) {
            pressButton(d, "_fill_msg_blank");
            pressButton(d, "OK");
        });
        EXPECT_EQ(box.Ask(), 1);
    }
    EXPECT_EQ(t.rows, rows({{"1", "A"}}));

    t.rows = start;
    for (auto act : {std::function<void(QDialog &)>([](QDialog &d) { pressButton(d, "Continue"); })}) {
        ScriptedModal s("Send_Msg_Info", act);
        // Continue returns 0, goes on without filling anything, and so stays distinct from the
        // abandon code.
        EXPECT_EQ(box.Ask(), 0);
    }
    for (auto act : {std::function<void(QDialog &)>([](QDialog &d) { pressButton(d, "Cancel"); }),
                     std::function<void(QDialog &)>([](QDialog &d) { pressEscape(d); }),
                     std::function<void(QDialog &)>([](QDialog &d) { pressCloseButton(d); })}) {
        // The blank radio is picked before each way out, so the check after the run proves that
        // abandoning resets the choice too, not only OK.
        ScriptedModal s("Send_Msg_Info", [act](QDialog &d) {
            pressButton(d, "_fill_msg_blank");
            act(d);
        });
        EXPECT_EQ(box.Ask(), Send_Msg_Info::Abandon_Code);
        EXPECT_TRUE(box._fill_msg_all->isChecked());
    }
    // Covers Continue and the three ways of abandoning together: none of the four runs may touch a
    // row.
    EXPECT_EQ(t.rows, start);
}

TEST(FillMsgInList, ThreeChoicesAndTheirRefusals)
{
    Fake_List_Target t;
    Fake_Target_Scope scope(t);
    setMessage("Fill");
    Fill_Msg_In_List dlg;
    ScriptedUi ui;

    // Blank radio over "", a blank and Hi changes only the first row.
    t.rows = rows({{"1", ""}, {"2", " "}, {"3", "Hi"}});
    // The answer is queued before the dialog runs, because the confirmation comes up while OK is
    // being handled.
    ui.queueAnswer(true);
    {
        ScriptedModal s("Fill_Msg_In_List", [](QDialog &d) {
            pressButton(d, "_fill_msg_blank");
            pressButton(d, "OK");
        });
        EXPECT_EQ(platform::runModal(dlg), 1);
    }
    EXPECT_EQ(t.rows, rows({{"1", "Fill"}, {"2", " "}, {"3", "Hi"}}));
    EXPECT_TRUE(ui.questions().last().startsWith("This action will copy the message of composer box to the blank list items."));
    EXPECT_TRUE(dlg._fill_msg_all->isChecked());

    // Selected with no selection: the message, the dialog stays open with the radio on; then Cancel ends with 0.
    ui.clear();
    bool stillSelected = false;
    {
        ScriptedModal s("Fill_Msg_In_List", [&](QDialog &d) {
            pressButton(d, "_fill_msg_selected");
            pressButton(d, "OK");
            // Has to be read while the dialog is open: closing puts the radio back to all, as
            // checked below, so a later look could not tell whether the refusal kept the
            // selection.
            stillSelected = d.isVisible() && static_cast<Fill_Msg_In_List &>(d)._fill_msg_selected->isChecked();
            pressButton(d, "Cancel");
        });
        EXPECT_EQ(platform::runModal(dlg), 0);
    }
    EXPECT_TRUE(stillSelected);
    EXPECT_EQ(ui.informations(),
              QStringList{"\nPlease select at least one record from the phone numbers-messages list to continue."});
    EXPECT_TRUE(dlg._fill_msg_all->isChecked());

    // No blank row with the blank radio; a No to the all question: open, unchanged.
    ui.clear();
    t.rows = rows({{"1", "x"}, {"2", "y"}, {"3", "z"}});
    // One answer is enough for two presses of OK. The first is refused with a notice before any
    // question is asked, so the No goes to the question for all rows.
    ui.queueAnswer(false);
    bool openAfterNo = false;
    {
        ScriptedModal s("Fill_Msg_In_List", [&](QDialog &d) {
            pressButton(d, "_fill_msg_blank");
            pressButton(d, "OK");
            pressButton(d, "_fill_msg_all");
            pressButton(d, "OK");
            openAfterNo = d.isVisible();
            pressEscape(d);
        });
        EXPECT_EQ(platform::runModal(dlg), 0);
    }
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(ui.informations(), QStringList{"\nThere is no blank message in the phone numbers-messages list."});
    EXPECT_EQ(ui.questions(), QStringList{"This action will copy the message of composer box to all numbers in the list.\n\nDo you want to continue?"});
    EXPECT_EQ(t.rows, rows({{"1", "x"}, {"2", "y"}, {"3", "z"}}));

    // Selected rows 0 and 2 get the message.
    t.selected = {0, 2};
    ui.queueAnswer(true);
    {
        ScriptedModal s("Fill_Msg_In_List", [](QDialog &d) {
            pressButton(d, "_fill_msg_selected");
            pressButton(d, "OK");
        });
        EXPECT_EQ(platform::runModal(dlg), 1);
    }
    EXPECT_EQ(t.rows, rows({{"1", "Fill"}, {"2", "y"}, {"3", "Fill"}}));
}

TEST(UpdateNumSMS, EditorChecks)
{
    Fake_List_Target t;
    Fake_Target_Scope scope(t);
    Update_Num_SMS ed;
    ScriptedUi ui;

    // Runs one edit of a row: loads the row's number, index and message into the fields, types the
    // new values and presses OK. Returns the dialog code and, if OK was refused, the number text
    // still in the editor; an accepted edit gives an empty second value.
    auto edit = [&](int row, const QString &typed, const QString &msg) {
        ed.m_num_str->setText(t.Row_Number(row));
        ed.m_s_str->setText(t.Row_Number(row));
        ed.m_s_indx_str->setText(QString::number(row));
        ed.m_msg_str->setPlainText(t.Row_Message(row));
        int code = -1;
        QString stayed;
        ScriptedModal s("Update_Num_SMS", [&](QDialog &d) {
            ed.m_num_str->setText(typed);
            ed.m_msg_str->setPlainText(msg);
            pressButton(d, "OK");
            // Still visible after OK means the edit was refused. The text is saved first, since
            // closing empties the fields, and Cancel then ends the modal run, which would
            // otherwise not return.
            if (d.isVisible()) {
                stayed = ed.m_num_str->text();
                pressButton(d, "Cancel");
            }
        });
        code = platform::runModal(ed);
        // Checked after every edit, accepted or refused: no number or row index may carry over
        // into the next one.
        EXPECT_TRUE(ed.m_num_str->text().isEmpty());
        EXPECT_TRUE(ed.m_s_indx_str->text().isEmpty());
        EXPECT_EQ(ed.m_st_msg_cnt->text(), QStringLiteral("0 Characters"));
        return std::make_pair(code, stayed);
    };

    t.rows = rows({{"111", "a"}, {"222", "b"}, {"abc", "c"}});
    t.skipDuplicates = true;
    t.exclusion = true;
    t.excluded = {"999"};

    // Only the message changes: no check, even for a number that would now fail.
    EXPECT_EQ(edit(2, "abc", "new").first, 1);
    EXPECT_EQ(t.rows[2], qMakePair(QString("abc"), QString("new")));

    // Each case is typed over row 0, number "111". " - " holds no digit, "+44+1" has a second
    // plus, "12a" has a letter, "222" is already row 1, and "9 9 9" matches the excluded "999"
    // once its spaces are ignored.
    struct Refusal {
        const char *typed;
        const char *text;
    } refusals[] = {
        {" - ", "\nPlease enter a valid phone number."},
        {"+44+1", "\nPlease enter a valid phone number."},
        {"12a", "\nPlease enter a valid phone number."},
        {"222", "\nEntered number already exists."},
        {"9 9 9", "\nEntered number is in exclusion list."},
    };
    for (const Refusal &r : refusals) {
        ui.clear();
        const auto [code, stayed] = edit(0, r.typed, "m");
        EXPECT_EQ(code, 0) << r.typed;
        EXPECT_EQ(stayed, QString(r.typed)) << "the editor keeps the typed text";
        EXPECT_EQ(ui.informations(), QStringList{r.text}) << r.typed;
    }
    // None of the five refusals may have written the row, neither its number nor the message "m"
    // typed along with it.
    EXPECT_EQ(t.rows[0], qMakePair(QString("111"), QString("a")));

    // The row's own number retyped in another format is no duplicate of itself.
    ui.clear();
    EXPECT_EQ(edit(0, "1 11", "m").first, 1);
    EXPECT_TRUE(ui.informations().isEmpty());
    // The number is stored without its formatting: "1 11" becomes "111". Duplicate skipping is
    // still on, so the row's own entry must be left out of the comparison.
    EXPECT_EQ(t.rows[0], qMakePair(QString("111"), QString("m")));
    EXPECT_EQ(edit(1, "+44 (7911) 123", "z").first, 1);
    // Spaces and parentheses are dropped while the leading plus is kept.
    EXPECT_EQ(t.rows[1], qMakePair(QString("+447911123"), QString("z")));

    // Caps: 20 characters for the number, 1600 for the message.
    ed.m_num_str->setText(QString(25, u'1'));
    // Text set from code is cut as well, 25 digits to 20, so the cap does not depend on typing.
    EXPECT_EQ(ed.m_num_str->text(), QString(20, u'1'));
    ed.m_msg_str->setPlainText(QString(2000, u'x'));
    EXPECT_EQ(ed.m_msg_str->toPlainText().size(), 1600);
    EXPECT_EQ(ed.m_st_msg_cnt->text(), QStringLiteral("1600 Characters"));
}

TEST(ManuallyAddNum, PastedNumbersThroughAdmission)
{
    Fake_List_Target t;
    Fake_Target_Scope scope(t, 2);
    t.composer = "Hello";
    Manually_Add_Num dlg;
    ScriptedUi ui;

    // Pastes the text and presses OK. A refused paste leaves the dialog open, so Cancel ends the
    // run and the result is 0.
    auto paste = [&](const QString &text) {
        ScriptedModal s("Manually_Add_Num", [&](QDialog &d) {
            dlg._numberEdit->setPlainText(text);
            pressButton(d, "OK");
            if (d.isVisible())
                pressButton(d, "Cancel");
        });
        return platform::runModal(dlg);
    };

    // A leftover count from an earlier run: the 3 expected below shows that the dialog starts over
    // rather than adding to 9.
    TOT_PROC = 9;
    EXPECT_EQ(paste("+1 234\n\n567\tabc"), 1);
    // Later lines end up on top, so "567" precedes "+1234". Spaces inside a number are removed,
    // the text after the tab is dropped, and the empty middle line gives no row. The message comes
    // from the composer text.
    EXPECT_EQ(t.rows, rows({{"567", "Hello"}, {"+1234", "Hello"}}));
    // The pasted text splits into three lines, the empty one included, while TOT counts just the
    // two rows added.
    EXPECT_EQ(TOT_PROC.load(), 3);
    EXPECT_EQ(TOT.load(), 2);
    EXPECT_TRUE(dlg._numberEdit->toPlainText().isEmpty());
    // The editor is empty again, yet the label reads 1, because an empty text still has one line.
    EXPECT_EQ(dlg.m_st_cnt->text(), QStringLiteral("1"));

    t.rows.clear();
    t.skipDuplicates = true;
    // Windows line ends must not become part of a number. The second "11" repeats one from the
    // same paste, so it is skipped and counted in SKPD.
    EXPECT_EQ(paste("11\r\n22\r\n11\r\n"), 1);
    EXPECT_EQ(t.rows, rows({{"22", "Hello"}, {"11", "Hello"}}));
    EXPECT_EQ(SKPD.load(), 1);

    EXPECT_EQ(paste(" \n\t \n"), 0);
    EXPECT_EQ(ui.informations(), QStringList{"\nNo item to insert in list."});

    ui.clear();
    // A lone surrogate half cannot be encoded as valid UTF-8. The whole paste fails with the load
    // error, and the "123" after it is not added: the two rows from the earlier paste remain.
    EXPECT_EQ(paste(QString(QChar(0xD800)) + "123"), 0);
    EXPECT_EQ(ui.informations(), QStringList{"\n" + Load_Failure_Text()});
    EXPECT_EQ(t.rows.size(), 2);
}

TEST(UpdateSelNumSMS, SelectedRowsGetTheTypedMessage)
{
    Fake_List_Target t;
    Fake_Target_Scope scope(t);
    t.rows = rows({{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
    t.selected = {0, 2, 3};
    Update_Sel_Num_SMS dlg;
    ScriptedUi ui;
    // Answers are used in order. The first Apply has no message and is refused without a question,
    // so No goes to the second press and Yes to the third.
    ui.queueAnswer(false);
    ui.queueAnswer(true);
    QStringList listed;
    QString countLabel, charLabel;
    {
        ScriptedModal s("Update_Sel_Num_SMS", [&](QDialog &d) {
            // The list and the labels are captured inside the script, while the dialog is filled
            // for the current selection.
            listed = dlg.List_data_Object->numbers;
            countLabel = dlg.m_st_num_cnt->text();
            pressButton(d, "m_Apply_btn"); // empty message: refused
            dlg.m_msg_str->setPlainText(QString(2000, u'y'));
            charLabel = dlg.m_st_msg_cnt->text();
            dlg.m_msg_str->setPlainText("Typed");
            pressButton(d, "m_Apply_btn"); // No: stays open
            pressButton(d, "m_Apply_btn"); // Yes
        });
        dlg.Open_Update_Sel_Num_SMS_Dialog();
    }
    EXPECT_EQ(listed, (QStringList{"1", "3", "4"}));
    EXPECT_EQ(countLabel, QStringLiteral("Total Selected Numbers : 3"));
    EXPECT_EQ(charLabel, QStringLiteral("1600 Characters"));
    EXPECT_EQ(ui.informations(), QStringList{"\nPlease enter some text message."});
    EXPECT_EQ(ui.questions().size(), 2);
    // The row not selected, "2", keeps its message. The No in between changes nothing that the
    // final Yes would hide, since both apply the same text.
    EXPECT_EQ(t.rows, rows({{"1", "Typed"}, {"2", "b"}, {"3", "Typed"}, {"4", "Typed"}}));
    EXPECT_EQ(dlg.m_st_msg_cnt->text(), QStringLiteral("0 Characters"));
}

// Each list dialog covers itself with its own please-wait sheet while it
// changes the rows, disables none of its controls, and logs the sheet's end.
TEST(ListDialogs, PleaseWaitSheetOverTheDialogWhileRowsChange)
{
    Fake_List_Target t;
    Fake_Target_Scope scope(t);
    setMessage("New");
    Fill_Msg_In_List fill;
    Send_Msg_Info send;
    Manually_Add_Num add;
    Update_Sel_Num_SMS sel;
    struct Case {
        const char *name;
        QDialog *dlg;
        std::function<void(QDialog &)> act;
    } cases[] = {
        {"Fill_Msg_In_List", &fill, [](QDialog &d) { pressButton(d, "OK"); }},
        {"Send_Msg_Info", &send, [](QDialog &d) { pressButton(d, "OK"); }},
        {"Manually_Add_Num", &add,
         [&](QDialog &d) {
             add._numberEdit->setPlainText("123");
             pressButton(d, "OK");
         }},
        {"Update_Sel_Num_SMS", &sel,
         [&](QDialog &d) {
             sel.m_msg_str->setPlainText("Typed");
             pressButton(d, "m_Apply_btn");
         }},
    };
    for (const Case &c : cases) {
        // Rows and selection are rebuilt for each dialog: an empty message and a selected first
        // row give all four something to change.
        t.rows = rows({{"1", ""}, {"2", "b"}});
        t.selected = {0};
        ScriptedUi ui;
        ui.queueAnswer(true);
        testsupport::LogCapture log;
        int changes = 0;
        // Both start true and are only ever narrowed, so a single change made without the sheet,
        // or with the dialog disabled, is enough to fail. With no change at all they would stay
        // true, hence the separate check on the change count.
        bool sheetShown = true, dialogEnabled = true;
        // Called by the fake list during a change, that is, in the middle of the dialog's work,
        // which is the one moment the sheet can be seen from here.
        t.onChange = [&] {
            ++changes;
            auto *sheet = c.dlg->findChild<PleaseWait_Modeless *>(QStringLiteral("plz_wait_Window"));
            sheetShown = sheetShown && sheet && sheet->isVisible();
            dialogEnabled = dialogEnabled && c.dlg->isEnabled();
        };
        {
            ScriptedModal s(c.name, c.act);
            // This dialog is opened through its own method, as in its own test, so there is no
            // result code to compare.
            if (c.dlg == &sel)
                sel.Open_Update_Sel_Num_SMS_Dialog();
            else
                EXPECT_EQ(platform::runModal(*c.dlg), 1) << c.name;
        }
        // The hook refers to locals of this loop pass, while t lives on into the next one, so it
        // is removed before they go away.
        t.onChange = nullptr;
        EXPECT_GT(changes, 0) << c.name;
        EXPECT_TRUE(sheetShown) << c.name;
        EXPECT_TRUE(dialogEnabled) << c.name;
        auto *sheet = c.dlg->findChild<PleaseWait_Modeless *>(QStringLiteral("plz_wait_Window"));
        // The sheet is expected to remain a child of the dialog, hidden, once the rows are done.
        EXPECT_TRUE(sheet && !sheet->isVisible()) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("NSLOG : Hide and destroy call"))) << c.name;
    }
}
