// The main windows' controls, list, number admission and composer.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "Main_Windows_Fixture.h"
#include "core/Shared_Functions.h"
#include "platform/ui/PleaseWait_Modeless.h"
#include "shell/Manually_Add_Num.h"
#include "shell/Update_Num_SMS.h"
#include "shell/Update_Sel_Num_SMS.h"
#include "support/EventWait.h"
#include "support/LogCapture.h"
#include "support/ScriptedModal.h"

#include <QTextCursor>
#include <functional>

namespace {

QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// The event carries no text, so only code that looks at the key code can react. sendEvent delivers
// it at once, and the effect can be checked on return.
void key(QWidget *w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Gives the numbers from row 0 down. New rows go in at the top, so the newest number comes first.
QStringList numbers(Ombrix_Main_Wnd &w)
{
    QStringList out;
    for (int i = 0; i < w.nsListDataObject()->count(); ++i)
        out << w.nsListDataObject()->at(i).Number;
    return out;
}

// Uses click() rather than setChecked() so that handlers of the clicked signal run too. The test
// on the current state is needed because a click toggles: without it a box already right would be
// turned wrong.
void check(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        box->click();
}

// Replaces the whole file; the bytes are on disk once the local QFile closes on return. A failed
// ASSERT here leaves only this helper, not the test that called it.
void writeData(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST_F(MainWindowsTest, DelayListsHoldTheirExactTextsAndFollowTheBox)
{
    const QStringList counts{"1", "2", "3", "4", "5", "10", "15", "20", "25", "50", "75", "100", "150", "200",
                             "250", "300", "400", "500", "1000"};
    // The blanks are part of the texts: "5  Seconds" has two after the digit, " 1  Minute" has one
    // before it and two after.
    const QStringList times{"5  Seconds",  "10 Seconds",  "15 Seconds",  "20 Seconds",  "25 Seconds",  "30 Seconds",
                            "35 Seconds",  "40 Seconds",  "45 Seconds",  "50 Seconds",  "55 Seconds",  " 1  Minute",
                            " 2  Minutes", " 3  Minutes", " 4  Minutes", " 5  Minutes", " 6  Minutes", " 7  Minutes",
                            " 8  Minutes", " 9  Minutes", "10 Minutes",  "20 Minutes",  "30 Minutes",  "40 Minutes",
                            "50 Minutes",  " 1  Hour",    " 2  Hours",   " 4  Hours",   " 5  Hours",   " 8  Hours",
                            "10 Hours",    "12 Hours"};
    // The casts give both windows the one base type that the braced list needs.
    for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(&gsm()), static_cast<Ombrix_Main_Wnd *>(&android())}) {
        EXPECT_EQ(items(w->_delayed_msg_count_combo), counts);
        EXPECT_EQ(items(w->_delayed_time_combo), times);
        EXPECT_EQ(w->_delayed_msg_count_combo->currentIndex(), -1);
        EXPECT_EQ(w->_delayed_time_combo->currentIndex(), -1);
        EXPECT_FALSE(w->_delayed_time_combo->isEnabled());
        // The second round shows that switching off leaves nothing behind: switching on again must
        // bring back the same two defaults.
        for (int round = 0; round < 2; ++round) {
            w->_Delayed_Delivry_Chk->click(); // on
            EXPECT_TRUE(w->_delayed_time_combo->isEnabled());
            EXPECT_EQ(w->_delayed_time_combo->currentText(), QStringLiteral(" 2  Minutes"));
            EXPECT_EQ(w->_delayed_msg_count_combo->currentText(), QStringLiteral("15"));
            w->_Delayed_Delivry_Chk->click(); // off
            EXPECT_FALSE(w->_delayed_time_combo->isEnabled());
            EXPECT_FALSE(w->_delayed_msg_count_combo->isEnabled());
            // With no current item the combo's text is empty, so a reader of the text sees no
            // delay.
            EXPECT_EQ(w->_delayed_time_combo->currentText(), QString());
            EXPECT_EQ(w->_delayed_msg_count_combo->currentIndex(), -1);
        }
    }
    // The layout rule the senders read: every item gives a pause.
    for (const QString &t : times)
        EXPECT_GT(Delayed_Time_Text_To_Ms(t), 0) << t.toStdString();
    // The number is multiplied by its unit, however the text is padded: " 2  Hours" is 2 x 3600 x
    // 1000 = 7200000. A text with no number and unit in it gives 0, not an error.
    struct Case {
        const char *text;
        qint64 ms;
    } cases[] = {{"5  Seconds", 5000},       {" 1  Minute", 60000},     {" 2  Hours", 7200000},
                 {"10 Minutes", 600000},     {"12 Hours", 43200000},    {"", 0},
                 {"abc", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Delayed_Time_Text_To_Ms(QString::fromUtf8(c.text)), c.ms) << c.text;
}

// Looks at both windows straight after start(), before any input, so these are the values that the
// other tests take as their starting point.
TEST_F(MainWindowsTest, ControlsAtLoad)
{
    for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(&gsm()), static_cast<Ombrix_Main_Wnd *>(&android())}) {
        EXPECT_EQ(w->_Msg_TypeComboBox->currentIndex(), 1);
        EXPECT_EQ(w->_Msg_TypeComboBox->currentText(), QStringLiteral("Normal"));
        EXPECT_EQ(w->_Msg_TypeComboBox->itemText(0), QStringLiteral("Notification"));
        EXPECT_EQ(w->_Fill_Msg_btn->text().split(QLatin1Char('\n')),
                  (QStringList{"Apply this", "message to", "list items"}));
        EXPECT_FALSE(w->_cb_ports_ComboBox->isEditable());
        EXPECT_EQ(w->_gsm_list_count->text(), QStringLiteral("Total Numbers : 0"));
        EXPECT_EQ(w->idTableView()->model(), w->nsListDataObject());
        EXPECT_EQ(w->nsListDataObject()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
        EXPECT_EQ(w->idTableView()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // Nothing has been added yet, so no composer text is remembered.
        EXPECT_TRUE(w->prev_composer_msg().isEmpty());
        EXPECT_EQ(w->prev_list_item, 0);
    }
    EXPECT_FALSE(gsm()._cb_ports_ComboBox_Sending->isEditable());
    EXPECT_TRUE(android()._one_by_one_mode_rd->isChecked());
    EXPECT_FALSE(android()._single_shot_mode_rd->isChecked());
    EXPECT_TRUE(android()._Delayed_Delivry_Chk->isEnabled());
    // The mode value must agree with the radio that is checked at load; 1 belongs to one-by-one
    // sending.
    EXPECT_EQ(AND_SMS_sending_mode.load(), 1);
}

// The cases share one window and one list, so their order matters: "123" is in the list from the
// start and "456" gets in only with the second last case, after it has been refused as excluded.
TEST_F(MainWindowsTest, TypedNumberRoad)
{
    Gsm_Ombrix_Wnd &w = gsm();
    w.nsListDataObject()->addAtTop(RecipientRow{QStringLiteral("123"), QString()});
    w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("456")});
    w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("123")});
    // A case with a message expects a refusal, one without expects the cleaned number in "stored".
    // Blanks, brackets, hyphens and dots are dropped, so " (0044) 12-34.56 " becomes 0044123456. A
    // tab or a letter refuses the number, and a plus is accepted only once, in front of digits.
    // "123" stands in both lists: with both boxes ticked it gets the duplicate message, so that
    // check comes first.
    struct Case {
        const char *typed;
        bool skip, exclusion;
        const char *message; // "" when added
        const char *stored;
    } cases[] = {
        {" (0044) 12-34.56 ", false, false, "", "00441234" "56"},
        {"+1 555 123", false, false, "", "+1555123"},
        {"   ", false, false, "Please enter a valid phone number.", ""},
        {"+", false, false, "Please enter a valid phone number.", ""},
        {"1+2", false, false, "Please enter a valid phone number.", ""},
        {"++12", false, false, "Please enter a valid phone number.", ""},
        {"12a45", false, false, "Please enter a valid phone number.", ""},
        {"12\t45", false, false, "Please enter a valid phone number.", ""},
        {"123", true, false, "Entered number already exists.", ""},
        {"123", true, true, "Entered number already exists.", ""},
        {"456", false, true, "Entered number is in exclusion list.", ""},
        {"456", false, false, "", "456"},
        {"123", false, false, "", "123"},
    };
    for (const Case &c : cases) {
        // Drops the messages of the case before, so that the lists compared below belong to this
        // case alone.
        ui.clear();
        check(w._Skip_Duplicate_Chk, c.skip);
        check(w._Exclusion_Chk, c.exclusion);
        // Ticking the exclusion box reloads the rows from the (empty) files.
        w.nsExclusionListDataObject()->clear();
        // The rows are put back in each case after a clear, because a case that leaves the box as
        // it was reloads nothing and the rows would pile up.
        w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("456")});
        w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("123")});
        // Taken in each case because accepted numbers stay in the list and raise the count for the
        // next one.
        const int before = w.nsListDataObject()->count();
        w._numberEdit->setText(QString::fromUtf8(c.typed));
        w.Add_number_To_List();
        if (*c.message) {
            EXPECT_EQ(ui.informations(), QStringList{QStringLiteral("\n") + QString::fromUtf8(c.message)}) << c.typed;
            EXPECT_EQ(w.nsListDataObject()->count(), before) << c.typed;
            // A refused text stays in the field as typed, blanks included, so the user can correct
            // it.
            EXPECT_EQ(w._numberEdit->text(), QString::fromUtf8(c.typed)) << c.typed;
        } else {
            EXPECT_TRUE(ui.informations().isEmpty()) << c.typed;
            ASSERT_EQ(w.nsListDataObject()->count(), before + 1) << c.typed;
            // The new row is at the top, and it holds the cleaned number, not the typed one.
            EXPECT_EQ(w.nsListDataObject()->at(0).Number, QString::fromUtf8(c.stored));
            EXPECT_TRUE(w._numberEdit->text().isEmpty());
            EXPECT_EQ(w._gsm_list_count->text(), QStringLiteral("Total Numbers : %1").arg(before + 1));
        }
    }
}

// Uses the other window than the test above, and goes through the field's key handling instead of
// calling the add method.
TEST_F(MainWindowsTest, ReturnAddsTabDoesNotAndTheFieldIsCapped)
{
    Ombrix_Main_Wnd &w = android();
    w._messageEdit->setPlainText(QStringLiteral("Hi"));
    w._numberEdit->setText(QStringLiteral("555"));
    // Tab must leave the number in the field; the Return that follows adds that same text.
    key(w._numberEdit, Qt::Key_Tab);
    EXPECT_EQ(w.nsListDataObject()->count(), 0);
    key(w._numberEdit, Qt::Key_Return);
    ASSERT_EQ(w.nsListDataObject()->count(), 1);
    // The row takes its message from the composer as it is at the moment of adding.
    EXPECT_EQ(w.nsListDataObject()->at(0).Message, QStringLiteral("Hi"));
    // Return on a blank field is ignored without a word, whereas Add_number_To_List answers the
    // same text with a message.
    w._numberEdit->setText(QStringLiteral("   "));
    key(w._numberEdit, Qt::Key_Return);
    EXPECT_EQ(w.nsListDataObject()->count(), 1);
    EXPECT_TRUE(ui.informations().isEmpty());

    // The cap is 20 UTF-16 units and also holds for text set by code: 25 sevens leave 20.
    w._numberEdit->setText(QString(25, u'7'));
    EXPECT_EQ(w._numberEdit->text(), QString(20, u'7'));
    // The cap never splits a surrogate pair.
    w._numberEdit->setText(QString(19, u'1') + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("2"));
    // The emoji takes two units, the 20th and the 21st. A plain cut at 20 would keep its first
    // half, so the cut moves back to 19, and the "2" behind it is not pulled forward.
    EXPECT_EQ(w._numberEdit->text(), QString(19, u'1'));
}

TEST_F(MainWindowsTest, ComposerCapAndCount)
{
    for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(&gsm()), static_cast<Ombrix_Main_Wnd *>(&android())}) {
        // 100 characters over the cap of 1600; the surplus is cut from the end.
        const QString longText = QString(1700, u'a');
        w->_messageEdit->setPlainText(longText);
        EXPECT_EQ(w->_messageEdit->toPlainText(), QString(1600, u'a'));
        // Both windows' composers write to this one global, and it gets the capped text, not the
        // one that was set.
        EXPECT_EQ(Message_IS, QString(1600, u'a'));
        EXPECT_EQ(w->_Msg_char_count->text(), QStringLiteral("1600 Characters"));
        // 1599 units and an emoji of two make 1601. The cap would fall inside the pair, so the
        // whole pair goes and 1599 remain.
        w->_messageEdit->setPlainText(QString(1599, u'b') + QString::fromUtf8("\xF0\x9F\x98\x80"));
        EXPECT_EQ(w->_messageEdit->toPlainText(), QString(1599, u'b'));
        EXPECT_EQ(w->_Msg_char_count->text(), QStringLiteral("1599 Characters"));
        w->_messageEdit->setPlainText(QStringLiteral("two\nlines"));
        // A line break counts as one character: 3 + 1 + 5 = 9.
        EXPECT_EQ(w->_Msg_char_count->text(), QStringLiteral("9 Characters"));
        w->_Unicode_SMS_Chk->click();
        // Ticking the Unicode box leaves the count as it was.
        EXPECT_EQ(w->_Msg_char_count->text(), QStringLiteral("9 Characters"));
        // The number in the label comes from the count passed in, not from the text: 42 with an
        // empty string still gives "42 Characters".
        EXPECT_EQ(w->Long_SMS_Calculation(42, QString(), true), QStringLiteral("42 Characters"));
    }
}

// Every message field of both modes: Tab puts no tab character into the
// text (it would go out as "?"), the keyboard moves on to the next control.
TEST_F(MainWindowsTest, TabLeavesEveryMessageField)
{
    struct Field {
        const char *name;
        QWidget *window;
        QPlainTextEdit *text;
    } fields[] = {
        {"modem composer", &gsm(), gsm()._messageEdit},
        {"Android composer", &android(), android()._messageEdit},
        {"row editor", Update_Num_SMS::defaultInstance(), Update_Num_SMS::defaultInstance()->m_msg_str},
        {"selected rows' editor", Update_Sel_Num_SMS::defaultInstance(), Update_Sel_Num_SMS::defaultInstance()->m_msg_str},
        {"spreadsheet message", &app->sheetMessages, app->sheetMessages._messageEdit},
    };
    for (const Field &f : fields) {
        f.window->show();
        f.window->activateWindow();
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return QApplication::activeWindow() == f.window; })) << f.name;
        // The field may sit on a screen not shown yet: show it for the keys.
        for (QWidget *p = f.text; p && p != f.window; p = p->parentWidget())
            p->show();
        f.text->setPlainText(QStringLiteral("Hi"));
        f.text->moveCursor(QTextCursor::End);
        f.text->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f.text) << f.name;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(f.text, &tab);
        EXPECT_EQ(f.text->toPlainText(), QStringLiteral("Hi")) << f.name;
        EXPECT_NE(QApplication::focusWidget(), f.text) << f.name;
        f.text->clear();
        f.window->hide();
    }
}

// The row editor, the selected rows' editor and the manual add dialog: each
// opening, also after one that a click on a button closed, has the
// keyboard in the text, so what is typed lands there and a blank presses
// no button.
TEST_F(MainWindowsTest, EveryOpeningOfTheListEditorsPutsTheKeyboardInTheirText)
{
    gsm_and_none = 1;
    Gsm_Ombrix_Wnd &w = gsm();
    w.show();
    struct Editor {
        const char *cls;
        std::function<void()> open;
        std::function<QPlainTextEdit *(QDialog &)> text;
        const char *close;
    } editors[] = {
        // First, while the list is empty: no load question.
        {"Manually_Add_Num", [&] { w.Manually_Add_Btn(); },
         [](QDialog &d) { return static_cast<Manually_Add_Num &>(d)._numberEdit; }, "Cancel"},
        {"Update_Num_SMS",
         [&] {
             w.idTableView()->selectRow(0);
             w.OnGetSelected();
         },
         [](QDialog &d) { return static_cast<Update_Num_SMS &>(d).m_msg_str; }, "Cancel"},
        {"Update_Sel_Num_SMS",
         [&] {
             w.idTableView()->selectRow(0);
             w.Update_Sel_Msgs_Btn();
         },
         [](QDialog &d) { return static_cast<Update_Sel_Num_SMS &>(d).m_msg_str; }, "m_cancel_btn"},
    };
    for (const Editor &e : editors) {
        for (int opening = 0; opening < 2; ++opening) {
            QWidget *focus = nullptr;
            QPlainTextEdit *text = nullptr;
            QString typed;
            bool open = false;
            testsupport::ScriptedModal s(QString::fromLatin1(e.cls), [&](QDialog &d) {
                EXPECT_TRUE(testsupport::waitActive(d));
                focus = QApplication::focusWidget();
                text = e.text(d);
                testsupport::typeText(QStringLiteral("7 7"));
                typed = text->toPlainText();
                open = d.isVisible();
                if (open)
                    testsupport::clickButton(d, QString::fromLatin1(e.close));
            });
            e.open();
            ASSERT_EQ(s.runs(), 1) << e.cls;
            EXPECT_EQ(focus, text) << e.cls << " opening " << opening;
            EXPECT_TRUE(typed.contains(QStringLiteral("7 7"))) << e.cls << " opening " << opening;
            EXPECT_TRUE(open) << e.cls << " opening " << opening;
        }
        if (w.nsListDataObject()->isEmpty()) {
            w.Create_Num_Msg_List(QStringLiteral("+447700900123"), QStringLiteral("Hello"));
            w.Reload_Table();
        }
    }
}

// Follows one list from empty to eleven rows. The order of the calls matters, as both the
// remembered composer text and the reload depend on what came before.
TEST_F(MainWindowsTest, AddingRowsCountsRemembersTheComposerAndReloadsAtTen)
{
    Ombrix_Main_Wnd &w = gsm();
    int resets = 0;
    // Counts full reloads of the model; inserting a row does not raise modelReset.
    QObject::connect(w.nsListDataObject(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // A blank number adds no row, even when a message comes with it.
    w.Create_Num_Msg_List(QStringLiteral("   "), QStringLiteral("x"));
    EXPECT_EQ(w.nsListDataObject()->count(), 0);
    // The number is trimmed before it is stored.
    w.Create_Num_Msg_List(QStringLiteral(" 123 "), QStringLiteral("Hi"));
    EXPECT_EQ(w.nsListDataObject()->at(0).Number, QStringLiteral("123"));
    EXPECT_EQ(w._gsm_list_count->text(), QStringLiteral("Total Numbers : 1"));
    EXPECT_TRUE(w.prev_composer_msg().isEmpty()); // composer empty
    w._messageEdit->setPlainText(QStringLiteral("Hello"));
    // Letters are accepted here: the check for a valid phone number is made by the callers, not by
    // this method.
    w.Create_Num_Msg_List(QStringLiteral("B"), QString());
    // The first add made while the composer holds text remembers that text. The message passed for
    // the row plays no part, as it is empty here.
    EXPECT_EQ(w.prev_composer_msg(), QStringLiteral("Hello"));
    w._messageEdit->setPlainText(QStringLiteral("Other"));
    w.Create_Num_Msg_List(QStringLiteral("C"), QString());
    EXPECT_EQ(w.prev_composer_msg(), QStringLiteral("Hello")); // kept once set
    EXPECT_EQ(numbers(w), (QStringList{"C", "B", "123"}));
    // Three rows are in the list already, so these six bring it to nine, one short of the reload.
    for (int i = 4; i <= 9; ++i)
        w.Create_Num_Msg_List(QString::number(i), QString());
    EXPECT_EQ(resets, 0);
    // The tenth row causes the one reload; the eleventh below goes in without another.
    w.Create_Num_Msg_List(QStringLiteral("10"), QString());
    EXPECT_EQ(resets, 1);
    w.Create_Num_Msg_List(QStringLiteral("11"), QString());
    EXPECT_EQ(resets, 1);
    // One row with a message is enough for false, although the other ten were added with an empty
    // one.
    EXPECT_FALSE(w.Blank_Msg_Chk()); // "Hi"
}

TEST_F(MainWindowsTest, ImportFilterCountsAndSummary)
{
    Ombrix_Main_Wnd &w = android();
    check(w._Skip_Duplicate_Chk, true);
    // Comes after the box is set and before the first number, so that the import works with the
    // present settings.
    android().assign_format_skip_exclude_var();
    // The empty string is not counted at all. "abc" and "+1+2" are read but not valid. The first
    // "555" is valid and added, the second is valid but skipped. That makes 4 read, 2 valid, 1
    // skipped and 1 row, so "valid" counts numbers before the duplicate check.
    for (const char *c : {"", "abc", "+1+2", "555", "555"}) {
        const QString n = w.Num_Able_To_insert(QString::fromUtf8(c));
        if (!n.isEmpty())
            w.Create_Num_Msg_List(n, QString());
    }
    EXPECT_EQ(w.nsListDataObject()->count(), 1);
    EXPECT_EQ(TOT_PROC.load(), 4);
    EXPECT_EQ(TOT.load(), 2);
    EXPECT_EQ(SKPD.load(), 1);
    EXPECT_EQ(EXLD.load(), 0);
    // The opening sentence says that nothing was imported although one row was added; the text is
    // fixed and only the four counts vary.
    EXPECT_EQ(android().format_skip_exclude_str(),
              QStringLiteral("No contacts have been imported to the list.\n\n\nHere is the summary:\n\n"
                             "==========================\nTotal readable records = 4\n\nValid numbers = 2\n\n"
                             "Skipped due to user settings = 1\n\nExcluded due to user settings = 0\n"
                             "==========================\n"));

    // Duplicate before exclusion; numbers compare exactly.
    w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("555")});
    w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("777")});
    // setChecked() emits no clicked signal, so the two rows appended above are not replaced by a
    // reload from the files.
    w._Exclusion_Chk->setChecked(true);
    // The counts start again for this batch; carried on from the first one, TOT_PROC would end at
    // 10 below instead of 6.
    android().assign_format_skip_exclude_var();
    // This number is now in the list and among the exclusions. It counts as skipped and not as
    // excluded, which keeps both counts at 1 below.
    EXPECT_EQ(w.Num_Able_To_insert(QStringLiteral("555")), QString());
    EXPECT_EQ(w.Num_Able_To_insert(QStringLiteral("777")), QString());
    // The plus makes it a different number from the excluded "777".
    EXPECT_EQ(w.Num_Able_To_insert(QStringLiteral("+777")), QStringLiteral("+777"));
    EXPECT_EQ(w.Num_Able_To_insert(QStringLiteral("+")), QString());
    // 21 characters are refused, while the next line's plus and 19 digits make exactly 20 and
    // pass: the plus counts towards the limit.
    EXPECT_EQ(w.Num_Able_To_insert(QStringLiteral("1") + QString(20, u'0')), QString());
    EXPECT_EQ(w.Num_Able_To_insert(QStringLiteral("+") + QString(19, u'1')), QStringLiteral("+") + QString(19, u'1'));
    EXPECT_EQ(SKPD.load(), 1);
    EXPECT_EQ(EXLD.load(), 1);
    EXPECT_EQ(TOT_PROC.load(), 6);
    // Valid are 555, 777, +777 and the one of 20 characters. The bare plus and the one of 21 raise
    // only the total.
    EXPECT_EQ(TOT.load(), 4);
    EXPECT_TRUE(w.Check_Exclusion_Number(QStringLiteral("777")));
    EXPECT_FALSE(w.Check_Exclusion_Number(QStringLiteral("0777")));
    // The result is an error flag: 1 for a bad number, 0 for a good one. Blanks and hyphens do not
    // make a number bad.
    EXPECT_EQ(android().Check_Ph_Number(QStringLiteral("+"), false), 1);
    EXPECT_EQ(android().Check_Ph_Number(QStringLiteral(" 12-3 "), false), 0);
}

TEST_F(MainWindowsTest, ExclusionRowsComeFromTheAppliedListsInFileOrder)
{
    Ombrix_Main_Wnd &w = gsm();
    // Names one list per line. "Missing" has no file and is passed over, and the lists after it
    // are still considered.
    writeData(data("AppExclusion.QOVA"), "A\nB\nMissing\n../Outside\n");
    // Covers a padded number, a blank line, a repeat and a last line without a line end.
    // QFile::open creates no folders, so the Exclusion folder must exist since start().
    writeData(data("Exclusion/A.QOVA"), " 111 \n\n222\n111");
    writeData(data("Exclusion/B.QOVA"), "333\r\n");
    // The entry "../Outside", read as a path from the Exclusion folder, would lead to this file.
    // 999 must not turn up in the rows, so a name cannot reach out of that folder.
    writeData(tmp.appSupport() + QStringLiteral("/OMBRIX_DATA/Outside.QOVA"), "999\n");
    w.nsExclusionListDataObject()->append(ExclusionRow{QStringLiteral("old")});
    w.Fill_Exclusion_Num_List(); // box off: untouched
    ASSERT_EQ(w.nsExclusionListDataObject()->count(), 1);
    w._Exclusion_Chk->click(); // on: loads at once
    QStringList got;
    for (int i = 0; i < w.nsExclusionListDataObject()->count(); ++i)
        got << w.nsExclusionListDataObject()->at(i).Number;
    // "old" is gone, so a load replaces the rows. 111 stays twice: numbers are trimmed and blank
    // lines dropped, but repeats are kept.
    EXPECT_EQ(got, (QStringList{"111", "222", "111", "333"}));
    w._Exclusion_Chk->click(); // off: rows stay
    // Switching off only stops the rows from being used; the next switch on reads them afresh.
    EXPECT_EQ(w.nsExclusionListDataObject()->count(), 4);
    // Removing the data folder: the fill recreates it and finds nothing.
    QDir(tmp.appSupport() + QStringLiteral("/OMBRIX_DATA")).removeRecursively();
    w._Exclusion_Chk->click();
    EXPECT_EQ(w.nsExclusionListDataObject()->count(), 0);
    EXPECT_TRUE(QFileInfo(data("AppExclusion.QOVA")).isFile());
}

// Each line of the file is one template, so a line break inside a template is stored as the mark
// |AP*|DX/. The comparison must turn it back before "line one" and "line two" can match as two
// lines.
TEST_F(MainWindowsTest, StoredTemplateTest)
{
    writeData(data("Templates.QOVA"), "first\nline one|AP*|DX/line two\n\n");
    OmbrixAppDelegate &d = android();
    // The text is trimmed at both ends before comparing, but upper and lower case stay distinct,
    // as the next check shows.
    EXPECT_TRUE(d.Check_Duplicate_Template(QStringLiteral("  line one\nline two  ")));
    EXPECT_FALSE(d.Check_Duplicate_Template(QStringLiteral("LINE ONE\nline two")));
    EXPECT_TRUE(d.Check_Duplicate_Template(QStringLiteral("first")));
    // An empty text is no duplicate, although the file holds a blank line.
    EXPECT_FALSE(d.Check_Duplicate_Template(QString()));
    QFile::remove(data("Templates.QOVA"));
    // A missing file counts as having no templates.
    EXPECT_FALSE(d.Check_Duplicate_Template(QStringLiteral("first")));
}

TEST_F(MainWindowsTest, DoubleClickNeedsExactlyOneRowAndPendingNumberGuard)
{
    Ombrix_Main_Wnd &w = gsm();
    w.Create_Num_Msg_List(QStringLiteral("1"), QString());
    w.Create_Num_Msg_List(QStringLiteral("2"), QString());
    w.Reload_Table();
    w.doubleClickInTable(w.idTableView()); // nothing selected
    // With no row selected the double click is ignored silently; only a selection of several rows
    // brings the message.
    EXPECT_TRUE(ui.informations().isEmpty());
    w.idTableView()->selectAll();
    w.doubleClickInTable(w.idTableView());
    EXPECT_EQ(ui.informations(), QStringList{QStringLiteral("\nPlease select only one record to update.")});
    // Row indexes come from the top down, starting at 0.
    EXPECT_EQ(w.Selected_Rows(), (QList<int>{0, 1}));

    ui.clear();
    w._numberEdit->setText(QStringLiteral("  "));
    // Blanks alone are not a pending number, so there is no message and the caller may go on.
    EXPECT_FALSE(w.Add_Number_In_List_First());
    w._numberEdit->setText(QStringLiteral("12"));
    // True means that a number still stands in the field and the user has been told to add it
    // first.
    EXPECT_TRUE(w.Add_Number_In_List_First());
    EXPECT_EQ(ui.informations(), QStringList{QStringLiteral("\nPlease insert entered number to the list.")});
    // Both rows were added with empty messages, so there is nothing to send in the list.
    EXPECT_TRUE(w.Blank_Msg_Chk());
    w.Create_Num_Msg_List(QStringLiteral("3"), QStringLiteral(" "));
    // A single blank counts as a message here: the messages are not trimmed before the check.
    EXPECT_FALSE(w.Blank_Msg_Chk());
}

TEST_F(MainWindowsTest, PleaseWaitSheetLocksTheNumberFieldAndComposer)
{
    // Set up before the sheet is used so that the line logged on hiding is caught.
    testsupport::LogCapture log;
    Gsm_Ombrix_Wnd &w = gsm();
    w.Show_Create_Modeless();
    EXPECT_FALSE(w._numberEdit->isEnabled());
    // The composer is made read-only, not disabled, so unlike the number field it can keep the
    // focus.
    EXPECT_TRUE(w._messageEdit->isReadOnly());
    EXPECT_TRUE(static_cast<QWidget *>(w.plz_wait_Window)->isVisible());
    // Window-modal blocks the window the sheet belongs to, not the whole application.
    EXPECT_EQ(static_cast<QWidget *>(w.plz_wait_Window)->windowModality(), Qt::WindowModal);
    w.Hide_Destroy_Modeless();
    EXPECT_TRUE(w._numberEdit->isEnabled());
    EXPECT_FALSE(w._messageEdit->isReadOnly());
    EXPECT_FALSE(static_cast<QWidget *>(w.plz_wait_Window)->isVisible());
    EXPECT_TRUE(log.contains(QStringLiteral("NSLOG : Hide and destroy call")));
}

TEST_F(MainWindowsTest, AfterThePleaseWaitSheetTheWindowAndItsControlHaveTheKeyboard)
{
    // Clear All and Clear Selected show and hide the sheet within one turn
    // of the event loop; the control that had the focus (here the number
    // field, which the sheet disables) gets it back, in an active window.
    Gsm_Ombrix_Wnd &w = gsm();
    w.activateWindow();
    // The window system activates a window in its own time, so the test waits; without an active
    // window focusWidget() would be null.
    ASSERT_TRUE(testsupport::serveEventsUntil([&] { return QApplication::activeWindow() == &w; }));
    // Called at the start of each round, because the clearing before it has taken rows away.
    const auto fill = [&] {
        for (const char *n : {"+447700900123", "+447700900124"})
            w.Create_Num_Msg_List(QString::fromLatin1(n), QString());
        w.Reload_Table();
    };
    const std::function<void()> clears[] = {
        [&] {
            // The answer must be waiting before the call, as Clear All asks for confirmation while
            // it runs.
            ui.queueAnswer(true);
            w.Clear_All_Btn();
        },
        [&] {
            // Clear Selected works on the selection, so one row is selected first. This leaves the
            // other row in the list.
            w.idTableView()->selectRow(0);
            w.Clear_Sel_Btn();
        },
    };
    for (const auto &clear : clears) {
        fill();
        w._numberEdit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w._numberEdit);
        clear();
        // Lets events left over from hiding the sheet run, so that the checks see the settled
        // focus.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.plz_wait_Window->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), &w);
        EXPECT_EQ(QApplication::focusWidget(), w._numberEdit);
        // Typing reaches the field again.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        // Sent to whatever has the focus and not to the field by name, so the 7 arrives there only
        // if the focus really came back.
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
        EXPECT_EQ(w._numberEdit->text(), QStringLiteral("7"));
        // Otherwise the second round would find "77".
        w._numberEdit->clear();
    }
}

TEST_F(MainWindowsTest, TheNumberColumnShowsTheLongestNumberAtAnySize)
{
    for (Ombrix_Main_Wnd *w : {static_cast<Ombrix_Main_Wnd *>(&gsm()), static_cast<Ombrix_Main_Wnd *>(&android())}) {
        // A window must be shown before its layout gives the table and its columns their real
        // sizes.
        w->show();
        QHeaderView *h = w->idTableView()->horizontalHeader();
        // Measured in the table's own font, so the needed width follows the font of the machine
        // that runs the test.
        const int need = w->idTableView()->fontMetrics().horizontalAdvance(QStringLiteral("+00000000000000000000"));
        for (const QSize size : {QSize(1000, 640), QSize(1600, 1000), QSize(800, 600)}) {
            w->resize(size);
            // The new size reaches the table and its header through events, so they must be
            // handled before measuring.
            QCoreApplication::processEvents();
            EXPECT_GE(h->sectionSize(0), need) << size.width();
            EXPECT_GE(h->sectionSize(0), h->sectionSizeHint(0)) << "its bold title";
            // The message takes the rest.
            EXPECT_EQ(h->sectionViewportPosition(1) + h->sectionSize(1), w->idTableView()->viewport()->width());
        }
    }
}

// Walks through the values the radios store: 0 for single shot, 1 for standard and 3 for classic
// one-by-one sending.
TEST_F(MainWindowsTest, AndroidModeRadios)
{
    OmbrixAppDelegate &d = android();
    d._single_shot_mode_rd->click();
    EXPECT_EQ(AND_SMS_sending_mode.load(), 0);
    // Single shot leaves no room for a pause between messages, so the delay box and the one-by-one
    // choices are locked.
    EXPECT_FALSE(d._Delayed_Delivry_Chk->isEnabled());
    EXPECT_FALSE(d._obo_STD_mode_rd->isEnabled());
    d._one_by_one_mode_rd->click();
    EXPECT_EQ(AND_SMS_sending_mode.load(), 1);
    // Going back to one-by-one selects the standard mode.
    EXPECT_TRUE(d._obo_STD_mode_rd->isChecked());
    d._obo_CLSC_mode_rd->click();
    EXPECT_EQ(AND_SMS_sending_mode.load(), 3);
    // Exactly one message so far: choosing classic brings it, and the clicks before it bring none.
    ASSERT_EQ(ui.informations().size(), 1);
    EXPECT_TRUE(ui.informations().first().contains(QStringLiteral("'Classic Mode'")));
    d._obo_STD_mode_rd->click();
    EXPECT_EQ(AND_SMS_sending_mode.load(), 1);
}
