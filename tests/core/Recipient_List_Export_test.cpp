/*
 * Runs the text export writer against a real temporary folder and compares the resulting files
 * byte for byte. One helper carries out the whole open, add rows and commit sequence, so each test
 * gives just a path and rows and then reads the file back. The cases cover the exact layout,
 * replacing a file that exists, and targets that cannot be written.
 */
#include "core/Recipient_List_Export.h"

#include "support/TempDataFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::TempDataFolder;

namespace {

// Spelled out here instead of being built from Txt_Export_Banner(), so a change to the banner
// fails the byte comparison.
const QByteArray kBanner = QByteArray(76, '=') + "\n\n\t\t\t[ Ombrix - Contact List ]\t\t\t\n\n" + QByteArray(76, '=') + "\n";

// False means that either the open or the commit failed; after a failed open no row is added.
bool writeRows(const QString &path, const QList<QPair<QString, QString>> &rows)
{
    Txt_Export_Writer w(path);
    if (!w.open())
        return false;
    for (const auto &r : rows)
        w.addRow(r.first, r.second);
    return w.commit();
}

} // namespace

TEST(RecipientListExport, TxtBytesExactly)
{
    TempDataFolder tmp;
    const QString path = tmp.root() + "/list.txt";
    ASSERT_TRUE(writeRows(path, {{"+12", "Hi"}, {"345", ""}, {"678", QString::fromUtf8("two\nlines \xE2\x82\xAC")}}));
    EXPECT_EQ(TempDataFolder::readFile(path), kBanner + "+12\nHi\n345\n\n678\ntwo\nlines \xE2\x82\xAC\n");
    EXPECT_EQ(Txt_Export_Banner(), kBanner);

    // The same path is used again with no rows: the file must shrink to the banner alone, with
    // nothing left of the longer first export.
    ASSERT_TRUE(writeRows(path, {}));
    EXPECT_EQ(TempDataFolder::readFile(path), kBanner);
}

TEST(RecipientListExport, ReplacesOnlyAfterASuccessfulWrite)
{
    TempDataFolder tmp;
    const QString path = tmp.writeFile("old.txt", "old contents");
    ASSERT_TRUE(writeRows(path, {{"1", "a"}}));
    EXPECT_EQ(TempDataFolder::readFile(path), kBanner + "1\na\n");

    // A folder in the way is neither written nor deleted.
    QDir(tmp.root()).mkpath("dir.txt/inner");
    EXPECT_FALSE(writeRows(tmp.root() + "/dir.txt", {{"1", "a"}}));
    EXPECT_TRUE(QFileInfo(tmp.root() + "/dir.txt/inner").isDir());
    // A missing folder fails and leaves no file.
    EXPECT_FALSE(writeRows(tmp.root() + "/nope/list.txt", {{"1", "a"}}));
    EXPECT_FALSE(QFileInfo::exists(tmp.root() + "/nope/list.txt"));
    // No temporary files are left beside the target.
    EXPECT_EQ(QDir(tmp.root()).entryList(QDir::Files), QStringList{"old.txt"});
}
