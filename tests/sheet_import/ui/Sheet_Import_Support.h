#pragma once
// What the sheet import tests share: the started application, workbooks made
// by openpyxl, xlsxwriter and LibreOffice (or by hand, part by part), and
// drivers for the two dialogs run from their openers.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "EXCEL_XLSX/SpreadsheetWriter.h"
#include "EXCEL_XLSX/XlsxTestSupport.h"
#include "core/Recipient_List.h"
#include "records/ui/Exclusion_Wizard.h"
#include "records/ui/Templates.h"
#include "sheet_import/Column_Choice_List.h"
#include "sheet_import/ui/Excel_Dynamic_Msg.h"
#include "sheet_import/ui/Import_Excel.h"
#include "core/Batch_Load.h"
#include "shell/Main_Windows_Fixture.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class SheetImportTest : public MainWindowsTest {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(Wait_For_Loads(30000));
        MainWindowsTest::TearDown();
    }

    // A workbook made by a python script; sys.argv[1] is its path.
    QString python(const QString &name, const QString &script)
    {
        const QString path = tmp.root() + QLatin1Char('/') + name;
        xlsxtest::runPython(QStringLiteral("import sys, datetime, openpyxl, xlsxwriter\n") + script, {path});
        EXPECT_TRUE(QFileInfo::exists(path)) << name.toStdString();
        return path;
    }
    // A one-sheet workbook from the sheet's XML body and shared strings.
    QString handMade(const QString &name, const QByteArray &sheetChildren, const QStringList &strings = {},
                     const QByteArray &styles = QByteArray())
    {
        return xlsxtest::makePackage(tmp.root() + QLatin1Char('/') + name,
                                     xlsxtest::workbookParts(sheetChildren, strings, styles));
    }

    static QStringList numbers(const Ombrix_Main_Wnd &w)
    {
        QStringList out;
        for (int i = 0; i < w.nsListDataObject()->count(); ++i)
            out << w.nsListDataObject()->at(i).Number;
        return out;
    }
    static QStringList messages(const Ombrix_Main_Wnd &w)
    {
        QStringList out;
        for (int i = 0; i < w.nsListDataObject()->count(); ++i)
            out << w.nsListDataObject()->at(i).Message;
        return out;
    }
    static QStringList titles(const Column_Choice_List *list)
    {
        QStringList out;
        for (const ColumnChoiceRow &r : list->rows())
            out << r.Extension;
        return out;
    }

    // --- the sheet import dialog ------------------------------------------------
    // `open` runs the opener; once the dialog has read its workbook, `steps`
    // runs in it. Returns how often the dialog ran.
    int withDialog(const std::function<void(Import_Excel &)> &steps, const std::function<void()> &open)
    {
        testsupport::ScriptedModal s(QStringLiteral("Import_Excel"), [&](QDialog &d) {
            auto &dlg = static_cast<Import_Excel &>(d);
            ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !dlg.Busy(); }));
            steps(dlg);
        });
        open();
        EXPECT_FALSE(app->sheetImport.isVisible());
        EXPECT_TRUE(spreadsheet == nullptr || spreadsheet->tmpDir().isEmpty()) << "the work folder went with the dialog";
        return s.runs();
    }
    static void chooseSheet(Import_Excel &dlg, int index)
    {
        dlg.Sheet_ComboBox->setCurrentIndex(index);
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !dlg.Busy(); }));
    }
    static void tick(Column_Choice_List *list, std::initializer_list<int> columns)
    {
        for (int c : columns)
            list->setTicked(c, true);
    }
    // OK, and the import's end.
    static void importNow(Import_Excel &dlg)
    {
        ASSERT_TRUE(testsupport::pressButton(dlg, QStringLiteral("OK")));
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !dlg.isVisible(); }));
    }
    // Load Numbers of a main window with the open panel answering `path`.
    void loadNumbers(Ombrix_Main_Wnd &w, const QString &path, const std::function<void(Import_Excel &)> &steps)
    {
        ui.queueOpenPath(path);
        EXPECT_EQ(withDialog(steps, [&] { w.Load_Number(); }), 1);
    }

    // The exclusion wizard from the modem window, on a new list's numbers
    // screen: `body` runs there, then the wizard is cancelled (the numbers
    // are not saved).
    void onExclusionNumbers(const std::function<void(Exclusion_Wizard &)> &body)
    {
        gsm_and_none = 1;
        testsupport::ScriptedModal wizard(QStringLiteral("Exclusion_Wizard"), [&](QDialog &d) {
            auto &w = static_cast<Exclusion_Wizard &>(d);
            press(w, "m_addnew_btn");
            w.m_ex_list_name_edit->setText(QStringLiteral("FromSheet"));
            press(w, "m_next_btn");
            body(w);
            ui.setDefaultAnswer(false);
            press(w, "m_cancel2_btn");
        });
        gsm()._View_Exclusion_btn->click();
        EXPECT_EQ(wizard.runs(), 1);
    }
    // The sheet import from the numbers screen's Load with `book`.
    void loadExclusionNumbers(Exclusion_Wizard &w, const QString &book, const std::function<void(Import_Excel &)> &steps)
    {
        w.m_loadfile_edit->setText(book);
        EXPECT_EQ(withDialog(steps, [&] { press(w, "m_load_btn"); }), 1);
    }
    // The templates window from the modem window once its file is read:
    // `body` runs, then Esc closes it.
    void inTemplates(const std::function<void(Templates &)> &body)
    {
        gsm_and_none = 1;
        testsupport::ScriptedModal window(QStringLiteral("Templates"), [&](QDialog &d) {
            auto &w = static_cast<Templates &>(d);
            ASSERT_TRUE(testsupport::serveEventsUntil(
                [&] { return w.Current_Load_State() != Records_Window::Load_State::Loading; }));
            body(w);
            testsupport::pressEscape(w);
        });
        gsm()._View_Templates_btn->click();
        EXPECT_EQ(window.runs(), 1);
    }
    // The sheet import from the templates window's Import with `book`.
    void importTemplates(Templates &w, const QString &book, const std::function<void(Import_Excel &)> &steps)
    {
        ui.queueOpenPath(book);
        EXPECT_EQ(withDialog(steps, [&] { w.Import_Btn(); }), 1);
    }

    // --- the spreadsheet message wizard ----------------------------------------
    int withWizard(Ombrix_Main_Wnd &from, const std::function<void(Excel_Dynamic_Msg &)> &steps)
    {
        testsupport::ScriptedModal s(QStringLiteral("Excel_Dynamic_Msg"), [&](QDialog &d) {
            steps(static_cast<Excel_Dynamic_Msg &>(d));
        });
        from.Excel_Msg_Load_Btn();
        EXPECT_FALSE(app->sheetMessages.isVisible());
        // Whatever happened, the next run starts on the first screen, kind 0.
        EXPECT_EQ(next_counter, 0);
        EXPECT_EQ(app->sheetMessages.EXEL_OR_DYN_SMS, 0);
        EXPECT_TRUE(app->sheetMessages.Radio_Excel_SMS->isChecked());
        EXPECT_EQ(app->sheetMessages.ok_btn->text(), QStringLiteral("Continue"));
        return s.runs();
    }
    static void press(QWidget &w, const char *name) { ASSERT_TRUE(testsupport::pressButton(w, QString::fromLatin1(name))) << name; }
    static void waitIdle(Excel_Dynamic_Msg &w)
    {
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !w.Busy(); }));
    }
    // Screen 0 to screen 1 with the kind, then Browse with `path`.
    void browse(Excel_Dynamic_Msg &w, int kind, const QString &path)
    {
        press(w, kind == 1 ? "Radio_Dyn_Pers_SMS" : "Radio_Excel_SMS");
        press(w, "ok_btn");
        ui.queueOpenPath(path);
        press(w, "Browse");
        waitIdle(w);
    }
    static void chooseSheet(Excel_Dynamic_Msg &w, int index)
    {
        w.Sheet_ComboBox->setCurrentIndex(index);
        waitIdle(w);
    }
    static void finish(Excel_Dynamic_Msg &w)
    {
        press(w, "ok_btn");
        ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !w.isVisible(); }));
    }
    // Kind 0 from the window's button: sheet 1 of `book`, its number and
    // message columns, Finish. Returns how often the wizard ran.
    int twoColumns(Ombrix_Main_Wnd &from, const QString &book, int numberColumn, int messageColumn)
    {
        return withWizard(from, [&](Excel_Dynamic_Msg &w) {
            browse(w, 0, book);
            chooseSheet(w, 0);
            w.Number_ComboBox->setCurrentIndex(numberColumn);
            w.Message_ComboBox->setCurrentIndex(messageColumn);
            finish(w);
        });
    }
};
