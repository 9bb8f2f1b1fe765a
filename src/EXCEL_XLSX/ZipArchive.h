#pragma once
// The ZIP layer beneath the workbook reader and writer (minizip over zlib).
#include <QString>
#include <QStringList>
#include <QtGlobal>

class ZipArchive {
public:
    struct Limits {
        qint64 maxEntries = 10000;
        qint64 maxTotalBytes = qint64(1) << 30; // 1 GiB unpacked in all
        qint64 maxRatio = 100;                  // unpacked bytes per archive byte
        // The ratio is judged once this much has been unpacked, so that small
        // well-compressed parts are not mistaken for a bomb.
        qint64 ratioFloorBytes = qint64(1) << 20;
    };

    // Why an unpack failed, in the terms a user is told.
    enum class Fault {
        None,
        Unreadable,     // the file cannot be opened
        Not_An_Archive, // no ZIP archive at all
        Damaged,        // a damaged archive, or entries that may not be unpacked
        Too_Large,      // past the entry, size or ratio limits
        Local,          // the work folder could not be written
    };

    struct UnpackResult {
        bool ok = false;
        Fault fault = Fault::None;
        QString error;
        QStringList files; // relative names of the files written, "/" separated
    };

    // Unpacks every entry into `destFolder` (which must exist). Names are read
    // as UTF-8 with "\" taken as "/"; an absolute name or one with a ".."
    // component is not unpacked (and fails the unpack); unpacking stops with a
    // failure past the limits. Files are created 0600, folders 0700, each
    // file's modification time taken from its entry.
    static UnpackResult unpack(const QString &archivePath, const QString &destFolder, const Limits &limits);
    static UnpackResult unpack(const QString &archivePath, const QString &destFolder) { return unpack(archivePath, destFolder, Limits()); }

    // Creates an archive at `archivePath` (replacing a file there) from the
    // given paths: a file is stored under its own name, a folder is walked and
    // its files stored under their paths relative to the folder's parent, an
    // empty folder as "name/". Entries come in name order within each folder,
    // deflated at the default level, all dated 1980-01-01 00:00, with no
    // comment or extra field. Large files are deflated on several threads.
    static bool create(const QString &archivePath, const QStringList &paths, QString *error);

    // Whether an entry name may be unpacked: not empty, not absolute (no
    // leading "/", no drive letter), no "." or ".." component.
    static bool isSafeEntryName(const QString &name);
};
