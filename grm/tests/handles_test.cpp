// Device handles: lowest free id, the 1024 limit, and frees that must not free twice.
#include <gtest/gtest.h>

#include "tlxgrm.h"

namespace {

// The handle table is shared by the whole process, so it is emptied around each test; the exact
// ids expected below depend on that.
class Handles : public ::testing::Test {
  protected:
    void SetUp() override { _ZOD_FreeAllHld(); }
    void TearDown() override { _ZOD_FreeAllHld(); }
};

TEST_F(Handles, LowestFreeIdIsReusedFirst) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(_ZOD_AllocHld(), i);
    // 3 is freed before 1, yet 1 comes back first: the id decides, not the order of freeing. With
    // 0..4 taken again, 5 follows.
    EXPECT_EQ(_ZOD_FreeHld(3), 1);
    EXPECT_EQ(_ZOD_FreeHld(1), 1);
    EXPECT_EQ(_ZOD_AllocHld(), 1);
    EXPECT_EQ(_ZOD_AllocHld(), 3);
    EXPECT_EQ(_ZOD_AllocHld(), 5);
}

TEST_F(Handles, AllIdsThenNone) {
    for (int i = 0; i < TLXGRM_MAX_HANDLES; ++i)
        ASSERT_EQ(_ZOD_AllocHld(), i);
    EXPECT_EQ(_ZOD_AllocHld(), -1);
    EXPECT_EQ(_ZOD_FreeHld(TLXGRM_MAX_HANDLES - 1), 1);
    EXPECT_EQ(_ZOD_AllocHld(), TLXGRM_MAX_HANDLES - 1);
    EXPECT_EQ(_ZOD_FreeAllHld(), TLXGRM_MAX_HANDLES);
    EXPECT_EQ(_ZOD_AllocHld(), 0);
}

TEST_F(Handles, FreeRefusesWhatIsNotHeld) {
    // Just outside both ends of the range, far beyond it, and 7, which is valid but not allocated.
    struct Case {
        int handle;
    } cases[] = {{-1}, {TLXGRM_MAX_HANDLES}, {1 << 30}, {7}};
    for (const Case& c : cases)
        EXPECT_EQ(_ZOD_FreeHld(c.handle), 0) << c.handle;
    int h = _ZOD_AllocHld();
    EXPECT_EQ(_ZOD_FreeHld(h), 1);
    EXPECT_EQ(_ZOD_FreeHld(h), 0);
    EXPECT_EQ(_ZOD_FreeAllHld(), 0);
}

} // namespace
