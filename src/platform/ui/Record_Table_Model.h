#pragma once
// A thin table model over a row list that its window owns: the window tells
// it how many rows there are and what a cell holds; the columns are the row
// keys. One column may be a check box (the port table's "State").
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

class Record_Table_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowCount = std::function<int()>;
    using Cell = std::function<QVariant(int row, const QString &key)>;
    using SetCheck = std::function<void(int row, bool on)>;

    Record_Table_Model(QStringList keys, QStringList titles, RowCount rows, Cell cell, QObject *parent = nullptr);
    // The one editable column: a check box under `key`.
    void setCheckColumn(const QString &key, SetCheck setter);
    void reload();
    QString keyOf(int column) const { return m_keys.value(column); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QStringList m_keys;
    QStringList m_titles;
    RowCount m_rows;
    Cell m_cell;
    QString m_checkKey;
    SetCheck m_setCheck;
};
