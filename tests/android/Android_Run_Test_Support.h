#pragma once
// For the Android run tests: a recording stand-in for the run's window, the
// messages the companion app would send for what the stand-in phone saw,
// and the sent-items file read back.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

#include "android/Android_Run.h"
#include "core/Globals.h"
#include "records/Record_Files.h"
#include "support/Fake_Phone.h"

using Sent_Pair = QPair<QString, QString>; // number, text

// Every message the companion app sends, start by start; a start whose
// answer shows a failure sends nothing.
inline QList<Sent_Pair> Phone_Sent(const testsupport::Fake_Phone &phone)
{
    QList<Sent_Pair> out;
    for (const testsupport::App_Start &s : phone.starts())
        out += s.messages();
    return out;
}

// The records of the Android sent-items file: (number, message), every
// status checked to be empty and every date to be `date`.
inline QList<Sent_Pair> Recorded(const QString &date = QStringLiteral("01/02/2024"), bool *formatOk = nullptr)
{
    QList<Sent_Pair> out;
    bool ok = true;
    for (const SentItemRow &r : Read_Sent_Items_File(Sent_Item_Path_Android)) {
        ok = ok && r.Status.isEmpty() && r.Date == date;
        out.append({r.Number, r.Message});
    }
    if (formatOk)
        *formatOk = ok;
    return out;
}

class Recording_Run_Window : public Android_Run_Observer {
public:
    // Answers to the two storage questions (default: Cancel).
    std::function<int()> singleShotAnswer = [] { return 0; };
    std::function<int(bool &skip)> oneByOneAnswer = [](bool &skip) {
        skip = false;
        return 0;
    };
    // Runs at every sheet change and row selection (on the run's thread).
    std::function<void(const One_By_One_View &)> onView;
    std::function<void(int row)> onSelect;

    void Show_Single_Shot_Sheet(int total) override { event(QStringLiteral("single-shot sheet %1").arg(total)); }
    void Single_Shot_Status(const QString &text) override { event(QStringLiteral("single-shot status ") + text); }
    void Hide_Single_Shot_Sheet() override { event(QStringLiteral("single-shot sheet closed")); }
    void Show_One_By_One_Sheet(const One_By_One_View &v) override
    {
        event(QStringLiteral("one-by-one sheet %1").arg(v.total));
        One_By_One_Sheet(v);
    }
    void One_By_One_Sheet(const One_By_One_View &v) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_views << v;
        }
        if (onView)
            onView(v);
    }
    void Hide_One_By_One_Sheet() override { event(QStringLiteral("one-by-one sheet closed")); }
    void Progress(bool running) override { event(running ? QStringLiteral("progress on") : QStringLiteral("progress off")); }
    void Select_Row(int row) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_selected << row;
        }
        if (onSelect)
            onSelect(row);
    }
    int Ask_Single_Shot_Storage() override
    {
        event(QStringLiteral("single-shot question"));
        return singleShotAnswer();
    }
    int Ask_One_By_One_Storage(bool &skip) override
    {
        event(QStringLiteral("one-by-one question"));
        return oneByOneAnswer(skip);
    }
    void Hand_Over_To_One_By_One() override { event(QStringLiteral("hand over")); }
    void Show_Message(const QString &text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages << text;
    }

    QStringList events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    QStringList messages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }
    QList<One_By_One_View> views() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_views;
    }
    QList<int> selected() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_selected;
    }
    // The texts the number line showed, each once, in order.
    QStringList numberTexts() const
    {
        QStringList out;
        for (const One_By_One_View &v : views())
            if (!v.number_text.isEmpty() && (out.isEmpty() || out.last() != v.number_text))
                out << v.number_text;
        return out;
    }
    // The pause texts shown, in order (the countdown's steps).
    QStringList pauseTexts() const
    {
        QStringList out;
        for (const One_By_One_View &v : views())
            if (!v.pause_text.isEmpty() && (out.isEmpty() || out.last() != v.pause_text))
                out << v.pause_text;
        return out;
    }

private:
    void event(const QString &e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << e;
    }
    mutable std::mutex m_mutex;
    QStringList m_events, m_messages;
    QList<One_By_One_View> m_views;
    QList<int> m_selected;
};
