// Kurvo copies started together, as processes let go behind one barrier: the copy that made the
// shared board-use record restores the remembered environment file for all of them, and no two
// copies ever take one board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "boardchoice.hpp"
#include "kurvotest.hpp"
#include "profile.hpp"
#include "vornplat/text.h"

namespace {

using kurvo::BoardChoice;
using kurvo::KurvoProfile;

constexpr int kRounds = 40;

// What one copy made of the remembered choice.
struct Outcome {
    int created = 0;
    int haveFile = 0;
    int board = -2;
    char path[kurvo::kMaxPath] = {};
};

class BoardCopiesTest : public kt::KurvoTest {
  protected:
    // An environment file of n boards of a supported model, remembered with board.
    std::string RememberBoards(int boards, int board) {
        const std::string path =
            EnvFile(std::vector<std::string>(std::size_t(boards), "Doz7201OD"), "copies.con");
        Remember(path, board);
        return path;
    }

    // Starts copies processes at once, each restoring the choice; what each made of it.
    static std::vector<Outcome> StartTogether(int copies) {
        int start[2], report[2], end[2];
        if (::pipe(start) != 0 || ::pipe(report) != 0 || ::pipe(end) != 0) return {};
        std::vector<pid_t> children;
        for (int i = 0; i < copies; ++i) {
            const pid_t child = ::fork();
            if (child != 0) {
                children.push_back(child);
                continue;
            }
            ::close(start[1]);
            ::close(end[1]);
            char byte;
            (void)!::read(start[0], &byte, 1); // all go when the barrier's pipe closes
            {
                BoardChoice choice;
                Outcome outcome;
                outcome.haveFile = choice.OpenPreviousCon().haveFile ? 1 : 0;
                outcome.created = choice.Shared().Created() ? 1 : 0;
                outcome.board = choice.Board();
                vp::CopyText(outcome.path, sizeof outcome.path, choice.EnvPath());
                (void)!::write(report[1], &outcome, sizeof outcome);
                (void)!::read(end[0], &byte, 1); // the copy runs until all have reported
            } // and ends as a copy ends, letting its board go
            ::_exit(0);
        }
        ::close(start[0]);
        ::close(report[1]);
        ::close(end[0]);
        ::close(start[1]);
        std::vector<Outcome> outcomes;
        Outcome outcome;
        while (outcomes.size() < children.size() &&
               ::read(report[0], &outcome, sizeof outcome) == ssize_t(sizeof outcome))
            outcomes.push_back(outcome);
        ::close(end[1]);
        ::close(report[0]);
        for (pid_t child : children)
            ::waitpid(child, nullptr, 0);
        return outcomes;
    }
};

// However many copies start at the same moment, the one that made the record restores the
// remembered file, and the others find it in the record: File > Open, refused to all of them
// while they run together, is not needed.
TEST_F(BoardCopiesTest, CopiesStartedTogetherAllOpenTheRememberedFile) {
    const std::string path = RememberBoards(3, 1);
    for (const int copies : {2, 3}) {
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::to_string(copies) + " copies, round " + std::to_string(round));
            const std::vector<Outcome> outcomes = StartTogether(copies);
            ASSERT_EQ(outcomes.size(), std::size_t(copies));
            int creators = 0;
            std::vector<int> boards;
            for (const Outcome& o : outcomes) {
                creators += o.created;
                EXPECT_TRUE(o.haveFile);
                EXPECT_EQ(std::string(o.path), path);
                boards.push_back(o.board);
            }
            EXPECT_EQ(creators, 1);
            std::sort(boards.begin(), boards.end());
            std::vector<int> each(std::size_t(copies), 0);
            for (int n = 0; n < copies; ++n)
                each[std::size_t(n)] = n;
            EXPECT_EQ(boards, each) << "every copy has a board of its own";
        }
    }
}

// With one copy running on board 1, copies started together each take a board of their own:
// never two of them the same first free one.
TEST_F(BoardCopiesTest, CopiesStartedTogetherNeverTakeOneBoard) {
    constexpr int kTogether = 5;
    RememberBoards(kTogether + 2, 1);
    BoardChoice running;
    ASSERT_TRUE(running.OpenPreviousCon().haveFile);
    ASSERT_EQ(running.Board(), 1);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::vector<Outcome> outcomes = StartTogether(kTogether);
        ASSERT_EQ(outcomes.size(), std::size_t(kTogether));
        std::vector<int> boards;
        for (const Outcome& o : outcomes)
            boards.push_back(o.board);
        std::sort(boards.begin(), boards.end());
        EXPECT_EQ(boards, (std::vector<int>{0, 2, 3, 4, 5}));
        EXPECT_TRUE(running.Shared().InUse(1));
        EXPECT_FALSE(running.Shared().InUse(0)) << "left behind by a copy that ended";
    }
}

// A board that another copy has is not taken by choosing it: the choice stays as it was.
TEST_F(BoardCopiesTest, ChoosingABoardInUseChangesNothing) {
    RememberBoards(2, 0);
    BoardChoice first;
    first.OpenPreviousCon();
    BoardChoice second;
    second.OpenPreviousCon();
    ASSERT_EQ(second.Board(), 1);
    EXPECT_FALSE(second.ChooseBoard(0));
    EXPECT_EQ(second.Board(), 1);
    EXPECT_TRUE(first.Shared().InUse(1));
    EXPECT_EQ(KurvoProfile::GetInt("Tolix", "BoardID", -1), 0);
}

} // namespace
