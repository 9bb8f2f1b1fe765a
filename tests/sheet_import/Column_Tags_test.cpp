// Column tags: found once in the template, any letter case, only for the
// sheet's columns; cell text is never searched for tags.
#include "sheet_import/Column_Tags.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

SheetRowCells row(std::initializer_list<std::pair<int, const char *>> cells)
{
    SheetRowCells out;
    for (const auto &[column, text] : cells)
        out.append(SheetCell{column, QString::fromUtf8(text)});
    return out;
}

} // namespace

TEST(ColumnTagsTest, OnePassOverTheTemplate)
{
    const SheetRowCells cells = row({{0, "+44 7911"}, {1, "Ann <COL-3>"}, {2, "R-1"}, {16383, "far"}});
    const struct {
        const char *templ;
        int columns;
        const char *filled;
    } cases[] = {
        {"Hi <col-2>, order <COL-3>.", 3, "Hi Ann <COL-3>, order R-1."}, // the cell's own tag text stays
        {"<COL-1><COL-2><cOl-3>", 3, "+44 7911Ann <COL-3>R-1"},
        {"Beyond <COL-9> and <COL-4>", 3, "Beyond <COL-9> and <COL-4>"},
        {"Empty <COL-4>!", 4, "Empty !"},
        {"<COL-01> <COL-0> <COL-1 <COL-> <COL-1x>", 3, "<COL-01> <COL-0> <COL-1 <COL-> <COL-1x>"},
        {"<<COL-3>>", 3, "<R-1>"},
        {"<COL-16384>", 16384, "far"},
        {"<COL-99999999999999999999>", 16384, "<COL-99999999999999999999>"},
        {"no tags", 3, "no tags"},
        {"", 3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Column_Tag_Template(QString::fromUtf8(c.templ), c.columns).Fill(cells), QString::fromUtf8(c.filled))
            << c.templ;
}

TEST(ColumnTagsTest, TheColumnsATemplateNames)
{
    EXPECT_EQ(Column_Tag(7), QStringLiteral("<COL-7>"));
    EXPECT_EQ(Column_Tag_Template(QStringLiteral("<COL-3> <col-1> <COL-3> <COL-9>"), 5).Columns(), (QList<int>{0, 2}));
    // The same template fills every row from its own cells.
    const Column_Tag_Template t(QStringLiteral("Dear <COL-2>"), 2);
    EXPECT_EQ(t.Fill(row({{1, "Ann"}})), QStringLiteral("Dear Ann"));
    EXPECT_EQ(t.Fill(row({{0, "1"}})), QStringLiteral("Dear "));
}
