// The ZIP layer on raw bytes: whatever the archive says, nothing lands outside
// the destination folder, and what lands there is plain files and folders.
#include "FuzzSupport.h"

#include "EXCEL_XLSX/ZipArchive.h"

#include <QDirIterator>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sandbox = fuzzsupport::privateFolder() + QStringLiteral("/sandbox");
    const QString dest = sandbox + QStringLiteral("/dest");
    QDir(sandbox).removeRecursively();
    QDir().mkpath(dest);
    const QString archive = fuzzsupport::writeFile(QStringLiteral("input.zip"),
                                                   QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    ZipArchive::Limits limits;
    limits.maxTotalBytes = qint64(64) << 20; // enough for any input the fuzzer makes
    const ZipArchive::UnpackResult r = ZipArchive::unpack(archive, dest, limits);

    // Only the destination in the sandbox, and in it only files and folders.
    FUZZ_CHECK(QDir(sandbox).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
               == QStringList{QStringLiteral("dest")});
    const QString destCanonical = QFileInfo(dest).canonicalFilePath() + QLatin1Char('/');
    QDirIterator it(dest, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        FUZZ_CHECK(!fi.isSymLink() && (fi.isFile() || fi.isDir()));
        FUZZ_CHECK(fi.canonicalFilePath().startsWith(destCanonical));
    }
    for (const QString &name : r.files) {
        FUZZ_CHECK(ZipArchive::isSafeEntryName(name));
        FUZZ_CHECK(QFileInfo(dest + QLatin1Char('/') + name).canonicalFilePath().startsWith(destCanonical));
    }
    return 0;
}
