#pragma once
// A stand-in modem engine and run observer for the run's tests and benchmark:
// every call is recorded, replies come from settable rules.
#include "modem_sending/Send_Engine.h"
#include "modem_sending/Send_Run.h"

#include <QStringList>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A copy with a list block of its own. A plain copy shares the block, and
// the recording thread's next append may then grow it in place while the
// reader's copy is being released: a race the thread sanitizer rightly sees.
inline QStringList Own_Copy(const QStringList &list)
{
    QStringList copy;
    copy.reserve(list.size());
    for (const QString &s : list)
        copy << s;
    return copy;
}

class Stand_In_Engine final : public Send_Engine {
public:
    bool open_fails = false;
    bool answers = true;
    bool prepare_ok = true;
    QStringList silent_paths;     // ports that do not answer the liveness check
    QStringList unopenable_paths; // ports that cannot be taken
    std::chrono::microseconds send_time{0};
    // (number, index of this engine's send) -> (dialogue ran, status)
    std::function<std::pair<bool, QString>(const QString &, int)> reply;

    int OpenSerialPort(const QString &path) override
    {
        std::lock_guard<std::mutex> lk(m);
        opened_paths << path;
        current_path = path;
        return open_fails || unopenable_paths.contains(path) ? -1 : 7;
    }
    void CloseSerialPort(int) override {}
    bool Port_Is_Open() override { return attached.load(); }
    void initPort_with_decp(const QString &, int &fd) override
    {
        attached = true;
        fd = 9;
    }
    void Set_Read_Timeout(double) override {}
    bool Check_Connection(int) override
    {
        std::lock_guard<std::mutex> lk(m);
        return answers && !silent_paths.contains(current_path);
    }
    void Close_And_Detach() override { attached = false; }
    void Set_Port_Name(const QString &path) override
    {
        std::lock_guard<std::mutex> lk(m);
        port_name = path;
    }
    bool Prepare_Modem_For_PDU_SMS(int) override { return prepare_ok; }
    bool Prepare_Modem_For_Text_SMS(int) override { return prepare_ok; }
    bool Send_PDU_SMS(int, const QString &number, const QString &message, const QString &smsc, bool, bool,
                      QString &status, const QString &) override
    {
        return Send(number, message, smsc, status);
    }
    bool Send_Text_SMS(int, const QString &number, const QString &message, const QString &smsc, bool, bool,
                       const QString &, QString &status, const QString &) override
    {
        text_mode = true;
        return Send(number, message, smsc, status);
    }

    QStringList sent() const
    {
        std::lock_guard<std::mutex> lk(m);
        return Own_Copy(sent_numbers);
    }
    QStringList messages() const
    {
        std::lock_guard<std::mutex> lk(m);
        return Own_Copy(sent_messages);
    }
    QStringList opened() const
    {
        std::lock_guard<std::mutex> lk(m);
        return Own_Copy(opened_paths);
    }

    std::atomic<bool> attached{false};
    std::atomic<bool> text_mode{false};
    QString port_name;
    QString last_smsc;
    QString current_path;

private:
    bool Send(const QString &number, const QString &message, const QString &smsc, QString &status)
    {
        int index = 0;
        {
            std::lock_guard<std::mutex> lk(m);
            index = static_cast<int>(sent_numbers.size());
            sent_numbers << number;
            sent_messages << message;
            last_smsc = smsc;
        }
        if (send_time.count() > 0)
            std::this_thread::sleep_for(send_time);
        if (reply) {
            auto r = reply(number, index);
            status = r.second;
            return r.first;
        }
        status = QStringLiteral("Message sent successfully.");
        return true;
    }

    mutable std::mutex m;
    QStringList sent_numbers, sent_messages, opened_paths;
};

class Recording_Observer final : public Send_Run_Observer {
public:
    Send_Run *run = nullptr;
    std::deque<bool> answers; // for questions; Yes when none is queued
    std::function<void()> on_state;

    void Rows_Changed(int first, int last) override
    {
        rows_changed.fetch_add(last - first + 1);
    }
    void State_Changed() override
    {
        if (run) {
            // Read and record in one step, so texts are kept in the order the run set them.
            std::lock_guard<std::mutex> lk(m);
            const QString pause = run->View().pause_text;
            if (pause_texts.isEmpty() || pause_texts.back() != pause)
                pause_texts << pause;
        }
        if (on_state)
            on_state();
    }
    void Show_Message(const QString &text) override
    {
        std::lock_guard<std::mutex> lk(m);
        messages << text;
    }
    bool Ask_Yes_No(const QString &text) override
    {
        std::lock_guard<std::mutex> lk(m);
        questions << text;
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Close_Window() override { closes.fetch_add(1); }

    QStringList Messages() const
    {
        std::lock_guard<std::mutex> lk(m);
        return Own_Copy(messages);
    }
    QStringList Questions() const
    {
        std::lock_guard<std::mutex> lk(m);
        return Own_Copy(questions);
    }
    QStringList Pause_Texts() const
    {
        std::lock_guard<std::mutex> lk(m);
        return Own_Copy(pause_texts);
    }

    std::atomic<int> rows_changed{0};
    std::atomic<int> closes{0};

private:
    mutable std::mutex m;
    QStringList messages, questions, pause_texts;
};
