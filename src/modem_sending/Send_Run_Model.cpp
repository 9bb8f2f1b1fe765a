#include "modem_sending/Send_Run_Model.h"

#include "core/Shared_Functions.h"
#include "platform/MainThread.h"

#include <algorithm>

Send_Run_Model::Send_Run_Model(QObject *parent) : QAbstractTableModel(parent) {}

const QStringList &Send_Run_Model::Column_Identifiers()
{
    static const QStringList ids{QStringLiteral("Number"), QStringLiteral("Message"), QStringLiteral("Use Port"),
                                 QStringLiteral("Current Status"), QStringLiteral("Status")};
    return ids;
}

void Send_Run_Model::Set_Run(Send_Run *run)
{
    beginResetModel();
    m_run = run;
    // Rows the new run already holds come in as one insert at the next Flush.
    m_rows = 0;
    {
        std::lock_guard<std::mutex> lk(m_pending);
        // m_posted stays as it is: a Flush still queued will clear it, and clearing it here would
        // let a second one be queued.
        m_first = m_last = -1;
        m_state_dirty = false;
    }
    endResetModel();
}

int Send_Run_Model::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int Send_Run_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Column_Identifiers().size());
}

QVariant Send_Run_Model::data(const QModelIndex &index, int role) const
{
    if (!m_run || !index.isValid() || index.row() >= m_rows || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return m_run->Get_Item_Text(index.row(), Column_Identifiers().value(index.column()));
}

QVariant Send_Run_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Column_Identifiers().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags Send_Run_Model::flags(const QModelIndex &index) const
{
    // Cells are shown, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void Send_Run_Model::Post()
{
    // Called with m_pending held.
    if (m_posted)
        return;
    m_posted = true;
    platform::postToMainThread(this, [this] { Flush(); });
}

void Send_Run_Model::Rows_Changed(int first, int last)
{
    std::lock_guard<std::mutex> lk(m_pending);
    // The marks merge into one span: 5..5 and then 2..3 give 2..5, so row 4 is refreshed too. -1
    // means no mark.
    m_first = m_first < 0 ? first : std::min(m_first, first);
    m_last = std::max(m_last, last);
    Post();
}

void Send_Run_Model::State_Changed()
{
    std::lock_guard<std::mutex> lk(m_pending);
    m_state_dirty = true;
    Post();
}

void Send_Run_Model::Flush()
{
    int first = -1, last = -1;
    bool state = false;
    {
        std::lock_guard<std::mutex> lk(m_pending);
        first = m_first;
        last = m_last;
        state = m_state_dirty;
        m_first = m_last = -1;
        m_state_dirty = false;
        // Cleared together with the marks, so a report arriving after this block queues a new
        // Flush.
        m_posted = false;
    }
    ++m_flushes;
    if (!m_run)
        return;
    const int n = m_run->Row_Count();
    if (n > m_rows) {
        // With m_rows 3 and n 5, rows 3..4 are inserted; m_rows must change between begin and end.
        beginInsertRows(QModelIndex(), m_rows, n - 1);
        m_rows = n;
        endInsertRows();
    }
    if (first >= 0 && first < m_rows) {
        last = std::min(last, m_rows - 1);
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
    if (state)
        emit stateRefreshed();
}

void Send_Run_Model::Show_Message(const QString &text) { Show_MessageBox(text); }

bool Send_Run_Model::Ask_Yes_No(const QString &text) { return Show_YES_NO_MessageBox(text); }

void Send_Run_Model::Close_Window()
{
    platform::postToMainThread(this, [this] { emit closeRequested(); });
}

void Send_Run_Model::Select_Row(int row)
{
    platform::postToMainThread(this, [this, row] {
        Flush(); // the row must be in the table first
        if (row < m_rows)
            emit rowSelectRequested(row);
    });
}
