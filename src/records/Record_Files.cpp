#include "records/Record_Files.h"

#include "shell/Text_Functions.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QChar BEL(0x07);
const QChar VT(0x0B);

QString Blank_Record_Separators(QString field)
{
    for (QChar &c : field)
        if (c == BEL || c == VT)
            c = QLatin1Char(' ');
    return field;
}

QString Banner_Equals_Line() { return QString(76, QLatin1Char('=')); }

// The mark in the name of a rewrite's temporary copy, so a later start can
// tell a copy left by a killed process from anything else in the folder.
const QString kRewriteMark = QStringLiteral(".ombrix-rewrite-");

bool Write_All(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The append itself; the caller holds the file's guard.
bool Append_Line_Guarded(const QString &path, const QString &line)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
            bytes += '\n';
    }
    bytes += line.toUtf8();
    const bool ok = Write_All(fd, bytes.constData(), bytes.size());
    return ::close(fd) == 0 && ok;
}

} // namespace

std::mutex &Record_File_Guard(const QString &path)
{
    static std::mutex mapMutex;
    static std::map<QString, std::unique_ptr<std::mutex>> guards;
    const QString key = QFileInfo(path).absoluteFilePath();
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
    record.reserve(number.size() + message.size() + date.size() + status.size() + 8);
    record += BEL;
    record += Blank_Record_Separators(number);
    record += VT;
    record += Blank_Record_Separators(message);
    record += BEL;
    record += Blank_Record_Separators(date);
    record += VT;
    record += Blank_Record_Separators(status);
    record = Replace_Sent_Item_and_Template_New_Line_with_Seprator(record);
    record += QLatin1Char('\n');
    return record;
}

bool Append_Record_Line(const QString &path, const QString &line)
{
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    return Append_Line_Guarded(path, line);
}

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

QList<SentItemRow> Parse_Sent_Items(const QString &text)
{
    QList<SentItemRow> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        QString r = Replace_Sent_Item_and_Template_Seprator_With_New_Line(raw);
        while (!r.isEmpty()) {
            const QString before = r;
            SentItemRow row;
            qsizetype i = r.indexOf(VT);
            if (i >= 0) {
                row.Number = Trim_Str(r.left(i));
                if (row.Number.startsWith(BEL))
                    row.Number.remove(0, 1);
                r = r.mid(i);
            }
            i = r.indexOf(BEL);
            if (i >= 0) {
                row.Message = r.left(i);
                if (row.Message.startsWith(VT))
                    row.Message.remove(0, 1);
                r = r.mid(i);
            }
            if (r.startsWith(BEL))
                r.remove(0, 1);
            i = r.indexOf(VT);
            if (i >= 0) {
                row.Date = r.left(i);
                r = r.mid(i);
            }
            r = Trim_Str(r);
            if (r.startsWith(VT))
                r.remove(0, 1);
            i = r.indexOf(BEL);
            if (i >= 0) {
                row.Status = r.left(i);
                r = r.mid(i);
            } else {
                row.Status = r;
                r.clear();
            }
            row.Number = Trim_Str(row.Number);
            if (!row.Number.isEmpty())
                rows.append(row);
            if (r == before)
                break; // no progress: a malformed rest gives nothing more
        }
    }
    return rows;
}

QList<SentItemRow> Read_Sent_Items_File(const QString &path)
{
    bool ok = false;
    const QString text = Read_Record_File_Text(path, &ok);
    if (!ok)
        return {};
    return Parse_Sent_Items(text);
}

QByteArray Sent_Items_File_Bytes(const QList<SentItemRow> &rows, bool android)
{
    QString all;
    for (const SentItemRow &row : rows)
        all += Make_Sent_Item_Record(row.Number, row.Message, row.Date, android ? QString() : row.Status);
    return all.toUtf8();
}

bool Replace_File_Contents(const QString &path, const QByteArray &bytes)
{
    QFile old(path);
    if (old.exists() && old.open(QIODevice::ReadOnly)) {
        if (old.size() == bytes.size() && old.readAll() == bytes)
            return true;
        old.close();
    }
    // A link stays a link: its target is rewritten.
    QFileInfo target(path);
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return false;
    // mkstemp makes the copy 0600 before it holds a byte; it takes the real
    // name only once it is complete, so the replaced file is 0600 too.
    QByteArray tmp = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + kRewriteMark
                                       + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return false;
    const bool written = Write_All(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed
        || ::rename(tmp.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        ::unlink(tmp.constData());
        return false;
    }
    return true;
}

int Remove_Stale_Rewrite_Copies(const QString &folder)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*") + kRewriteMark + QStringLiteral("*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // ".<file>.ombrix-rewrite-<pid>-XXXXXX"
        const QString tail = name.mid(name.lastIndexOf(kRewriteMark) + kRewriteMark.size());
        const QStringList parts = tail.split(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = parts.size() == 2 ? parts[0].toLongLong(&ok) : 0;
        if (!ok || pid <= 0 || pid > INT_MAX || pid == ::getpid())
            continue;
        const QByteArray file = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat st {};
        if (::lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // A copy whose process still runs is still being written.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (::unlink(file.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool Rewrite_Sent_Items_File(const QString &path, const QList<SentItemRow> &rows, bool android)
{
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    return Replace_File_Contents(path, Sent_Items_File_Bytes(rows, android));
}

QString Make_Template_Text(const QString &text)
{
    const QString t = Trim_Str(text);
    if (t.isEmpty() || t == Banner_Equals_Line() || t == QLatin1String("[ Ombrix - Templates]"))
        return QString();
    return Cap_Str_To_Length(t, Record_Message_Cap);
}

QStringList Parse_Templates(const QString &text)
{
    QStringList out;
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = Replace_Sent_Item_and_Template_Seprator_With_New_Line(raw);
        if (line.isEmpty())
            continue;
        const QString t = Make_Template_Text(line);
        if (t.isEmpty() || seen.contains(t))
            continue;
        seen.insert(t);
        out.append(t);
    }
    return out;
}

bool Rewrite_Templates_File(const QString &path, const QStringList &templates)
{
    QString all;
    for (const QString &t : templates) {
        all += Replace_Sent_Item_and_Template_New_Line_with_Seprator(t);
        all += QLatin1Char('\n');
    }
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    return Replace_File_Contents(path, all.toUtf8());
}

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

bool Template_Set::Contains(const QString &message) const
{
    const QString t = Trim_Str(message);
    std::lock_guard<std::mutex> lock(m_mutex);
    return !t.isEmpty() && m_set.contains(t);
}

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
