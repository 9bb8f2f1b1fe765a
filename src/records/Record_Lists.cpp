#include "records/Record_Lists.h"

#include "core/Background_Release.h"
#include "core/Text_Functions.h"

#include <utility>

namespace {

// A long list is freed on a worker: a million rows take a good part of a
// second to free, and Clear all must not hold the window for it.
template <typename T>
void Release_Elsewhere(T &&rows, size_t count)
{
    if (count < 10000) {
        T gone = std::move(rows);
        return;
    }
    Release_In_Background(std::move(rows));
}

// One line in the table; the whole text in the tool tip.
QString One_Line(QString text)
{
    // A CR LF pair ends up as one arrow sign, since the line feed is replaced and the carriage
    // return dropped.
    text.replace(QLatin1Char('\n'), QChar(0x21B5));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

// Sent_Item_List -----------------------------------------------------------------

Sent_Item_List::Sent_Item_List(QObject *parent) : QAbstractTableModel(parent) {}

// The order must match the column cases in data() and Status_Column.
const QStringList &Sent_Item_List::columnIdentifiers()
{
    static const QStringList cols{QStringLiteral("Number"), QStringLiteral("Message"), QStringLiteral("Date"),
                                  QStringLiteral("Status")};
    return cols;
}

void Sent_Item_List::append(std::vector<Sent_Item_Entry> &&rows)
{
    if (rows.empty())
        return;
    // Qt wants the last index inclusive: 50 rows added to 1000 are announced as 1000 to 1049.
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    for (Sent_Item_Entry &e : rows)
        m_rows.push_back(std::move(e));
    endInsertRows();
    rows.clear();
}

void Sent_Item_List::removeFlagged(const std::vector<char> &drop)
{
    beginResetModel();
    m_rows.remove_flagged(drop, [](const Sent_Item_Entry &) {});
    endResetModel();
}

void Sent_Item_List::clear()
{
    beginResetModel();
    // The size is read before the move, as the moved-from store need not report it any more.
    const size_t n = m_rows.size();
    Release_Elsewhere(std::move(m_rows), n);
    endResetModel();
}

// One entry per row in list order, repeats included, so index i belongs to row i.
QStringList Sent_Item_List::statuses() const
{
    QStringList out;
    out.reserve(count());
    for (size_t i = 0; i < m_rows.size(); ++i)
        out.append(m_rows[i].Status);
    return out;
}

int Sent_Item_List::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int Sent_Item_List::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

QVariant Sent_Item_List::data(const QModelIndex &index, int role) const
{
    // Rows are checked here because at() indexes the store without a check of its own.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || index.row() < 0 || index.row() >= count())
        return {};
    const Sent_Item_Entry &e = at(index.row());
    switch (index.column()) {
    case 0: return e.Number();
    case 1: return role == Qt::DisplayRole ? One_Line(e.Message()) : e.Message();
    case 2: return e.Date;
    case 3: return e.Status;
    default: return {};
    }
}

QVariant Sent_Item_List::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return columnIdentifiers().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Text_Row_Index --------------------------------------------------------------------

quint64 Text_Row_Index::Hash_Of(QStringView text)
{
    // Never 0, so that a slot's hash alone never looks like an empty slot's.
    const quint64 h = qHash(text, size_t(0x9E3779B97F4A7C15ULL));
    return h ? h : 1;
}

void Text_Row_Index::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    // The size starts at 1024 and doubles, staying a power of two so that size - 1 works as a
    // mask. Each slot is inserted afresh because its home position depends on that mask.
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    m_used = 0;
    for (const Slot &s : old)
        if (s.rowPlusOne)
            insert(s);
}

void Text_Row_Index::insert(Slot s)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(s.hash) & mask;
    // Linear probing to the next empty slot. The loop ends because add() keeps at least half the
    // slots empty.
    while (m_slots[i].rowPlusOne)
        i = (i + 1) & mask;
    m_slots[i] = s;
    ++m_used;
}

bool Text_Row_Index::contains(QStringView text) const
{
    if (m_slots.empty())
        return false;
    const quint64 h = Hash_Of(text);
    const size_t mask = m_slots.size() - 1;
    // An empty slot proves the text absent, since insert() would have used it. This holds only
    // while no deletion leaves a gap inside a run. Text is fetched only when the full hashes
    // agree.
    for (size_t i = size_t(h) & mask; m_slots[i].rowPlusOne; i = (i + 1) & mask)
        if (m_slots[i].hash == h && QStringView(m_textAt(m_owner, m_slots[i].rowPlusOne - 1)) == text)
            return true;
    return false;
}

void Text_Row_Index::add(size_t row, QStringView text)
{
    // With 1024 slots, the 513th entry makes 1026 and forces a grow; the very first entry does
    // too, as the table starts with no slots.
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    insert({Hash_Of(text), quint32(row + 1)});
}

void Text_Row_Index::remove(size_t row, QStringView text)
{
    if (m_slots.empty())
        return;
    const quint64 h = Hash_Of(text);
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(h) & mask;
    // The slot is matched by row, not by text, because several rows may hold equal texts. The text
    // only gives the starting point, so it must be the one the row was added with.
    while (m_slots[i].rowPlusOne && m_slots[i].rowPlusOne != row + 1)
        i = (i + 1) & mask;
    if (!m_slots[i].rowPlusOne)
        return;
    // Backward-shift deletion keeps every run unbroken.
    size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (!m_slots[j].rowPlusOne)
            break;
        const size_t home = size_t(m_slots[j].hash) & mask;
        // An entry moves into the gap only if its home is not after the gap. With the gap at 5 and
        // an entry at 6, home 5 gives 1 >= 1 and it moves; home 6 gives 0 >= 1 and it stays, as a
        // look-up starting at 6 would miss it at 5.
        if (((j - home) & mask) >= ((j - i) & mask)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_used;
}

// newRow needs an element for every indexed row. Entries marked -1 are dropped, and the table
// keeps its size.
void Text_Row_Index::renumber(const std::vector<qint64> &newRow)
{
    // The hashes are kept: no text is read again.
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.size(), Slot{});
    m_used = 0;
    for (const Slot &s : old)
        if (s.rowPlusOne && newRow[s.rowPlusOne - 1] >= 0)
            insert({s.hash, quint32(newRow[s.rowPlusOne - 1] + 1)});
}

void Text_Row_Index::clear()
{
    std::vector<Slot>().swap(m_slots);
    m_used = 0;
}

// Template_List ---------------------------------------------------------------------

Template_List::Template_List(QObject *parent) : QAbstractTableModel(parent) {}

const QString &Template_List::Text_At(const void *self, size_t row)
{
    const auto *list = static_cast<const Template_List *>(self);
    // During appendUnique the index already knows rows that are not stored yet: with 10 rows
    // stored, row 11 is element 1 of the staged batch.
    if (row < list->m_rows.size())
        return list->m_rows[row];
    return (*list->m_staged)[row - list->m_rows.size()];
}

const QStringList &Template_List::columnIdentifiers()
{
    static const QStringList cols{QStringLiteral("Message")};
    return cols;
}

bool Template_List::Is_Duplicate(const QString &text) const { return m_index.contains(Trim_Str_View(text)); }

void Template_List::append(QString text)
{
    beginInsertRows(QModelIndex(), count(), count());
    appendQuiet(std::move(text));
    endInsertRows();
}

void Template_List::appendQuiet(QString text)
{
    // The index goes first: it needs the size before the push as the row number, and the text
    // before it is moved away.
    m_index.add(m_rows.size(), text);
    m_rows.push_back(std::move(text));
}

int Template_List::appendUnique(std::vector<QString> &&texts)
{
    // The index takes each text as it is accepted (its row still staged), so
    // a later text of the same batch finds it; the rows follow in one
    // insertion the views are told of.
    std::vector<QString> accepted;
    accepted.reserve(texts.size());
    m_staged = &accepted;
    const size_t first = m_rows.size();
    // The texts should come in trimmed: the test trims its argument, but the row and its hash keep
    // the text as given.
    for (QString &t : texts)
        if (!Is_Duplicate(t)) {
            m_index.add(first + accepted.size(), t);
            accepted.push_back(std::move(t));
        }
    m_staged = nullptr;
    texts.clear();
    if (accepted.empty())
        return 0;
    beginInsertRows(QModelIndex(), int(first), int(first + accepted.size()) - 1);
    for (QString &t : accepted)
        m_rows.push_back(std::move(t));
    endInsertRows();
    return int(accepted.size());
}

// An index out of range is ignored. No duplicate test is made here; that is left to the caller.
void Template_List::replaceAt(int index, QString text)
{
    if (index < 0 || index >= count())
        return;
    QString &slot = m_rows[static_cast<size_t>(index)];
    // The old text is needed to find the slot, so this must come before the row is overwritten.
    m_index.remove(size_t(index), slot);
    slot = std::move(text);
    m_index.add(size_t(index), slot);
    const QModelIndex i = this->index(index, 0);
    emit dataChanged(i, i);
}

void Template_List::removeFlagged(const std::vector<char> &drop)
{
    beginResetModel();
    // Maps old rows to new ones: drop flags 0, 1, 0 give 0, -1, 1. Rows past the end of drop count
    // as kept.
    std::vector<qint64> newRow(m_rows.size(), -1);
    qint64 next = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (i >= drop.size() || !drop[i])
            newRow[i] = next++;
    m_rows.remove_flagged(drop, [](const QString &) {});
    m_index.renumber(newRow);
    endResetModel();
}

void Template_List::clear()
{
    beginResetModel();
    const size_t n = m_rows.size();
    Release_Elsewhere(std::move(m_rows), n);
    m_index.clear();
    endResetModel();
}

// The empty reset makes the views read everything again, which they need after appendQuiet.
void Template_List::reloadData()
{
    beginResetModel();
    endResetModel();
}

int Template_List::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

int Template_List::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant Template_List::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || index.row() < 0 || index.row() >= count() ||
        index.column() != 0)
        return {};
    return role == Qt::DisplayRole ? One_Line(at(index.row())) : at(index.row());
}

QVariant Template_List::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return columnIdentifiers().at(0);
    return QAbstractTableModel::headerData(section, orientation, role);
}
