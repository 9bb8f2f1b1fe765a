#pragma once
// Cell dates: number-format codes to Unicode date patterns, and serials of
// the 1900 or the 1904 date system to text. The arithmetic runs in UTC, so no time zone or daylight
// saving change can move a date; ICU formats in the current default locale.
#include <QString>
#include <memory>

namespace xlsxdates {

// The format code of a built-in number format that shows a date or time, or
// "" (ids 14 to 22 and 45 to 47).
QString builtinDateCode(int numFmtId);

// Converts a spreadsheet format code to an ICU date pattern: the first
// section only; quoted text, "\" escapes and "[...]" modifiers handled; "m"
// is minutes right after an hour or right before a second and months
// elsewhere; "h" is 24-hour unless AM/PM (or A/P) is present; elapsed
// [h]/[m]/[s] are kept as markers that toText fills in. "" when the code
// shows no date or time.
QString codeToPattern(const QString &code);

// Whether a pattern holds a date or time field.
bool patternHasFields(const QString &pattern);

// Renders with cached ICU formatters (a bounded number of them: one per
// pattern, elapsed hours, minutes and seconds filled in afterwards).
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // `serialText` is the cell's number text. Returns it unchanged when it is
    // no number, negative, not finite or not below 2^31. In the 1900 system
    // serial 1 is 1900-01-01 and 60 the 1900-02-29 that system counts; in
    // the 1904 system serial 0 is 1904-01-01. The time is rounded to the
    // fraction of a second the pattern shows (whole seconds without one).
    QString toText(const QString &serialText, const QString &pattern);
    // The workbook's date system: false 1900 (the default), true 1904.
    void setDate1904(bool on);
    bool date1904() const;
    void clear();
    // Formatters held now (never more than kMaxFormats).
    int cachedFormats() const;
    static constexpr int kMaxFormats = 64;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xlsxdates
