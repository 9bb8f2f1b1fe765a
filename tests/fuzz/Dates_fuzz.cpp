// The date formatter: any format code with any cell text, in both date
// systems; and, for a serial up to the year 9999, the date and the elapsed
// hours shown against a calendar count of our own here.
//
// Input: flags (bit 0: the 1904 system), the format code, a NUL, the cell text.
#include "FuzzSupport.h"

#include "EXCEL_XLSX/XlsxDates.h"

#include <QDate>

#include <cmath>
#include <unicode/locid.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool date1904 = data[0] & 1;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype nul = rest.indexOf('\0');
    const QString code = QString::fromUtf8(rest.left(nul < 0 ? rest.size() : nul));
    const QString cell = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1));

    static xlsxdates::Renderer renderer;
    renderer.setDate1904(date1904);
    const QString pattern = xlsxdates::codeToPattern(code);
    FUZZ_CHECK(pattern.isEmpty() || xlsxdates::patternHasFields(pattern));
    renderer.toText(cell, pattern);
    FUZZ_CHECK(renderer.cachedFormats() <= xlsxdates::Renderer::kMaxFormats);

    bool ok = false;
    const double v = cell.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 2958465.0)
        return 0;
    // Whole seconds, halves away from zero; a time that rounds to midnight
    // is the next day.
    qint64 days = qint64(std::floor(v));
    qint64 secs = std::llround((v - double(days)) * 86400.0);
    if (secs >= 86400) {
        ++days;
        secs -= 86400;
    }
    QString date;
    if (!date1904 && days == 60)
        date = QStringLiteral("1900-02-29"); // the day only the 1900 system has
    else if (date1904)
        date = QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    else
        date = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(secs / 3600, 2, 10, QLatin1Char('0'))
                             .arg(secs / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(secs % 60, 2, 10, QLatin1Char('0'));
    FUZZ_CHECK(renderer.toText(cell, xlsxdates::codeToPattern(QStringLiteral("yyyy-mm-dd hh:mm:ss"))) == date + u' ' + time);
    const QString elapsed = renderer.toText(cell, xlsxdates::codeToPattern(QStringLiteral("[h]:mm:ss")));
    FUZZ_CHECK(elapsed == QString::number((days * 86400 + secs) / 3600) + time.mid(2));
    return 0;
}
