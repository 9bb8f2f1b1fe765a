/*
 * Serves a flat table whose rows stay with their owner: each count and cell is fetched through the
 * callbacks when a view asks, and nothing is cached. The owner therefore calls reload() after
 * changing its list, and a ticked box goes out through m_setCheck and is read back through m_cell.
 */
#include "platform/ui/Record_Table_Model.h"

#include <QFont>

#include "core/Text_Functions.h"

Record_Table_Model::Record_Table_Model(QStringList keys, QStringList titles, RowCount rows, Cell cell, QObject *parent)
    : QAbstractTableModel(parent), m_keys(std::move(keys)), m_titles(std::move(titles)), m_rows(std::move(rows)),
      m_cell(std::move(cell))
{
}

void Record_Table_Model::setCheckColumn(const QString &key, SetCheck setter)
{
    m_checkKey = key;
    m_setCheck = std::move(setter);
}

void Record_Table_Model::reload()
{
    // An empty reset is enough to make the views ask for everything again; they also drop their
    // selection.
    beginResetModel();
    endResetModel();
}

int Record_Table_Model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows();
}

int Record_Table_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_keys.size());
}

QVariant Record_Table_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A view can still ask for a row after the list has shrunk, so the cell callback is spared
    // indexes beyond its end.
    if (index.row() < 0 || index.row() >= m_rows()) {
        Show_NSLog_Message(QStringLiteral("table cell asked for row %1 outside the list").arg(index.row()));
        return {};
    }
    const QString key = keyOf(index.column());
    const QVariant v = m_cell(index.row(), key);
    // The check column gives no text, only a box: the value 1 is ticked, 0 or 2 is not. The
    // empty-key test keeps a column without a key from passing for it.
    if (key == m_checkKey && !m_checkKey.isEmpty()) {
        if (role == Qt::CheckStateRole)
            return v.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return v.toString();
    return {};
}

QVariant Record_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // A column without a title shows its key.
    if (role == Qt::DisplayRole)
        return m_titles.value(section, m_keys.value(section));
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        f.setPointSize(12);
        return f;
    }
    return {};
}

Qt::ItemFlags Record_Table_Model::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && !m_checkKey.isEmpty() && keyOf(index.column()) == m_checkKey)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool Record_Table_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || keyOf(index.column()) != m_checkKey || !m_setCheck)
        return false;
    if (index.row() < 0 || index.row() >= m_rows())
        return false;
    // The setter runs first, because views answer dataChanged by reading the cell again. Only
    // Qt::Checked counts as on; a partial check is off.
    m_setCheck(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}
