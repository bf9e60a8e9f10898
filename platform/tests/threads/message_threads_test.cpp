// Messages posted from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "vornplat/handles.h"
#include "vornplat/message.h"

namespace {

using vp::Message;
using vp::WindowId;

// Records what it receives and notices being entered by two threads at once. It takes no
// lock of its own: the platform promises one delivery at a time per window.
class Recorder : public vp::MessageReceiver {
  public:
    void Receive(const Message& m) override {
        // exchange returns the old value, so true means that another thread is still inside
        // Receive. The finding is kept in a second flag because busy_ is cleared again by
        // whichever thread leaves first.
        if (busy_.exchange(true)) overlapped_.store(true);
        received.push_back(m);
        busy_.store(false);
    }
    bool Overlapped() const { return overlapped_.load(); }
    std::vector<Message> received;

  private:
    std::atomic<bool> busy_{false};
    std::atomic<bool> overlapped_{false};
};

TEST(MessageThreads, EachArrivesOnceInEveryPostersOrder) {
    constexpr int kPosters = 6, kEach = 3000, kWindows = 2;
    Recorder recorders[kWindows];
    WindowId ids[kWindows];
    for (int w = 0; w < kWindows; ++w) ids[w] = vp::WindowRegister(&recorders[w]);
    std::atomic<int> failures{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                // Each poster alternates between the windows: poster 1 sends 0, 2, 4 and so on to
                // window 1, and 1, 3, 5 to window 0. Within one window a poster's numbers
                // therefore rise in steps of two.
                WindowId id = ids[(p + i) % kWindows];
                if (!vp::PostMessage(id, vp::kWmUser + 101, p, i)) failures.fetch_add(1);
            }
        });
    }
    for (std::thread& t : posters) t.join();
    EXPECT_EQ(failures.load(), 0);
    for (int w = 0; w < kWindows; ++w) {
        // Deliveries have to be over before received is read, as the recorder has no lock.
        ASSERT_TRUE(vp::WindowUnregister(ids[w]));
        const Recorder& r = recorders[w];
        EXPECT_FALSE(r.Overlapped());
        // 6 * 3000 / 2 = 9000 messages for each window. Together with the order check below this
        // rules out both lost and repeated messages.
        EXPECT_EQ(r.received.size(), std::size_t(kPosters * kEach / kWindows));
        std::map<std::intptr_t, std::intptr_t> last; // poster -> last sequence seen
        for (const Message& m : r.received) {
            EXPECT_EQ(m.window, ids[w]);
            auto it = last.find(m.wParam);
            if (it != last.end()) {
                // Strictly increasing: no message twice, none out of its poster's order.
                EXPECT_GT(m.lParam, it->second) << "poster " << m.wParam;
                it->second = m.lParam;
            } else {
                last.emplace(m.wParam, m.lParam);
            }
        }
    }
}

// Counts deliveries and fails when one arrives after its window was unregistered.
class Watcher : public vp::MessageReceiver {
  public:
    // A delivery that finds gone already set is counted as late. The yield at the end stretches
    // each delivery, so that an unregister is more likely to fall in the middle of one.
    void Receive(const Message&) override {
        if (gone.load()) late.fetch_add(1);
        count.fetch_add(1);
        std::this_thread::yield();
    }
    std::atomic<bool> gone{false};
    std::atomic<int> late{0};
    std::atomic<int> count{0};
};

TEST(MessageThreads, UnregisterWaitsForTheDeliveryUnderWay) {
    for (int round = 0; round < 20; ++round) {
        Watcher watcher;
        WindowId id = vp::WindowRegister(&watcher);
        std::atomic<bool> stop{false};
        std::vector<std::thread> posters;
        for (int p = 0; p < 3; ++p) {
            posters.emplace_back([&] {
                // Ends at stop or at the first refused post, which is what the posters can expect
                // once the window is gone.
                while (!stop.load() && vp::PostMessage(id, 1, 0, 0)) {
                }
            });
        }
        while (watcher.count.load() < 50) std::this_thread::yield();
        ASSERT_TRUE(vp::WindowUnregister(id));
        // Set only after WindowUnregister has returned. Setting it earlier would count deliveries
        // as late that are still allowed.
        watcher.gone.store(true);
        stop.store(true);
        // The posters refer to this round's watcher and stop flag, so they must end before the
        // round does.
        for (std::thread& t : posters) t.join();
        EXPECT_EQ(watcher.late.load(), 0);
    }
}

TEST(MessageThreads, QueueHandsMessagesToAnotherThread) {
    vp::MessageQueue queue;
    // The queue is itself the window's receiver: posted messages are stored in it until Take
    // fetches them.
    WindowId id = vp::WindowRegister(&queue);
    constexpr int kCount = 500;
    std::thread taker([&] {
        for (int i = 0; i < kCount; ++i) {
            Message m;
            ASSERT_TRUE(queue.Take(&m, vp::kInfinite));
            // With a single poster the numbers must come out exactly as they went in, 0 to 499. A
            // failed assertion here ends only the taker, not the test.
            ASSERT_EQ(m.lParam, i);
        }
    });
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(vp::PostMessage(id, 5, 0, i));
    taker.join();
    EXPECT_EQ(queue.Size(), 0u);
    vp::WindowUnregister(id);
}

} // namespace
