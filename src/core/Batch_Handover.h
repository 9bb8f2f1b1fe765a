#pragma once
// A worker's hand-over of batches to the main thread with a bound on how many
// wait there, so the main thread turns (repaints, serves input) between them
// and a fast reader never floods it. The file loads hand their rows over this
// way.
#include <QSemaphore>
#include <atomic>
#include <functional>

// Worker thread: waits for one of `freeBatches` (polling `stop`), then queues fn on
// the main thread; the slot is given back once fn has run there. False, with
// nothing queued, when stop rose first. fn must keep the owner of `freeBatches`
// alive (capture it).
bool Hand_To_Main_Thread(QSemaphore &freeBatches, const std::atomic<int> &stop, std::function<void()> fn);
