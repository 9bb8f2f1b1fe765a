#pragma once
// The small parts of a workbook (relationships, the workbook, the styles)
// read whole as a tree, and the lookups on it by local name, whatever prefix
// the part gives its elements and attributes.
#include <QString>

#include <pugixml.hpp>

namespace xlsxxml {

// Loads the part; false (with *error, which may be null) when it cannot be
// read or parsed, or holds a document type declaration.
bool loadSmallPart(const QString &path, pugi::xml_document &doc, QString *error);

// Whether `name` ("x:sheet" or "sheet") has the local name `local`.
bool isLocal(const char *name, const char *local);

// The node's attribute of that local name; a null attribute when it has none.
pugi::xml_attribute attrLocal(pugi::xml_node node, const char *local);

// Calls f for every element below root of that local name, in document
// order, without recursion.
template <typename F>
void forEachElementLocal(pugi::xml_node root, const char *local, F f)
{
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element && isLocal(n.name(), local))
            f(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling() && n != root)
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
}

} // namespace xlsxxml
