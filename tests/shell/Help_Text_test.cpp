// The help text names only controls the windows really have: every text in
// double quotes in resources/help_source/Help.txt is the caption, label,
// placeholder, list item, column title or window title of a control.
//
// The windows are those the application makes at start-up plus the ones it
// makes on first use (listed in makeLaterWindows): a window added later is
// either made at start-up, or goes into that list.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "Main_Windows_Fixture.h"
#include "android/ui/Android_TroubleShooting.h"
#include "android/ui/File_Creation_Fail.h"
#include "android/ui/File_Creation_Fail_SS.h"
#include "android/ui/Phone_List_Wnd.h"
#include "core/Ombrix_Links.h"
#include "modem_sending/ui/SMS_Sending.h"
#include "shell/Fill_Msg_In_List.h"
#include "shell/Help_Support.h"
#include "shell/Manually_Add_Num.h"
#include "shell/Mobile_Sel_Wnd.h"
#include "shell/Update_Num_SMS.h"
#include "shell/Update_Sel_Num_SMS.h"

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A text as the help quotes it: no mnemonic marks, one blank for every run of
// blanks and line breaks.
QString normalised(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.simplified();
}

void addHeaderTexts(QSet<QString> &out, QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c)
        out.insert(normalised(model->headerData(c, Qt::Horizontal).toString()));
}

// Every text a control of the existing windows shows.
QSet<QString> controlTexts()
{
    QSet<QString> out;
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->isWindow())
            out.insert(normalised(w->windowTitle()));
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            out.insert(normalised(b->text()));
        if (auto *l = qobject_cast<QLabel *>(w))
            out.insert(normalised(l->text()));
        if (auto *g = qobject_cast<QGroupBox *>(w))
            out.insert(normalised(g->title()));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            out.insert(normalised(e->placeholderText()));
        if (auto *e = qobject_cast<QPlainTextEdit *>(w))
            out.insert(normalised(e->placeholderText()));
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                out.insert(normalised(c->itemText(i)));
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                out.insert(normalised(t->tabText(i)));
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            addHeaderTexts(out, v);
    }
    out.remove(QString());
    return out;
}

// The windows the application makes on first use.
std::vector<std::unique_ptr<QWidget>> makeLaterWindows()
{
    std::vector<std::unique_ptr<QWidget>> w;
    w.push_back(std::make_unique<Fill_Msg_In_List>());
    w.push_back(std::make_unique<Manually_Add_Num>());
    w.push_back(std::make_unique<Help_Support>());
    w.push_back(std::make_unique<SMS_Sending>());
    w.push_back(std::make_unique<Phone_List_Wnd>());
    w.push_back(std::make_unique<Android_TroubleShooting>());
    w.push_back(std::make_unique<File_Creation_Fail>());
    w.push_back(std::make_unique<File_Creation_Fail_SS>());
    Mobile_Sel_Wnd::defaultInstance();
    Update_Num_SMS::defaultInstance();
    Update_Sel_Num_SMS::defaultInstance();
    return w;
}

QString helpText()
{
    QFile f(qEnvironmentVariable("OMBRIX_SOURCE_DIR") + QStringLiteral("/resources/help_source/Help.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    return QString::fromUtf8(f.readAll());
}

// The double-quoted texts of the help, comment lines ("%%") left out.
QStringList quotedTexts(const QString &help)
{
    QStringList out;
    static const QRegularExpression quoted(QStringLiteral("\"([^\"\\n]+)\""));
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("%%")))
            continue;
        for (auto it = quoted.globalMatch(line); it.hasNext();)
            out << normalised(it.next().captured(1));
    }
    return out;
}

} // namespace

TEST_F(MainWindowsTest, EveryControlTheHelpQuotesExists)
{
    const auto later = makeLaterWindows();
    const QSet<QString> texts = controlTexts();
    const QStringList quoted = quotedTexts(helpText());
    if (qEnvironmentVariableIsSet("OMBRIX_DUMP_CONTROL_TEXTS")) {
        QStringList all(texts.begin(), texts.end());
        all.sort();
        for (const QString &t : all)
            std::printf("%s\n", qPrintable(t));
    }
    ASSERT_GT(quoted.size(), 20);
    for (const QString &q : quoted)
        EXPECT_TRUE(texts.contains(q)) << "The help names \"" << q.toStdString() << "\", which no window shows";
}

// Every link button of every window opens its target, and the windows name
// one support address, the one every support mail goes to.
TEST_F(MainWindowsTest, EveryLinkOpensItsTargetAndThereIsOneSupportAddress)
{
    const auto later = makeLaterWindows();
    const QString support = QString::fromLatin1(Ombrix_Links::Support_Address);
    for (const QString &t : controlTexts()) {
        if (t.contains(QLatin1Char('@'))) {
            EXPECT_EQ(t, support);
        }
    }
    const QStringList linkNames{"support_email_link", "email_link", "website_link", "connect_link", "how_connect_link"};
    int links = 0;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *b = qobject_cast<QPushButton *>(w);
        if (!b || !linkNames.contains(b->objectName()))
            continue;
        ++links;
        const qsizetype before = ui.opened().size();
        b->click();
        ASSERT_EQ(ui.opened().size(), before + 1) << qPrintable(b->objectName() + " \"" + b->text() + "\" opens nothing");
        const QString target = ui.opened().last();
        EXPECT_TRUE(target.startsWith(QLatin1String("https://")) || target.startsWith(QLatin1String("mailto:") + support + "?"))
            << qPrintable(target);
    }
    // Both main windows, the chooser, the contact box, the connection steps
    // and the device list.
    EXPECT_GE(links, 11);
}

// Every window's title fits its title bar and every field shows its
// placeholder whole, at the default font.
TEST_F(MainWindowsTest, EveryTitleAndPlaceholderFits)
{
    const auto later = makeLaterWindows();
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title bar also holds the window's icon and three buttons.
    constexpr int kButtons = 100;
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::allWidgets())
        if (w->isWindow() && qobject_cast<QDialog *>(w) && !w->windowTitle().isEmpty()
            && !(w->windowFlags() & Qt::FramelessWindowHint))
            windows << w;
    ASSERT_GE(windows.size(), 10);
    for (QWidget *w : windows) {
        w->show();
        QCoreApplication::processEvents();
        const QString name = w->metaObject()->className();
        EXPECT_GE(w->width(), QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + kButtons)
            << name.toStdString() << ": \"" << w->windowTitle().toStdString() << "\"";
        for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
            if (!e->placeholderText().isEmpty() && e->isVisibleTo(w)) {
                EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->placeholderText()) + 8)
                    << name.toStdString() << ": \"" << e->placeholderText().toStdString() << "\"";
            }
        }
        w->hide();
    }
}

TEST(HelpText, OnlyTheQuotedTextsCountAndCommentsAreSkipped)
{
    EXPECT_EQ(quotedTexts(QStringLiteral("Press \"Load &Numbers\" or \"Add\"\n  %% \"Not a control\"")),
              (QStringList{QStringLiteral("Load Numbers"), QStringLiteral("Add")}));
    EXPECT_EQ(normalised(QStringLiteral("Apply this\nmessage to\nlist items")), QStringLiteral("Apply this message to list items"));
}
