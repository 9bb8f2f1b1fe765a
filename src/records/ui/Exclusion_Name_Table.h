#pragma once
// The model of the exclusion wizard's two list tables.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

// The rows of a list-name table: one name each under the column identifier.
class Exclusion_Name_Table final : public QAbstractTableModel {
    Q_OBJECT
public:
    Exclusion_Name_Table(QString columnIdentifier, QString title, QObject *parent);
    const QString &columnIdentifier() const { return m_id; }
    const QStringList &names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    QString at(int row) const { return m_names.value(row); }
    bool contains(const QString &name) const { return m_names.contains(name); }
    void setNames(const QStringList &names);
    void append(const QString &name);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString m_id;
    QString m_title;
    QStringList m_names;
};
