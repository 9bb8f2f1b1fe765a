#include "core/Batch_Handover.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QTimer>

bool Hand_To_Main_Thread(QSemaphore &freeBatches, const std::atomic<int> &stop, std::function<void()> fn)
{
    while (!freeBatches.tryAcquire(1, 50))
        if (stop.load())
            return false;
    platform::runOnMainThread(
        [&freeBatches, fn = std::move(fn)]() mutable {
            fn();
            // The slot comes back through a timer: a worker faster than the
            // batches it hands over would otherwise keep events queued
            // without a break, and the window's timers (the busy animation
            // among them) would not run.
            QTimer::singleShot(1, QCoreApplication::instance(),
                               [&freeBatches, keep = std::move(fn)] { freeBatches.release(); });
        },
        false);
    return true;
}
