#pragma once
// One job at a time on a window's worker (the Android windows' adb work
// behind their please-wait sheets).
#include <exception>
#include <functional>

#include "core/Text_Functions.h"
#include "platform/Worker.h"

// False (and nothing started) while the worker's last job runs. An exception
// the job throws is logged.
inline bool Start_Android_Job(platform::Worker &worker, std::function<void()> work)
{
    return worker.startIfIdle([work = std::move(work)] {
        try {
            work();
        } catch (const std::exception &e) {
            Show_NSLog_Message(QStringLiteral("Android job: %1").arg(QString::fromUtf8(e.what())));
        }
    });
}
