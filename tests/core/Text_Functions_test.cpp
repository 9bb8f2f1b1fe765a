/*
 * Pins down the string helpers case by case: trimming, searching, replacing, cutting, number
 * cleaning and the log line. Most tests run one call on fixed text and compare the exact result,
 * several of them from a table. The edge cases matter most here, namely null against empty text,
 * positions outside the text, and characters that take two UTF-16 units.
 */
#include "core/Text_Functions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

QString u(const char16_t *s) { return QString::fromUtf16(s); }

struct TrimCase {
    QString in;
    QString out;
};

TEST(TrimStr, RemovesWhiteThenControlCharacters)
{
    // Trimming runs in two passes, white space first and control characters second, and the first
    // is not repeated. In "\a x" the first pass stops at the \a, the second removes it, and the
    // space behind it stays. In "\a\tx" the tab goes as well, because the second pass counts it as
    // a control character.
    const TrimCase cases[] = {
        {u(u"\t Hello \r\n"), u(u"Hello")},
        {u(u"\a x"), u(u" x")},               // a separator uncovered by the second pass stays
        {u(u""), u(u"")},
        {u(u"\u00A0\u3000a b\u2028"), u(u"a b")},
        {u(u"\uFEFF\u200Bnum\u00AD"), u(u"num")},
        {u(u"\x85\u2029x\x7F"), u(u"x")},
        {u(u"\a\tx"), u(u"x")},               // tab uncovered by the second pass is a control too
        {u(u"a\tb"), u(u"a\tb")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Trim_Str(c.in), c.out) << c.in.toStdString();
    // A null text stays null, while a blank one becomes empty but not null, so callers can still
    // tell the two apart.
    EXPECT_TRUE(Trim_Str(QString()).isNull());
    EXPECT_FALSE(Trim_Str(QStringLiteral(" ")).isNull());
}

TEST(FindStr, NeedsANonEmptyPart)
{
    EXPECT_FALSE(Find_Str(QStringLiteral("abc"), QStringLiteral("")));
    EXPECT_FALSE(Find_Str(QString(), QStringLiteral("a")));
    EXPECT_FALSE(Find_Str(QStringLiteral(""), QStringLiteral("a")));
    // An empty part is never found, not even in an empty text, which differs from
    // QString::contains.
    EXPECT_FALSE(Find_Str(QStringLiteral(""), QStringLiteral("")));
    EXPECT_TRUE(Find_Str(QStringLiteral("+CMGS: 12\r\nOK"), QStringLiteral("OK")));
    EXPECT_FALSE(Find_Str(QStringLiteral("Error"), QStringLiteral("error")));
    EXPECT_TRUE(Find_Str_Case_Insensitive(QStringLiteral("Error: x"), QStringLiteral("ERROR")));
    EXPECT_FALSE(Find_Str_Case_Insensitive(QStringLiteral("x"), QStringLiteral("")));
    EXPECT_TRUE(Find_Str_Case_Insensitive(u(u"STRASSE"), u(u"strasse")));
}

TEST(ReplaceChar, LeftToRightWithoutOverlap)
{
    // The match at position 0 uses up two letters and the search goes on behind it, so the single
    // "a" left over stays: "aaa" becomes "ba" and not "bb".
    EXPECT_EQ(Replace_char_in_string(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    EXPECT_EQ(Replace_char_in_string(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("xAx"));
    EXPECT_EQ(Replace_char_in_string_Case_Insensitive(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("xxx"));
    EXPECT_EQ(Replace_char_in_string(QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(Substrings, EdgeIndices)
{
    const QString abc = QStringLiteral("abc");
    // The pairs of functions differ once the number passes the end of "abc".
    // Left_Str_substringToIndex with 5 gives the whole text, but Read_Str_Upto_Index with 5 gives
    // nothing. Right_Str_substringFromIndex takes a count from the end, not an index, so 2 gives
    // "bc" and 9 the whole text; Read_Str_FromIndex does take an index, so 1 gives "bc". Negative
    // numbers give an empty text throughout.
    struct Case {
        QString (*fn)(const QString &, int);
        int n;
        const char *out;
    } cases[] = {
        {Left_Str_substringToIndex, 5, "abc"},     {Left_Str_substringToIndex, 2, "ab"},
        {Left_Str_substringToIndex, -1, ""},       {Read_Str_Upto_Index, 5, ""},
        {Read_Str_Upto_Index, 3, "abc"},           {Read_Str_Upto_Index, -1, ""},
        {Read_Str_Upto_Index, 1, "a"},             {Read_Str_FromIndex, 3, ""},
        {Read_Str_FromIndex, -1, ""},              {Read_Str_FromIndex, 1, "bc"},
        {Read_Str_FromIndex, 0, "abc"},            {Right_Str_substringFromIndex, 2, "bc"},
        {Right_Str_substringFromIndex, -2, ""},    {Right_Str_substringFromIndex, 9, "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.fn(abc, c.n), QString::fromLatin1(c.out)) << c.n;
}

TEST(CaseFunctions, TrimAroundTheChange)
{
    EXPECT_EQ(MakeUpper(QStringLiteral("   ")), QStringLiteral(""));
    EXPECT_EQ(MakeUpper(QStringLiteral(" abc ")), QStringLiteral("ABC"));
    EXPECT_EQ(MakeUpper(QString()), QStringLiteral(""));
    // QString compares null and empty as equal, so the check above cannot show that the result is
    // not null.
    EXPECT_FALSE(MakeUpper(QString()).isNull());
    EXPECT_EQ(MakeLower(QStringLiteral("\tAbC\n")), QStringLiteral("abc"));
}

TEST(NumberCleaning, RemovesTheEightCharactersThenTrims)
{
    // The eight are the space, both round and both square brackets, the hyphen, the full stop and
    // the comma. Nothing else inside the text is touched: letters, an inner tab and a no-break
    // space remain for a later check to judge, while tabs at the ends fall to the trim.
    const TrimCase cases[] = {
        {u(u" +1 (555) 123-45.67, [8] "), u(u"+15551234567" u"8")},
        {u(u"12a3"), u(u"12a3")},
        {u(u"12\t34"), u(u"12\t34")},
        {u(u"\t1234\t"), u(u"1234")},
        {u(u"12\u201334"), u(u"12\u201334")}, // an en dash is not the ASCII hyphen
        {u(u"12\u00A034"), u(u"12\u00A034")},
        {u(u"+44 7911 123456"), u(u"+447911123456")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Replace_Char_For_Valid_Number(c.in), c.out) << c.in.toStdString();
}

TEST(RecordLineBreaks, TokenBothWays)
{
    const QString msg = QStringLiteral("a\r\nb");
    const QString stored = Replace_Sent_Item_and_Template_New_Line_with_Seprator(msg);
    // Just the line feed turns into the token and the carriage return stays in place, which is why
    // the way back restores "\r\n" exactly.
    EXPECT_EQ(stored, QStringLiteral("a\r|AP*|DX/b"));
    EXPECT_EQ(Replace_Sent_Item_and_Template_Seprator_With_New_Line(stored), msg);
}

TEST(CapStr, NeverSplitsASurrogatePair)
{
    // The emoji takes two UTF-16 units, so this text has a length of 4. A cap of 3 would keep half
    // of the pair, so the cut moves back to 2.
    const QString emoji = u(u"ab\U0001F600");
    EXPECT_EQ(Cap_Str_To_Length(emoji, 3), QStringLiteral("ab"));
    EXPECT_EQ(Cap_Str_To_Length(emoji, 4), emoji);
    EXPECT_EQ(Cap_Str_To_Length(emoji, 2), QStringLiteral("ab"));
    EXPECT_EQ(Cap_Str_To_Length(QStringLiteral("abc"), -1), QStringLiteral(""));
}

TEST(NSLog, WritesOnlyNonBlankLines)
{
    testsupport::LogCapture log;
    Show_NSLog_Message(QString());
    Show_NSLog_Message(QStringLiteral("   \n"));
    EXPECT_TRUE(log.lines().isEmpty());
    Show_NSLog_Message(QStringLiteral("x"));
    // This text is not blank to the check that skips lines, yet trimming leaves nothing of it, so
    // a line with the bare prefix is written.
    Show_NSLog_Message(QStringLiteral("\a"));
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines().at(0), QStringLiteral("NSLOG : x"));
    EXPECT_EQ(log.lines().at(1), QStringLiteral("NSLOG : ")); // the blank the second pass uncovers stays
}

} // namespace
