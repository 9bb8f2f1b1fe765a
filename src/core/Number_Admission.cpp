#include "core/Number_Admission.h"

#include "core/Globals.h"
#include "core/Number_File_Reader.h"
#include "core/Text_Functions.h"

int Check_Ph_Number_Rule(const QString &number, bool test_flag)
{
    const QString n = Trim_Str(number);
    if (n.isEmpty() || n.size() > 20)
        return 1;
    bool digit = false;
    for (QChar c : n) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            digit = true;
            continue;
        }
        if (u == u'+' || u == u'-' || (test_flag && u == u','))
            continue;
        return 1;
    }
    // A number holds at least one digit: "+" or "-" alone is no number.
    return digit ? 0 : 1;
}

bool Plus_Only_First(const QString &cleaned)
{
    const qsizetype at = cleaned.indexOf(QLatin1Char('+'), 1);
    return at < 0;
}

QString Clean_Number_Candidate(const QString &text, bool imported)
{
    return Replace_Char_For_Valid_Number(imported ? Remove_Markup_Chars(text) : text);
}

bool Is_Admissible_Number(const QString &cleaned)
{
    return !cleaned.isEmpty() && Plus_Only_First(cleaned) && Check_Ph_Number_Rule(cleaned, false) == 0;
}

void Reset_Import_Counts()
{
    TOT_PROC = 0;
    TOT = 0;
    SKPD = 0;
    EXLD = 0;
}

QString Import_Counts_Summary() { return Import_Summary_Text(TOT_PROC, TOT, SKPD, EXLD); }
