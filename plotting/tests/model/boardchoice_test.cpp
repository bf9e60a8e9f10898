// The board choice: boards read from the environment file, the registry's memory of the
// choice, and the shared board-use record between copies (two objects on one record).
#include <gtest/gtest.h>

#include "boardchoice.hpp"
#include "kurvotest.hpp"
#include "profile.hpp"

namespace {

using kurvo::BoardChoice;
using kurvo::KurvoProfile;

using BoardChoiceTest = kt::KurvoTest;

// An empty name in the EnvFile list stands for a section left out of the file, which is where
// reading stops.
TEST_F(BoardChoiceTest, ListsSupportedBoardsUpToTheFirstMissingSection) {
    // Board2 is missing: Board3 is never read. Board1 is not supported but keeps its place.
    Remember(EnvFile({"Doz7201OD", "Other9999", "", "Zar7204AV"}), 0);
    BoardChoice choice;
    const auto restored = choice.OpenPreviousCon();
    EXPECT_TRUE(restored.haveFile);
    // ListedBoards holds the numbers of supported boards only, while BoardNames also keeps the
    // unsupported ones. A position in one list is therefore no index into the other.
    EXPECT_EQ(choice.ListedBoards(), (std::vector<int>{0}));
    EXPECT_EQ(choice.BoardNames(), (std::vector<std::string>{"Doz7201OD", "Other9999"}));
    EXPECT_EQ(choice.Board(), 0);
    EXPECT_EQ(choice.ModelNumber(), 7201);
    EXPECT_EQ(choice.ModelName(), "Doz7201OD");
}

TEST_F(BoardChoiceTest, UnsupportedSectionKeepsLaterBoardNumbers) {
    Remember(EnvFile({"Other", "Ruv7202ER-V", "Zid7203UZ"}), 2);
    BoardChoice choice;
    choice.OpenPreviousCon();
    EXPECT_EQ(choice.ListedBoards(), (std::vector<int>{1, 2}));
    // The remembered 2 is a board number, not a position: board 2 is the second item of the list
    // {1, 2}.
    EXPECT_EQ(choice.Board(), 2);
    EXPECT_EQ(choice.ModelNumber(), 7203);
    EXPECT_TRUE(choice.IsHighResolution());
    std::vector<std::string> gains;
    EXPECT_TRUE(choice.GetGainList(&gains));
    EXPECT_EQ(gains, (std::vector<std::string>{"1", "2", "4", "8"}));
}

// Only boards 0 to 2 exist, so the stored 5 matches none and the first free board takes its place.
TEST_F(BoardChoiceTest, StoredBoardWithoutItemIsReplacedAndWrittenBack) {
    Remember(EnvFile({"Doz7201OD", "Doz7201OD", "Doz7201OD"}), 5);
    BoardChoice choice;
    choice.OpenPreviousCon();
    EXPECT_EQ(choice.Board(), 0);
    // The default of -9 differs from every result expected here, so a missing key could not pass
    // for a value written back.
    EXPECT_EQ(KurvoProfile::GetInt("Tolix", "BoardID", -9), 0);
}

TEST_F(BoardChoiceTest, DamagedNegativeBoardIdIsReplacedAndWrittenBack) {
    // The values run from just below -1, which Board() returns for no board, down to the lowest
    // int. Checking the model number as well shows that board 0 is really in use and not just
    // reported.
    for (const int stored : {-2, -1000, int(0x80000000u)}) {
        Remember(EnvFile({"Doz7201OD", "Doz7201OD"}), stored);
        BoardChoice choice;
        choice.OpenPreviousCon();
        EXPECT_EQ(choice.Board(), 0) << stored;
        EXPECT_EQ(choice.ModelNumber(), 7201) << stored;
        EXPECT_EQ(KurvoProfile::GetInt("Tolix", "BoardID", -9), 0) << stored;
    }
}

TEST_F(BoardChoiceTest, PreviousFileThatNoLongerOpensIsReportedAndForgotten) {
    Remember(dir().File("gone.con"), 0);
    {
        // The inner block ends this copy before the next one starts. Otherwise the next would be a
        // second copy on the same record and would not restore the path from the registry.
        BoardChoice choice;
        const auto restored = choice.OpenPreviousCon();
        EXPECT_FALSE(restored.haveFile);
        // The failed path is handed back for a message to the user, while the object itself keeps
        // neither file nor board.
        EXPECT_EQ(restored.unopenablePath, dir().File("gone.con"));
        EXPECT_EQ(choice.EnvPath(), "");
        EXPECT_EQ(choice.Board(), -1);
    }

    // A path the shared record cannot hold is of no use either.
    const std::string longName(300, 'x');
    Remember("/" + longName, 0);
    BoardChoice other;
    EXPECT_EQ(other.OpenPreviousCon().unopenablePath, "/" + longName);
}

TEST_F(BoardChoiceTest, SecondCopySharesTheFileAndGetsNoBusyBoard) {
    Remember(EnvFile({"Doz7201OD"}), 0);
    BoardChoice first;
    first.OpenPreviousCon();
    ASSERT_EQ(first.Board(), 0);
    // Opening another file is refused only while more than one copy runs: here it is still
    // allowed, and once the second copy has started it is not.
    EXPECT_FALSE(first.OpenRefused());

    // The registry names another file: the second copy ignores it and takes the shared one.
    KurvoProfile::WriteString("Tolix", "ConFile", "/nowhere.con");
    BoardChoice second;
    const auto restored = second.OpenPreviousCon();
    EXPECT_TRUE(restored.haveFile);
    EXPECT_EQ(second.EnvPath(), first.EnvPath());
    EXPECT_EQ(second.Board(), -1) << "the only board is in use";
    EXPECT_TRUE(second.BoardGrayed(0));
    EXPECT_FALSE(first.BoardGrayed(0)) << "a copy's own board stays enabled";
    EXPECT_TRUE(first.OpenRefused());
    EXPECT_NE(first.RefusalText().find("Current CON file =\n " + first.EnvPath()),
              std::string::npos);
}

TEST_F(BoardChoiceTest, CopiesTakeFreeBoardsAndReleaseThemAtTheEnd) {
    Remember(EnvFile({"Doz7201OD", "Doz7201OD", "Rer7200UD"}), 1);
    // Held by pointer so that this copy can be ended in the middle of the test while the second
    // lives on.
    auto first = std::make_unique<BoardChoice>();
    first->OpenPreviousCon();
    EXPECT_EQ(first->Board(), 1);
    BoardChoice second;
    second.OpenPreviousCon();
    // The second copy also finds 1 remembered, but that board is taken, so it falls back to the
    // first free one.
    EXPECT_EQ(second.Board(), 0);
    EXPECT_EQ(second.Shared().Copies(), 2);
    EXPECT_TRUE(second.BoardGrayed(1));

    // Choosing another board frees the one marked before.
    second.ChooseBoard(2);
    EXPECT_EQ(second.ModelNumber(), 7200);
    // The record marks one board per copy, so the move from 0 to 2 has to clear the old mark as
    // well as set the new one. The first copy sees both changes through the shared record.
    EXPECT_FALSE(first->BoardGrayed(0));
    EXPECT_TRUE(first->BoardGrayed(2));

    // Ending a copy lowers the count and frees its board 1. With one copy left, opening a file is
    // allowed again.
    first.reset();
    EXPECT_EQ(second.Shared().Copies(), 1);
    EXPECT_FALSE(second.Shared().InUse(1));
    EXPECT_FALSE(second.OpenRefused());
}

TEST_F(BoardChoiceTest, ChoosingAFileSelectsItsFirstFreeBoardAndSaves) {
    BoardChoice choice;
    EXPECT_FALSE(choice.OpenPreviousCon().haveFile);
    const auto chooser = choice.ConFileChooser();
    EXPECT_EQ(chooser.title, "Select CON File");
    // The filter is made of pairs of a label and a pattern, parted by bars and closed by a double
    // bar.
    EXPECT_EQ(chooser.filter, "Con Files (*.con)|*.con|All Files (*.*)|*.*||");
    EXPECT_TRUE(chooser.mustExist);

    const std::string path = EnvFile({"Zar7204AV-V", "Doz7201OD"});
    ASSERT_TRUE(choice.ChooseConFile(path));
    EXPECT_EQ(choice.Board(), 0);
    // One choice is written to two places: the shared record, for copies running now, and the
    // registry, for the next start.
    EXPECT_EQ(choice.Shared().Path(), path);
    EXPECT_EQ(KurvoProfile::GetString("Tolix", "ConFile", ""), path);
    EXPECT_EQ(KurvoProfile::GetInt("Tolix", "BoardID", -9), 0);
    // The slash and 259 letters make 260 characters, one too many for the record. The call fails
    // before anything is replaced, so the earlier file stays chosen.
    EXPECT_FALSE(choice.ChooseConFile("/" + std::string(259, 'y'))) << "too long to share";
    EXPECT_EQ(choice.EnvPath(), path);
}

TEST_F(BoardChoiceTest, SummaryTexts) {
    const std::string path = EnvFile({"Doz7201OD"});
    // The key must be in the file before ChooseConFile, since the summary takes its Ini File line
    // from there.
    SetSampleKey("env.con", "Environment", "BoardIniFile", "board.ini");
    BoardChoice choice;
    ASSERT_TRUE(choice.ChooseConFile(path));
    EXPECT_EQ(choice.SummaryText(), "Con File = " + path +
                                        "\nCap File = caps0.cap\nIni File = board.ini\nBoard = "
                                        "Doz7201OD\nBoard ID = 0\nBoard String = \"String 0\"\n");
    BoardChoice second; // the board is taken
    second.OpenPreviousCon();
    // Without a board the summary has no Cap File, Board ID or Board String line, but Ini File
    // belongs to the whole file and stays.
    EXPECT_EQ(second.SummaryText(),
              "Con File = " + path + "\nIni File = board.ini\nBoard = No Board Selected");

    // A shared name of its own gives this object a separate record, so the two copies still alive
    // above do not count for it.
    BoardChoice none(false, kt::UniqueSharedName());
    ASSERT_TRUE(none.ChooseConFile(EnvFile({"Unknown"}, "none.con")));
    EXPECT_EQ(none.SummaryText(),
              "Con File = " + dir().File("none.con") + "\n\nNo Qbx72xx Boards Found");
    EXPECT_EQ(none.ModelName(), "None");
    EXPECT_EQ(none.Board(), -1);
}

TEST_F(BoardChoiceTest, PanelsAreRememberedOnlyWithPanels) {
    const std::string path = EnvFile({"Doz7201OD"});
    // The argument turns the panel choices on.
    BoardChoice choice(true);
    ASSERT_TRUE(choice.ChooseConFile(path));
    choice.ChoosePanel1(3);
    EXPECT_TRUE(choice.Panel2Offered());
    choice.ChoosePanel2(2);
    EXPECT_EQ(KurvoProfile::GetInt("Tolix", "Panel2", -1), 2);
    // Panel 2 depends on the type of panel 1: type 3 offers it and type 1 does not. The earlier
    // choice of 2 is therefore reset to 0, which the summary shows as None.
    choice.ChoosePanel1(1); // Panel 2 is no longer offered
    EXPECT_EQ(choice.Panel2Type(), 0);
    EXPECT_NE(choice.SummaryText().find("Panel 1 = QBX7200-8\nPanel 2 = None\n"),
              std::string::npos);
}

} // namespace
