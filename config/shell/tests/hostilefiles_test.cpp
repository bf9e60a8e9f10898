// Hostile environment files read into the main frame's model and saved again: values longer
// than any buffer, odd case, blanks and tabs, repeated sections and keys, folders and garbage.
// Whatever was read must come back whole, and only the files the configuration names are
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mainframemodel.hpp"
#include "shelltestutil.hpp"

namespace {

using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;

class HostileEnvFile : public vcfgtest::ShellTest {
  protected:
    std::string PaddedPath(const std::string& name, std::size_t length) const {
        return dir().PaddedPath(name, length);
    }
};

// Values longer than the 256-byte buffer: a cut path would name another file (read, or written
// by the save), and a cut text would be saved cut.
TEST_F(HostileEnvFile, LongValuesComeBackWhole) {
    const std::string caps = PaddedPath("abc.cap", 300);
    Caps("abc.cap");
    // Cut at 255 characters this names board.ini, which the save must not touch.
    const std::string ini = PaddedPath("board.ini", 255) + ".real";
    dir().Write("board.ini", "[Keep]\nMe=1\n");
    const std::string envString(70000, 'e');
    const std::string drvPath = std::string(400, 'd') + "/";
    std::string con = dir().Write(
        "rig.con",
        "[Environment]\nEnvString=" + envString + "\nBoardIniFile=" + ini + "\nAutoLoad=NO\n" +
            BoardSection(0, "0", caps, "DeviceDrvPath=" + drvPath + "\nIoBaseAddr=0x300\n"));
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(con), 1);
    ASSERT_EQ(frame.m_boards.size(), 1u);
    EXPECT_EQ(frame.m_environment.GetEnvString(), envString);
    EXPECT_EQ(frame.m_environment.GetBoardIniFile(), ini);
    EXPECT_EQ(frame.m_boards[0]->GetBoardCapsFile(), caps);
    EXPECT_EQ(frame.m_boards[0]->GetDeviceDrvPath(), drvPath);

    ASSERT_TRUE(frame.Save());
    std::string text = Read(con);
    EXPECT_NE(text.find("EnvString=" + envString + "\n"), std::string::npos);
    EXPECT_NE(text.find("BoardIniFile=" + ini + "\n"), std::string::npos);
    EXPECT_NE(text.find("BoardCapsFile=" + caps + "\n"), std::string::npos);
    EXPECT_NE(text.find("DeviceDrvPath=" + drvPath + "\n"), std::string::npos);
    EXPECT_EQ(Read(dir().File("board.ini")), "[Keep]\nMe=1\n");
    EXPECT_NE(Read(dir().File("board.ini.real")).find("[LogicalDevice0]"), std::string::npos);
}

// Sections and keys in any case, blanks and tabs around values, CR line ends, a repeated
// section (its second copy is not read) and a repeated key (the first counts).
TEST_F(HostileEnvFile, OddCaseBlanksAndRepeats) {
    const std::string caps = Caps("abc.cap");
    std::string con = dir().Write(
        "rig.con", "junk before any section\r\n[ENVIRONMENT]\r\nenvstring = \tfirst\t \r\n"
                   "EnvString=second\r\nboardinifile=" +
                       dir().File("board.ini") +
                       "\r\n[board0]\r\nBOARDID=\t0\r\nboardcapsfile= " + caps +
                       " \r\nDeviceDrvPath=/opt/\r\nIoBaseAddr=0x300\r\n[Board0]\r\nBoardID=9\r\n");
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(con), 1);
    EXPECT_EQ(frame.m_environment.GetEnvString(), "first");
    ASSERT_EQ(frame.m_boards.size(), 1u);
    EXPECT_EQ(frame.m_boards[0]->GetBoardCapsFile(), caps);
    EXPECT_EQ(frame.m_boards[0]->GetIoBaseAddr(), "0x300");
}

// Folders and garbage where files belong: nothing is read, nothing crashes.
TEST_F(HostileEnvFile, FoldersAndGarbage) {
    ASSERT_EQ(::mkdir(dir().File("folder.con").c_str(), 0755), 0);
    CMainFrameModel frame;
    EXPECT_EQ(frame.LoadConfiguration(dir().File("folder.con")), 0);

    ASSERT_EQ(::mkfifo(dir().File("pipe.con").c_str(), 0644), 0);
    EXPECT_EQ(frame.LoadConfiguration(dir().File("pipe.con")), 0);

    std::string garbage;
    for (int i = 0; i < 70000; ++i)
        garbage += char((i * 7919 + 13) % 256);
    CMainFrameModel junk;
    EXPECT_EQ(junk.LoadConfiguration(dir().Write("junk.con", garbage)), 1);
    EXPECT_TRUE(junk.m_boards.empty());

    // A capabilities file that is a folder cannot be loaded: the locate prompt is answered No
    // and the board is dropped. Garbage reads as a file of defaults.
    dir().Write("junk.cap", garbage);
    CMainFrameModel dropped;
    ASSERT_EQ(dropped.LoadConfiguration(dir().Write(
                  "rig.con", "[Environment]\nEnvString=x\n" + BoardSection(0, "0", dir().path()) +
                                 BoardSection(1, "1", dir().File("junk.cap")))),
              1);
    ASSERT_EQ(dropped.m_boards.size(), 1u);
    EXPECT_EQ(dropped.m_boards[0]->GetBoardCapsFile(), dir().File("junk.cap"));
}

} // namespace
