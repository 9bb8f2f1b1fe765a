#pragma once
// The column lists of the sheet import dialog and the spreadsheet message
// wizard: row k stands for column k of the chosen sheet (from 0), also when
// its title is empty, with a tick ("State") and the title trimmed
// ("Extension"); and the wizard's tag list of "<COL-k>" tags.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

struct ColumnChoiceRow {
    bool State = false; // ticked
    QString Extension;  // the column's title, trimmed
};

class Column_Choice_List final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Titles of the tick column and of the title column.
    Column_Choice_List(QString tickTitle, QString nameTitle, QObject *parent);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The tick of row index; false when there is no such row.
    bool ticked(int index) const;
    QList<int> tickedRows() const;
    bool allTicked() const;
    const QList<ColumnChoiceRow> &rows() const { return m_rows; }

    // One row per title, in order, every one with the same tick.
    void setTitles(const QStringList &titles, bool state);
    // Every row ticked or cleared, titles kept.
    void setAll(bool state);
    void setTicked(int index, bool state);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ColumnChoiceRow> m_rows;
    QString m_tickTitle;
    QString m_nameTitle;
};

// Whether the list offers a column and at least one is ticked; when not, the
// user is told ("There is no column.", "No column is selected.").
bool Column_Choice_Made(const Column_Choice_List &list);

struct ColumnTagRow {
    QString Number;  // the column number k, from 1
    QString Message; // the column's title, trimmed
    QString Date;    // its tag, "<COL-k>"
};

// The wizard's tag list: one row per column of the sheet's header row.
class Column_Tag_List final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Column_Tag_List(QObject *parent);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const ColumnTagRow &at(int index) const { return m_rows.at(index); }
    // The row's value under the key ("Number", "Message" or "Date"); "" when
    // there is no such row.
    QString valueOf(int index, const QString &key) const;
    void setTitles(const QStringList &titles);
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ColumnTagRow> m_rows;
};
