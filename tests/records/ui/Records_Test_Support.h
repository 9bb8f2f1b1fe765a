#pragma once
// Helpers of the records windows' tests.
#include <QByteArray>
#include <QFile>
#include <QItemSelectionModel>
#include <QStringDecoder>
#include <QTableView>
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <ostream>

#include "core/Batch_Load.h"
#include "records/ui/Records_Window.h"
#include "shell/Main_Windows_Fixture.h"
#include "support/EventWait.h"
#include "support/ScriptedModal.h"

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Selects the rows; the last one becomes the current row.
inline void selectRows(QTableView *table, std::initializer_list<int> rows)
{
    auto *sel = table->selectionModel();
    sel->clearSelection();
    for (int r : rows)
        sel->select(table->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (rows.size() > 0)
        sel->setCurrentIndex(table->model()->index(*(rows.end() - 1), 0), QItemSelectionModel::NoUpdate);
}

// The UTF-16 text of an export file, its byte-order marks dropped.
inline QString exportText(const QByteArray &bytes)
{
    QString out;
    for (const QByteArray &piece : bytes.split('\xFF'))
        if (piece.startsWith('\xFE'))
            out += QStringDecoder(QStringDecoder::Utf16LE)(piece.mid(1));
    return out;
}

// The started application; a records window opened from a main window.
class RecordsWindowsTest : public MainWindowsTest {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(Wait_For_Loads(30000));
        MainWindowsTest::TearDown();
    }
    Ombrix_Main_Wnd &mainOf(int mode) { return mode == 2 ? static_cast<Ombrix_Main_Wnd &>(android()) : gsm(); }
    // Opens the window (class W, named className) with `button` of the main
    // window of `mode`; `body` runs once the file is read; then Esc closes the
    // window unless `body` did.
    template <typename W>
    void openWith(int mode, const char *className, QPushButton *Ombrix_Main_Wnd::*button,
                  const std::function<void(W &)> &body)
    {
        gsm_and_none = mode;
        bool ran = false;
        testsupport::ScriptedModal s(QString::fromLatin1(className), [&](QDialog &d) {
            auto &w = static_cast<W &>(d);
            ASSERT_TRUE(testsupport::serveEventsUntil(
                [&] { return w.Current_Load_State() != Records_Window::Load_State::Loading; }));
            ran = true;
            body(w);
            if (w.isVisible())
                testsupport::pressEscape(w);
        });
        (mainOf(mode).*button)->click();
        EXPECT_TRUE(ran);
    }
};
