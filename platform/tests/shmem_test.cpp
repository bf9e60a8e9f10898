// Named shared memory: creation, sharing, lifetime and the owner and mode checks.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "vornplat/handles.h"
#include "vornplat/shmem.h"

namespace {

using vp::Handle;

constexpr std::uint32_t kRecordSize = 1288; // the size of the programs' shared record

class SharedMemoryTest : public testing::Test {
  protected:
    // The test's name and process id go into the object's name, so tests and runs going on side by
    // side do not meet in one object. posix_ is the same object under the name the system knows it
    // by, which lets the tests look at it without the platform's help.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string("_Vorn Shared Info_ ") + info->name() + " " + std::to_string(::getpid());
        posix_ = vp::SharedMemoryPosixName(name_.c_str());
    }
    // Clears up after a test that stopped at a failed assertion with its object still in place.
    // The result is ignored because the name is often gone by then.
    void TearDown() override { ::shm_unlink(posix_.c_str()); }

    // Opens without O_CREAT, so asking the question cannot itself make the object.
    bool PosixObjectExists() const {
        int fd = ::shm_open(posix_.c_str(), O_RDONLY, 0);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }
    // An object made behind the platform's back, as another program or user could.
    int Plant(mode_t mode) const {
        // O_EXCL makes this fail if the name is already taken, so a planted object is new and has
        // just the content given below.
        int fd = ::shm_open(posix_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        if (fd >= 0) {
            // The mode given to shm_open is cut down by the umask, so the exact bits are set
            // afterwards on the descriptor.
            EXPECT_EQ(::fchmod(fd, mode), 0);
            EXPECT_EQ(::ftruncate(fd, kRecordSize), 0);
            // Five bytes without a terminator. They are the mark by which a test tells whether the
            // object was later cleared or left alone; the rest reads as zero after ftruncate.
            EXPECT_EQ(::pwrite(fd, "stale", 5, 0), 5);
        }
        // The caller owns the descriptor and closes it; -1 means that nothing was planted.
        return fd;
    }

    std::string name_;
    std::string posix_;
};

TEST_F(SharedMemoryTest, FirstOpenCreatesZeroedMemoryAndLaterOpensShareIt) {
    // The effective user id is part of the system name, so the same name opened by two users leads
    // to two objects.
    EXPECT_NE(posix_.find("/vorn-" + std::to_string(::geteuid()) + "-"), std::string::npos);
    bool created = false;
    Handle a = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, &created);
    ASSERT_NE(a, vp::kNullHandle) << vp::LastError();
    EXPECT_TRUE(created);
    EXPECT_EQ(vp::LastError(), 0u);
    ASSERT_EQ(vp::SharedMemorySize(a), kRecordSize);
    auto* bytes = static_cast<unsigned char*>(vp::SharedMemoryView(a));
    ASSERT_NE(bytes, nullptr);
    for (std::uint32_t i = 0; i < kRecordSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    std::int32_t copies = 1;
    // The record's last four bytes, 1288 - 4 = 1284, so the check through the second view covers
    // the far end of the memory and not just its start.
    std::memcpy(bytes + 1284, &copies, 4);

    Handle b = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, &created);
    ASSERT_NE(b, vp::kNullHandle);
    EXPECT_FALSE(created);
    // This open succeeds and still leaves a last error. It has to be read before another platform
    // call has the chance to change it.
    EXPECT_EQ(vp::LastError(), vp::kErrAlreadyExists);
    auto* other = static_cast<unsigned char*>(vp::SharedMemoryView(b));
    EXPECT_NE(other, bytes); // a second view of the same memory
    std::memcpy(&copies, other + 1284, 4);
    EXPECT_EQ(copies, 1);
    other[0] = 'C';
    EXPECT_EQ(bytes[0], 'C');

    // A larger size grows the object and keeps what it holds.
    Handle c = vp::SharedMemoryOpen(name_.c_str(), 2 * kRecordSize, nullptr);
    ASSERT_NE(c, vp::kNullHandle);
    // 2 * 1288 = 2576 bytes, while a and b were opened with the smaller size and stay open.
    EXPECT_EQ(vp::SharedMemorySize(c), 2u * kRecordSize);
    EXPECT_EQ(static_cast<unsigned char*>(vp::SharedMemoryView(c))[0], 'C');

    // All three handles have to go before the object does. The pointers taken from their views are
    // not used after this.
    for (Handle h : {a, b, c}) EXPECT_TRUE(vp::HandleClose(h));
    // The last close removes it; the next open starts afresh.
    EXPECT_FALSE(PosixObjectExists());
    Handle d = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, &created);
    ASSERT_NE(d, vp::kNullHandle);
    EXPECT_TRUE(created);
    EXPECT_EQ(static_cast<unsigned char*>(vp::SharedMemoryView(d))[0], 0);
    vp::HandleClose(d);
}

TEST_F(SharedMemoryTest, AnotherProcessSeesTheSameMemory) {
    Handle a = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, nullptr);
    ASSERT_NE(a, vp::kNullHandle);
    // volatile makes the check at the end a real load from memory, since the compiler cannot see
    // the child's write.
    auto* bytes = static_cast<volatile unsigned char*>(vp::SharedMemoryView(a));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit: returning would run the rest of the test program a
    // second time. Its exit code is 0 when it found the memory, 1 when it created it and 2 when
    // the open failed.
    if (child == 0) {
        // Starts as true, so an open that never sets it shows up as exit code 1 instead of
        // passing.
        bool created = true;
        Handle h = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, &created);
        if (h == vp::kNullHandle) ::_exit(2);
        static_cast<unsigned char*>(vp::SharedMemoryView(h))[7] = 42;
        vp::HandleClose(h);
        ::_exit(created ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // it found the memory open here
    EXPECT_EQ(bytes[7], 42);
    // The child closed its own handle, and that must not remove an object which this process still
    // has open.
    EXPECT_TRUE(PosixObjectExists()); // still open here
    vp::HandleClose(a);
}

TEST_F(SharedMemoryTest, ObjectLeftByADeadProgramIsClearedForTheFirstOpener) {
    int fd = Plant(0600);
    ASSERT_GE(fd, 0);
    ::close(fd); // nobody holds it open
    bool created = false;
    Handle h = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, &created);
    ASSERT_NE(h, vp::kNullHandle) << vp::LastError();
    EXPECT_TRUE(created);
    // The literal stands for five zero bytes, one for each letter of "stale". Reporting the object
    // as created is not enough if the old content shows through.
    EXPECT_EQ(std::memcmp(vp::SharedMemoryView(h), "\0\0\0\0\0", 5), 0);
    vp::HandleClose(h);
}

TEST_F(SharedMemoryTest, ObjectWithAnotherModeIsRefused) {
    // Each mode differs from 0600: 0644, 0660 and 0606 let others in, 0400 takes away the owner's
    // write, 0700 adds execute and 01600 adds the sticky bit. More access, less access and a
    // special bit are all refused alike.
    for (mode_t mode : {0644, 0660, 0606, 0400, 0700, 01600}) {
        SCOPED_TRACE(mode);
        int fd = Plant(mode);
        ASSERT_GE(fd, 0);
        // Resets the last error, so the 5 expected below has to come from this open and not from
        // the round before.
        vp::SetLastError(0);
        EXPECT_EQ(vp::SharedMemoryOpen(name_.c_str(), kRecordSize, nullptr), vp::kNullHandle);
        EXPECT_EQ(vp::LastError(), 5u);
        char head[5] = {};
        // Reads through the descriptor from Plant. Access was settled when that was opened, so
        // this works under each of the modes.
        EXPECT_EQ(::pread(fd, head, 5, 0), 5);
        EXPECT_EQ(std::memcmp(head, "stale", 5), 0); // left untouched
        ::close(fd);
        ::shm_unlink(posix_.c_str());
    }
}

TEST_F(SharedMemoryTest, ObjectOwnedByAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give an object to another user; run as root to cover this";
    // The mode is the accepted 0600, so the owner is the one thing wrong with the object. Root may
    // open it whatever its mode, which means the refusal has to come from a check of the owner.
    int fd = Plant(0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0) << std::strerror(errno);
    vp::SetLastError(0);
    EXPECT_EQ(vp::SharedMemoryOpen(name_.c_str(), kRecordSize, nullptr), vp::kNullHandle);
    EXPECT_EQ(vp::LastError(), 5u);
    ::close(fd);
}

TEST_F(SharedMemoryTest, BadArgumentsAndHandles) {
    std::string tooLong(300, 'x');
    struct Case {
        const char* name;
        // The first three cases have a bad name (null, empty, 300 characters) with a good size,
        // and the last has a good name with size 0, so each case has a single reason to fail.
        std::uint32_t size;
    } cases[] = {{nullptr, 16}, {"", 16}, {tooLong.c_str(), 16}, {name_.c_str(), 0}};
    for (const Case& c : cases) {
        vp::SetLastError(0);
        EXPECT_EQ(vp::SharedMemoryOpen(c.name, c.size, nullptr), vp::kNullHandle);
        EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    }
    // Slashes inside the name become underscores; the only one left is the leading slash that a
    // POSIX shared memory name begins with.
    EXPECT_EQ(vp::SharedMemoryPosixName("a/b/c"),
              "/vorn-" + std::to_string(::geteuid()) + "-a_b_c");
    // A live handle of another kind: the view and size calls have to check what a handle is, not
    // just that it exists.
    Handle event = vp::EventCreate(true, false);
    EXPECT_EQ(vp::SharedMemoryView(event), nullptr);
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidHandle);
    EXPECT_EQ(vp::SharedMemorySize(event), 0u);
    vp::HandleClose(event);
}

} // namespace

namespace {

// Carries the name into FillSlowly and the child's process id back out to the test.
struct Opening {
    const char* name;
    pid_t child;
};

// In the child: attaches and notes what the first opener's record held by then.
void Note(void* view, bool created, void*) {
    auto* words = static_cast<std::int32_t*>(view);
    // Word 1 reports what the child met: 42 when the record was complete, 0 when it got in before
    // the fill, -1 when it was told that it had created the memory.
    words[1] = created ? -1 : words[0];
}

// In the first opener: starts a second opener, then fills its record only after a while.
void FillSlowly(void* view, bool, void* context) {
    auto* setup = static_cast<Opening*>(context);
    // The fork happens inside the first opener's callback, so the child's open starts while the
    // parent's is still under way.
    setup->child = ::fork();
    if (setup->child == 0) {
        Handle other = vp::SharedMemoryOpen(setup->name, kRecordSize, nullptr, Note);
        ::_exit(other != vp::kNullHandle ? 0 : 1);
    }
    ::usleep(100 * 1000);
    // Written only after the 100 ms pause. A child that did not have to wait would by then have
    // copied the 0 into word 1.
    static_cast<std::int32_t*>(view)[0] = 42;
}

// What the first opener sets up is whole before another program attaches: the record is never
// seen, or counted into, half made.
TEST_F(SharedMemoryTest, TheRecordIsSetUpBeforeAnyoneElseAttaches) {
    // With -1 as the start value, a callback that never ran or a failed fork stops at the
    // ASSERT_GT below. Passing -1 on to waitpid would wait for any child at all.
    Opening setup{name_.c_str(), -1};
    bool created = false;
    Handle h = vp::SharedMemoryOpen(name_.c_str(), kRecordSize, &created, FillSlowly, &setup);
    ASSERT_NE(h, vp::kNullHandle);
    EXPECT_TRUE(created);
    ASSERT_GT(setup.child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(setup.child, &status, 0), setup.child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(static_cast<std::int32_t*>(vp::SharedMemoryView(h))[1], 42);
    vp::HandleClose(h);
}

} // namespace
