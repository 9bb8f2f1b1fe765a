#include "records/Record_Files.h"

#include "core/Number_File_Reader.h"
#include "core/Text_Functions.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two separators of a sent-item record, which reads BEL number VT message BEL date VT status
// LF. Each one is used twice, so a field is told by its position and not by its separator alone.
const QChar BEL(0x07);
const QChar VT(0x0B);

// Appends a field with BEL and VT written as blanks: the format has no escape
// for them.
void Append_Blanked(QString &out, QStringView field)
{
    // The field is copied first and then blanked in place, from the old end of out onwards, so
    // separators already written before it stay untouched.
    const qsizetype at = out.size();
    out.append(field);
    QChar *d = out.data() + at;
    for (qsizetype i = 0, n = field.size(); i < n; ++i)
        if (d[i] == BEL || d[i] == VT)
            d[i] = QLatin1Char(' ');
}

// Rows handed out in batches: a small first one, so a window shows rows at
// once, then full ones.
template <typename T>
class Batcher {
public:
    // Keeps a reference to the taker, which has to outlive the batcher. The reserve can use
    // m_limit although it is declared last, because member initialisers run before the
    // constructor's body.
    explicit Batcher(const std::function<bool(std::vector<T> &&)> &give) : m_give(give) { m_rows.reserve(m_limit); }
    void add(T row) { m_rows.push_back(std::move(row)); }
    // False when the taker asked to stop.
    bool handIfFull() { return m_rows.size() < m_limit || hand(); }
    // Hands over the last, partly filled batch. Callers use it only after a read that ran to its
    // end; with no rows left it succeeds without calling the taker.
    bool finish() { return m_rows.empty() || hand(); }

private:
    // Swaps the rows out before giving them away, so m_rows is an empty, reserved vector again
    // whatever the taker does with the batch. From the first call on the limit is Record_Batch.
    bool hand()
    {
        std::vector<T> full;
        full.swap(m_rows);
        m_limit = Record_Batch;
        m_rows.reserve(m_limit);
        return m_give(std::move(full));
    }
    const std::function<bool(std::vector<T> &&)> &m_give;
    std::vector<T> m_rows;
    size_t m_limit = Record_First_Batch;
};

// UTF-8 of a text, into a scratch buffer of the calling thread.
QByteArrayView To_Utf8_Scratch(QStringView text)
{
    // The buffer grows to the largest text seen on this thread and is reused, so the returned view
    // holds only until the next call on the same thread. Append_Sent_Item_Record therefore copies
    // the date out before it encodes the status.
    thread_local QByteArray scratch;
    thread_local QStringEncoder encode(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // An upper bound for the encoded size; the real length comes from the end pointer that
    // appendToBuffer returns.
    const qsizetype need = encode.requiredSpace(text.size());
    if (scratch.size() < need)
        scratch.resize(need);
    char *end = encode.appendToBuffer(scratch.data(), text);
    return QByteArrayView(scratch.constData(), end - scratch.constData());
}

// A field's UTF-8 bytes as the record format writes them: BEL and VT as
// blanks, every line feed as the token (in UTF-8 none of the three is ever
// part of a longer sequence).
void Append_Record_Field(QByteArray &out, QByteArrayView field)
{
    // Copies whole runs between special bytes instead of single bytes. For "ab", LF, "c" it
    // appends "ab", then the token, then "c".
    const char *p = field.data();
    const char *const end = p + field.size();
    while (p < end) {
        const char *q = p;
        while (q < end && *q != '\x07' && *q != '\x0B' && *q != '\n')
            ++q;
        out.append(p, q - p);
        if (q == end)
            break;
        // The token is appended with a fixed length of 8 bytes, so this count has to follow the
        // token if its text ever changes length.
        if (*q == '\n')
            out.append(Record_Line_Break_Token, 8);
        else
            out.append(' ');
        p = q + 1;
    }
}

const QString &Banner_Equals_Line()
{
    static const QString line(76, QLatin1Char('='));
    return line;
}

// The part of bytes that holds only whole UTF-8 sequences: an incomplete
// sequence at the end waits for the next piece of the file.
qsizetype Utf8_Complete_Prefix(const QByteArray &bytes)
{
    // Looks back over at most three bytes for the lead of the last sequence. For 41 E2 82 it finds
    // E2 two bytes from the end; E2 announces three bytes, so 1 is returned and E2 82 wait. For E2
    // 82 AC the lead is three bytes back, the sequence is whole and 3 is returned.
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look for its lead
        if (c < 0x80)
            return n;
        const qsizetype len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return back < len ? n - back : n;
    }
    // Reached with empty input or when only continuation bytes were seen. Three of them either
    // finish a four-byte sequence or are invalid; waiting for more bytes would help in neither
    // case.
    return n;
}

// Calls line for every LF-ended line of text; the unfinished rest goes to
// carry (which may already hold the start of the first line). False when
// line asked to stop.
bool Split_At_Line_Feeds(QStringView text, QString &carry, const std::function<bool(QStringView)> &line)
{
    // With "ab" in carry and the text "c", LF, "d", LF, "e", line gets "abc" and "d", and "e"
    // becomes the new carry. The views passed to line point into text or carry and are good only
    // during the call.
    qsizetype start = 0;
    for (;;) {
        const qsizetype i = text.indexOf(QLatin1Char('\n'), start);
        if (i < 0)
            break;
        bool going;
        if (!carry.isEmpty()) {
            carry.append(text.mid(start, i - start));
            going = line(carry);
            carry.clear();
        } else {
            going = line(text.mid(start, i - start));
        }
        if (!going)
            return false;
        start = i + 1;
    }
    // Appends rather than assigns: a piece without a line feed must extend the start already in
    // carry, so a line may span several pieces.
    carry.append(text.mid(start));
    return true;
}

// The line with every token replaced by a line feed; the line itself (no
// copy) when it holds none.
QStringView Without_Tokens(QStringView line, QString &storage)
{
    // The search for a single '|' comes first because it is cheaper than the search for the token;
    // it is a valid shortcut only while the token contains that character. When a token was
    // replaced the result points into storage, which must then live as long as the view. Otherwise
    // storage is left as it was, and Template_Of_Line uses that to tell the cases apart.
    static const QString token = QString::fromLatin1(Record_Line_Break_Token);
    if (!line.contains(QLatin1Char('|')) || !line.contains(token))
        return line;
    storage = Replace_Sent_Item_and_Template_Seprator_With_New_Line(line.toString());
    return storage;
}

// The mark in the name of a rewrite's temporary copy, so a later start can
// tell a copy left by a killed process from anything else in the folder. The
// "%" around it is refused in list names and used by no data file: no file
// of ours but a copy can carry it. (FAT and NTFS accept it, unlike ":".)
const QString kRewriteMark = QStringLiteral("%ombrix-rewrite%");

std::atomic<File_Step_Hook> g_stepHook{nullptr};

// Whether the process has ended: gone, or a zombie that only waits to be
// reaped. A process of another user, or one whose state cannot be read,
// counts as running.
bool Process_Gone(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buf[n] = 0;
    // "pid (name) S ...": the name may hold anything, the state follows the
    // last parenthesis.
    const char *close = std::strrchr(buf, ')');
    if (!close || close[1] != ' ')
        return false;
    return close[2] == 'Z' || close[2] == 'X';
}

// A copy's name: ".<file>%ombrix-rewrite%<pid>%XXXXXX", the last six from
// mkstemp. The pid of its writer, or 0 when the name is no such copy.
qint64 Rewrite_Copy_Pid(const QString &name)
{
    if (!name.startsWith(QLatin1Char('.')))
        return 0;
    const qsizetype at = name.lastIndexOf(kRewriteMark);
    if (at < 1)
        return 0;
    const QStringList parts = name.mid(at + kRewriteMark.size()).split(QLatin1Char('%'));
    if (parts.size() != 2 || parts[1].size() != 6)
        return 0;
    for (const QChar c : parts[1])
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter())))
            return 0;
    for (const QChar c : parts[0])
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return 0;
    bool ok = false;
    const qint64 pid = parts[0].toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid : 0;
}

// The append itself; the caller holds the file's guard.
bool Append_Line_Guarded(const QString &path, const QString &line)
{
    const QByteArray name = QFile::encodeName(path);
    // O_APPEND puts the data at the current end of the file, and O_RDWR is needed because the last
    // byte is read below. The mode 0600 applies only when this call creates the file.
    const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QByteArray bytes;
    struct stat st {};
    // A file whose last line has no line feed gets one first, otherwise the new record would be
    // glued to the old line. It goes into the same buffer as the record, so both are written
    // together.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            bytes += '\n';
    }
    bytes += line.toUtf8();
    const bool ok = Write_All(fd, bytes.constData(), bytes.size());
    // close comes first in the condition, so the descriptor is released even after a failed write,
    // and an error reported only by close still counts as a failure.
    return ::close(fd) == 0 && ok;
}

} // namespace

// Returns the one mutex of a path, created at first use. Entries are never erased, so the
// reference stays valid while the program runs. It is not recursive: code that holds it must not
// call Append_Record_Line or a Rewrite function for the same path.
std::mutex &Record_File_Guard(const QString &path)
{
    static std::mutex mapMutex;
    static std::map<QString, std::unique_ptr<std::mutex>> guards;
    // The absolute path is the key, so a relative and an absolute spelling of one file lead to the
    // same mutex.
    const QString key = QFileInfo(path).absoluteFilePath();
    // Protects only the lookup in the map; the caller locks the returned mutex after this lock is
    // gone, so a long write to one file does not hold up the others.
    std::lock_guard<std::mutex> lock(mapMutex);
    auto &slot = guards[key];
    if (!slot)
        slot = std::make_unique<std::mutex>();
    return *slot;
}

QString Make_Sent_Item_Record(const QString &number, const QString &message, const QString &date,
                              const QString &status)
{
    QString record;
    // The 5 covers the four separators and the closing line feed. A token in place of a line feed
    // needs more room, which the string then allocates.
    record.reserve(number.size() + message.size() + date.size() + status.size() + 5);
    record += BEL;
    Append_Blanked(record, number);
    record += VT;
    Append_Blanked(record, message);
    record += BEL;
    Append_Blanked(record, date);
    record += VT;
    Append_Blanked(record, status);
    // Has to run before the closing line feed is added: at this point each line feed belongs to a
    // field and would end the record too early, while the one added below must remain.
    if (record.contains(QLatin1Char('\n')))
        record = Replace_Sent_Item_and_Template_New_Line_with_Seprator(record);
    record += QLatin1Char('\n');
    return record;
}

// The line must bring its own line feed, as Make_Sent_Item_Record supplies it; none is added here
// at the end.
bool Append_Record_Line(const QString &path, const QString &line)
{
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    return Append_Line_Guarded(path, line);
}

// Reads the whole file at once. A file that can't be opened, a missing one included, gives a null
// string and sets ok to false, unlike For_Each_Record_Line, which takes a missing file as an empty
// one. After a read error the text read so far is still returned, so callers have to look at ok.
QString Read_Record_File_Text(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray bytes = f.readAll();
    if (ok)
        *ok = f.error() == QFileDevice::NoError;
    // Invalid bytes become U+FFFD: a damaged file still shows its records
    // and is never rewritten empty.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decode(bytes);
}

// Streams the file in 4 MiB pieces, so memory use depends on the piece size and the longest line,
// not on the file size. Lines already delivered are not taken back when a later piece fails, so
// the caller must judge them by the result.
Record_Read For_Each_Record_Line(const QString &path, const std::atomic<int> *stop,
                                 const std::function<bool(QStringView)> &line)
{
    struct stat st {};
    // A file that does not exist yet is an empty list of records, not an error.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Record_Read::Ok : Record_Read::Unreadable;
    // Checked before opening: opening a FIFO would block the reader.
    if (!S_ISREG(st.st_mode))
        return Record_Read::Unreadable;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Record_Read::Unreadable;
    constexpr qint64 kPiece = qint64(4) << 20;
    QByteArray bytes; // an incomplete UTF-8 sequence, then the next piece
    QString carry;
    bool atStart = true;
    for (;;) {
        // The flag is looked at once per piece; within a piece only the callback can end the
        // reading.
        if (stop && stop->load())
            return Record_Read::Stopped;
        // At most three bytes are left over from the last piece, the start of a split character.
        // The new piece is read in right behind them so that they are decoded together.
        const qsizetype kept = bytes.size();
        bytes.resize(kept + kPiece);
        const qint64 n = f.read(bytes.data() + kept, kPiece);
        if (n < 0)
            return Record_Read::Unreadable;
        bytes.resize(kept + n);
        const bool atEnd = n == 0;
        // At the end of the file nothing more can complete a split sequence, so the rest is
        // decoded as it is and is not held back.
        const qsizetype whole = atEnd ? bytes.size() : Utf8_Complete_Prefix(bytes);
        if (whole > 0) {
            // Invalid bytes become U+FFFD: a damaged file still shows its
            // records and is never rewritten empty. A byte-order mark is
            // skipped at the start of the file only.
            QStringDecoder decode(QStringDecoder::Utf8, atStart ? QStringDecoder::Flag::Stateless
                                                                : QStringDecoder::Flag::Stateless |
                                                                      QStringDecoder::Flag::ConvertInitialBom);
            const QString text = decode(QByteArrayView(bytes.constData(), whole));
            atStart = false;
            bytes.remove(0, whole);
            if (!Split_At_Line_Feeds(text, carry, line))
                return Record_Read::Stopped;
        }
        if (atEnd)
            break;
    }
    // The last line may lack a line feed and is delivered here; an empty rest is not reported as a
    // line.
    if (!carry.isEmpty() && !line(carry))
        return Record_Read::Stopped;
    return f.error() == QFileDevice::NoError ? Record_Read::Ok : Record_Read::Unreadable;
}

// Peels the fields off the front of r, each step leaving its separator for the next. From BEL
// "123" VT "hi" BEL "d" VT "ok" it takes "123" up to the first VT, "hi" up to the next BEL, "d" up
// to the next VT, and "ok" as the rest. A separator that is missing leaves its field empty, and a
// record without a number is dropped. The views point into raw or the local storage, so the sink
// must copy what it keeps.
void Parse_Sent_Item_Line(QStringView raw, const Sent_Item_Sink &record)
{
    QString storage;
    QStringView r = Without_Tokens(raw, storage);
    while (!r.isEmpty()) {
        const qsizetype before = r.size();
        QStringView number, message, date, status;
        qsizetype i = r.indexOf(VT);
        if (i >= 0) {
            number = Trim_Str_View(r.left(i));
            if (number.startsWith(BEL))
                number = number.mid(1);
            r = r.mid(i);
        }
        i = r.indexOf(BEL);
        if (i >= 0) {
            message = r.left(i);
            if (message.startsWith(VT))
                message = message.mid(1);
            r = r.mid(i);
        }
        if (r.startsWith(BEL))
            r = r.mid(1);
        i = r.indexOf(VT);
        if (i >= 0) {
            date = r.left(i);
            r = r.mid(i);
        }
        r = Trim_Str_View(r);
        if (r.startsWith(VT))
            r = r.mid(1);
        i = r.indexOf(BEL);
        if (i >= 0) {
            status = r.left(i);
            r = r.mid(i); // the start of a further record on the same line
        } else {
            status = r;
            r = QStringView();
        }
        number = Trim_Str_View(number);
        if (!number.isEmpty())
            record(number, message, date, status);
        if (r.size() == before)
            break; // no progress: a malformed rest gives nothing more
    }
}

// Gives equal texts one shared string, as dates and statuses repeat over many rows. The last few
// texts are compared directly, which avoids building a string and hashing it; the set is asked
// only after that.
QString Record_Text_Interner::intern(QStringView text)
{
    if (text.isEmpty())
        return QString();
    for (const QString &s : m_recent)
        if (s.size() == text.size() && QStringView(s) == text)
            return s;
    QString s = text.toString();
    const auto it = m_known.constFind(s);
    if (it != m_known.constEnd())
        s = *it;
    else if (m_known.size() < 4096) // a file of all different texts gains nothing
        m_known.insert(s);
    // The eight slots form a ring: after slot 7 the index returns to 0 and the oldest entry is
    // overwritten.
    m_recent[m_next] = s;
    m_next = (m_next + 1) % 8;
    return s;
}

// Rows are handed over only between lines, so a line with several records can push a batch past
// its limit. The callback runs on the calling thread, and the interned dates and statuses are
// shared across batches.
Record_Read Read_Sent_Items_Batches(const QString &path, const std::atomic<int> *stop,
                                    const std::function<bool(std::vector<Sent_Item_Entry> &&)> &batch)
{
    Record_Text_Interner dates, statuses;
    Batcher<Sent_Item_Entry> rows(batch);
    const Sent_Item_Sink add = [&](QStringView number, QStringView message, QStringView date, QStringView status) {
        rows.add(Sent_Item_Entry::Make(number, message, dates.intern(date), statuses.intern(status)));
    };
    Record_Read result = For_Each_Record_Line(path, stop, [&](QStringView line) {
        Parse_Sent_Item_Line(line, add);
        return rows.handIfFull();
    });
    // The partial last batch is given only after a complete read. On Stopped or Unreadable it is
    // dropped, while batches given earlier stay with the taker.
    if (result == Record_Read::Ok && !rows.finish())
        result = Record_Read::Stopped;
    return result;
}

QList<SentItemRow> Parse_Sent_Items(const QString &text)
{
    QList<SentItemRow> rows;
    QString carry;
    Split_At_Line_Feeds(text, carry, [&](QStringView line) {
        Parse_Sent_Item_Line(line, [&](QStringView n, QStringView m, QStringView d, QStringView s) {
            rows.append({n.toString(), m.toString(), d.toString(), s.toString()});
        });
        return true;
    });
    // The text after the last line feed is a record line too; when it is empty the parser reports
    // nothing.
    Parse_Sent_Item_Line(carry, [&](QStringView n, QStringView m, QStringView d, QStringView s) {
        rows.append({n.toString(), m.toString(), d.toString(), s.toString()});
    });
    return rows;
}

QList<SentItemRow> Read_Sent_Items_File(const QString &path)
{
    QList<SentItemRow> rows;
    const Record_Read r = Read_Sent_Items_Batches(path, nullptr, [&](std::vector<Sent_Item_Entry> &&batch) {
        for (const Sent_Item_Entry &e : batch)
            rows.append(e.Row());
        return true;
    });
    // All or nothing: a read that fails midway returns an empty list, not the rows gathered so
    // far.
    return r == Record_Read::Ok ? rows : QList<SentItemRow>();
}

Sent_Item_Entry Sent_Item_Entry::Make(QStringView number, QStringView message, QString date, QString status)
{
    // Both encoded into the thread's scratch, then one allocation of the
    // exact size: a million rows hold no spare capacity.
    thread_local QByteArray scratch;
    // The number and the message share one buffer, and numberSize is the border in bytes, not in
    // characters. Number "123" with message "é" gives 5 bytes of text and a numberSize of 3.
    thread_local QStringEncoder encode(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype need = encode.requiredSpace(number.size()) + encode.requiredSpace(message.size());
    // Any growth must happen before the pointers are taken, since resizing may move the buffer and
    // mid would then point into the old one.
    if (scratch.size() < need)
        scratch.resize(need);
    char *mid = encode.appendToBuffer(scratch.data(), number);
    char *end = encode.appendToBuffer(mid, message);
    Sent_Item_Entry e;
    e.text = QByteArray(scratch.constData(), end - scratch.constData());
    e.numberSize = mid - scratch.constData();
    e.Date = std::move(date);
    e.Status = std::move(status);
    return e;
}

// Writes the same layout as Make_Sent_Item_Record, directly as UTF-8. For android the status is
// left out but its VT stays, so Parse_Sent_Item_Line still finds the date and reads an empty
// status.
void Append_Sent_Item_Record(QByteArray &out, const Sent_Item_Entry &e, bool android)
{
    const QByteArrayView text(e.text);
    out += '\x07';
    Append_Record_Field(out, text.first(e.numberSize));
    out += '\x0B';
    Append_Record_Field(out, text.sliced(e.numberSize));
    out += '\x07';
    Append_Record_Field(out, To_Utf8_Scratch(e.Date));
    out += '\x0B';
    if (!android)
        Append_Record_Field(out, To_Utf8_Scratch(e.Status));
    out += '\n';
}

// Calls entryAt twice for each index, once to add up the size and once to write, so it must give
// the same entry both times. The reference needs to last only until the next call.
QByteArray Sent_Items_File_Bytes(qsizetype count, const std::function<const Sent_Item_Entry &(qsizetype)> &entryAt,
                                 bool android)
{
    QByteArray all;
    qsizetype size = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Sent_Item_Entry &e = entryAt(i);
        size += e.text.size() + e.Date.size() + (android ? 0 : e.Status.size()) + 5;
    }
    all.reserve(size); // exact for ASCII dates and statuses and for messages without line breaks
    for (qsizetype i = 0; i < count; ++i)
        Append_Sent_Item_Record(all, entryAt(i), android);
    return all;
}

QByteArray Sent_Items_File_Bytes(const QList<SentItemRow> &rows, bool android)
{
    // A single entry is refilled for each row, so there is no second list in memory; the price is
    // that each row is encoded twice.
    Sent_Item_Entry e;
    return Sent_Items_File_Bytes(
        rows.size(),
        [&](qsizetype i) -> const Sent_Item_Entry & {
            const SentItemRow &r = rows[i];
            e = Sent_Item_Entry::Make(r.Number, r.Message, r.Date, r.Status);
            return e;
        },
        android);
}

bool Write_All(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool Read_Full(int fd, char *data, qsizetype size, qsizetype *got)
{
    *got = 0;
    while (*got < size) {
        const ssize_t n = ::read(fd, data + *got, size_t(size - *got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        *got += n;
    }
    return true;
}

void Set_File_Step_Hook(File_Step_Hook hook) { g_stepHook.store(hook); }

void File_Step(const char *step)
{
    if (const File_Step_Hook hook = g_stepHook.load())
        hook(step);
}

QByteArray Rewrite_Copy_Template(const QString &folder, const QString &fileName)
{
    return QFile::encodeName(folder + QStringLiteral("/.") + fileName + kRewriteMark + QString::number(::getpid()) +
                             QStringLiteral("%XXXXXX"));
}

File_Rewrite::File_Rewrite(const QString &path, Rewrite_Links links)
{
    QFileInfo target(path);
    struct stat st {};
    bool regular = false;
    if (::lstat(QFile::encodeName(target.absoluteFilePath()).constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (links == Rewrite_Links::Refuse) {
                m_refused = true;
                return;
            }
            // A link stays a link: its target is rewritten.
            target = QFileInfo(target.symLinkTarget());
            regular = target.isFile();
            if (target.isDir()) {
                m_refused = true;
                return;
            }
        } else if (S_ISREG(st.st_mode)) {
            regular = true;
        } else if (links == Rewrite_Links::Refuse || S_ISDIR(st.st_mode)) {
            m_refused = true;
            return;
        }
    }
    m_target = QFile::encodeName(target.absoluteFilePath());
    if (regular) {
        // Non-blocking: whatever took the file's place since must not hang
        // the write; only a regular file is compared.
        const int nofollow = links == Rewrite_Links::Refuse ? O_NOFOLLOW : 0;
        m_oldFd = ::open(m_target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | nofollow);
        struct stat old {};
        if (m_oldFd >= 0 && (::fstat(m_oldFd, &old) != 0 || !S_ISREG(old.st_mode))) {
            ::close(m_oldFd);
            m_oldFd = -1;
        }
    }
    m_differs = m_oldFd < 0;
    // mkstemp makes the copy 0600 before it holds a byte; it takes the real
    // name only once it is complete, so the replaced file is 0600 too.
    m_copy = Rewrite_Copy_Template(target.absolutePath(), target.fileName());
    m_copyFd = ::mkstemp(m_copy.data());
    if (m_copyFd < 0) {
        // The bytes may still be those of the file: then nothing needs writing.
        m_copy.clear();
        m_copyFailed = true;
    } else {
        File_Step("copy created");
    }
    m_piece.reserve(Piece_Size + 4096);
}

File_Rewrite::~File_Rewrite()
{
    if (m_oldFd >= 0)
        ::close(m_oldFd);
    if (m_copyFd >= 0)
        ::close(m_copyFd);
    if (!m_copy.isEmpty())
        ::unlink(m_copy.constData());
}

void File_Rewrite::fail_copy()
{
    m_copyFailed = true;
    if (m_copyFd >= 0)
        ::close(m_copyFd);
    m_copyFd = -1;
    if (!m_copy.isEmpty())
        ::unlink(m_copy.constData());
    m_copy.clear();
}

void File_Rewrite::compare(const char *data, qsizetype size)
{
    if (m_differs)
        return;
    m_oldPiece.resize(size);
    qsizetype got = 0;
    if (!Read_Full(m_oldFd, m_oldPiece.data(), size, &got) || got != size ||
        std::memcmp(m_oldPiece.constData(), data, size_t(size)) != 0) {
        m_differs = true;
        ::close(m_oldFd);
        m_oldFd = -1;
        m_oldPiece = QByteArray();
    }
}

void File_Rewrite::flush()
{
    if (m_refused || m_piece.isEmpty())
        return;
    compare(m_piece.constData(), m_piece.size());
    if (!m_copyFailed && !Write_All(m_copyFd, m_piece.constData(), m_piece.size()))
        fail_copy();
    m_piece.resize(0);
}

bool File_Rewrite::commit()
{
    if (m_refused)
        return false;
    flush();
    if (!m_differs) {
        // Every byte matched: the file is the same when nothing follows.
        char more = 0;
        ssize_t n;
        do
            n = ::read(m_oldFd, &more, 1);
        while (n < 0 && errno == EINTR);
        m_differs = n != 0;
    }
    if (m_oldFd >= 0) {
        ::close(m_oldFd);
        m_oldFd = -1;
    }
    if (!m_differs) {
        fail_copy(); // nothing to write: the copy goes
        m_committed = true;
        return true;
    }
    if (m_copyFailed)
        return false;
    File_Step("copy written");
    const bool synced = ::fsync(m_copyFd) == 0;
    const bool closed = ::close(m_copyFd) == 0;
    m_copyFd = -1;
    if (!synced || !closed)
        return false;
    File_Step("copy synced");
    if (::rename(m_copy.constData(), m_target.constData()) != 0)
        return false;
    m_copy.clear();
    m_committed = true;
    File_Step("replaced");
    return true;
}

bool Replace_File_Contents(const QString &path, const QByteArray &bytes, Rewrite_Links links)
{
    File_Rewrite out(path, links);
    out.append(bytes);
    return out.commit();
}

int Remove_Stale_Rewrite_Copies(const QString &folder)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*") + kRewriteMark + QStringLiteral("*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const qint64 pid = Rewrite_Copy_Pid(name);
        if (pid == 0 || pid == ::getpid())
            continue;
        const QByteArray file = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat st {};
        if (::lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // A copy whose process still runs is still being written.
        if (!Process_Gone(pid_t(pid)))
            continue;
        if (::unlink(file.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool Rewrite_Sent_Items_File(const QString &path, qsizetype count,
                             const std::function<const Sent_Item_Entry &(qsizetype)> &entryAt, bool android)
{
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    File_Rewrite out(path);
    for (qsizetype i = 0; i < count; ++i) {
        Append_Sent_Item_Record(out.buffer(), entryAt(i), android);
        out.piece_done();
    }
    return out.commit();
}

bool Rewrite_Sent_Items_File(const QString &path, const QList<SentItemRow> &rows, bool android)
{
    Sent_Item_Entry e;
    return Rewrite_Sent_Items_File(
        path, rows.size(),
        [&](qsizetype i) -> const Sent_Item_Entry & {
            const SentItemRow &r = rows[i];
            e = Sent_Item_Entry::Make(r.Number, r.Message, r.Date, r.Status);
            return e;
        },
        android);
}

// An empty result means "not a template". The banner and title lines of a template list are
// refused, so such a list can be read back without them turning into templates. Trimming comes
// before the length cap, so trimmed characters don't use up the cap.
QString Make_Template_Text(const QString &text)
{
    const QString t = Trim_Str(text);
    if (t.isEmpty() || t == Banner_Equals_Line() || t == QLatin1String("[ Ombrix - Templates]"))
        return QString();
    return Cap_Str_To_Length(t, Record_Message_Cap);
}

QString Template_Of_Line(QStringView line)
{
    if (line.isEmpty())
        return QString();
    QString storage;
    const QStringView v = Without_Tokens(line, storage);
    // storage is null when the line held no token; otherwise it already is the finished string and
    // a second copy is saved.
    return Make_Template_Text(storage.isNull() ? v.toString() : storage);
}

// Keeps duplicates, unlike Parse_Templates. Lines that give no template are skipped and do not
// count towards a batch.
Record_Read Read_Template_Batches(const QString &path, const std::atomic<int> *stop,
                                  const std::function<bool(std::vector<QString> &&)> &batch)
{
    Batcher<QString> out(batch);
    Record_Read result = For_Each_Record_Line(path, stop, [&](QStringView line) {
        QString t = Template_Of_Line(line);
        if (t.isEmpty())
            return true;
        out.add(std::move(t));
        return out.handIfFull();
    });
    if (result == Record_Read::Ok && !out.finish())
        result = Record_Read::Stopped;
    return result;
}

Record_Read Read_Template_Import_Batches(const QString &path, const std::atomic<int> *stop,
                                         const std::function<bool(std::vector<QString> &&)> &batch)
{
    // The recipient reader's read: the same files, decodings and refusals.
    QString text;
    Number_File_Kind kind = Number_File_Kind::Text;
    bool unreadable = false;
    if (!Read_Number_File_Text(path, text, kind, &unreadable))
        return unreadable ? Record_Read::Unreadable : Record_Read::No_Text;
    Batcher<QString> out(batch);
    // The piece callback returns nothing and so can't end the walk; once going is false the
    // remaining pieces are passed over without work. The stop flag is looked at only after a
    // template was added.
    bool going = true;
    For_Each_Number_Piece(text, kind, [&](QStringView piece) {
        if (!going)
            return;
        QString t = Make_Template_Text(piece.toString());
        if (t.isEmpty())
            return;
        out.add(std::move(t));
        going = (!stop || !stop->load()) && out.handIfFull();
    });
    // finish runs only if nothing asked to stop, so no further batch reaches a taker that has
    // refused one.
    return going && out.finish() ? Record_Read::Ok : Record_Read::Stopped;
}

QStringList Parse_Templates(const QString &text)
{
    QStringList out;
    // The set finds duplicates while the list keeps the order, so the first occurrence of a
    // template decides its place.
    QSet<QString> seen;
    const auto take = [&](QStringView line) {
        const QString t = Template_Of_Line(line);
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            out.append(t);
        }
        return true;
    };
    QString carry;
    Split_At_Line_Feeds(text, carry, take);
    take(carry);
    return out;
}

namespace {

// One template line: its line feeds as the token, then a line feed.
void Append_Template_Line(QByteArray &out, const QString &t)
{
    if (t.contains(QLatin1Char('\n')))
        out += To_Utf8_Scratch(Replace_Sent_Item_and_Template_New_Line_with_Seprator(t));
    else
        out += To_Utf8_Scratch(t);
    out += '\n';
}

} // namespace

QByteArray Templates_File_Bytes(qsizetype count, const std::function<QString(qsizetype)> &templateAt)
{
    QByteArray all;
    for (qsizetype i = 0; i < count; ++i)
        Append_Template_Line(all, templateAt(i));
    return all;
}

bool Rewrite_Templates_File(const QString &path, qsizetype count, const std::function<QString(qsizetype)> &templateAt)
{
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    File_Rewrite out(path);
    for (qsizetype i = 0; i < count; ++i) {
        Append_Template_Line(out.buffer(), templateAt(i));
        out.piece_done();
    }
    return out.commit();
}

bool Rewrite_Templates_File(const QString &path, const QStringList &templates)
{
    return Rewrite_Templates_File(path, templates.size(), [&](qsizetype i) { return templates[i]; });
}

// Loads the known templates once; later lookups work on memory alone. An unreadable or missing
// file leaves the set empty. m_mutex is not needed yet, since no other thread can use the object
// during construction.
Template_Set::Template_Set(const QString &path) : m_path(path)
{
    std::lock_guard<std::mutex> guard(Record_File_Guard(m_path));
    bool ok = false;
    const QString text = Read_Record_File_Text(m_path, &ok);
    if (!ok)
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString piece = Replace_Sent_Item_and_Template_Seprator_With_New_Line(raw);
        if (!piece.isEmpty())
            m_set.insert(piece);
    }
}

// Takes only m_mutex and not the file's guard, so a lookup does not wait for a write to disk.
bool Template_Set::Contains(const QString &message) const
{
    const QString t = Trim_Str(message);
    std::lock_guard<std::mutex> lock(m_mutex);
    return !t.isEmpty() && m_set.contains(t);
}

// True only when the message was new and reached the file; blank, known and failed ones all give
// false. The file guard is held from the check to the insert, so two threads adding the same
// message can't both write it. Locks are taken in the order file guard, then m_mutex, and any new
// code needs to keep that order.
bool Template_Set::Append(const QString &message)
{
    const QString t = Trim_Str(message);
    if (t.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(Record_File_Guard(m_path));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_set.contains(t))
            return false;
    }
    // m_mutex is released during the write so that Contains can go on. The message enters the set
    // only after the write succeeded, so a failed one can be tried again.
    if (!Append_Line_Guarded(m_path, Replace_Sent_Item_and_Template_New_Line_with_Seprator(t) + QLatin1Char('\n')))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set.insert(t);
    return true;
}

int Template_Set::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_set.size());
}
