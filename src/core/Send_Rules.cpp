#include "core/Send_Rules.h"

#include "core/Text_Functions.h"

#include <QDate>
#include <mutex>

namespace {

// The whole number at the start of a text (0 when there is none).
int Leading_Int(const QString &text)
{
    int i = 0;
    qint64 v = 0;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        v = v * 10 + (text.at(i).unicode() - u'0');
        if (v > 1000000000)
            break;
        ++i;
    }
    return static_cast<int>(v);
}

} // namespace

QString Send_Date_Today()
{
    // The time-zone set-up inside the C library is not safe to race.
    static std::mutex dateMutex;
    std::lock_guard<std::mutex> lk(dateMutex);
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

Pause_Settings Read_Pause_Settings(bool delayed, const QString &countText, const QString &timeText)
{
    Pause_Settings p;
    p.delayed = delayed;
    if (!delayed)
        return p;
    p.count = Leading_Int(Trim_Str(countText));
    const QString t = Trim_Str(timeText);
    if (t.size() >= 4)
        p.unit = t.at(3);
    const QString head = Trim_Str(t.left(2));
    p.value = (head.isEmpty() || head == QLatin1String("No")) ? 0 : Leading_Int(head);
    if (p.unit == u'H')
        p.value *= 60;
    return p;
}

QString Pause_Text(qint64 ms)
{
    const qint64 s = ms / 1000;
    const qint64 h = s / 3600, m = (s % 3600) / 60, r = s % 60;
    const QString hp = QString::number(h) + (h >= 2 ? QStringLiteral(" Hours ") : QStringLiteral(" Hour "));
    const QString mp = QString::number(m) + (m >= 2 ? QStringLiteral(" Minutes ") : QStringLiteral(" Minute "));
    const QString sp = QString::number(r) + (r >= 2 ? QStringLiteral(" Seconds.") : QStringLiteral(" Second."));
    QString text = QStringLiteral("Pausing the process for ");
    if (h > 0)
        text += hp + mp + sp;
    else if (m > 0)
        text += mp + sp;
    else
        text += sp;
    return text;
}

int Next_Progress_Value(int value) { return (value >= 100 ? 0 : value) + 20; }

Send_Skip_Rules::Send_Skip_Rules(bool skip_duplicates, bool exclusion, QSet<QString> exclusion_numbers, qsizetype rows)
    : m_skip_duplicates(skip_duplicates), m_exclusion(exclusion), m_excluded(std::move(exclusion_numbers))
{
    if (rows > 0)
        m_seen.reserve(rows);
}

Row_Mark Send_Skip_Rules::Next(const QString &number)
{
    Row_Mark m;
    m.excluded = m_exclusion && m_excluded.contains(number);
    const qsizetype before = m_seen.size();
    m_seen.insert(number);
    m.earlier_duplicate = m_seen.size() == before;
    if (m.excluded)
        m.skip = Row_Skip::Excluded;
    else if (m_skip_duplicates && m.earlier_duplicate)
        m.skip = Row_Skip::Skipped;
    return m;
}
