#pragma once
// What every sending run shares, modem or Android, without windows: the
// snapshot of the list and its options, the delayed-delivery choice read from
// the two delay combos, the pause text, the moving bar's step, and the
// marking of duplicate and excluded rows.
#include <QChar>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>

// What every run takes of its window's list and options when it starts (on
// the main thread); each kind of run adds its own.
struct Send_List_Options {
    QList<QPair<QString, QString>> recipients; // ("Number", "Message") in list order
    bool skip_duplicates = false;
    bool exclusion = false;
    QSet<QString> exclusion_numbers;
    bool delayed = false;
    QString delay_count_text;
    QString delay_time_text;
    bool save_sent_items = false;
    bool save_templates = false;
    QString sent_item_path;
    QString templates_path;
    // The date text of the run's records; Send_Date_Today() when unset.
    std::function<QString()> date_text;
};
// Today as "dd/MM/yyyy", from any thread.
QString Send_Date_Today();

// The delayed-delivery rule read from the two delay combos.
struct Pause_Settings {
    bool delayed = false;
    int count = 0;      // N
    QChar unit;         // 'S', 'M', 'H' or none
    int value = 0;      // seconds for S, minutes for M and H (hours already times 60)
    bool has_unit() const { return unit == u'S' || unit == u'M' || unit == u'H'; }
    qint64 length_ms() const { return unit == u'S' ? qint64(value) * 1000 : qint64(value) * 60000; }
};
Pause_Settings Read_Pause_Settings(bool delayed, const QString &countText, const QString &timeText);
// "Pausing the process for 1 Hour 2 Minutes 5 Seconds."
QString Pause_Text(qint64 ms);
// The moving bar's next value (100 wraps to 20).
int Next_Progress_Value(int value);

// How a run treats a row of its list: sent, or passed over as a number of
// the applied exclusion lists ("Excluded.") or as a number that an earlier
// row of the list already has ("Skipped.", only with skip duplicates on).
enum class Row_Skip { None, Excluded, Skipped };

struct Row_Mark {
    bool excluded = false;          // the number is on the exclusion lists (exclusion on)
    bool earlier_duplicate = false; // an earlier row has the same number
    Row_Skip skip = Row_Skip::None;
};

// Marks the rows of a list in list order, with the options a run took when
// it started. Every row counts for the duplicate test, sent or not.
class Send_Skip_Rules {
public:
    Send_Skip_Rules(bool skip_duplicates, bool exclusion, QSet<QString> exclusion_numbers, qsizetype rows = 0);
    Row_Mark Next(const QString &number);

private:
    bool m_skip_duplicates;
    bool m_exclusion;
    QSet<QString> m_excluded;
    QSet<QString> m_seen;
};
