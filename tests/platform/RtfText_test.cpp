#include "platform/RtfText.h"

#include <gtest/gtest.h>

using platform::RtfText;

namespace {

QString plain(const QByteArray &rtf)
{
    QString out;
    EXPECT_TRUE(RtfText::toPlainText(rtf, out)) << rtf.constData();
    return out;
}

} // namespace

TEST(RtfText, BodyTextOneLinePerParagraph)
{
    struct Case {
        const char *rtf;
        const char16_t *text;
    } cases[] = {
        // Tables and styles are left out; formatting inside a number does not split it.
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0 Helvetica;}}{\colortbl;\red0\green0\blue0;}
\f0\fs24 +44 {\b 7911} 123456\par
07911\i 123\i0 456\par
})", u"+44 7911 123456\n07911123456\n"},
        // Source line breaks are not text; \line and \cell end lines too.
        {"{\\rtf1 12\r\n34\\line 56\\cell 78}", u"1234\n56\n78"},
        // Escapes, hex bytes in Windows-1252, Unicode with its fallback skipped.
        {R"({\rtf1\ansi\ansicpg1252 a\{b\}\\c \'e9\'80 \u8364?x\uc2\u8364 ab!})", u"a{b}\\c \u00e9\u20ac \u20acx\u20ac!"},
        // Ignorable destinations and document info vanish.
        {R"({\rtf1{\*\generator Writer;}{\info{\title T}{\author A}}{\*\themedata 0102}body})", u"body"},
        // A field shows its result, not its instruction.
        {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt 555}}\par})", u"555\n"},
        // Binary data is skipped whole, even when it holds braces.
        {"{\\rtf1 a{\\pict\\bin4 {}{}}b\\par}", u"ab\n"},
        // A UTF-8 mark and blanks before the header are tolerated; text after the document ends is not read.
        {"\xEF\xBB\xBF  {\\rtf1 x}{y}", u"x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plain(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfText, RefusesWhatIsNotRtfAndExcessiveNesting)
{
    QString out = QStringLiteral("old");
    EXPECT_FALSE(RtfText::toPlainText("", out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(RtfText::toPlainText("plain text 12345", out));
    EXPECT_FALSE(RtfText::toPlainText("{\\rt", out));

    // Deep nesting is refused, not recursed into; nesting up to the cap reads.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "1" + QByteArray(100000, '}') + "}";
    EXPECT_FALSE(RtfText::toPlainText(deep, out));
    const int ok = RtfText::maxDepth - 1;
    const QByteArray capped = "{\\rtf1 " + QByteArray(ok, '{') + "1" + QByteArray(ok, '}') + "}";
    EXPECT_TRUE(RtfText::toPlainText(capped, out));
    EXPECT_EQ(out, QStringLiteral("1"));
}

TEST(RtfText, TruncatedFileYieldsWhatWasRead)
{
    QString out;
    EXPECT_TRUE(RtfText::toPlainText("{\\rtf1 123\\par 45\\'", out));
    EXPECT_EQ(out, QStringLiteral("123\n45"));
}
