#pragma once
// The run table's model and the run's way to the main thread: every change a
// run thread reports only marks rows or the state dirty; one queued refresh
// at a time turns the marks into dataChanged of the changed rows (inserted
// rows as an insert) and one stateRefreshed for the labels and bars.
#include <QAbstractTableModel>
#include <QStringList>
#include <mutex>

#include "modem_sending/Send_Run.h"

class Send_Run_Model final : public QAbstractTableModel, public Send_Run_Observer {
    Q_OBJECT
public:
    explicit Send_Run_Model(QObject *parent = nullptr);

    // The run shown (null shows nothing); resets the table.
    void Set_Run(Send_Run *run);
    Send_Run *Run() const { return m_run; }
    static const QStringList &Column_Identifiers();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Send_Run_Observer (any thread).
    void Rows_Changed(int first, int last) override;
    void State_Changed() override;
    void Show_Message(const QString &text) override;
    bool Ask_Yes_No(const QString &text) override;
    void Close_Window() override;
    void Select_Row(int row) override;

    // The pending refresh now (main thread).
    void Flush();
    int Flushes() const { return m_flushes; }

signals:
    void stateRefreshed();
    void closeRequested();
    // The table is to show and select this row (after the rows up to it arrived).
    void rowSelectRequested(int row);

private:
    void Post();

    Send_Run *m_run = nullptr;
    int m_rows = 0;
    int m_flushes = 0;
    std::mutex m_pending;
    bool m_posted = false;
    bool m_state_dirty = false;
    int m_first = -1;
    int m_last = -1;
};
