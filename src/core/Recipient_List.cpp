#include "core/Recipient_List.h"

#include "core/Text_Functions.h"

#include <algorithm>

// Number_Index -----------------------------------------------------------------

namespace {

bool packNumber(const QString &text, Number_Index::Slot &key)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 21)
        return false;
    const QChar *p = text.constData();
    const bool plus = p[0] == QLatin1Char('+');
    const qsizetype first = plus ? 1 : 0;
    const qsizetype digits = n - first;
    if (digits < 1 || digits > 20)
        return false;
    quint64 value = 0;
    quint32 twentieth = 0;
    for (qsizetype k = 0; k < digits; ++k) {
        const char16_t c = p[first + k].unicode();
        if (c < u'0' || c > u'9')
            return false;
        if (k < 19)
            value = value * 10 + (c - u'0');
        else
            twentieth = quint32(c - u'0') + 1;
    }
    key.digits = value;
    key.shape = quint32(digits) | (plus ? 0x100u : 0u) | (twentieth << 16);
    return true;
}

inline quint64 mix(const Number_Index::Slot &k)
{
    quint64 z = k.digits + 0x9E3779B97F4A7C15ULL * (quint64(k.shape) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

qsizetype Number_Index::find(const Slot &key) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(mix(key)) & mask;
    for (;;) {
        const Slot &s = m_slots[i];
        if (s.shape == 0 || (s.shape == key.shape && s.digits == key.digits))
            return qsizetype(i);
        i = (i + 1) & mask;
    }
}

void Number_Index::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    for (const Slot &s : old)
        if (s.shape != 0)
            m_slots[size_t(find(s))] = s;
}

void Number_Index::add(const QString &number)
{
    Slot k;
    if (!packNumber(number, k)) {
        ++m_other[number];
        return;
    }
    if (size_t(m_used + 1) * 2 > m_slots.size())
        grow();
    Slot &s = m_slots[size_t(find(k))];
    if (s.shape == 0) {
        s = k;
        ++m_used;
    }
    ++s.count;
}

void Number_Index::remove(const QString &number)
{
    Slot k;
    if (!packNumber(number, k)) {
        auto it = m_other.find(number);
        if (it != m_other.end() && --it.value() <= 0)
            m_other.erase(it);
        return;
    }
    if (m_slots.empty())
        return;
    size_t i = size_t(find(k));
    if (m_slots[i].shape == 0 || --m_slots[i].count > 0)
        return;
    // Backward-shift deletion keeps every run unbroken.
    const size_t mask = m_slots.size() - 1;
    size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (m_slots[j].shape == 0)
            break;
        const size_t home = size_t(mix(m_slots[j])) & mask;
        // Move j back to i when its home is not within (i, j].
        if (((j - home) & mask) >= ((j - i) & mask)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot{};
    --m_used;
}

int Number_Index::count(const QString &number) const
{
    Slot k;
    if (!packNumber(number, k))
        return m_other.value(number, 0);
    if (m_slots.empty())
        return 0;
    const Slot &s = m_slots[size_t(find(k))];
    return s.shape == 0 ? 0 : int(s.count);
}

void Number_Index::clear()
{
    std::vector<Slot>().swap(m_slots);
    m_used = 0;
    m_other.clear();
}

// Removing rows ---------------------------------------------------------------

namespace {

// Marks the store positions of the valid view indices; false when none is.
template <typename ToStore>
bool markRows(const QList<int> &indices, size_t size, ToStore toStore, std::vector<char> &drop)
{
    drop.assign(size, 0);
    bool any = false;
    for (int i : indices)
        if (i >= 0 && size_t(i) < size) {
            drop[toStore(i)] = 1;
            any = true;
        }
    return any;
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
    for (size_t i = m_rows.size(); i-- > 0;)
        out.append(m_rows[i]);
    return out;
}

void RecipientList::addAtTop(RecipientRow row)
{
    m_numbers.add(row.Number);
    m_rows.push_back(std::move(row));
}

void RecipientList::replaceAt(int index, RecipientRow row)
{
    if (index < 0 || index >= count())
        return;
    RecipientRow &slot = m_rows[storeIndex(index)];
    if (slot.Number != row.Number) {
        m_numbers.remove(slot.Number);
        m_numbers.add(row.Number);
    }
    slot = std::move(row);
}

void RecipientList::removeAt(QList<int> indices)
{
    if (indices.isEmpty() || m_rows.empty())
        return;
    std::vector<char> drop;
    if (!markRows(indices, m_rows.size(), [this](int i) { return storeIndex(i); }, drop))
        return;
    m_rows.remove_flagged(drop, [this](const RecipientRow &r) { m_numbers.remove(r.Number); });
}

void RecipientList::clear()
{
    m_rows.clear();
    m_numbers.clear();
}

RecipientList::Taken_Rows RecipientList::takeAll()
{
    Taken_Rows taken{std::move(m_rows), std::move(m_numbers)};
    m_rows = {};
    m_numbers = {};
    return taken;
}

void RecipientList::restore(Taken_Rows &&taken)
{
    m_rows = std::move(taken.rows);
    m_numbers = std::move(taken.numbers);
    taken = {};
}

void RecipientList::reloadData()
{
    beginResetModel();
    endResetModel();
}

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
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ExclusionList ---------------------------------------------------------------

ExclusionList::ExclusionList(QObject *parent, QString columnTitle)
    : QAbstractTableModel(parent), m_columnTitle(std::move(columnTitle))
{
}

void ExclusionList::append(ExclusionRow row)
{
    m_numbers.add(row.Number);
    m_rows.push_back(std::move(row));
}

void ExclusionList::appendShown(ExclusionRow row)
{
    const int at = count();
    beginInsertRows(QModelIndex(), at, at);
    append(std::move(row));
    endInsertRows();
}

void ExclusionList::replaceAt(int index, ExclusionRow row)
{
    if (index < 0 || index >= count())
        return;
    ExclusionRow &slot = m_rows[size_t(index)];
    if (slot.Number != row.Number) {
        m_numbers.remove(slot.Number);
        m_numbers.add(row.Number);
    }
    slot = std::move(row);
    emit dataChanged(this->index(index, 0), this->index(index, 0));
}

void ExclusionList::removeAt(QList<int> indices)
{
    if (indices.isEmpty() || m_rows.empty())
        return;
    std::vector<char> drop;
    if (!markRows(indices, m_rows.size(), [](int i) { return size_t(i); }, drop))
        return;
    beginResetModel();
    m_rows.remove_flagged(drop, [this](const ExclusionRow &r) { m_numbers.remove(r.Number); });
    endResetModel();
}

void ExclusionList::clear()
{
    m_rows.clear();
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
        return m_columnTitle;
    return QAbstractTableModel::headerData(section, orientation, role);
}
