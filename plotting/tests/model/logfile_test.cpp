// The log file of a run under faults: what stands at its name, a file removed or renamed
// under the run, and a disk that fills up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "faultutil.h"
#include "logwriter.hpp"
#include "testutil.h"

namespace {

using namespace kurvo;

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class LogFileTest : public ::testing::Test {
  protected:
    LogFileTest() {
        styles_[1].selected = 1;
        styles_[4].selected = 1;
    }

    // The n-th buffer of a run: entries of channels 1, 4 and 2 (not plotted).
    LogBuffer Buffer(int n) {
        LogBuffer b{{3, channels_, raw_, volts_, &styles_}};
        b.samplesLogged = 3LL * n;
        return b;
    }

    vt::TempDir dir_;
    ChannelStyles styles_{};
    std::uint16_t channels_[3] = {1, 4, 2};
    std::uint16_t raw_[3] = {1, 2, 3};
    float volts_[3] = {0.5f, -1.75f, 2.0f};
};

// Nothing at the name but a file (or a link, which a fresh file replaces) becomes the log: a
// pipe would hold the opening until a reader comes, a device or a folder keeps nothing. Each
// case runs in a child under an alarm, so that a hang fails instead of stopping the tests.
TEST_F(LogFileTest, OnlyAFileOrANewNameBecomesTheLog) {
    const std::string fifo = dir_.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir_.File("folder");
    std::filesystem::create_directory(folder);
    const std::string linkToFifo = dir_.File("link");
    std::filesystem::create_symlink(fifo, linkToFifo);
    const std::string old = dir_.File("old.txt");
    WriteFile(old, "earlier run");
    const struct {
        const char* name;
        std::string path;
        bool opens;
    } cases[] = {
        {"a pipe", fifo, false},
        {"a folder", folder, false},
        {"a device", "/dev/null", false},
        {"a device that takes nothing", "/dev/full", false},
        {"a link to a pipe", linkToFifo, true},
        {"a file", old, true},
        {"a new name", dir_.File("new.txt"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string result = vt::InChild([&]() -> std::string {
            ::alarm(20);
            std::FILE* f = OpenLogFile(c.path);
            if ((f != nullptr) != c.opens) return f ? "opened" : "refused";
            if (f && !FinishLogFile(f)) return "not closed";
            return "";
        });
        EXPECT_EQ(result, "");
        if (!c.opens) continue;
        struct stat st {};
        ASSERT_EQ(::lstat(c.path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "an empty file took the name";
        EXPECT_EQ(st.st_size, 0);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe a link led to stays as it was";
}

// A log that no longer stands at its name loses all that goes into it: that is noticed.
TEST_F(LogFileTest, ALogNoLongerAtItsNameIsNoticed) {
    const struct {
        const char* name;
        void (*change)(const std::string& folder, const std::string& path);
        bool atName;
    } cases[] = {
        {"left alone", [](const std::string&, const std::string&) {}, true},
        {"folder removed",
         [](const std::string& folder, const std::string&) { std::filesystem::remove_all(folder); },
         false},
        {"file removed",
         [](const std::string&, const std::string& path) { ::unlink(path.c_str()); }, false},
        {"renamed away",
         [](const std::string& folder, const std::string& path) {
             std::filesystem::rename(path, folder + "/moved.txt");
         },
         false},
        {"replaced",
         [](const std::string& folder, const std::string& path) {
             WriteFile(folder + "/other.txt", "another file");
             std::filesystem::rename(folder + "/other.txt", path);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir_.File(std::string("run-") + c.name);
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/log.txt";
        std::FILE* f = OpenLogFile(path);
        ASSERT_NE(f, nullptr);
        LogLayout layout;
        ASSERT_TRUE(WriteLogBuffer(f, layout, Buffer(0)));
        EXPECT_TRUE(LogFileAtName(f, path));
        c.change(folder, path);
        EXPECT_EQ(LogFileAtName(f, path), c.atName);
        EXPECT_TRUE(WriteLogBuffer(f, layout, Buffer(1))) << "the writes themselves succeed";
        FinishLogFile(f);
    }
    EXPECT_FALSE(LogFileAtName(nullptr, dir_.File("x")));
}

// A disk that fills up in the middle of a buffer: the log ends on the last entry line it took
// whole, never in the middle of a line. Where no small disk can be mounted (not root), a file
// size limit stands in for it; there the log keeps exactly the whole lines below the limit.
TEST_F(LogFileTest, AFullDiskLeavesTheLogEndingOnAWholeLine) {
    constexpr std::size_t kRoom = 4096;
    for (const bool disk : {true, false}) {
        SCOPED_TRACE(disk ? "small disk" : "file size limit");
        const std::string folder = dir_.File(disk ? "disk" : "limit");
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/log.txt";
        std::string written; // all the buffers' text, in order
        for (int n = 0; n < 1000; ++n)
            written += FormatLogBuffer(LogLayout{}, Buffer(n));
        ASSERT_GT(written.size(), 2 * kRoom);
        const std::string result = vt::InChild([&]() -> std::string {
            if (disk && !vt::MountSmallDisk(folder, kRoom)) return "skip: no small disk here";
            if (!disk) vt::LimitFileSize(kRoom);
            std::FILE* f = OpenLogFile(path);
            if (!f) return "not opened";
            int n = 0;
            while (n < 1000 && WriteLogBuffer(f, LogLayout{}, Buffer(n)))
                ++n;
            FinishLogFile(f);
            if (n == 1000) return "the disk never filled";
            const std::string log = vt::ReadFile(path);
            if (log.empty()) return "nothing kept";
            if (log.size() < 2 || log.compare(log.size() - 2, 2, "\r\n") != 0)
                return "ends in the middle of a line: ..." + log.substr(log.size() - 20);
            if (written.compare(0, log.size(), log) != 0) return "not what was written";
            if (!disk && log.size() != written.rfind("\r\n", kRoom - 2) + 2)
                return "not every whole line that fit: " + std::to_string(log.size());
            return "";
        });
        if (result.rfind("skip: ", 0) == 0) continue;
        EXPECT_EQ(result, "");
    }
}

} // namespace
