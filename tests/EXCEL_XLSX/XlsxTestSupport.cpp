/*
 * Gives the workbook tests their private temp folder and the packages they read. Env must exist
 * before a test builds or loads anything, since it redirects TMPDIR for the whole process and puts
 * it back at the end. workbookParts() produces the XML of a small workbook as a map, a test may
 * replace single parts in it, and makePackage() writes the map to disk and zips it. The helpers
 * report trouble through EXPECT, so a failed set-up marks the test as failed but lets it run on.
 */
#include "XlsxTestSupport.h"

#include "EXCEL_XLSX/ZipArchive.h"
#include "support/Run_Process.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace xlsxtest {

Env::Env()
{
    // The old value is saved before it is overwritten. qgetenv() returns a null array for a
    // variable that is not set, which the destructor relies on.
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_data.root()));
    const QString staged = qEnvironmentVariable("OMBRIX_BUILD_DIR") + QStringLiteral("/share/qova-ombrix/Template.xlsx");
    // QFile::copy() does not overwrite, so this also fails if the resources folder already holds a
    // Template.xlsx.
    EXPECT_TRUE(QFile::copy(staged, m_data.resources() + QStringLiteral("/Template.xlsx"))) << qPrintable(staged);
}

Env::~Env()
{
    // isNull() and not isEmpty(): a TMPDIR that was set to an empty value is restored as such, and
    // only one that was not set is removed. This runs before the m_data member is destroyed.
    if (m_oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_oldTmp);
}

QStringList Env::allFiles() const
{
    QStringList out;
    // Hidden and System bring in dot files and special entries, so a stray file of that kind shows
    // up in the list too.
    QDirIterator it(m_data.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(m_data.root()).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The parts are written as real files below a temporary folder, so their names must be plain
// relative paths. The folder goes away on return, after the archive has been written.
QString makePackage(const QString &path, const QMap<QString, QByteArray> &parts)
{
    QTemporaryDir dir;
    QStringList top;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString file = dir.path() + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
        // The archive writer takes top-level entries and walks folders itself, so each is listed
        // once: xl/workbook.xml and xl/styles.xml both give xl.
        const QString first = it.key().section(QLatin1Char('/'), 0, 0);
        if (!top.contains(first))
            top << first;
    }
    QStringList paths;
    for (const QString &t : top)
        paths << dir.path() + QLatin1Char('/') + t;
    QString error;
    EXPECT_TRUE(ZipArchive::create(path, paths, &error)) << qPrintable(error);
    return path;
}

QMap<QString, QByteArray> workbookParts(const QByteArray &sheetChildren, const QStringList &sharedStrings, const QByteArray &styles)
{
    QMap<QString, QByteArray> parts;
    parts[QStringLiteral("[Content_Types].xml")] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    parts[QStringLiteral("_rels/.rels")] =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    parts[QStringLiteral("xl/workbook.xml")] =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    // The styles relationship and the styles part further down depend on the same test, so the
    // package never names a part it does not have.
    if (!styles.isEmpty())
        rels += "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    rels += "</Relationships>";
    parts[QStringLiteral("xl/_rels/workbook.xml.rels")] = rels;
    parts[QStringLiteral("xl/worksheets/sheet1.xml")] =
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + sheetChildren
        + "</worksheet>";
    // This part is written even for an empty list, because its relationship is always there. The
    // strings go in unescaped, so callers must pass text without markup characters.
    QByteArray sst = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &s : sharedStrings)
        sst += "<si><t>" + s.toUtf8() + "</t></si>";
    sst += "</sst>";
    parts[QStringLiteral("xl/sharedStrings.xml")] = sst;
    if (!styles.isEmpty())
        parts[QStringLiteral("xl/styles.xml")] = styles;
    return parts;
}

bool havePython() { return QFileInfo::exists(QStringLiteral("/usr/bin/python3")); }

// With -c the script finds args from sys.argv[1] on. A failed Python assert exits non-zero and so
// fails the test here.
QByteArray runPython(const QString &script, const QStringList &args)
{
    const testsupport::Process_Result p =
        testsupport::runProcess(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    EXPECT_TRUE(p.finished);
    EXPECT_EQ(p.exitCode, 0) << p.err.constData();
    return p.out;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace xlsxtest
