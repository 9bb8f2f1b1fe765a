#pragma once
// The record of one modem port: named values looked up by key text, in a
// fixed key order (the device list's column identifiers). All values are
// texts except "State", the tick box.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class PortRecord {
public:
    PortRecord() = default;

    bool contains(const QString &key) const { return indexOf(key) >= 0; }
    QVariant value(const QString &key) const
    {
        const int i = indexOf(key);
        return i < 0 ? QVariant() : m_items.at(i).second;
    }
    // The value as text; "" for a missing key.
    QString text(const QString &key) const
    {
        const int i = indexOf(key);
        return i < 0 ? QString() : m_items.at(i).second.toString();
    }
    // Sets a value, appending the key when new (keeps the key order).
    void set(const QString &key, const QVariant &value)
    {
        const int i = indexOf(key);
        if (i < 0)
            m_items.append({key, value});
        else
            m_items[i].second = value;
    }
    QStringList keys() const
    {
        QStringList k;
        for (const auto &item : m_items)
            k << item.first;
        return k;
    }
    int size() const { return static_cast<int>(m_items.size()); }
    bool operator==(const PortRecord &o) const { return m_items == o.m_items; }

private:
    int indexOf(const QString &key) const
    {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i).first == key)
                return i;
        return -1;
    }
    QList<QPair<QString, QVariant>> m_items;
};

// Records are shared objects: the device list's rows and the published
// selection hold the same records, so a tick set in place shows in both.
using PortRecordRef = std::shared_ptr<PortRecord>;
