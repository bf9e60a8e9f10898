// Window ids, posting and the message queue, on one thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "vornplat/handles.h"
#include "vornplat/message.h"

namespace {

using vp::Message;
using vp::WindowId;

TEST(Windows, IdsAreSmallAndNotReusedAtOnce) {
    vp::MessageQueue queue;
    std::vector<WindowId> seen;
    for (int i = 0; i < 5; ++i) {
        WindowId id = vp::WindowRegister(&queue);
        ASSERT_NE(id, 0u);
        EXPECT_LT(id, 0x10000u);
        for (WindowId old : seen) EXPECT_NE(id, old);
        seen.push_back(id);
        EXPECT_TRUE(vp::WindowUnregister(id));
    }
    vp::SetLastError(0);
    EXPECT_FALSE(vp::WindowUnregister(seen[0]));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidWindow);
    EXPECT_EQ(vp::WindowRegister(nullptr), 0u);
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
}

// Many more windows than ids come and go (each plot window and dialog takes one): the ids stay
// below 0x10000, a freed one comes again once the turn has gone round, and registration fails
// only while all 65535 are registered at once.
TEST(Windows, IdsComeRoundAgainAndRunOutOnlyWhenAllAreRegistered) {
    // In a child, so that the ids held do not starve the other tests of this process.
    EXPECT_EXIT(
        {
            vp::MessageQueue queue;
            for (int i = 0; i < 70000; ++i) {
                WindowId id = vp::WindowRegister(&queue);
                if (id == 0 || id >= 0x10000) std::exit(1);
                vp::WindowUnregister(id);
            }
            std::set<WindowId> held;
            for (WindowId id; (id = vp::WindowRegister(&queue)) != 0;)
                if (id >= 0x10000 || !held.insert(id).second) std::exit(2);
            if (held.size() != 0xFFFF || vp::LastError() != vp::kErrNotEnoughMemory) std::exit(3);
            vp::WindowUnregister(1234);
            std::exit(vp::WindowRegister(&queue) == 1234 ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// Unregisters its own window from Receive, and tries to take a new id while the delivery is
// still under way.
class Leaver : public vp::MessageReceiver {
  public:
    explicit Leaver(vp::MessageQueue* others) : others_(others) {}
    void Receive(const Message& m) override {
        vp::WindowUnregister(m.window);
        during = vp::WindowRegister(others_);
    }
    WindowId during = 1;

  private:
    vp::MessageQueue* others_;
};

// An id whose former receiver is still being handed a message is not given to another window.
TEST(Windows, AnIdIsNotReusedWhileADeliveryToItIsUnderWay) {
    EXPECT_EXIT(
        {
            vp::MessageQueue others;
            Leaver leaver(&others);
            WindowId mine = vp::WindowRegister(&leaver);
            while (vp::WindowRegister(&others) != 0) {
            }
            if (!vp::PostMessage(mine, 1, 0, 0) || leaver.during != 0) std::exit(1);
            std::exit(vp::WindowRegister(&others) == mine ? 0 : 2); // free once it ended
        },
        testing::ExitedWithCode(0), "");
}

TEST(Messages, ArriveOnceInOrderAndOnlyWhileRegistered) {
    vp::MessageQueue queue;
    WindowId id = vp::WindowRegister(&queue);
    ASSERT_NE(id, 0u);
    const std::intptr_t big = std::intptr_t(0x7FFF12345678LL); // a 64-bit pointer survives
    for (std::uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(vp::PostMessage(id, vp::kWmUser + 101, std::intptr_t(i), big + i));
    EXPECT_EQ(queue.Size(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i) {
        Message m;
        ASSERT_TRUE(queue.Take(&m, 0));
        EXPECT_EQ(m.window, id);
        EXPECT_EQ(m.message, vp::kWmUser + 101);
        EXPECT_EQ(m.wParam, std::intptr_t(i));
        EXPECT_EQ(m.lParam, big + i);
    }
    Message m;
    std::uint64_t start = vp::TickCount64();
    EXPECT_FALSE(queue.Take(&m, 30));
    EXPECT_GE(vp::TickCount64() - start, 30u);

    ASSERT_TRUE(vp::WindowUnregister(id));
    for (WindowId bad : {id, WindowId(0), WindowId(0xFFFF), WindowId(0x10000)}) {
        vp::SetLastError(0);
        EXPECT_FALSE(vp::PostMessage(bad, 1, 0, 0)) << bad;
        EXPECT_EQ(vp::LastError(), vp::kErrInvalidWindow);
    }
    EXPECT_EQ(queue.Size(), 0u);
}

// Posts a follow-up to its own window for the first message, then records.
class Echo : public vp::MessageReceiver {
  public:
    void Receive(const Message& m) override {
        if (m.message == 1) vp::PostMessage(m.window, 2, m.wParam, 0);
        inside.push_back(m.message);
        if (m.message == 3) vp::WindowUnregister(m.window);
    }
    std::vector<std::uint32_t> inside;
};

TEST(Messages, ReceiverMayPostToAndUnregisterItsOwnWindow) {
    Echo echo;
    WindowId id = vp::WindowRegister(&echo);
    ASSERT_TRUE(vp::PostMessage(id, 1, 0, 0));
    // The follow-up comes after the message that posted it, not inside it.
    EXPECT_EQ(echo.inside, (std::vector<std::uint32_t>{1, 2}));
    ASSERT_TRUE(vp::PostMessage(id, 3, 0, 0));
    EXPECT_FALSE(vp::PostMessage(id, 4, 0, 0));
    EXPECT_EQ(echo.inside, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_FALSE(vp::WindowUnregister(id));
}

} // namespace
