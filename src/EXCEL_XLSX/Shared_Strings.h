#pragma once
// The shared-strings part: the table of the distinct texts a sheet's cells
// name by index, written for an export and read for a load.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace xlsxparts {

// The shared-string index of each distinct text, for a table of a million
// rows: open addressing over a seeded hash of the UTF-16 units, each text's
// hash kept beside it.
class Shared_String_Index {
public:
    Shared_String_Index();

    // The text's index, the next one when it is new.
    int indexOf(const QString &text);
    const QStringList &strings() const { return m_strings; }

private:
    quint64 hash(const QString &text) const;
    void grow();

    std::vector<int> m_slots; // -1 empty, else an index into m_strings
    std::vector<quint64> m_hashes;
    QStringList m_strings;
    quint64 m_seed;
};

// Writes the part at `location`: the strings in index order, and `cells`
// (the text cells that name them, at least one a string) as its count.
bool writeSharedStringsPart(const QString &location, const QStringList &strings, qint64 cells);

// Each si's text, runs joined, phonetic runs left out. False (and *error)
// when the part at `location` is malformed: *strings keeps those before the
// fault. No location, no strings.
bool readSharedStringsPart(const QString &location, QStringList *strings, QString *error);

} // namespace xlsxparts
