// Window ids, posting and the message queue, on one thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "vornplat/handles.h"
#include "vornplat/message.h"

namespace {

using vp::Message;
using vp::WindowId;

TEST(Windows, IdsAreSmallAndNeverReused) {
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

TEST(Windows, IdsRunOutAfterTheLastSixteenBitOne) {
    // In a child, so that the spent ids do not starve the other tests of this process.
    EXPECT_EXIT(
        {
            vp::MessageQueue queue;
            WindowId last = 0;
            for (;;) {
                WindowId id = vp::WindowRegister(&queue);
                if (id == 0) break;
                if (id <= last) std::exit(2);
                last = id;
            }
            std::exit(last == 0xFFFF && vp::LastError() == vp::kErrNotEnoughMemory ? 0 : 1);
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
