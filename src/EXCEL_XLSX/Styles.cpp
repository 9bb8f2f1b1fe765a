#include "EXCEL_XLSX/Styles.h"

#include "EXCEL_XLSX/Xml_Tree.h"

using xlsxxml::attrLocal;
using xlsxxml::forEachElementLocal;

namespace xlsxparts {

void readStylesPart(const QString &location, QStringList &styles, QList<QPair<QString, QString>> &codes)
{
    styles.clear();
    codes.clear();
    pugi::xml_document doc;
    if (!xlsxxml::loadSmallPart(location, doc, nullptr))
        return;
    const pugi::xml_node root = doc.document_element();
    forEachElementLocal(root, "cellXfs", [&](pugi::xml_node xfs) {
        for (pugi::xml_node xf = xfs.first_child(); xf; xf = xf.next_sibling())
            if (xf.type() == pugi::node_element) {
                const pugi::xml_attribute id = attrLocal(xf, "numFmtId");
                styles << (id ? QString::fromUtf8(id.value()) : QStringLiteral("0")); // absent means General
            }
    });
    forEachElementLocal(root, "numFmts", [&](pugi::xml_node fmts) {
        for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling())
            if (f.type() == pugi::node_element)
                codes << qMakePair(QString::fromUtf8(attrLocal(f, "numFmtId").value()),
                                   QString::fromUtf8(attrLocal(f, "formatCode").value()));
    });
}

} // namespace xlsxparts
