// What the spreadsheet bridge leaves behind: an office that cannot show windows is not
// started (Kurvo says it cannot start the spreadsheet), every process the bridge started is
// waited for as soon as it ends, and a program that ends leaves no Calc without a user and no
// profile or temporary folder of a Calc that has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "calctest.hpp"
#include "excellogger.hpp"
#include "faultutil.h"

namespace {

using namespace kurvo;

// The children of this process, with their state letter (Z for one not waited for).
std::vector<std::pair<pid_t, char>> Children() {
    std::vector<std::pair<pid_t, char>> children;
    DIR* proc = ::opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = ::readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t close = line.rfind(')');
        char state = 0;
        int ppid = 0;
        if (close == std::string::npos ||
            std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2)
            continue;
        if (ppid == ::getpid()) children.emplace_back(pid_t(std::atoi(entry->d_name)), state);
    }
    ::closedir(proc);
    return children;
}

bool NoDefunctChild() {
    for (const auto& [pid, state] : Children())
        if (state == 'Z') return false;
    return true;
}

bool WaitUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class CalcEndTest : public kt::CalcTest {
  protected:
    CalcEndTest() : tmp_("TMPDIR", tmpdir_.path()) {}
    vt::TempDir tmpdir_;
    vt::ScopedEnv tmp_;
};

// Without the headless setting Calc shows its document; where it cannot show windows (no
// display, or an office built without any, which ends when a window is shown) it is not
// started, and Kurvo says it cannot start the spreadsheet.
TEST_F(CalcEndTest, AnOfficeThatCannotShowWindowsIsNotStarted) {
    const vt::ScopedEnv windows("VORN_CALC_HEADLESS", std::nullopt);
    const vt::ScopedEnv profile("VORN_CALC_PROFILE", std::nullopt);
    const vt::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    const struct {
        const char* name;
        std::optional<std::string> display;
    } cases[] = {{"no display", std::nullopt}, {"an office without windows", ":97"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const vt::ScopedEnv display("DISPLAY", c.display);
        if (CalcCanShowWindows(FindCalcProgram())) {
            EXPECT_TRUE(c.display) << "no display, no windows";
            std::printf("The installed office has windows: \"%s\" is not tried.\n", c.name);
            continue;
        }
        ExcelLogger logger;
        EXPECT_FALSE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
        EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Cannot start Excel"});
        EXPECT_EQ(bridge_->runningProcess(), 0);
        EXPECT_TRUE(Children().empty()) << "no process started";
        EXPECT_TRUE(vt::FilesIn(tmpdir_.path()).empty()) << "no profile made";
    }
}

// A Calc that ends under the program (killed, crashed, or quit by the user) is waited for at
// once: no defunct process stays until the program next asks for Calc.
TEST_F(CalcEndTest, AnEndedCalcIsWaitedForAtOnce) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
    const long calc = bridge_->runningProcess();
    ASSERT_GT(calc, 0);
    ASSERT_EQ(::kill(pid_t(-calc), SIGKILL), 0);
    EXPECT_TRUE(WaitUntil([] { return Children().empty(); })) << "waited for, without a call";
    EXPECT_TRUE(NoDefunctChild());
    EXPECT_EQ(bridge_->runningProcess(), 0);
}

// A program that used Calc ends: a Calc without a user (headless) ends with it, and the
// profile and temporary files of every Calc that has ended go, however the program left it.
TEST_F(CalcEndTest, TheEndOfTheProgramLeavesNoCalcFolders) {
    const vt::ScopedEnv profile("VORN_CALC_PROFILE", std::nullopt);
    for (const char* how : {"handed-over", "kept", "ended-first"}) {
        SCOPED_TRACE(how);
        std::FILE* user = ::popen((std::string(KURVO_CALC_USER) + " " + how).c_str(), "r");
        ASSERT_NE(user, nullptr);
        long calc = 0;
        const int read = std::fscanf(user, "%ld", &calc);
        const int status = ::pclose(user);
        ASSERT_EQ(read, 1);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_GT(calc, 0);
        EXPECT_TRUE(WaitUntil([&] { return ::kill(pid_t(calc), 0) != 0; }))
            << "Calc ended with the program";
        EXPECT_EQ(vt::FilesIn(tmpdir_.path()), std::vector<std::string>{})
            << "profiles and temporary files removed";
    }
}

} // namespace
