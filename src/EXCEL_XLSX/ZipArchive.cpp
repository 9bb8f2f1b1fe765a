#include "EXCEL_XLSX/ZipArchive.h"

#include <QDir>
#include <QFileInfo>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Describes whatever errno holds when it runs, so it belongs right after the system call that
// failed.
QString systemError(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// ---------------------------------------------------------------- unpacking

bool makeFolders(const QString &path)
{
    // mkpath with 0700 for every folder it creates.
    QDir dir;
    if (QFileInfo(path).isDir())
        return true;
    // Parents come first. The recursion ends at a folder that exists, or at the root, whose parent
    // is itself.
    const QString parent = QFileInfo(path).path();
    if (parent != path && !makeFolders(parent))
        return false;
    // The folder may have appeared since the test above, so EEXIST is accepted, but only if what
    // stands there is a folder and not a file.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST)
        return QFileInfo(path).isDir();
    return false;
}

// ZIP times carry no zone and are taken as local time. A time mktime cannot convert leaves the
// file with the time it was written.
void setModificationTime(const QByteArray &path, const tm_unz &t)
{
    struct tm tmv {};
    tmv.tm_sec = int(t.tm_sec);
    tmv.tm_min = int(t.tm_min);
    tmv.tm_hour = int(t.tm_hour);
    tmv.tm_mday = int(t.tm_mday);
    tmv.tm_mon = int(t.tm_mon);
    // minizip gives the full year and struct tm counts from 1900, so 2024 becomes 124. Months
    // start at 0 in both.
    tmv.tm_year = int(t.tm_year) - 1900;
    // Lets mktime work out whether daylight saving applied on that date.
    tmv.tm_isdst = -1;
    const time_t when = std::mktime(&tmv);
    if (when == time_t(-1))
        return;
    struct timespec times[2];
    times[0].tv_sec = when;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// ---------------------------------------------------------------- packing

constexpr size_t kBlock = size_t(1) << 20; // 1 MiB blocks for parallel deflate
// The farthest deflate can refer back, so a longer dictionary would bring nothing.
constexpr size_t kDict = 32768;

// `out` is compressed, while `crc` and `len` describe the input it came from. `ok` stays false
// until the whole block is deflated.
struct Piece {
    std::vector<unsigned char> out;
    uLong crc = 0;
    size_t len = 0;
    bool ok = false;
};

// Deflates one block as part of a raw deflate stream: primed with the 32 KiB
// before it, ended by a sync flush (byte aligned, not final) or, for the last
// block, by the final block. The pieces concatenate to one valid stream.
Piece deflateBlock(const unsigned char *dict, size_t dictLen, const unsigned char *data, size_t len, bool last)
{
    Piece p;
    p.len = len;
    p.crc = crc32(0L, data, uInt(len));
    z_stream zs {};
    // Negative window bits give raw deflate without the zlib header and trailer, as a ZIP entry
    // needs; with them the pieces could not be joined.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return p;
    if (dictLen > 0 && deflateSetDictionary(&zs, dict, uInt(dictLen)) != Z_OK) {
        deflateEnd(&zs);
        return p;
    }
    // A single deflate call has to take the whole block, as there is no loop to enlarge the
    // buffer. The extra bytes leave room for the sync flush.
    p.out.resize(deflateBound(&zs, uLong(len)) + 64);
    zs.next_in = const_cast<unsigned char *>(data);
    zs.avail_in = uInt(len);
    zs.next_out = p.out.data();
    zs.avail_out = uInt(p.out.size());
    const int rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
    // The last block must reach the end of the stream; the others must have used up their input.
    p.ok = last ? rc == Z_STREAM_END : (rc == Z_OK && zs.avail_in == 0);
    p.out.resize(p.out.size() - zs.avail_out);
    p.out.shrink_to_fit();
    deflateEnd(&zs);
    return p;
}

// Owns the minizip handle of one new archive and writes its entries one after another. Check
// isOpen() before any other call. close() tells whether the archive was completed; the destructor
// closes a handle still open, on early returns, and drops the result.
class ZipWriter {
public:
    explicit ZipWriter(const QString &path) : m_path(path)
    {
        m_zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    }
    ~ZipWriter()
    {
        if (m_zf)
            zipClose(m_zf, nullptr);
    }
    bool isOpen() const { return m_zf != nullptr; }
    bool close()
    {
        // The central directory is written here, so a full disk may show up no sooner than this.
        const int rc = zipClose(m_zf, nullptr);
        // Keeps the destructor from closing the handle a second time.
        m_zf = nullptr;
        return rc == ZIP_OK;
    }

    bool addFolder(const QString &name, QString *error)
    {
        if (!open(name, false, false))
            return fail(error, QStringLiteral("Cannot add %1 to %2").arg(name, m_path));
        // The entry was opened raw, so minizip has to be told the size and checksum, both 0 for a
        // folder.
        if (zipCloseFileInZipRaw64(m_zf, 0, 0) != ZIP_OK)
            return fail(error, QStringLiteral("Cannot add %1 to %2").arg(name, m_path));
        return true;
    }

    // Reads the source in batches of up to `threads` blocks, deflates the blocks of a batch in
    // parallel and writes them in file order. The end of one batch stays in the buffer as the
    // dictionary of the next, so matches can reach across the border.
    bool addFile(const QString &name, const QString &source, QString *error)
    {
        const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return fail(error, systemError(QStringLiteral("Cannot read"), source));
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return fail(error, systemError(QStringLiteral("Cannot read"), source));
        }
        // Chosen before any data is read because the entry's header is written on opening. Sizes
        // from 4294967295 bytes up do not fit the 32-bit fields, where that value is the ZIP64
        // mark.
        const bool zip64 = quint64(st.st_size) >= 0xFFFFFFFFull;
        if (!open(name, true, zip64)) {
            ::close(fd);
            return fail(error, QStringLiteral("Cannot add %1 to %2").arg(name, m_path));
        }
        // As many blocks side by side as the file fills (a small part takes
        // one block, not the room of eight).
        const quint64 blocks = std::max<quint64>(1, (quint64(st.st_size) + kBlock - 1) / kBlock);
        // Between 1 and 8; hardware_concurrency may return 0 when it does not know. A file of 2.5
        // MiB on four cores fills 3 blocks and gets 3 threads.
        const unsigned threads = unsigned(std::min<quint64>(blocks, std::max(1u, std::min(8u, std::thread::hardware_concurrency()))));
        // Read a batch of blocks, deflate them side by side, write in order.
        const std::unique_ptr<unsigned char[]> buffer(new unsigned char[kDict + kBlock * threads]);
        // Layout: `carried` bytes of dictionary, then up to `threads` blocks of new data.
        unsigned char *const batchData = buffer.get();
        size_t carried = 0; // bytes of dictionary at the front of `batch`
        uLong crc = crc32(0L, Z_NULL, 0);
        quint64 total = 0;
        bool ok = true;
        bool finished = false;
        while (ok && !finished) {
            size_t got = 0;
            unsigned char *dst = batchData + carried;
            const size_t want = kBlock * threads;
            // read may deliver less than asked for, and only 0 means the end of the file. Blocks
            // must be full except the last.
            while (got < want) {
                const ssize_t n = ::read(fd, dst + got, want - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    ok = fail(error, systemError(QStringLiteral("Cannot read"), source));
                    break;
                }
                if (n == 0)
                    break;
                got += size_t(n);
            }
            if (!ok)
                break;
            // Peek for end of file so the last block is marked final.
            finished = got < want;
            if (!finished) {
                // A file that exactly fills the batch gives got == want without having met its
                // end. A 1 MiB file read with one block is such a case, and the offset compared
                // with the size settles it. If the end is still missed, the next round reads 0
                // bytes and closes the stream.
                struct stat now {};
                if (::fstat(fd, &now) == 0 && ::lseek(fd, 0, SEEK_CUR) >= now.st_size)
                    finished = true;
            }
            // With nothing read, one empty block is still made, since the stream needs a final
            // block; an empty file takes this path.
            const size_t nblocks = got == 0 ? 1 : (got + kBlock - 1) / kBlock;
            std::vector<std::future<Piece>> jobs;
            for (size_t b = 0; b < nblocks; ++b) {
                const size_t off = carried + b * kBlock;
                const size_t len = std::min(kBlock, carried + got - off);
                // The first block of the file has no dictionary, the first of a later batch uses
                // the carried bytes, and the others use the end of the block before them. All jobs
                // just read the shared buffer.
                const size_t dictLen = std::min(kDict, off);
                const bool last = finished && b + 1 == nblocks;
                const unsigned char *base = batchData;
                // A deferred job runs inside get() on this thread, which saves starting one for a
                // single block.
                if (nblocks == 1)
                    jobs.push_back(std::async(std::launch::deferred, deflateBlock, base + off - dictLen, dictLen, base + off, len, last));
                else
                    jobs.push_back(std::async(std::launch::async, deflateBlock, base + off - dictLen, dictLen, base + off, len, last));
            }
            for (auto &j : jobs) {
                Piece p = j.get();
                if (!p.ok) {
                    ok = fail(error, QStringLiteral("Cannot compress %1").arg(source));
                    // The remaining jobs are still waited for, because they read the buffer, but
                    // with `ok` false nothing more is written.
                    continue;
                }
                // Joins checksums computed apart. The length of the appended piece is part of the
                // sum, and the pieces must come in file order.
                crc = crc32_combine(crc, p.crc, z_off_t(p.len));
                total += p.len;
                if (ok && !p.out.empty() && zipWriteInFileInZip(m_zf, p.out.data(), unsigned(p.out.size())) != ZIP_OK)
                    ok = fail(error, QStringLiteral("Cannot write %1").arg(m_path));
            }
            // Keep the last 32 KiB as the next batch's dictionary.
            const size_t end = carried + got;
            // When another batch follows, this one was full, so a whole 32 KiB is kept.
            const size_t keep = std::min(kDict, end);
            std::memmove(batchData, batchData + end - keep, keep);
            carried = keep;
        }
        ::close(fd);
        // minizip saw only compressed bytes, so it needs the original size and checksum from here.
        // The entry is closed after a failure too, without replacing the earlier error.
        if (zipCloseFileInZipRaw64(m_zf, total, crc) != ZIP_OK && ok)
            ok = fail(error, QStringLiteral("Cannot write %1").arg(m_path));
        return ok;
    }

private:
    bool open(const QString &name, bool deflated, bool zip64)
    {
        zip_fileinfo zi {};
        // All entries get 1 January 1980, the first date ZIP can hold, so the time of packing does
        // not change the archive. tm_mon counts from 0.
        zi.tmz_date.tm_mday = 1;
        zi.tmz_date.tm_mon = 0;
        zi.tmz_date.tm_year = 1980;
        const QByteArray utf8 = name.toUtf8();
        bool ascii = true;
        for (char c : utf8)
            ascii = ascii && (static_cast<unsigned char>(c) < 0x80);
        // Bit 11 marks the name as UTF-8. ASCII names read the same without it.
        const uLong flagBase = ascii ? 0 : (1u << 11); // names in UTF-8
        // The 1 after the compression level opens the entry raw: minizip stores the bytes as given
        // and does not deflate them again.
        return zipOpenNewFileInZip4_64(m_zf, utf8.constData(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                       deflated ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS,
                                       8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, flagBase, zip64 ? 1 : 0)
            == ZIP_OK;
    }
    // Keeps a text already set, so the cause is not hidden by what follows from it. Returns false
    // so that callers can pass the result straight on.
    static bool fail(QString *error, const QString &text)
    {
        if (error && error->isEmpty())
            *error = text;
        return false;
    }

    QString m_path;
    zipFile m_zf = nullptr;
};

// A folder gets an entry of its own only when empty, as "a/"; otherwise names such as "a/b.txt"
// imply it. Children are taken by name, which keeps the order of entries stable.
bool addPath(ZipWriter &zw, const QString &path, const QString &entryName, QString *error)
{
    const QFileInfo info(path);
    // Links to folders are not followed, so a link back to a parent cannot cause endless
    // recursion. Such a link ends in the error below, while a link to a file is packed with the
    // content of that file.
    if (info.isDir() && !info.isSymLink()) {
        const QFileInfoList children = QDir(path).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        if (children.isEmpty())
            return zw.addFolder(entryName + QLatin1Char('/'), error);
        for (const QFileInfo &child : children)
            if (!addPath(zw, child.filePath(), entryName + QLatin1Char('/') + child.fileName(), error))
                return false;
        return true;
    }
    if (!info.isFile()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("Cannot read %1").arg(path);
        return false;
    }
    return zw.addFile(entryName, path, error);
}

} // namespace

// Both separators are judged alike, as backslashes are turned first. "a/b.xml" and "a/" pass;
// "/x", "../x", "a/./b", "a//b" and "C:x" are refused.
bool ZipArchive::isSafeEntryName(const QString &rawName)
{
    QString name = rawName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false; // drive letter
    const QStringList parts = name.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return false;
        // Only a folder entry's trailing "/" may leave an empty component.
        if (p.isEmpty() && i != parts.size() - 1)
            return false;
    }
    return true;
}

namespace {

// `pos` lets any handle on the archive jump straight to the entry. `size` is what the archive
// declares; it serves to order the work and choose the number of threads, while the limits count
// real bytes.
struct Entry {
    QString name;
    QByteArray target;
    unz64_file_pos pos {};
    tm_unz date {};
    quint64 size = 0;
};

// Shared by the threads of one unpack.
struct UnpackRun {
    QString archive;
    qint64 archiveSize = 0;
    ZipArchive::Limits limits;
    std::atomic<qint64> total {0};
    std::atomic<bool> stop {false};
    std::mutex mutex;
    QString error;
    ZipArchive::Fault fault = ZipArchive::Fault::None;

    void fail(ZipArchive::Fault f, const QString &e)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (error.isEmpty()) {
            error = e;
            fault = f;
        }
        stop = true;
    }
};

bool extractOne(unzFile uf, const Entry &e, UnpackRun &run, std::vector<char> &buffer)
{
    if (unzGoToFilePos64(uf, &e.pos) != UNZ_OK || unzOpenCurrentFile(uf) != UNZ_OK) {
        run.fail(ZipArchive::Fault::Damaged, QStringLiteral("Damaged entry in %1: %2").arg(run.archive, e.name));
        return false;
    }
    const int fd = ::open(e.target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        run.fail(ZipArchive::Fault::Local, systemError(QStringLiteral("Cannot create"), QFile::decodeName(e.target)));
        unzCloseCurrentFile(uf);
        return false;
    }
    bool ok = true;
    while (ok && !run.stop) {
        const int n = unzReadCurrentFile(uf, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            run.fail(ZipArchive::Fault::Damaged, QStringLiteral("Damaged entry in %1: %2").arg(run.archive, e.name));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        const qint64 total = run.total += n;
        if (total > run.limits.maxTotalBytes
            || (total > run.limits.ratioFloorBytes && total > run.limits.maxRatio * std::max<qint64>(run.archiveSize, 1))) {
            run.fail(ZipArchive::Fault::Too_Large, QStringLiteral("Archive expands too far: %1").arg(run.archive));
            ok = false;
            break;
        }
        const char *p = buffer.data();
        ssize_t left = n;
        while (left > 0) {
            const ssize_t w = ::write(fd, p, size_t(left));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                run.fail(ZipArchive::Fault::Local, systemError(QStringLiteral("Cannot write"), QFile::decodeName(e.target)));
                ok = false;
                break;
            }
            p += w;
            left -= w;
        }
    }
    if (run.stop)
        ok = false;
    const int closeRc = unzCloseCurrentFile(uf);
    if (ok && closeRc != UNZ_OK) {
        run.fail(ZipArchive::Fault::Damaged, QStringLiteral("Damaged entry in %1: %2").arg(run.archive, e.name));
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        run.fail(ZipArchive::Fault::Local, systemError(QStringLiteral("Cannot write"), QFile::decodeName(e.target)));
        ok = false;
    }
    if (!ok) {
        ::unlink(e.target.constData());
        return false;
    }
    setModificationTime(e.target, e.date);
    return true;
}

} // namespace

ZipArchive::UnpackResult ZipArchive::unpack(const QString &archivePath, const QString &destFolder, const Limits &limits)
{
    UnpackResult r;
    UnpackRun run;
    run.archive = archivePath;
    run.archiveSize = QFileInfo(archivePath).size();
    run.limits = limits;
    const QByteArray archiveName = QFile::encodeName(archivePath);
    unzFile uf = unzOpen64(archiveName.constData());
    if (!uf) {
        const int fd = ::open(archiveName.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            r.fault = Fault::Unreadable;
            r.error = systemError(QStringLiteral("Cannot read"), archivePath);
            return r;
        }
        // An archive that has lost its end (its directory) still begins as one.
        char head[4] = {};
        const bool zipStart = ::read(fd, head, sizeof head) == 4 && std::memcmp(head, "PK\x03\x04", 4) == 0;
        ::close(fd);
        r.fault = zipStart ? Fault::Damaged : Fault::Not_An_Archive;
        r.error = zipStart ? QStringLiteral("Damaged archive: %1").arg(archivePath)
                           : QStringLiteral("Not a ZIP archive: %1").arg(archivePath);
        return r;
    }
    const QString dest = QDir::cleanPath(QDir(destFolder).absolutePath());
    unz_global_info64 gi {};
    if (unzGetGlobalInfo64(uf, &gi) != UNZ_OK) {
        unzClose(uf);
        r.fault = Fault::Not_An_Archive;
        r.error = QStringLiteral("Not a ZIP archive: %1").arg(archivePath);
        return r;
    }
    if (qint64(gi.number_entry) > limits.maxEntries) {
        unzClose(uf);
        r.fault = Fault::Too_Large;
        r.error = QStringLiteral("Too many entries in %1").arg(archivePath);
        return r;
    }
    // First pass: every name checked and every folder made before any data
    // is written.
    std::vector<Entry> files;
    qint64 entries = 0;
    int rc = unzGoToFirstFile(uf);
    while (rc == UNZ_OK) {
        if (++entries > limits.maxEntries) {
            r.fault = Fault::Too_Large;
            r.error = QStringLiteral("Too many entries in %1").arg(archivePath);
            break;
        }
        unz_file_info64 fi {};
        char nameBuf[4096];
        if (unzGetCurrentFileInfo64(uf, &fi, nameBuf, sizeof nameBuf, nullptr, 0, nullptr, 0) != UNZ_OK) {
            r.fault = Fault::Damaged;
            r.error = QStringLiteral("Damaged archive: %1").arg(archivePath);
            break;
        }
        const size_t nameLen = std::min<size_t>(fi.size_filename, sizeof nameBuf - 1);
        QString name = QString::fromUtf8(nameBuf, qsizetype(nameLen));
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!isSafeEntryName(name)) {
            r.fault = Fault::Damaged;
            r.error = QStringLiteral("Unsafe entry name in %1: %2").arg(archivePath, name);
            break;
        }
        const bool isFolder = name.endsWith(QLatin1Char('/'));
        const QString target = dest + QLatin1Char('/') + (isFolder ? name.chopped(1) : name);
        const QString folder = isFolder ? target : QFileInfo(target).path();
        if (!makeFolders(folder)) {
            r.fault = Fault::Local;
            r.error = systemError(QStringLiteral("Cannot create"), folder);
            break;
        }
        if (!isFolder) {
            if (fi.flag & 1u) {
                r.fault = Fault::Damaged;
                r.error = QStringLiteral("Encrypted entry in %1: %2").arg(archivePath, name);
                break;
            }
            Entry e;
            e.name = name;
            e.target = QFile::encodeName(target);
            e.date = fi.tmu_date;
            e.size = fi.uncompressed_size;
            if (unzGetFilePos64(uf, &e.pos) != UNZ_OK) {
                r.fault = Fault::Damaged;
                r.error = QStringLiteral("Damaged archive: %1").arg(archivePath);
                break;
            }
            files.push_back(std::move(e));
        }
        rc = unzGoToNextFile(uf);
    }
    if (r.error.isEmpty() && rc != UNZ_END_OF_LIST_OF_FILE) {
        r.fault = Fault::Damaged;
        r.error = QStringLiteral("Damaged archive: %1").arg(archivePath);
    }
    if (!r.error.isEmpty()) {
        unzClose(uf);
        return r;
    }

    // Second pass: the files, the largest first, on a few threads with an
    // archive handle each (a workbook's sheet and shared strings inflate side
    // by side).
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return files[a].size > files[b].size; });
    std::atomic<size_t> next {0};
    auto worker = [&](unzFile handle) {
        std::vector<char> buffer(256 * 1024);
        for (;;) {
            const size_t k = next++;
            if (k >= order.size() || run.stop)
                break;
            extractOne(handle, files[order[k]], run, buffer);
        }
    };
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t big = size_t(std::count_if(files.begin(), files.end(), [](const Entry &e) { return e.size > (1u << 20); }));
    const size_t threads = std::min<size_t>({size_t(4), size_t(hw), std::max<size_t>(1, big)});
    std::vector<std::thread> pool;
    std::vector<unzFile> handles;
    for (size_t t = 1; t < threads; ++t) {
        unzFile h = unzOpen64(archiveName.constData());
        if (!h)
            break;
        handles.push_back(h);
        pool.emplace_back(worker, h);
    }
    worker(uf);
    for (std::thread &t : pool)
        t.join();
    for (unzFile h : handles)
        unzClose(h);
    unzClose(uf);
    r.error = run.error;
    r.fault = run.fault;
    r.ok = r.error.isEmpty();
    if (r.ok)
        for (const Entry &e : files)
            r.files.append(e.name);
    return r;
}

// Each path is stored under its last component, so "/a/b" becomes "b" with its children below it.
// The first failure ends the packing, and the unfinished file stays at archivePath.
bool ZipArchive::create(const QString &archivePath, const QStringList &paths, QString *error)
{
    ZipWriter zw(archivePath);
    if (!zw.isOpen()) {
        if (error)
            *error = systemError(QStringLiteral("Cannot create"), archivePath);
        return false;
    }
    for (const QString &p : paths) {
        if (!addPath(zw, p, QFileInfo(p).fileName(), error))
            return false;
    }
    if (!zw.close()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("Cannot write %1").arg(archivePath);
        return false;
    }
    return true;
}
