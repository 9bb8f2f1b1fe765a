#include "core/Exit_Work.h"

#include "core/Globals.h"
#include "core/Shared_Functions.h"
#include "core/Text_Functions.h"
#include "platform/Clock.h"
#include "platform/Serve_Events.h"

#include <QList>
#include <mutex>

namespace {

struct Work {
    int id;
    QString name;
    std::function<void()> stop;
    std::function<bool()> finished;
};

std::mutex g_mutex;
QList<Work> g_work;
int g_nextId = 1;

} // namespace

int Register_Exit_Work(const QString &name, std::function<void()> stop, std::function<bool()> finished)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const int id = g_nextId++;
    g_work.append({id, name, std::move(stop), std::move(finished)});
    return id;
}

void Unregister_Exit_Work(int id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (qsizetype i = 0; i < g_work.size(); ++i)
        if (g_work[i].id == id) {
            g_work.removeAt(i);
            return;
        }
}

bool Stop_All_Work(int timeoutMs)
{
    Stop_SMS_Sending_Now = 1;
    stop_automate_thread = 1;
    stop_automate_thread_gsm = 1;
    QList<Work> work;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        work = g_work;
    }
    for (const Work &w : work)
        if (w.stop)
            w.stop();
    // Workers blocked on a message box get "No" so they can wind down.
    Cancel_Pending_Message_Boxes();
    const auto allFinished = [&work] {
        Cancel_Pending_Message_Boxes();
        for (const Work &w : work)
            if (w.finished && !w.finished())
                return false;
        return true;
    };
    if (platform::serveEventsUntil(allFinished, platform::Clock::scaled(std::chrono::milliseconds(timeoutMs)),
                                   QEventLoop::AllEvents, QStringLiteral("Exit")))
        return true;
    for (const Work &w : work)
        if (w.finished && !w.finished())
            Show_NSLog_Message(QStringLiteral("Exit: %1 did not finish in time").arg(w.name));
    return false;
}
