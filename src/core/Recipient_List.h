#pragma once
// The rows of a main window's recipient list and exclusion list, and the table
// models that show them. Rows live in an append-only store; the recipient
// table shows the newest row first by mapping view row i to store index
// count-1-i, so adding a row never moves the others in memory. The numbers
// are indexed in hash tables kept in step with every change, so the duplicate
// and exclusion tests are look-ups, not scans.
//
// Lists are changed on the main thread only. Adding rows does not notify the
// views (the callers reload the table once after a batch, as a table of a
// million rows must not be redrawn per row); reloadData() resets the views.
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/Chunked_Rows.h"

// A multiset of number texts with exact, case-sensitive equality. Texts that
// are a plain number ("+" then up to 20 digits, or up to 20 digits) are packed
// into a 16-byte slot of an open-addressing table, so a look-up in a table of
// a million numbers touches one slot and follows no pointer; any other text
// is kept as text.
class Number_Index {
public:
    void add(const QString &number);
    void remove(const QString &number);
    int count(const QString &number) const;
    bool contains(const QString &number) const { return count(number) > 0; }
    void clear();

    struct Slot {
        quint64 digits = 0; // the first up to 19 digits as a decimal value
        quint32 shape = 0;  // length, "+", the 20th digit (0: empty slot)
        quint32 count = 0;
    };

private:
    qsizetype find(const Slot &key) const; // index of the key's slot or of the empty slot ending its run
    void grow();

    std::vector<Slot> m_slots; // size a power of two, at most half full
    qsizetype m_used = 0;
    QHash<QString, int> m_other;
};

struct RecipientRow {
    QString Number;  // admitted: cleaned and trimmed, leading "+" kept; never empty
    QString Message; // as given, possibly empty or several lines
};

struct ExclusionRow {
    QString Number; // a trimmed, non-empty line of an applied exclusion list
};

class RecipientList final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecipientList(QObject *parent = nullptr);

    // Rows, newest first: index 0 is the top row.
    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const RecipientRow &at(int index) const { return m_rows[storeIndex(index)]; }
    // A copy of every row, newest first (a sending run's snapshot).
    QList<RecipientRow> rows() const;

    // Adds a row at the top (index 0).
    void addAtTop(RecipientRow row);
    // Replaces the row at index by a new one.
    void replaceAt(int index, RecipientRow row);
    // Removes the rows at the given indices (any order, duplicates ignored) in
    // one pass.
    void removeAt(QList<int> indices);
    void clear();
    // The rows taken out whole: the list is empty afterwards, and restore()
    // puts them back as they were ("clear the list first" undone when what
    // was to replace them brought nothing). No row is copied either way.
    struct Taken_Rows {
        Chunked_Rows<RecipientRow> rows;
        Number_Index numbers;
        bool empty() const { return rows.empty(); }
    };
    Taken_Rows takeAll();
    void restore(Taken_Rows &&taken);


    // True when some row's "Number" is exactly this text.
    bool containsNumber(const QString &number) const { return m_numbers.contains(number); }
    // How many rows hold exactly this number.
    int numberCount(const QString &number) const { return m_numbers.count(number); }

    // Tells the views that the rows changed (the table's reload).
    void reloadData();

    static const QStringList &columnIdentifiers(); // "Number", "Message"

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    size_t storeIndex(int index) const { return m_rows.size() - 1 - static_cast<size_t>(index); }
    Chunked_Rows<RecipientRow> m_rows; // oldest first
    Number_Index m_numbers;
};

// A list of numbers in file order: a main window's exclusion rows, and the
// number table of the exclusion wizard (with its own column title).
class ExclusionList final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ExclusionList(QObject *parent = nullptr, QString columnTitle = QStringLiteral("Number"));

    // Rows in file order.
    int count() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const ExclusionRow &at(int index) const { return m_rows[static_cast<size_t>(index)]; }
    // Adds a row at the end without telling the views (a batch ends with
    // reloadData()).
    void append(ExclusionRow row);
    // Adds one row at the end and tells the views.
    void appendShown(ExclusionRow row);
    // Replaces the row at index and tells the views.
    void replaceAt(int index, ExclusionRow row);
    // Removes the rows at the given indices (any order, duplicates ignored) in
    // one pass; the views are reset.
    void removeAt(QList<int> indices);
    void clear();
    bool containsNumber(const QString &number) const { return m_numbers.contains(number); }
    void reloadData();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Chunked_Rows<ExclusionRow> m_rows;
    Number_Index m_numbers;
    QString m_columnTitle;
};
