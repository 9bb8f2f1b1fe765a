/*
 * Follows a package's links from one part to the next. readRels turns a part's link list into a
 * table by id, relOfType searches such a table by kind, and workbookPartOf uses both on the
 * package's own list to find where reading starts.
 */
#include "EXCEL_XLSX/Relationships.h"

#include "EXCEL_XLSX/Xml_Tree.h"

#include <QDir>
#include <QFileInfo>

using xlsxxml::attrLocal;

namespace xlsxparts {

Relationships readRels(const QString &work, const Package_Files &files, const QString &part)
{
    Relationships rels;
    const QString folder = QFileInfo(part).path() == QLatin1String(".") ? QString() : QFileInfo(part).path();
    // For xl/workbook.xml this is xl/_rels/workbook.xml.rels; for the empty part it is
    // _rels/.rels.
    const QString relsName = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/")
                           + QFileInfo(part).fileName() + QStringLiteral(".rels");
    pugi::xml_document doc;
    // A list that cannot be loaded gives an empty table.
    if (!xlsxxml::loadSmallPart(partPath(work, files, relsName), doc, nullptr))
        return rels;
    xlsxxml::forEachElementLocal(doc, "Relationship", [&](pugi::xml_node n) {
        if (QString::fromUtf8(attrLocal(n, "TargetMode").value()).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0)
            return;
        QString target = QString::fromUtf8(attrLocal(n, "Target").value());
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A leading slash counts from the package root, anything else from the part's folder:
        // worksheets/sheet1.xml named by xl/workbook.xml becomes xl/worksheets/sheet1.xml.
        if (target.startsWith(QLatin1Char('/')))
            target = target.mid(1);
        else if (!folder.isEmpty())
            target = folder + QLatin1Char('/') + target;
        rels.insert(QString::fromUtf8(attrLocal(n, "Id").value()),
                    qMakePair(QString::fromUtf8(attrLocal(n, "Type").value()), QDir::cleanPath(target)));
    });
    return rels;
}

QString relOfType(const Relationships &rels, const char *suffix)
{
    for (auto it = rels.cbegin(); it != rels.cend(); ++it)
        if (it.value().first.endsWith(QLatin1String(suffix)))
            return it.value().second;
    return QString();
}

QString workbookPartOf(const QString &work, const Package_Files &files)
{
    const QString viaRels = relOfType(readRels(work, files, QStringLiteral("")), "/officeDocument");
    // The lookup is in lower case, but the path is returned as the package spells it.
    if (!viaRels.isEmpty() && files.contains(viaRels.toLower()))
        return viaRels;
    return QStringLiteral("xl/workbook.xml");
}

} // namespace xlsxparts
