#include "kurvotest.hpp"

#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "profile.hpp"
#include "sharedinfo.hpp"
#include "vornplat/handles.h"
#include "vornplat/module.h"
#include "vornplat/profile.h"
#include "vornplat/registry.h"

namespace kt {

std::string UniqueSharedName() {
    static std::atomic<int> counter{0};
    return "_Kurvo Test " + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "_";
}

namespace {

// The board driver keeps thread-local data. When Tlxcore unloads it at the end of a test, the
// main thread's record of that data points into unmapped memory, and the leak checker at exit
// may trip over it. Holding one reference for the whole test process keeps it mapped.
void KeepDriverLoaded() {
    static vp::Module* driver = [] {
        int error = 0;
        return vp::ModuleLoad((std::string(vp::PlatformDir()) + "/libqbx72drv.so").c_str(), &error);
    }();
    (void)driver;
}

} // namespace

KurvoTest::KurvoTest() {
    KeepDriverLoaded();
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(VORN_SAMPLES_DIR))
        fs::copy_file(entry.path(), fs::path(dir_.path()) / entry.path().filename());
    fs::create_directories(dir_.File("registry"));
    windir_ = std::make_unique<vt::ScopedEnv>("VORN_WINDIR", dir_.path());
    registry_ = std::make_unique<vt::ScopedEnv>("VORN_REGISTRY", dir_.File("registry"));
    pacing_ = std::make_unique<vt::ScopedEnv>("VORN_SIM_PACING", "fast");
    vp::RegFlushCache();
    vp::ProfileFlushCache();
    kurvo::SetSharedInfoName(UniqueSharedName());
}

KurvoTest::~KurvoTest() {
    // The board driver's threads end a little after the environment is released; none may
    // outlive the test (the leak checker at exit must not meet a thread in unloaded code).
    for (int i = 0; i < 500 && vp::ThreadsRunning() > 0; ++i)
        vp::Sleep(10);
    kurvo::SetSharedInfoName(kurvo::kSharedInfoName);
    vp::RegFlushCache();
    vp::ProfileFlushCache();
}

void KurvoTest::SetSampleKey(const std::string& file, const std::string& section,
                             const std::string& key, const std::string& value) const {
    ASSERT_TRUE(vp::ProfileWriteString(section.c_str(), key.c_str(), value.c_str(),
                                       dir_.File(file).c_str()));
}

std::string KurvoTest::EnvFile(const std::vector<std::string>& names,
                               const std::string& file) const {
    std::string text = "[Environment]\nBoardIniFile=board.ini\n";
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (names[n].empty()) continue;
        text += "[Board" + std::to_string(n) + "]\nBoardID=" + std::to_string(n) +
                "\nBoardName=" + names[n] + "\nBoardCapsFile=caps" + std::to_string(n) +
                ".cap\nBoardString=String " + std::to_string(n) + "\n";
    }
    return dir_.Write(file, text);
}

void KurvoTest::Remember(const std::string& conFile, int board) {
    kurvo::KurvoProfile::WriteString("Tolix", "ConFile", conFile);
    kurvo::KurvoProfile::WriteInt("Tolix", "BoardID", board);
}

void KurvoTest::UseDemoMode(const std::string& rate, const std::string& bufferSize) {
    SetSampleKey("Vorn-Kit.con", "Board0", "DeviceDrvPath", "./missing/");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "ClockingRate", rate);
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "BufferSize", bufferSize);
    prompts.answers.push_back(kurvo::Answer::Yes);
}

} // namespace kt
