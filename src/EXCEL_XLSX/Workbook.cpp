/*
 * Reads the workbook part as a tree and fills parallel lists, one entry in each per sheet element,
 * so an index means the same sheet in all of them. Each sheet's relationship id is looked up in
 * the relationships read beforehand to find its part. When the part cannot be loaded, the lists
 * stay empty and readable stays false.
 */
#include "EXCEL_XLSX/Workbook.h"

#include "EXCEL_XLSX/Relationships.h"
#include "EXCEL_XLSX/Xml_Tree.h"

using xlsxxml::attrLocal;
using xlsxxml::forEachElementLocal;

namespace xlsxparts {

Sheet_List readSheetList(const QString &work, const Package_Files &files, const QString &workbookPart)
{
    Sheet_List list;
    pugi::xml_document doc;
    if (work.isEmpty() || !xlsxxml::loadSmallPart(partPath(work, files, workbookPart), doc, nullptr))
        return list;
    list.readable = true;
    // The date system: "1" or "true" (xsd:boolean) means 1904.
    forEachElementLocal(doc.document_element(), "workbookPr", [&](pugi::xml_node n) {
        const QString v = QString::fromUtf8(attrLocal(n, "date1904").value()).trimmed();
        list.date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    });
    const Relationships rels = readRels(work, files, workbookPart);
    int k = 0;
    forEachElementLocal(doc.document_element(), "sheet", [&](pugi::xml_node n) {
        ++k;
        list.names << QString::fromUtf8(attrLocal(n, "name").value());
        // "hidden", or "veryHidden" (shown again only by a macro).
        const QString state = QString::fromUtf8(attrLocal(n, "state").value()).trimmed();
        list.hidden << (state.compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0
                        || state.compare(QLatin1String("veryHidden"), Qt::CaseInsensitive) == 0);
        // The local name "id" matches "r:id" under any prefix, but not "sheetId".
        const pugi::xml_attribute rid = attrLocal(n, "id");
        QString part = rels.value(QString::fromUtf8(rid.value())).second;
        // An id without a relationship falls back on position: the third sheet, hidden ones
        // counted, gets "xl/worksheets/sheet3.xml".
        if (part.isEmpty())
            part = QStringLiteral("xl/worksheets/sheet%1.xml").arg(k);
        list.parts << part;
    });
    return list;
}

} // namespace xlsxparts
