#include "records/Exclusion_Files.h"

#include "core/Globals.h"
#include "core/Number_File_Reader.h"
#include "core/Recipient_List.h"
#include "core/Text_Functions.h"
#include "records/Record_Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kIndexName = QStringLiteral("ExListIndex");

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// A line whose ends need no trimming: the common case of a number file.
bool plainEdge(QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; }

QString trimmedLine(QStringView line)
{
    if (line.isEmpty())
        return QString();
    // Both ends being printable ASCII other than space proves there is nothing to trim, which
    // spares most number lines the call to Trim_Str.
    if (plainEdge(line.front()) && plainEdge(line.back()))
        return line.toString();
    return Trim_Str(line.toString());
}

} // namespace

// Names -----------------------------------------------------------------------------

bool Exclusion_Name_Chars_Valid(const QString &name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Refuses control characters and U+0080 to U+00FF, but not what lies above: "é" (U+00E9)
        // fails, while "ж" (U+0436) passes.
        if (u < 32 || (u >= 128 && u <= 255))
            return false;
        switch (u) {
        case u'/': case u'\\': case u'?': case u'%': case u'*':
        case u'|': case u'"': case u'<': case u'>': case u':':
            return false;
        default:
            break;
        }
    }
    return true;
}

Exclusion_Name_Fault Check_Exclusion_Name(const QString &name)
{
    if (name.isEmpty())
        return Exclusion_Name_Fault::Empty;
    // A name read back from a name file passes the cap of a typed one: a
    // longer one would be listed and applied, yet its file could not be opened.
    if (name.size() > Exclusion_Name_Cap || !Exclusion_Name_Chars_Valid(name) || Trim_Str(name) != name)
        return Exclusion_Name_Fault::Invalid;
    if (name == kIndexName)
        return Exclusion_Name_Fault::Reserved;
    // With no separator in the name this always holds; it is checked anyway,
    // as the last word on where a list's file may be.
    const QString folder = QDir::cleanPath(Exclusion_Folder_Path.isEmpty()
                                               ? QStringLiteral("/Exclusion")
                                               : QFileInfo(Exclusion_Folder_Path).absoluteFilePath());
    const QFileInfo file(QDir::cleanPath(folder + QLatin1Char('/') + name + QStringLiteral(".QOVA")));
    if (file.absolutePath() != folder || file.fileName() != name + QStringLiteral(".QOVA"))
        return Exclusion_Name_Fault::Invalid;
    return Exclusion_Name_Fault::None;
}

QString Exclusion_Name_Fault_Text(Exclusion_Name_Fault fault)
{
    switch (fault) {
    case Exclusion_Name_Fault::Empty: return QStringLiteral("Please enter exclusion list name.");
    case Exclusion_Name_Fault::Invalid: return QStringLiteral("Please enter a valid name.");
    case Exclusion_Name_Fault::Reserved: return QStringLiteral("Please enter the another name.");
    case Exclusion_Name_Fault::None: break;
    }
    return QString();
}

QString Exclusion_List_File_Path(const QString &name)
{
    if (Exclusion_Folder_Path.isEmpty() || Check_Exclusion_Name(name) != Exclusion_Name_Fault::None)
        return QString();
    return QDir::cleanPath(QFileInfo(Exclusion_Folder_Path).absoluteFilePath()) + QLatin1Char('/') + name +
           QStringLiteral(".QOVA");
}

QStringList Read_Exclusion_Names(const QString &path, bool *ok)
{
    bool read = false;
    const QString text = Read_Record_File_Text(path, &read);
    // A file that does not exist counts as an empty list, not as a failure; false means the file
    // is there but could not be read.
    if (ok)
        *ok = read || !QFileInfo::exists(path);
    QStringList names;
    QSet<QString> seen;
    int refused = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString name = Trim_Str(line);
        // Of equal names the first keeps its place, so the order of the file is the order of the
        // result.
        if (name.isEmpty() || seen.contains(name))
            continue;
        if (Check_Exclusion_Name(name) != Exclusion_Name_Fault::None) {
            ++refused;
            continue;
        }
        seen.insert(name);
        names.append(name);
    }
    if (refused > 0)
        Show_NSLog_Message(QStringLiteral("%1 exclusion list names of %2 are no list names and were left out")
                               .arg(refused)
                               .arg(QFileInfo(path).fileName()));
    return names;
}

QByteArray Exclusion_Lines_Bytes(const QStringList &lines)
{
    // The last line gets its line feed too, so a name appended later starts on a line of its own.
    QString all;
    for (const QString &line : lines) {
        all += line;
        all += QLatin1Char('\n');
    }
    return all.toUtf8();
}

bool Write_Exclusion_Names(const QString &path, const QStringList &names)
{
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    return Replace_File_Contents(path, Exclusion_Lines_Bytes(names));
}

bool Append_Exclusion_Name(const QString &path, const QString &name)
{
    // The name is not checked here; the caller must have done so, since a line break inside it
    // would make two entries.
    return Append_Record_Line(path, name + QLatin1Char('\n'));
}

// Number files --------------------------------------------------------------------

namespace {

// Opens a list file for reading without following a link, and only when it
// is a regular file. -1 with errno ENOENT when nothing is there.
int Open_List_File(const QByteArray &native)
{
    // Non-blocking: a FIFO in the list's place must not hang the reader.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// True when the regular file at b is the file at a, or holds its bytes.
bool Same_List_File(const QByteArray &a, const QByteArray &b)
{
    const int fa = Open_List_File(a);
    if (fa < 0)
        return false;
    const int fb = Open_List_File(b);
    if (fb < 0) {
        ::close(fa);
        return false;
    }
    struct stat sa {}, sb {};
    bool same = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0;
    if (same && !(sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)) {
        same = sa.st_size == sb.st_size;
        QByteArray pa(File_Rewrite::Piece_Size, Qt::Uninitialized), pb(File_Rewrite::Piece_Size, Qt::Uninitialized);
        while (same) {
            qsizetype na = 0, nb = 0;
            same = Read_Full(fa, pa.data(), pa.size(), &na) && Read_Full(fb, pb.data(), pb.size(), &nb) && na == nb &&
                   std::memcmp(pa.constData(), pb.constData(), size_t(na)) == 0;
            if (na == 0)
                break;
        }
    }
    ::close(fa);
    ::close(fb);
    return same;
}

// A complete copy of the list file under a new name, for a file system
// without hard links: written to a temporary copy, then given the name
// without replacing anything.
bool Copy_List_File(const QByteArray &from, const QString &to)
{
    const int in = Open_List_File(from);
    if (in < 0)
        return false;
    const QFileInfo target(to);
    QByteArray tmp = Rewrite_Copy_Template(target.absolutePath(), target.fileName());
    const int out = ::mkstemp(tmp.data());
    if (out < 0) {
        ::close(in);
        return false;
    }
    File_Step("copy created");
    QByteArray piece(File_Rewrite::Piece_Size, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        qsizetype n = 0;
        ok = Read_Full(in, piece.data(), piece.size(), &n) && Write_All(out, piece.constData(), n);
        if (!ok || n == 0)
            break;
    }
    ::close(in);
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    const QByteArray dst = nativePath(to);
    if (ok) {
        ok = ::renameat2(AT_FDCWD, tmp.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0;
        if (!ok && (errno == EINVAL || errno == ENOSYS)) {
            struct stat st {};
            ok = ::lstat(dst.constData(), &st) != 0 && errno == ENOENT &&
                 ::rename(tmp.constData(), dst.constData()) == 0;
        }
    }
    if (!ok)
        ::unlink(tmp.constData());
    return ok;
}

} // namespace

Exclusion_File_Read Read_Exclusion_Numbers(const QString &path, const std::function<bool(QString &&)> &each)
{
    if (path.isEmpty())
        return Exclusion_File_Read::Missing;
    const int fd = Open_List_File(nativePath(path));
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Exclusion_File_Read::Missing : Exclusion_File_Read::Unreadable;
    struct stat st {};
    QByteArray bytes;
    bool read = ::fstat(fd, &st) == 0 && st.st_size <= Number_File_Max_Bytes;
    if (read) {
        // The file may have grown since: never read past the cap.
        bytes.resize(qsizetype(st.st_size) + 1);
        qsizetype got = 0;
        read = Read_Full(fd, bytes.data(), bytes.size(), &got);
        while (read && got == bytes.size() && bytes.size() <= Number_File_Max_Bytes) {
            const qsizetype had = bytes.size();
            bytes.resize(std::min<qsizetype>(had * 2, Number_File_Max_Bytes + 1));
            qsizetype more = 0;
            read = Read_Full(fd, bytes.data() + had, bytes.size() - had, &more);
            got = had + more;
        }
        read = read && got <= Number_File_Max_Bytes;
        bytes.resize(read ? got : 0);
    }
    ::close(fd);
    if (!read)
        return Exclusion_File_Read::Unreadable;
    // Invalid bytes become replacement characters: a damaged list still
    // shows what it holds.
    const QString text = QString::fromUtf8(bytes);
    bytes = QByteArray();
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && d[i].unicode() != u'\n')
            continue;
        QString number = trimmedLine(QStringView(d + start, i - start));
        start = i + 1;
        if (!number.isEmpty() && !each(std::move(number)))
            break;
    }
    return Exclusion_File_Read::Read;
}

namespace {

void Append_Number_Line(QByteArray &out, const QString &number)
{
    bool ascii = true;
    for (const QChar c : number)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        for (const QChar c : number)
            out += char(c.unicode());
    } else {
        out += number.toUtf8();
    }
    out += '\n';
}

} // namespace

QByteArray Exclusion_Number_File_Bytes(const ExclusionList &numbers)
{
    QByteArray out;
    const int n = numbers.count();
    out.reserve(qsizetype(n) * 14);
    for (int i = 0; i < n; ++i)
        Append_Number_Line(out, numbers.at(i).Number);
    return out;
}

bool Write_Exclusion_Numbers(const QString &path, const ExclusionList &numbers)
{
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    File_Rewrite out(path, Rewrite_Links::Refuse);
    const int n = numbers.count();
    for (int i = 0; i < n; ++i) {
        Append_Number_Line(out.buffer(), numbers.at(i).Number);
        out.piece_done();
    }
    return out.commit();
}

bool Is_Exclusion_List_File(const QString &path)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link is no list file, even when it points to one.
    return !path.isEmpty() && ::lstat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Create_Exclusion_List_File(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Non-blocking: a FIFO in the way must not hang the window. A link is
    // not followed (nor a file made where a dangling one points).
    const int fd = ::open(nativePath(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool Remove_Exclusion_List_File(const QString &path)
{
    // Nothing to remove counts as success. That includes a link or directory of this name, which
    // stays in place.
    if (!Is_Exclusion_List_File(path))
        return true;
    return ::unlink(nativePath(path).constData()) == 0;
}

bool Link_Exclusion_List_File(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || from == to || !Is_Exclusion_List_File(from))
        return false;
    const QByteArray src = nativePath(from);
    const QByteArray dst = nativePath(to);
    // link() takes a link at src as it is, never its target; src was just
    // seen to be a regular file.
    if (::link(src.constData(), dst.constData()) == 0)
        return true;
    const int err = errno;
    if (err == EEXIST)
        return Same_List_File(src, dst);
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS && err != EMLINK)
        return false;
    return Copy_List_File(src, to);
}

// The wizard's operations ---------------------------------------------------------

bool Save_New_Exclusion_List(const QString &name, const ExclusionList &numbers)
{
    const QString path = Exclusion_List_File_Path(name);
    if (path.isEmpty())
        return false;
    struct stat st {};
    const bool existed = ::lstat(nativePath(path).constData(), &st) == 0;
    // The numbers first, then the name: a list is never named without its file.
    if (!Write_Exclusion_Numbers(path, numbers))
        return false;
    if (!Append_Exclusion_Name(Exclusion_Index_Path, name)) {
        if (!existed)
            Remove_Exclusion_List_File(path);
        return false;
    }
    File_Step("name appended");
    return true;
}

bool Rename_Exclusion_List_Files(const QString &from, const QString &to,
                                 const QList<Exclusion_Name_File_Change> &nameFiles)
{
    // Both names hold the list until the name files name only the new one.
    if (!Link_Exclusion_List_File(from, to))
        return false;
    File_Step("linked");
    for (qsizetype i = 0; i < nameFiles.size(); ++i) {
        if (Write_Exclusion_Names(nameFiles[i].path, nameFiles[i].after))
            continue;
        for (qsizetype j = i - 1; j >= 0; --j)
            Write_Exclusion_Names(nameFiles[j].path, nameFiles[j].before);
        Remove_Exclusion_List_File(to);
        return false;
    }
    // A kill before this unlink leaves the old name as a second name of the
    // list that nothing names: harmless, and a new list of that name
    // replaces it whole.
    if (!Remove_Exclusion_List_File(from))
        Show_NSLog_Message(QStringLiteral("The old file of a renamed exclusion list could not be removed"));
    File_Step("old name unlinked");
    return true;
}

Exclusion_Delete Delete_Exclusion_List_Files(const QStringList &applied, const QStringList &index,
                                             const QStringList &deleted)
{
    // The applied file before the index, so that every state a failure can
    // leave is one the files describe: nothing deleted, or the lists merely
    // no longer applied.
    if (!Write_Exclusion_Names(Applied_Exclusion_Path, applied))
        return Exclusion_Delete::Applied_Not_Written;
    if (!Write_Exclusion_Names(Exclusion_Index_Path, index))
        return Exclusion_Delete::Index_Not_Written;
    // Only now, with no name file naming them, do the number files go. A
    // kill before an unlink leaves that file behind, named by nothing: no
    // list reads it, and a new list of the same name replaces it whole.
    for (const QString &name : deleted) {
        if (applied.contains(name) || index.contains(name))
            continue;
        if (!Remove_Exclusion_List_File(Exclusion_List_File_Path(name)))
            Show_NSLog_Message(QStringLiteral("An exclusion list file could not be removed"));
        File_Step("list file unlinked");
    }
    return Exclusion_Delete::Done;
}
