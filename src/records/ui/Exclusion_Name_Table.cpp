#include "records/ui/Exclusion_Name_Table.h"

#include "core/Text_Functions.h"

Exclusion_Name_Table::Exclusion_Name_Table(QString columnIdentifier, QString title, QObject *parent)
    : QAbstractTableModel(parent), m_id(std::move(columnIdentifier)), m_title(std::move(title))
{
}

void Exclusion_Name_Table::setNames(const QStringList &names)
{
    beginResetModel();
    m_names = names;
    endResetModel();
}

void Exclusion_Name_Table::append(const QString &name)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_names.append(name);
    endInsertRows();
}

int Exclusion_Name_Table::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int Exclusion_Name_Table::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant Exclusion_Name_Table::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.column() != 0)
        return {};
    if (index.row() < 0 || index.row() >= count()) {
        Show_NSLog_Message(QStringLiteral("Exclusion list table asked for row %1 of %2").arg(index.row()).arg(count()));
        return {};
    }
    return m_names.at(index.row());
}

QVariant Exclusion_Name_Table::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return m_title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
