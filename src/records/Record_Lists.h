#pragma once
// The rows of the sent-items and templates windows and the table models that
// show them. Rows live in a chunked store in list order (the file's order);
// the windows change them on the main thread only.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Chunked_Rows.h"
#include "records/Record_Files.h"

// The sent items of one mode: columns "Number", "Message", "Date", "Status".
class Sent_Item_List final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Sent_Item_List(QObject *parent = nullptr);

    static const QStringList &columnIdentifiers();
    static constexpr int Status_Column = 3;

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const Sent_Item_Entry &at(int index) const { return m_rows[static_cast<size_t>(index)]; }
    SentItemRow row(int index) const { return at(index).Row(); }

    // Appends rows at the end; the views learn of them at once.
    void append(std::vector<Sent_Item_Entry> &&rows);
    // Removes every row i with drop[i] set; the views are reset.
    void removeFlagged(const std::vector<char> &drop);
    void clear();
    QStringList statuses() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Chunked_Rows<Sent_Item_Entry> m_rows;
};

// Rows of texts found by their text: an open-addressing table of (hash, row)
// slots, so a look-up among a million texts touches one slot and compares
// text only where the hashes match.
class Text_Row_Index {
public:
    using Text_At = const QString &(*)(const void *owner, size_t row);
    Text_Row_Index(const void *owner, Text_At textAt) : m_owner(owner), m_textAt(textAt) {}
    static quint64 Hash_Of(QStringView text);
    bool contains(QStringView text) const;
    void add(size_t row, QStringView text);
    void remove(size_t row, QStringView text);
    // After rows were removed: newRow[i] is row i's new index, or -1.
    void renumber(const std::vector<qint64> &newRow);
    void clear();

private:
    struct Slot {
        quint64 hash = 0;
        quint32 rowPlusOne = 0; // 0: empty
    };
    void insert(Slot s);
    void grow();
    std::vector<Slot> m_slots; // size a power of two, at most half full
    size_t m_used = 0;
    const void *m_owner;
    Text_At m_textAt;
};

// The templates: one column, "Message". The texts are indexed in a table kept
// in step with every change, so the duplicate test is a look-up.
class Template_List final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Template_List(QObject *parent = nullptr);

    static const QStringList &columnIdentifiers();

    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const QString &at(int index) const { return m_rows[static_cast<size_t>(index)]; }

    // True when the trimmed text equals some row exactly.
    bool Is_Duplicate(const QString &text) const;
    // Appends one row at the end; the views learn of it at once.
    void append(QString text);
    // The same without telling the views, for many rows in a row: the caller
    // reloads them once (reloadData) when it is done.
    void appendQuiet(QString text);
    // Appends the texts at the end, leaving out each one that Is_Duplicate
    // finds (among the rows and the texts taken before it); the views learn
    // of them at once. Returns how many were added.
    int appendUnique(std::vector<QString> &&texts);
    void replaceAt(int index, QString text);
    void removeFlagged(const std::vector<char> &drop);
    void clear();
    void reloadData();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static const QString &Text_At(const void *self, size_t row);

    Chunked_Rows<QString> m_rows;
    const std::vector<QString> *m_staged = nullptr; // rows being appended
    Text_Row_Index m_index{this, &Template_List::Text_At};
};
