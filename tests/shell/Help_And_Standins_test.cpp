#include "android/ui/Connection_Info.h"
#include "core/Globals.h"
#include "core/Ombrix_Links.h"
#include "records/ui/Export_Dialogs.h"
#include "shell/Help_Support.h"

#include "support/EventWait.h"
#include "support/ScriptedModal.h"
#include "support/ScriptedUi.h"
#include "support/TempDataFolder.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using testsupport::pressButton;
using testsupport::pressEscape;
using testsupport::ScriptedModal;
using testsupport::ScriptedUi;
using testsupport::TempDataFolder;

TEST(HelpAndLinks, HelpDocumentOpensOrTheMissingBoxShows)
{
    TempDataFolder tmp;
    ScriptedUi ui;
    const QString saved = Resource_Path;
    Resource_Path = tmp.resources();

    Open_Help_Document();
    EXPECT_EQ(ui.informations(), QStringList{"\nHelp file does not exist!"});
    EXPECT_TRUE(ui.opened().isEmpty());

    // The records are emptied so that the second half sees just its own message and opened file.
    ui.clear();
    const QString pdf = tmp.writeFile("resources/Help.pdf", "%PDF-1.4\n");
    Open_Help_Document();
    EXPECT_EQ(ui.opened(), QStringList{pdf});
    EXPECT_TRUE(ui.informations().isEmpty());
    Resource_Path = saved;
}

// When the desktop has no program for the file, opening the help or an
// exported file says so and names the file, whether the desktop refuses at
// once or its opener gives up a moment later.
TEST(HelpAndLinks, AFileTheDesktopCannotOpenIsReportedWithItsPath)
{
    TempDataFolder tmp;
    const QString saved = Resource_Path;
    Resource_Path = tmp.resources();
    const QString pdf = tmp.writeFile("resources/Help.pdf", "%PDF-1.4\n");
    const QString exported = tmp.writeFile("out/list.xlsx", "PK");
    Open_Export_Log box;
    const std::function<void()> opens[] = {
        [] { Open_Help_Document(); },
        [&] {
            Export_File_Path = exported;
            ScriptedModal s("Open_Export_Log", [](QDialog &d) { pressButton(d, "OKPressed"); });
            EXPECT_EQ(platform::runModal(box), 1);
        },
    };
    // Runs parallel to the array of openers: index 0 is the help file, index 1 the exported list.
    const QString files[] = {pdf, exported};
    for (auto answer : {ScriptedUi::DesktopOpen::FailsAtOnce, ScriptedUi::DesktopOpen::FailsLater}) {
        for (int i = 0; i < 2; ++i) {
            // A new recorder for each run keeps the lists at one entry, so the exact comparisons
            // below hold.
            ScriptedUi ui;
            ui.setDesktopOpen(answer);
            opens[i]();
            // A late refusal arrives through the event loop, so events are served until the
            // message is there. A refusal at once meets the condition straight away.
            ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !ui.informations().isEmpty(); }, std::chrono::seconds(10)));
            EXPECT_EQ(ui.opened(), QStringList{files[i]});
            EXPECT_EQ(ui.informations(),
                      QStringList{"\nNo program on this computer could open the file:\n" + files[i]});
        }
    }
    // A link the desktop cannot open shows nothing.
    ScriptedUi ui;
    ui.setDesktopOpen(ScriptedUi::DesktopOpen::FailsAtOnce);
    Open_Link(QString::fromLatin1(Ombrix_Links::Maker_Site));
    // One turn of the event loop gives a message that was posted late the chance to show up before
    // its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.informations().isEmpty());
    Export_File_Path.clear();
    Resource_Path = saved;
}

// With no mail program, the support link says so and gives the address,
// whether the desktop refuses at once or its opener gives up a moment later;
// from the contact box's link as from anywhere.
TEST(HelpAndLinks, ASupportMailTheDesktopCannotOpenIsReportedWithTheAddress)
{
    const QString told = "\nNo program on this computer could open a new mail to:\nsupport@qova-software.example";
    Help_Support contact;
    const std::function<void()> opens[] = {
        [] { Open_Support_Mail_Program(); },
        [&] {
            ScriptedModal s("Help_Support", [](QDialog &d) {
                pressButton(d, "email_link");
                pressButton(d, "OK");
            });
            EXPECT_EQ(platform::runModal(contact), 1);
        },
    };
    for (auto answer : {ScriptedUi::DesktopOpen::FailsAtOnce, ScriptedUi::DesktopOpen::FailsLater}) {
        for (const auto &open : opens) {
            ScriptedUi ui;
            ui.setDesktopOpen(answer);
            open();
            ASSERT_TRUE(testsupport::serveEventsUntil([&] { return !ui.informations().isEmpty(); },
                                                      std::chrono::seconds(10)));
            ASSERT_EQ(ui.opened().size(), 1);
            EXPECT_TRUE(ui.opened()[0].startsWith("mailto:support@qova-software.example?subject="));
            EXPECT_EQ(ui.informations(), QStringList{told});
        }
    }
    // A mail program that opens: nothing to tell.
    ScriptedUi ui;
    Open_Support_Mail_Program();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.opened().size(), 1);
    EXPECT_TRUE(ui.informations().isEmpty());
}

TEST(HelpAndLinks, CopyAndContactBox)
{
    ScriptedUi ui;
    Copy_To_Clipboard_And_Tell(QString::fromLatin1(Ombrix_Links::Support_Address));
    EXPECT_EQ(ui.clipboardText(), QStringLiteral("support@qova-software.example"));
    EXPECT_EQ(ui.informations(), QStringList{"\nText copied successfully."});

    Help_Support box;
    // Both links are pressed while the box is open and OK ends it, which gives the 1 expected from
    // the modal call.
    ScriptedModal s("Help_Support", [](QDialog &d) {
        pressButton(d, "email_link");
        pressButton(d, "website_link");
        pressButton(d, "OK");
    });
    EXPECT_EQ(platform::runModal(box), 1);
    ASSERT_EQ(ui.opened().size(), 2);
    EXPECT_TRUE(ui.opened()[0].startsWith("mailto:support@qova-software.example?subject=%20Support"));
    EXPECT_EQ(ui.opened()[1], QString::fromLatin1(Ombrix_Links::Maker_Site));
}

TEST(StandIns, ConnectionStepsCodes)
{
    Connection_Info &dlg = *Connection_Info::defaultInstance();
    struct Case {
        const char *button;
        // A null button stands for Esc, which must give the same 0 as Cancel.
        int code;
    } cases[] = {{"Continue", 1}, {"Cancel", 0}, {"Back", Connection_Info::Back_Code}, {nullptr, 0}};
    for (const Case &c : cases) {
        // Starts false, so the check after the dialog also fails if the script never ran.
        bool pictureHidden = false;
        ScriptedModal s("Connection_Info", [&](QDialog &d) {
            // Has to be read while the dialog is open: once it has closed, its children count as
            // not visible in any case.
            pictureHidden = !dlg.rsa_image->isVisible() && !dlg.rsa_msg->isVisible();
            if (c.button)
                pressButton(d, c.button);
            else
                pressEscape(d);
        });
        EXPECT_EQ(dlg.Open_Android_Conn_Step_Dialog(), c.code) << (c.button ? c.button : "Esc");
        EXPECT_TRUE(pictureHidden);
        EXPECT_FALSE(dlg.isVisible());
    }
}
