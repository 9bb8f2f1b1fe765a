// Long lists are freed on the program's release worker, in order, without
// the caller waiting for them.
#include "core/Background_Release.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

struct Freed {
    std::atomic<bool> gate{false}; // freeing waits until it opens
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
};

// Slow to free, like a million rows; notes where and in which order it was
// freed.
class Slow_List {
public:
    Slow_List(Freed &freed, int id) : m_freed(&freed), m_id(id) {}
    Slow_List(Slow_List &&other) noexcept : m_freed(std::exchange(other.m_freed, nullptr)), m_id(other.m_id) {}
    ~Slow_List()
    {
        if (!m_freed)
            return;
        const auto limit = steady_clock::now() + seconds(10);
        while (!m_freed->gate.load() && steady_clock::now() < limit)
            std::this_thread::sleep_for(milliseconds(1));
        std::lock_guard<std::mutex> lock(m_freed->mutex);
        m_freed->order.push_back(m_id);
        m_freed->threads.push_back(std::this_thread::get_id());
    }

private:
    Freed *m_freed;
    int m_id;
};

} // namespace

TEST(BackgroundRelease, ListsAreFreedElsewhereInOrderAndTheCallerGoesOn)
{
    Freed freed;
    for (int id = 1; id <= 3; ++id)
        Release_In_Background(Slow_List(freed, id));
    {
        std::lock_guard<std::mutex> lock(freed.mutex);
        EXPECT_TRUE(freed.order.empty()) << "the caller waited for a list to be freed";
    }
    freed.gate = true;
    const auto limit = steady_clock::now() + seconds(30);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(freed.mutex);
            if (freed.order.size() == 3)
                break;
        }
        ASSERT_LT(steady_clock::now(), limit);
        std::this_thread::sleep_for(milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(freed.mutex);
    EXPECT_EQ(freed.order, (std::vector<int>{1, 2, 3}));
    for (const std::thread::id &t : freed.threads)
        EXPECT_NE(t, std::this_thread::get_id());
}
