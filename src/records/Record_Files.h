#pragma once
// The sent-items and templates files: one record or template per line, UTF-8,
// line feeds inside a value stored as the line-break token. Appends are one
// write each under a guard per file; whole-file rewrites go through a
// temporary file that is renamed over the old one.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>

struct SentItemRow {
    QString Number;
    QString Message;
    QString Date;
    QString Status;
    bool operator==(const SentItemRow &o) const
    {
        return Number == o.Number && Message == o.Message && Date == o.Date && Status == o.Status;
    }
};

// Maximum length of a template and of a sent message (UTF-16 units).
inline constexpr int Record_Message_Cap = 1600;

// The guard of one record file (one mutex per path, for the program's life).
std::mutex &Record_File_Guard(const QString &path);

// One sent-items line: BEL number VT message BEL date VT status, BEL and VT
// inside a field written as a blank, line feeds as the token, ended by LF.
QString Make_Sent_Item_Record(const QString &number, const QString &message, const QString &date,
                              const QString &status);

// Appends one line in a single write under the file's guard, first adding a
// line feed when the file does not end with one. Creates the file 0600 when
// missing. False when the file could not be opened or written.
bool Append_Record_Line(const QString &path, const QString &line);

// The file's text as UTF-8 (invalid bytes become replacement characters).
// *ok is false when the file is missing or unreadable.
QString Read_Record_File_Text(const QString &path, bool *ok = nullptr);

// The rows of a sent-items file's text, in file order.
QList<SentItemRow> Parse_Sent_Items(const QString &text);
QList<SentItemRow> Read_Sent_Items_File(const QString &path);
QByteArray Sent_Items_File_Bytes(const QList<SentItemRow> &rows, bool android);
// Whole-file rewrite (Android mode writes every status empty). Writes only
// when the content changed. False when the new file could not be written.
bool Rewrite_Sent_Items_File(const QString &path, const QList<SentItemRow> &rows, bool android);

// A text as the templates list takes it: trimmed, not a banner line of the
// templates export, cut to 1600 units; "" when it is no template.
QString Make_Template_Text(const QString &text);
// The templates of a templates file's text, in file order, duplicates,
// banners and blank lines left out.
QStringList Parse_Templates(const QString &text);
bool Rewrite_Templates_File(const QString &path, const QStringList &templates);

// Writes bytes whole to path through a temporary file in the same folder
// (0600 from its creation, named ".<file>.ombrix-rewrite-<pid>-XXXXXX"),
// renamed over the old file, which is then 0600 too; nothing is written when
// the bytes are already there.
bool Replace_File_Contents(const QString &path, const QByteArray &bytes);
// Removes the temporary copies that rewrites of killed processes left in the
// folder (this user's, their process gone). Returns how many went.
int Remove_Stale_Rewrite_Copies(const QString &folder);

// The senders' view of the templates file: loaded once, then kept in step
// with every append, so the duplicate test needs no reread per row.
class Template_Set {
public:
    explicit Template_Set(const QString &path);
    const QString &path() const { return m_path; }
    // True when a non-empty line of the file equals the trimmed message.
    bool Contains(const QString &message) const;
    // The senders' append: trimmed; nothing for an empty text or a duplicate.
    // The test and the append are one step under the file's guard. True when
    // a line was written.
    bool Append(const QString &message);
    int size() const;

private:
    QString m_path;
    mutable std::mutex m_mutex; // guards m_set (held inside the file guard)
    QSet<QString> m_set;
};
