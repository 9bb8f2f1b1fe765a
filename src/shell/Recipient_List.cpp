#include "shell/Recipient_List.h"

#include "shell/Text_Functions.h"

#include <algorithm>

namespace {

const QStringList &exclusionColumns()
{
    static const QStringList cols{QStringLiteral("Number")};
    return cols;
}

} // namespace

// RecipientList ---------------------------------------------------------------

RecipientList::RecipientList(QObject *parent) : QAbstractTableModel(parent) {}

const QStringList &RecipientList::columnIdentifiers()
{
    static const QStringList cols{QStringLiteral("Number"), QStringLiteral("Message")};
    return cols;
}

QList<RecipientRow> RecipientList::rows() const
{
    QList<RecipientRow> out;
    out.reserve(count());
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it)
        out.append(*it);
    return out;
}

void RecipientList::indexNumber(const QString &number) { ++m_numbers[number]; }

void RecipientList::unindexNumber(const QString &number)
{
    auto it = m_numbers.find(number);
    if (it == m_numbers.end())
        return;
    if (--it.value() <= 0)
        m_numbers.erase(it);
}

void RecipientList::addAtTop(RecipientRow row)
{
    indexNumber(row.Number);
    m_rows.push_back(std::move(row));
}

void RecipientList::replaceAt(int index, RecipientRow row)
{
    if (index < 0 || index >= count())
        return;
    RecipientRow &slot = m_rows[storeIndex(index)];
    if (slot.Number != row.Number) {
        unindexNumber(slot.Number);
        indexNumber(row.Number);
    }
    slot = std::move(row);
}

void RecipientList::removeAt(QList<int> indices)
{
    if (indices.isEmpty() || m_rows.empty())
        return;
    std::vector<char> drop(m_rows.size(), 0);
    bool any = false;
    for (int i : indices)
        if (i >= 0 && i < count()) {
            drop[storeIndex(i)] = 1;
            any = true;
        }
    if (!any)
        return;
    size_t out = 0;
    for (size_t in = 0; in < m_rows.size(); ++in) {
        if (drop[in]) {
            unindexNumber(m_rows[in].Number);
            continue;
        }
        if (out != in)
            m_rows[out] = std::move(m_rows[in]);
        ++out;
    }
    m_rows.resize(out);
}

void RecipientList::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_numbers.clear();
}

void RecipientList::reloadData()
{
    // A model reset makes attached views drop their selection, so selected rows must be read
    // before this.
    beginResetModel();
    endResetModel();
}

// A table's cells have no children, so a valid parent reports zero rows.
int RecipientList::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int RecipientList::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant RecipientList::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The views learn of new rows only at a reload, so a view may ask for a
    // row the list no longer has.
    if (index.row() < 0 || index.row() >= count()) {
        Show_NSLog_Message(QStringLiteral("Recipient table asked for row %1 of %2").arg(index.row()).arg(count()));
        return QString();
    }
    const RecipientRow &row = at(index.row());
    switch (index.column()) {
    case 0:
        return row.Number;
    case 1:
        if (role == Qt::DisplayRole) {
            // One line in the table; the whole text in the tool tip.
            QString shown = row.Message;
            shown.replace(QLatin1Char('\n'), QChar(0x21B5));
            return shown;
        }
        return row.Message;
    default:
        return {};
    }
}

QVariant RecipientList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
        return columnIdentifiers().at(section);
    // The base class numbers the vertical header from 1, so the newest row is shown as 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ExclusionList ---------------------------------------------------------------

ExclusionList::ExclusionList(QObject *parent) : QAbstractTableModel(parent) {}

void ExclusionList::append(ExclusionRow row)
{
    ++m_numbers[row.Number];
    m_rows.push_back(std::move(row));
}

void ExclusionList::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_numbers.clear();
}

void ExclusionList::reloadData()
{
    beginResetModel();
    endResetModel();
}

int ExclusionList::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int ExclusionList::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant ExclusionList::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (index.row() < 0 || index.row() >= count()) {
        Show_NSLog_Message(QStringLiteral("Exclusion table asked for row %1 of %2").arg(index.row()).arg(count()));
        return QString();
    }
    if (index.column() != 0)
        return {};
    return at(index.row()).Number;
}

QVariant ExclusionList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return exclusionColumns().at(0);
    return QAbstractTableModel::headerData(section, orientation, role);
}
