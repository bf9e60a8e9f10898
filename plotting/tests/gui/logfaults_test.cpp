// The log of a run under faults, through the main window with the simulated board: a disk
// that fills up, a log removed or renamed under the run, and names that are no file.
#include <QLabel>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include "kurvodefs.hpp"
#include "mainbrdmenu.hpp"
#include "mainwindowtest.hpp"
#include "testutil.h"

namespace {

using namespace kurvo;

constexpr const char* kSim = "vorndm32";

// Writes that make a file larger than bytes fail in this process, as on a full disk, for the
// life of the object.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of the process
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class LogFaultsTest : public kt::MainWindowTest {
  protected:
    // One more buffer of the running board, taken by the window.
    static void NextBuffer(CKurvoDlg& dlg) {
        const long long before = dlg.Acquisition().SamplesLogged();
        ASSERT_EQ(VornSimStep(kSim, 0, 1), 1);
        ASSERT_TRUE(kt::WaitFor([&] { return dlg.Acquisition().SamplesLogged() > before; }));
    }
    static bool EndsOnAWholeLine(const std::string& text) {
        return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    }
};

TEST_F(LogFaultsTest, LogThatCannotBeWrittenIsSwitchedOff) {
    auto dlg = Open();
    const std::string log = dir().File("full.txt");
    dlg->Settings().logFileName = log;
    dlg->Menu()->SetLogging();
    const FileSizeLimit full(5000); // a disk that fills up within the first buffers
    dlg->OnCmdMsg(IDC_START);
    ASSERT_TRUE(dlg->Running());
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Settings().logging; }));
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Error writing logging file\n" + log});
    EXPECT_FALSE(dlg->LogFileOpen());
    EXPECT_FALSE(dlg->Banner()->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->Running()) << "the run goes on without the log";
    dlg->OnCmdMsg(IDC_START);
    const std::string text = vt::ReadFile(log);
    EXPECT_GT(text.size(), 4000u) << "what fitted is kept";
    EXPECT_TRUE(EndsOnAWholeLine(text)) << "..." << text.substr(text.size() - 20);
}

// Logging into a file that is no longer at its name loses the run: that is told as for a full
// disk, at the next buffer or at the latest at Stop, and logging goes off.
TEST_F(LogFaultsTest, LogRemovedUnderTheRunIsTold) {
    const vt::ScopedEnv step("VORN_SIM_PACING", "step");
    auto dlg = Open();
    const struct {
        const char* name;
        void (*change)(const std::string& folder);
        bool atStop; // nothing more arrives before Stop
    } cases[] = {
        {"folder removed", [](const std::string& f) { std::filesystem::remove_all(f); }, false},
        {"renamed away",
         [](const std::string& f) { std::filesystem::rename(f + "/log.txt", f + "/old.txt"); },
         false},
        {"folder removed, then Stop", [](const std::string& f) { std::filesystem::remove_all(f); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir().File("logs");
        std::filesystem::create_directory(folder);
        const std::string log = folder + "/log.txt";
        dlg->Settings().logFileName = log;
        dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
        ASSERT_TRUE(dlg->Settings().logging);
        dlg->OnCmdMsg(IDC_START);
        ASSERT_TRUE(dlg->Running());
        NextBuffer(*dlg);
        EXPECT_TRUE(prompts.TakeTexts().empty()) << "the log takes the first buffer";
        c.change(folder);
        if (!c.atStop) {
            NextBuffer(*dlg);
            EXPECT_EQ(prompts.TakeTexts(),
                      std::vector<std::string>{"Error writing logging file\n" + log});
            EXPECT_FALSE(dlg->LogFileOpen());
            EXPECT_FALSE(dlg->Banner()->isVisibleTo(dlg.get()));
            EXPECT_TRUE(dlg->Running()) << "the run goes on without the log";
        }
        dlg->OnCmdMsg(IDC_START); // Stop
        ASSERT_FALSE(dlg->Running());
        if (c.atStop) {
            EXPECT_EQ(prompts.TakeTexts(),
                      std::vector<std::string>{"Error writing logging file\n" + log});
        }
        EXPECT_TRUE(prompts.TakeTexts().empty()) << "told once";
        EXPECT_FALSE(dlg->Settings().logging);
        EXPECT_FALSE(dlg->Menu()->Action(ID_DATA_ENABLE_LOGGING)->isChecked());
        std::filesystem::remove_all(folder);
    }
    dlg->OnOK();
}

// A log that cannot be made at Start asks whether to run without it; a name where no file can
// be kept (a pipe, which would hold the opening until a reader comes, or a device) is refused
// in the same way, and at the switch, and stays as it was.
TEST_F(LogFaultsTest, LogFileThatCannotBeOpenedAtStart) {
    const std::string fifo = dir().File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto dlg = Open();
    for (const std::string& name :
         {dir().File("no/such/folder/log.txt"), fifo, std::string("/dev/full")}) {
        SCOPED_TRACE(name);
        dlg->Settings().logFileName = name;
        dlg->Menu()->SetLogging();
        prompts.answers.push_back(Answer::Cancel);
        dlg->OnCmdMsg(IDC_START);
        EXPECT_FALSE(dlg->Running());
        EXPECT_EQ(prompts.TakeTexts(),
                  std::vector<std::string>{"Warning: Cannot open logging file\n\nContinue?"});
        prompts.answers.push_back(Answer::Ok);
        dlg->OnCmdMsg(IDC_START);
        EXPECT_TRUE(dlg->Running());
        EXPECT_FALSE(dlg->Settings().logging) << "runs without logging";
        EXPECT_FALSE(dlg->Menu()->Action(ID_DATA_ENABLE_LOGGING)->isChecked());
        prompts.TakeTexts();
        dlg->OnCmdMsg(IDC_START);
        dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
        EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Unable to open logging file"});
        EXPECT_FALSE(dlg->Settings().logging);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Switching logging on empties the file at once; a folder cannot be a log.
    dlg->Settings().logFileName = dir().path();
    dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
    EXPECT_EQ(prompts.TakeTexts().back(), "Unable to open logging file");
    EXPECT_FALSE(dlg->Settings().logging);
    dlg->OnOK();
}

} // namespace
