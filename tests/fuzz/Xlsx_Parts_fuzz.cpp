// The workbook reader on XML parts packed into a valid archive: the input is
// the sheet part, then (after each "\n--part--\n") the shared strings, the
// styles and the workbook part; a part not given is a plain one.
#include "XlsxFuzz.h"

#include "EXCEL_XLSX/ZipArchive.h"

#include <QDir>

namespace {

// Both line breaks belong to the marker, so they end up in neither part; "--part--" without them
// stays ordinary content.
const QByteArray kSeparator = "\n--part--\n";

// Stands in when the input has no fourth part. Its sheets use rId1 and rId4, which must stay the
// ids of the two worksheet entries in workbook.xml.rels below.
const QByteArray kWorkbook =
    "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"B\" sheetId=\"2\" r:id=\"rId4\"/></sheets></workbook>";

// The name may carry subfolders, which are made first. A failed or short write aborts, so a broken
// set-up is not read as if it were the input.
void put(const QString &root, const QString &name, const QByteArray &bytes)
{
    const QString file = root + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

// Lays the input out as a folder tree, packs that into an archive and reads it, so the fuzzer's
// bytes reach the XML readers without having to form a zip themselves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype from = 0;
    // The piece is stored before the end test, so even an empty input gives one empty part. For
    // "a\n--part--\nb" the marker is found at 1, "a" is stored, the search goes on from 11, finds
    // nothing and stores "b". At most four parts are taken; whatever follows a fourth marker is
    // dropped.
    while (parts.size() < 4) {
        const qsizetype at = input.indexOf(kSeparator, from);
        parts << input.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + kSeparator.size();
    }
    const QString root = fuzzsupport::privateFolder() + QStringLiteral("/parts");
    // Each input starts from an empty tree, so nothing written for an earlier one can get into
    // this archive.
    QDir(root).removeRecursively();
    put(root, QStringLiteral("[Content_Types].xml"),
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    put(root, QStringLiteral("_rels/.rels"),
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>");
    put(root, QStringLiteral("xl/_rels/workbook.xml.rels"),
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        "</Relationships>");
    put(root, QStringLiteral("xl/worksheets/sheet1.xml"), parts.value(0));
    // The second sheet is the first one's rows under a plain worksheet.
    put(root, QStringLiteral("xl/worksheets/sheet2.xml"),
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + parts.value(0) + "</worksheet>");
    // The test is on the number of parts, not on their content: an input ending in a marker gives
    // an empty part, written as an empty file, and just a missing one gets the plain default.
    put(root, QStringLiteral("xl/sharedStrings.xml"), parts.size() > 1 ? parts.at(1) : QByteArray("<sst/>"));
    put(root, QStringLiteral("xl/styles.xml"), parts.size() > 2 ? parts.at(2) : QByteArray("<styleSheet/>"));
    put(root, QStringLiteral("xl/workbook.xml"), parts.size() > 3 ? parts.at(3) : kWorkbook);

    const QString archive = fuzzsupport::privateFolder() + QStringLiteral("/parts.xlsx");
    QString error;
    const QStringList top = {root + QStringLiteral("/[Content_Types].xml"), root + QStringLiteral("/_rels"),
                             root + QStringLiteral("/xl")};
    // The archive has the same path on every run, so going on after a failed pack could read an
    // earlier input's workbook.
    if (!ZipArchive::create(archive, top, &error))
        std::abort();
    fuzzsupport::readAsTheDialogsDo(archive);
    return 0;
}
