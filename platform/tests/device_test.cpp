// The device layer against the test stand-in libraries, on one thread.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "testutil.h"
#include "vornplat/device.h"
#include "vornplat/handles.h"
#include "vorntestdev.h"

namespace {

using vp::Handle;
namespace td = vorntestdev;

// Unescaped, this is two backslashes, a dot, a backslash and the name.
constexpr const char* kPath = "\\\\.\\vorntestdev";

class DeviceTest : public testing::Test {
  protected:
    vt::ScopedEnv kernelPath_{"VORN_KERNEL_PATH", std::string(VORN_TEST_STANDIN_DIR)};

    // The count starts at 0xFFFFFFFF, so a call that succeeds without writing it cannot pass for
    // "none pending".
    static std::uint32_t PendingCount(Handle device) {
        std::uint32_t count = 0xFFFFFFFFu, bytes = 0;
        EXPECT_TRUE(vp::DeviceControl(device, td::kPendingCount, &count, 4, &bytes, nullptr));
        return count;
    }
    // A failed ASSERT here leaves only this helper; the calling test runs on, with its request
    // still pending.
    static void CompleteOldest(Handle device, std::uint32_t status, std::uint32_t fill) {
        td::CompleteArgs args{status, fill};
        std::uint32_t bytes = 0;
        ASSERT_TRUE(vp::DeviceControl(device, td::kCompleteOldest, &args, sizeof args, &bytes,
                                      nullptr));
    }
    // The string is cut by the returned byte count and not at a terminator, so a wrong count fails
    // the comparison as surely as a wrong name.
    static std::string NameSeen(Handle device) {
        char name[32] = {};
        std::uint32_t bytes = 0;
        EXPECT_TRUE(vp::DeviceControl(device, td::kName, name, sizeof name, &bytes, nullptr));
        return std::string(name, bytes);
    }
};

TEST_F(DeviceTest, PathsThatNothingServesFailWithNotFound) {
    // Each entry spoils the path in its own way: no prefix, no name, an unknown name, forward
    // slashes, another prefix, a climb through folders, a slash or a space inside the name, or a
    // file suffix.
    const char* paths[] = {
        nullptr,          "",     "vorntestdev", "\\\\.\\",   "\\\\.\\vornnothing",
        "//./vorntestdev", "\\\\?\\vorntestdev", "\\\\.\\..\\standin\\vorntestdev",
        "\\\\.\\vorn/testdev", "\\\\.\\vorntestdev.so", "\\\\.\\vorn testdev",
    };
    for (const char* path : paths) {
        // Cleared in each round, since the error left by the round before is the very one expected
        // here.
        vp::SetLastError(0);
        EXPECT_EQ(vp::DeviceOpen(path), vp::kNullHandle) << (path ? path : "(null)");
        EXPECT_EQ(vp::LastError(), vp::kErrNotFound) << (path ? path : "(null)");
    }
}

TEST_F(DeviceTest, NameMatchesWithoutRegardToCaseAndSearchesTheKernelPath) {
    // Empty entries and missing folders before the right one are passed over.
    vt::ScopedEnv path("VORN_KERNEL_PATH",
                       std::string("::/nonexistent/folder:") + VORN_TEST_STANDIN_DIR + ":");
    for (const char* p : {"\\\\.\\VornTestDev", kPath, "\\\\.\\VORNTESTDEV"}) {
        Handle d = vp::DeviceOpen(p);
        ASSERT_NE(d, vp::kNullHandle) << p << " error " << vp::LastError();
        EXPECT_EQ(NameSeen(d), "vorntestdev");
        EXPECT_TRUE(vp::HandleClose(d));
    }
}

TEST_F(DeviceTest, LibraryBesideThePlatformServesWithoutAKernelPath) {
    vt::ScopedEnv none("VORN_KERNEL_PATH", std::nullopt);
    Handle d = vp::DeviceOpen("\\\\.\\VornTestBeside");
    ASSERT_NE(d, vp::kNullHandle) << vp::LastError();
    EXPECT_EQ(NameSeen(d), "vorntestbeside");
    vp::HandleClose(d);
}

TEST_F(DeviceTest, ImmediateRequestCompletesAndSignalsTheEvent) {
    Handle d = vp::DeviceOpen(kPath);
    ASSERT_NE(d, vp::kNullHandle);
    // Starting signalled makes the reset visible wherever a request stays pending.
    Handle event = vp::EventCreate(true, true); // sending resets it
    vp::Overlapped ov;
    ov.event = event;
    std::array<unsigned char, 5> buf = {0, 1, 2, 3, 0xFE};
    std::uint32_t bytes = 0;
    ASSERT_TRUE(vp::DeviceControl(d, td::kIncrement, buf.data(), 5, &bytes, &ov));
    EXPECT_EQ(bytes, 5u);
    EXPECT_EQ(buf, (std::array<unsigned char, 5>{1, 2, 3, 4, 0xFF}));
    // The outcome is reported twice, through the call's own results and through the record, and
    // both must agree.
    EXPECT_EQ(ov.status.load(), 0u);
    EXPECT_EQ(ov.bytes.load(), 5u);
    EXPECT_EQ(vp::Wait(event, 0), vp::kWaitObject0);
    std::uint32_t got = 0;
    EXPECT_TRUE(vp::DeviceResult(d, &ov, &got, false));
    EXPECT_EQ(got, 5u);
    vp::HandleClose(event);
    vp::HandleClose(d);
}

TEST_F(DeviceTest, PendingRequestCompletesLaterThroughTheRecord) {
    Handle d = vp::DeviceOpen(kPath);
    ASSERT_NE(d, vp::kNullHandle);
    Handle event = vp::EventCreate(true, true);
    struct Case {
        std::uint32_t status; // what the stand-in completes with
        bool ok;
        std::uint32_t bytes;
    } cases[] = {{0, true, 8}, {vp::kErrGenFailure, false, 0}};
    // Both rounds share one event, which the first leaves signalled unless a wait clears it, so
    // the timeout expected below also shows that each new request resets it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        vp::Overlapped ov;
        ov.event = event;
        std::array<unsigned char, 8> buf{};
        std::uint32_t bytes = 77;
        vp::SetLastError(0);
        EXPECT_FALSE(vp::DeviceControl(d, td::kPend, buf.data(), 8, &bytes, &ov));
        EXPECT_EQ(vp::LastError(), vp::kErrIoPending);
        EXPECT_EQ(ov.status.load(), vp::kErrIoPending);
        EXPECT_EQ(vp::Wait(event, 0), vp::kWaitTimeout);
        std::uint32_t got = 0;
        // Asking too early has an error of its own: sending gives kErrIoPending, and fetching the
        // result without waiting gives kErrIoIncomplete.
        EXPECT_FALSE(vp::DeviceResult(d, &ov, &got, false));
        EXPECT_EQ(vp::LastError(), vp::kErrIoIncomplete);

        // Everything runs on this thread, so the request is finished when this returns and a wait
        // of zero is enough.
        CompleteOldest(d, c.status, 0xAB);
        EXPECT_EQ(vp::Wait(event, 0), vp::kWaitObject0);
        vp::SetLastError(0);
        // The last argument asks to wait, but the status is already final. In the failing round
        // the call returns false, gives 0 bytes and makes the request's status the last error.
        EXPECT_EQ(vp::DeviceResult(d, &ov, &got, true), c.ok);
        EXPECT_EQ(got, c.bytes);
        EXPECT_EQ(vp::LastError(), c.ok ? 0u : c.status);
        // The last of the 8 bytes shows that the fill reached the buffer's end; after a failure
        // the buffer keeps its zeros.
        EXPECT_EQ(buf[7], c.ok ? 0xAB : 0);
    }
    vp::HandleClose(event);
    vp::HandleClose(d);
}

TEST_F(DeviceTest, FailuresReportTheStandInsError) {
    Handle d = vp::DeviceOpen(kPath);
    ASSERT_NE(d, vp::kNullHandle);
    Handle event = vp::EventCreate(true, false);
    struct Case {
        std::uint32_t code;
        std::uint32_t error;
    } cases[] = {{td::kFail, vp::kErrInvalidParameter},
                 {vp::ControlCode(0x22, 0x9FF, 0, 0), vp::kErrInvalidFunction},
                 {td::kPendingCount, vp::kErrBadLength}};
    // Each request passes 2 bytes. That is too short for kPendingCount, which PendingCount sends
    // with 4, hence kErrBadLength.
    for (const Case& c : cases) {
        vp::Overlapped ov;
        ov.event = event;
        std::uint32_t word = 0;
        vp::SetLastError(0);
        EXPECT_FALSE(vp::DeviceControl(d, c.code, &word, 2, nullptr, &ov)) << c.code;
        EXPECT_EQ(vp::LastError(), c.error) << c.code;
        EXPECT_EQ(ov.status.load(), c.error);
        // Finished is finished: nobody waits for ever on a failed request.
        EXPECT_EQ(vp::Wait(event, 0), vp::kWaitObject0);
    }
    vp::HandleClose(event);
    vp::HandleClose(d);
}

TEST_F(DeviceTest, BadArgumentsAreRefusedBeforeTheStandInSeesThem) {
    Handle d = vp::DeviceOpen(kPath);
    ASSERT_NE(d, vp::kNullHandle);
    Handle event = vp::EventCreate(true, false);
    std::uint32_t word = 0;
    vp::SetLastError(0);
    // The event is a live handle, but of the wrong kind.
    EXPECT_FALSE(vp::DeviceControl(event, td::kIncrement, &word, 4, nullptr, nullptr));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidHandle);
    // The last error is not cleared between these checks. It need not be while neighbouring checks
    // expect different codes, so keep them alternating when adding one.
    EXPECT_FALSE(vp::DeviceControl(d, td::kIncrement, nullptr, 4, nullptr, nullptr));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    // A pending request whose completion event is gone would never be seen.
    vp::Overlapped ov;
    ov.event = 0xFFFFFF00u;
    EXPECT_FALSE(vp::DeviceControl(d, td::kPend, &word, 4, nullptr, &ov));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidHandle);
    // The refused request was not queued, so closing the device has no record to complete.
    EXPECT_EQ(PendingCount(d), 0u);
    EXPECT_FALSE(vp::DeviceResult(d, nullptr, nullptr, false));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    vp::HandleClose(event);
    vp::HandleClose(d);
    EXPECT_FALSE(vp::DeviceControl(d, td::kIncrement, &word, 4, nullptr, nullptr));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidHandle);
}

TEST_F(DeviceTest, CloseCancelsPendingRequests) {
    Handle d = vp::DeviceOpen(kPath);
    ASSERT_NE(d, vp::kNullHandle);
    Handle events[2] = {vp::EventCreate(true, false), vp::EventCreate(false, false)};
    // The records and words must outlive the close, which completes the requests still pending.
    vp::Overlapped ov[2];
    std::uint32_t words[2] = {};
    for (int i = 0; i < 2; ++i) {
        ov[i].event = events[i];
        EXPECT_FALSE(vp::DeviceControl(d, td::kPend, &words[i], 4, nullptr, &ov[i]));
    }
    EXPECT_EQ(PendingCount(d), 2u);
    ASSERT_TRUE(vp::HandleClose(d));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vp::Wait(events[i], 0), vp::kWaitObject0) << i;
        std::uint32_t got = 1;
        vp::SetLastError(0);
        // The device handle is already closed, yet the error is the request's own and not
        // kErrInvalidHandle: a finished record is enough. The wait above may have used up the
        // event's signal, so waiting on the event again here could hang.
        EXPECT_FALSE(vp::DeviceResult(d, &ov[i], &got, true));
        EXPECT_EQ(vp::LastError(), vp::kErrOperationAborted);
        EXPECT_EQ(got, 0u);
        vp::HandleClose(events[i]);
    }
}

TEST_F(DeviceTest, EachOpenIsItsOwnDevice) {
    Handle a = vp::DeviceOpen(kPath), b = vp::DeviceOpen(kPath);
    ASSERT_NE(a, vp::kNullHandle);
    ASSERT_NE(b, vp::kNullHandle);
    EXPECT_NE(a, b);
    // Without an event, the record's status is the only sign of completion.
    vp::Overlapped ov;
    std::uint32_t word = 0;
    EXPECT_FALSE(vp::DeviceControl(a, td::kPend, &word, 4, nullptr, &ov));
    EXPECT_EQ(PendingCount(a), 1u);
    EXPECT_EQ(PendingCount(b), 0u);
    // Closing one device must leave the other's request pending; the request is cancelled by the
    // time its own device's close returns.
    vp::HandleClose(b);
    EXPECT_EQ(ov.status.load(), vp::kErrIoPending);
    vp::HandleClose(a);
    EXPECT_EQ(ov.status.load(), vp::kErrOperationAborted);
}

TEST(DeviceCodes, StandardLayout) {
    // Device type 0x22, function 0x864, buffered, any access: the analog-input configure.
    EXPECT_EQ(vp::ControlCode(0x22, 0x864, 0, 0), 0x222190u);
    // The type sits from bit 16, the function from bit 2 and the method in the low two bits:
    // 0x220000 + (0x869 << 2 = 0x21A4) + 1 = 0x2221A5.
    EXPECT_EQ(vp::ControlCode(0x22, 0x869, 1, 0), 0x2221A5u);
    EXPECT_EQ(vp::ControlCode(0x22, 0xBE9, 0, 0), 0x222FA4u);
}

} // namespace
