#pragma once
// The sent-items and templates files: one record or template per line, UTF-8,
// line feeds inside a value stored as the line-break token. Appends are one
// write each under a guard per file; whole-file rewrites go through a
// temporary file that is renamed over the old one.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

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

// How a read of a record file ended. A missing file reads as empty (Ok).
// The readers hand their rows out in batches: a small first one, so a window
// shows rows at once, then full ones.
inline constexpr int Record_First_Batch = 1000;
inline constexpr int Record_Batch = 50000;
enum class Record_Read { Ok, Unreadable, No_Text, Stopped };

// Reads the file in pieces, UTF-8 with replacement characters for invalid
// bytes, and calls `line` for every line (split at LF only, the line-break
// token still in it; a last line without LF included). A non-zero *stop ends
// the read between pieces, `line` returning false at once (both Stopped).
// Refuses what is not a regular file.
Record_Read For_Each_Record_Line(const QString &path, const std::atomic<int> *stop,
                                 const std::function<bool(QStringView)> &line);

// One record of a sent-items line as the reader finds it: the number trimmed
// and never empty, the other fields as they stand.
using Sent_Item_Sink = std::function<void(QStringView number, QStringView message, QStringView date,
                                          QStringView status)>;
// The records of one line of a sent-items file (the token not yet replaced).
void Parse_Sent_Item_Line(QStringView line, const Sent_Item_Sink &record);

// A sent item as a window keeps a million of them: number and message in one
// UTF-8 text (half the memory of UTF-16 for most messages), date and status
// shared with the other rows that hold the same text.
struct Sent_Item_Entry {
    QByteArray text;          // UTF-8: the number, then the message
    qsizetype numberSize = 0; // bytes of the number
    QString Date;
    QString Status;

    static Sent_Item_Entry Make(QStringView number, QStringView message, QString date, QString status);
    QString Number() const { return QString::fromUtf8(text.constData(), numberSize); }
    QString Message() const { return QString::fromUtf8(text.constData() + numberSize, text.size() - numberSize); }
    SentItemRow Row() const { return {Number(), Message(), Date, Status}; }
};

// Gives equal short texts (dates, statuses) one shared copy.
class Record_Text_Interner {
public:
    QString intern(QStringView text);

private:
    QString m_recent[8];
    int m_next = 0;
    QSet<QString> m_known;
};

// Streams a sent-items file into entries, handed out in batches in file
// order. `batch` returning false stops the read (Stopped).
Record_Read Read_Sent_Items_Batches(const QString &path, const std::atomic<int> *stop,
                                    const std::function<bool(std::vector<Sent_Item_Entry> &&)> &batch);

// The rows of a sent-items file's text, in file order.
QList<SentItemRow> Parse_Sent_Items(const QString &text);
QList<SentItemRow> Read_Sent_Items_File(const QString &path);
// Appends the record of an entry, as Make_Sent_Item_Record would write it,
// in UTF-8 (Android mode: an empty status).
void Append_Sent_Item_Record(QByteArray &out, const Sent_Item_Entry &entry, bool android);
// The file's bytes for `count` rows, row i given by entryAt(i).
QByteArray Sent_Items_File_Bytes(qsizetype count, const std::function<const Sent_Item_Entry &(qsizetype)> &entryAt,
                                 bool android);
QByteArray Sent_Items_File_Bytes(const QList<SentItemRow> &rows, bool android);
// Whole-file rewrite, record by record through File_Rewrite. Writes only
// when the content changed. False when the new file could not be written.
bool Rewrite_Sent_Items_File(const QString &path, qsizetype count,
                             const std::function<const Sent_Item_Entry &(qsizetype)> &entryAt, bool android);
bool Rewrite_Sent_Items_File(const QString &path, const QList<SentItemRow> &rows, bool android);

// A text as the templates list takes it: trimmed, not a banner line of the
// templates export, cut to 1600 units; "" when it is no template.
QString Make_Template_Text(const QString &text);
// The template of one line of the templates file: the token replaced, then
// the template rules; "" when the line holds none.
QString Template_Of_Line(QStringView line);
// Streams the templates file: the template of every line that holds one, in
// file order and in batches; duplicates are left to the taker.
Record_Read Read_Template_Batches(const QString &path, const std::atomic<int> *stop,
                                  const std::function<bool(std::vector<QString> &&)> &batch);
// Streams an import file's candidates as templates (each through the template
// rules), in file order and in batches: a TXT file's lines (CR LF, CR or LF),
// an RTF file's plain-text lines, a CSV file's fields (quotes, commas and line
// ends as the recipient reader takes them). Unreadable when the file cannot be
// read (or is not a regular file, or too large), No_Text when it holds no text.
Record_Read Read_Template_Import_Batches(const QString &path, const std::atomic<int> *stop,
                                         const std::function<bool(std::vector<QString> &&)> &batch);
// The templates of a templates file's text, in file order, duplicates,
// banners and blank lines left out.
QStringList Parse_Templates(const QString &text);
QByteArray Templates_File_Bytes(qsizetype count, const std::function<QString(qsizetype)> &templateAt);
bool Rewrite_Templates_File(const QString &path, qsizetype count, const std::function<QString(qsizetype)> &templateAt);
bool Rewrite_Templates_File(const QString &path, const QStringList &templates);

// How a rewrite takes a link at the path: Follow rewrites the link's target
// (a data file the user keeps elsewhere stays a link); Refuse writes nothing
// unless a regular file, or nothing, is there.
enum class Rewrite_Links { Follow, Refuse };

// A whole-file rewrite written piece by piece, so a large file never sits in
// memory whole. The pieces go to a temporary copy in the same folder (0600
// from its creation), which is compared with the old file on the way: when
// the bytes are the same the old file is left as it was; otherwise commit()
// syncs the copy and renames it over the old file, which is then 0600 too.
// A rewrite not committed removes its copy.
class File_Rewrite {
public:
    explicit File_Rewrite(const QString &path, Rewrite_Links links = Rewrite_Links::Follow);
    ~File_Rewrite();
    File_Rewrite(const File_Rewrite &) = delete;
    File_Rewrite &operator=(const File_Rewrite &) = delete;

    // Bytes are added to buffer(); piece_done() writes them out once enough
    // have gathered.
    QByteArray &buffer() { return m_piece; }
    void piece_done()
    {
        if (m_piece.size() >= Piece_Size)
            flush();
    }
    void append(QByteArrayView bytes)
    {
        m_piece.append(bytes);
        piece_done();
    }
    // True when the file now holds the bytes (written, or there already).
    bool commit();

    static constexpr qsizetype Piece_Size = qsizetype(1) << 20;

private:
    void flush();
    void compare(const char *data, qsizetype size);
    void fail_copy();

    QByteArray m_target;  // the file replaced (a followed link's target)
    QByteArray m_copy;    // the temporary copy, while it exists
    QByteArray m_piece;
    QByteArray m_oldPiece;
    int m_copyFd = -1;
    int m_oldFd = -1;     // the old file while its bytes still match
    bool m_refused = false;
    bool m_copyFailed = false;
    bool m_differs = false;
    bool m_committed = false;
};

// Writes bytes whole to path as File_Rewrite does.
bool Replace_File_Contents(const QString &path, const QByteArray &bytes,
                           Rewrite_Links links = Rewrite_Links::Follow);
// The temporary copy's name for a file in its folder: the file's name, the
// mark and the writer's process id joined by "%", a character no list name
// and no data file has, so only such copies match it.
QByteArray Rewrite_Copy_Template(const QString &folder, const QString &fileName);
// Writes all `size` bytes to the descriptor; false on a write error.
bool Write_All(int fd, const char *data, qsizetype size);
// Reads until `size` bytes or the file's end; *got tells how many came.
// False on a read error.
bool Read_Full(int fd, char *data, qsizetype size, qsizetype *got);

// Removes the temporary copies that rewrites of killed processes left in the
// folder (this user's, their process gone or a zombie). Returns how many went.
int Remove_Stale_Rewrite_Copies(const QString &folder);

// For tests: called after each step of a rewrite, rename, save or delete
// that changes a file on disk, so a test can end the process there.
using File_Step_Hook = void (*)(const char *step);
void Set_File_Step_Hook(File_Step_Hook hook);
void File_Step(const char *step);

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
