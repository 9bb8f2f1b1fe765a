/*
 * Loads a small part into a pugixml tree and finds attributes in it by local name. A part with a
 * document type declaration is refused after parsing, so doc may already be filled when
 * loadSmallPart() returns false.
 */
#include "EXCEL_XLSX/Xml_Tree.h"

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace xlsxxml {

bool loadSmallPart(const QString &path, pugi::xml_document &doc, QString *error)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return false;
    }
    const QByteArray bytes = f.readAll();
    // parse_default alone skips the declaration silently; parse_doctype keeps it as a node that
    // the loop below can find.
    const pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                     pugi::parse_default | pugi::parse_doctype);
    if (!r) {
        if (error)
            *error = QStringLiteral("%1 in %2").arg(QString::fromUtf8(r.description()), path);
        return false;
    }
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) {
            if (error)
                *error = QStringLiteral("Document type declarations are not read: %1").arg(path);
            return false;
        }
    }
    return true;
}

bool isLocal(const char *name, const char *local)
{
    // Compares what follows the first colon, or the whole name without one.
    const char *colon = std::strchr(name, ':');
    return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

pugi::xml_attribute attrLocal(pugi::xml_node node, const char *local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (isLocal(a.name(), local))
            return a;
    // The value() of a null attribute is "", so callers can read it without a check.
    return {};
}

} // namespace xlsxxml
