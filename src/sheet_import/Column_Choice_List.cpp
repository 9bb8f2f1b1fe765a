/*
 * Feeds two Qt tables with the columns of a sheet: one of ticks and titles, one of numbers, titles
 * and tags. Both are refilled whole by setTitles inside a model reset, and row k stays column k
 * because empty titles keep their row, so a ticked row can be used directly as a column number.
 * Ticks set by code and by a click in the view both end in dataChanged, which views and other
 * listeners follow.
 */
#include "sheet_import/Column_Choice_List.h"

#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "sheet_import/Column_Tags.h"

Column_Choice_List::Column_Choice_List(QString tickTitle, QString nameTitle, QObject *parent)
    : QAbstractTableModel(parent), m_tickTitle(std::move(tickTitle)), m_nameTitle(std::move(nameTitle))
{
}

// The empty list is tested first so that the user hears of a missing column rather than of a
// missing tick. A false result has already been reported, so a caller just stops.
bool Column_Choice_Made(const Column_Choice_List &list)
{
    if (list.isEmpty()) {
        Show_MessageBox(QStringLiteral("There is no column."));
        return false;
    }
    if (list.tickedRows().isEmpty()) {
        Show_MessageBox(QStringLiteral("No column is selected."));
        return false;
    }
    return true;
}

bool Column_Choice_List::ticked(int index) const
{
    if (index < 0 || index >= m_rows.size()) {
        Show_NSLog_Message(QStringLiteral("Get_Selection_State: no column row %1").arg(index));
        return false;
    }
    return m_rows.at(index).State;
}

QList<int> Column_Choice_List::tickedRows() const
{
    QList<int> out;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).State)
            out << i;
    return out;
}

// An empty list gives true, as no row is unticked; a caller that wants a real full selection must
// test isEmpty too.
bool Column_Choice_List::allTicked() const
{
    for (const ColumnChoiceRow &r : m_rows)
        if (!r.State)
            return false;
    return true;
}

void Column_Choice_List::setTitles(const QStringList &titles, bool state)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(titles.size());
    for (const QString &t : titles)
        m_rows.append(ColumnChoiceRow{state, Trim_Str(t)});
    endResetModel();
}

void Column_Choice_List::setAll(bool state)
{
    for (ColumnChoiceRow &r : m_rows)
        r.State = state;
    // One signal spans the tick column from first to last row. An empty list has no last row (the
    // index would be -1), so nothing is sent.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::CheckStateRole});
}

void Column_Choice_List::setTicked(int row, bool state)
{
    if (row < 0 || row >= m_rows.size()) {
        Show_NSLog_Message(QStringLiteral("Column list: no row %1 to change").arg(row));
        return;
    }
    m_rows[row].State = state;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void Column_Choice_List::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// A table has no child rows, so a valid parent must report 0, as Qt's item models expect.
int Column_Choice_List::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int Column_Choice_List::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

QVariant Column_Choice_List::data(const QModelIndex &index, int role) const
{
    // The row test covers an index kept from before the list got shorter, for which at() would be
    // out of range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ColumnChoiceRow &r = m_rows.at(index.row());
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return r.State ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return r.Extension;
    return {};
}

bool Column_Choice_List::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    if (index.row() >= m_rows.size()) {
        Show_NSLog_Message(QStringLiteral("Column list: no row %1 to change").arg(index.row()));
        return false;
    }
    // Just Qt::Checked (2) ticks the row; Qt::PartiallyChecked (1) and Qt::Unchecked (0) clear it.
    // setTicked sends the signal.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags Column_Choice_List::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Qt::ItemIsEditable is left out, so a title cannot be typed over.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant Column_Choice_List::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? m_tickTitle : m_nameTitle;
}

// Tag list ----------------------------------------------------------------------------

Column_Tag_List::Column_Tag_List(QObject *parent) : QAbstractTableModel(parent) {}

// An unknown key gives an empty string just as a missing row does, so a misspelt key goes
// unnoticed.
QString Column_Tag_List::valueOf(int index, const QString &key) const
{
    if (index < 0 || index >= m_rows.size())
        return QString();
    const ColumnTagRow &r = m_rows.at(index);
    if (key == QLatin1String("Number"))
        return r.Number;
    if (key == QLatin1String("Message"))
        return r.Message;
    if (key == QLatin1String("Date"))
        return r.Date;
    return QString();
}

void Column_Tag_List::setTitles(const QStringList &titles)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(titles.size());
    // k counts from 1 while titles count from 0: {"Mobile", " Name "} gives the rows "1",
    // "Mobile", "<COL-1>" and "2", "Name", "<COL-2>".
    for (int k = 1; k <= titles.size(); ++k)
        m_rows.append(ColumnTagRow{QString::number(k), Trim_Str(titles.at(k - 1)), Column_Tag(k)});
    endResetModel();
}

void Column_Tag_List::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int Column_Tag_List::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int Column_Tag_List::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant Column_Tag_List::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const ColumnTagRow &r = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return r.Number;
    case 1: return r.Message;
    case 2: return r.Date;
    default: return {};
    }
}

QVariant Column_Tag_List::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Column");
    case 1: return QStringLiteral("Title");
    case 2: return QStringLiteral("Tag");
    default: return {};
    }
}
