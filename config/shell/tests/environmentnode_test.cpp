// The [Environment] section in memory: defaults, committed and edited values, writing.
#include <gtest/gtest.h>

#include "environmentnode.hpp"
#include "shelltestutil.hpp"

namespace {

using vcfg::CEnvironmentNode;

// Exercises the node that holds the [Environment] values twice, as committed and as edited text.
// Read and the plain setters update both, while the SetEdited calls touch only the edited copy
// until CommitEdits takes it over or RevertEdits drops it. The changed flag follows the committed
// side alone: a differing text sets it, and a successful Read or Write leaves it clear. Write
// needs a file name first.
class EnvironmentNodeTest : public vcfgtest::ShellTest {};

TEST_F(EnvironmentNodeTest, DefaultsOfMissingFileMissingKeysAndNewConfiguration) {
    CEnvironmentNode env;
    // A new configuration.
    EXPECT_EQ(env.GetEnvString(), "User name for this environment.");
    EXPECT_EQ(env.GetBoardIniFile(), "UnKnown - TOLIX.ini or VORN-Kit.ini file path?");
    EXPECT_EQ(env.GetAutoLoad(), "NO");
    EXPECT_EQ(env.GetEditedEnvString(), "");
    EXPECT_EQ(env.GetSectionName(), "Environment");

    env.SetEnvString("changed");
    // A missing file gives 0, yet the node is still reset: the changed text is replaced by the
    // default and the file name is kept for a later write.
    EXPECT_EQ(env.Read(dir().File("none.con"), "Environment"), 0);
    EXPECT_EQ(env.GetEnvString(), "User name for this environment.");
    EXPECT_EQ(env.GetBoardIniFile(), "TOLIX.ini or VORN-Kit.ini file path?");
    EXPECT_EQ(env.GetAutoLoad(), "NO");
    EXPECT_EQ(env.IsChanged(), 0);
    EXPECT_EQ(env.GetFileName(), dir().File("none.con"));

    std::string file = dir().Write("a.con", "[Environment]\nEnvString=Rig\nBoardIniFile=\n");
    EXPECT_EQ(env.Read(file, "Environment"), 1);
    EXPECT_EQ(env.GetEnvString(), "Rig");
    // The hint for the path differs by case: one text for a new configuration, one for a missing
    // key and this one for a key that is present but empty.
    EXPECT_EQ(env.GetBoardIniFile(), "Unknown - TOLIX.ini or VORN-Kit.ini file path?");
    EXPECT_EQ(env.GetAutoLoad(), "NO");
    EXPECT_EQ(env.GetEnvStringText(), "EnvString = Rig");
    EXPECT_EQ(env.GetEditedEnvString(), "Rig");
}

TEST_F(EnvironmentNodeTest, CommittedSettersChangeOnlyOnADifferentText) {
    CEnvironmentNode env;
    env.Read(dir().Write("a.con", "[Environment]\nAutoLoad=YES\n"), "Environment");
    env.SetAutoLoad("YES");
    EXPECT_EQ(env.IsChanged(), 0);
    env.SetAutoLoad("yes"); // case counts
    EXPECT_EQ(env.IsChanged(), 1);
    EXPECT_EQ(env.GetEditedAutoLoad(), "yes");
    EXPECT_EQ(env.GetAutoLoadText(), "AutoLoad = yes");
}

TEST_F(EnvironmentNodeTest, EditsAreCommittedOrReverted) {
    CEnvironmentNode env;
    env.Read(dir().Write("a.con", "[Environment]\nEnvString=Rig\nAutoLoad=NO\n"), "Environment");
    EXPECT_EQ(env.SetEditedEnvString("Bench"), "EnvString = Bench");
    // The edit shows only in the edited text; the committed value waits for CommitEdits.
    EXPECT_EQ(env.GetEnvString(), "Rig");
    env.RevertEdits();
    EXPECT_EQ(env.GetEditedEnvString(), "Rig");
    EXPECT_EQ(env.GetEnvStringText(), "EnvString = Rig");
    EXPECT_EQ(env.IsChanged(), 0);

    env.SetEditedAutoLoad("NO"); // equal to the committed value
    env.CommitEdits();
    EXPECT_EQ(env.IsChanged(), 0);
    env.SetEditedEnvString("Bench");
    env.CommitEdits();
    EXPECT_EQ(env.GetEnvString(), "Bench");
    EXPECT_EQ(env.IsChanged(), 1);
}

TEST_F(EnvironmentNodeTest, WritesThreeKeysInOrderOnlyWithFileAndSection) {
    CEnvironmentNode env;
    env.SetEnvString("Rig");
    // A refused write keeps the changed flag, so the value still counts as unsaved.
    EXPECT_EQ(env.Write(), 0); // no file name yet
    EXPECT_EQ(env.IsChanged(), 1);
    std::string file = dir().File("out.con");
    env.SetFileName(file);
    EXPECT_EQ(env.Write(), 1);
    EXPECT_EQ(env.IsChanged(), 0);
    EXPECT_EQ(Read(file), "[Environment]\nEnvString=Rig\n"
                          "BoardIniFile=UnKnown - TOLIX.ini or VORN-Kit.ini file path?\n"
                          "AutoLoad=NO\n");
}

TEST_F(EnvironmentNodeTest, WriteIntoAFolderThatCannotHoldTheFileFails) {
    CEnvironmentNode env;
    env.SetEnvString("Rig");
    env.SetFileName(dir().File("missing/folder/out.con"));
    // The folder does not exist and is not created. As above, the failure leaves the flag set.
    EXPECT_EQ(env.Write(), 0);
    EXPECT_EQ(env.IsChanged(), 1);
}

} // namespace
