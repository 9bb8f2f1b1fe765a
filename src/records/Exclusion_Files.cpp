/*
 * Stores exclusion lists as text files with one entry per line: a file of list names, and for each
 * list a .QOVA file of numbers. A name has to pass Check_Exclusion_Name before it becomes a path,
 * and names read back from disk go through the same check. Whole-file writes hold the path's
 * record guard while the contents are replaced. The functions at the end create, remove and move
 * list files and act on regular files only.
 */
#include "records/Exclusion_Files.h"

#include "records/Record_Files.h"
#include "shell/Globals.h"
#include "shell/Number_File_Reader.h"
#include "shell/Recipient_List.h"
#include "shell/Text_Functions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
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
    // Blanks at the ends are refused because Read_Exclusion_Names trims each line: such a name
    // would come back from the file as a different one.
    if (!Exclusion_Name_Chars_Valid(name) || Trim_Str(name) != name)
        return Exclusion_Name_Fault::Invalid;
    if (name == kIndexName)
        return Exclusion_Name_Fault::Reserved;
    // With no separator in the name this always holds; it is checked anyway,
    // as the last word on where a list's file may be.
    const QString folder = QDir::cleanPath(Exclusion_Folder_Path.isEmpty()
                                               ? QStringLiteral("/Exclusion")
                                               : QFileInfo(Exclusion_Folder_Path).absoluteFilePath());
    // An unset folder is replaced by a fixed one above, so a name can be judged before the folder
    // is known; Exclusion_List_File_Path refuses the unset folder itself.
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

Exclusion_File_Read Read_Exclusion_Numbers(const QString &path, const std::function<bool(QString &&)> &each)
{
    if (path.isEmpty())
        return Exclusion_File_Read::Missing;
    struct stat st {};
    // Asking stat first separates a list that is not there from one that cannot be reached; a
    // symbolic link whose target is gone counts as missing as well.
    if (::stat(nativePath(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Exclusion_File_Read::Missing : Exclusion_File_Read::Unreadable;
    QByteArray bytes;
    if (!Read_Number_File_Bytes(path, bytes))
        return Exclusion_File_Read::Unreadable;
    // Invalid bytes become replacement characters: a damaged list still
    // shows what it holds.
    const QString text = QString::fromUtf8(bytes);
    // Lets go of the raw bytes before the walk, so a large file is not held in both forms.
    bytes = QByteArray();
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    // Runs to n inclusive so that a last line without a line feed is delivered: in "12\n34" (n =
    // 5) i = 2 yields "12" and i = 5 yields "34". After a closing line feed the final piece is
    // empty and is skipped.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && d[i].unicode() != u'\n')
            continue;
        QString number = trimmedLine(QStringView(d + start, i - start));
        start = i + 1;
        // The callback ends the walk by returning false; the result is still Read, so a caller
        // that stops early must remember that itself.
        if (!number.isEmpty() && !each(std::move(number)))
            break;
    }
    return Exclusion_File_Read::Read;
}

QByteArray Exclusion_Number_File_Bytes(const ExclusionList &numbers)
{
    QByteArray out;
    const int n = numbers.count();
    // Room for 13 characters and a line feed per number; longer numbers only make the array grow.
    out.reserve(qsizetype(n) * 14);
    for (int i = 0; i < n; ++i) {
        const QString &number = numbers.at(i).Number;
        bool ascii = true;
        for (const QChar c : number)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        // ASCII characters are the same bytes in UTF-8, so copying them gives the same output
        // without a temporary array for each number.
        if (ascii) {
            for (const QChar c : number)
                out += char(c.unicode());
        } else {
            out += number.toUtf8();
        }
        out += '\n';
    }
    return out;
}

bool Write_Exclusion_Numbers(const QString &path, const ExclusionList &numbers)
{
    if (path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(Record_File_Guard(path));
    return Replace_File_Contents(path, Exclusion_Number_File_Bytes(numbers));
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
    // Non-blocking: a FIFO in the way must not hang the window.
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st {};
    // A FIFO that has a reader, or a device, does open; this check on the descriptor turns it
    // down.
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

bool Move_Exclusion_List_File(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || !Is_Exclusion_List_File(from))
        return false;
    const QByteArray src = nativePath(from);
    const QByteArray dst = nativePath(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean the flag or the call is not supported. Any other, such as EEXIST for a
    // name already taken, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a hard link fails when
    // the target exists, just the same.
    if (::link(src.constData(), dst.constData()) != 0)
        return false;
    // For a moment both names lead to the same file. If the old one cannot be removed, the new one
    // is withdrawn, so the list does not end up under two names.
    if (::unlink(src.constData()) != 0) {
        ::unlink(dst.constData());
        return false;
    }
    return true;
}
