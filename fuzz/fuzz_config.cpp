// VornConfig's loading of a configuration: the input holds the environment file, a capabilities
// file and the board initialization file (parted by lines "%%"), named "in.con", "in.cap" and
// "in.ini" in the Windows directory. The configuration is loaded with every board's logical
// devices, as opening a file in the program does; every prompt is answered as by a user who
// cancels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzfile.h"
#include "mainframemodel.hpp"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("VORN_WINDIR", fuzzfile::Folder().c_str(), 1);
    ::setenv("VORN_REGISTRY", (fuzzfile::Folder() + "/registry").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzzfile::Parts(data, size, 3);
    const std::string con = fuzzfile::Write("in.con", parts[0]);
    fuzzfile::Write("in.cap", parts[1]);
    fuzzfile::Write("in.ini", parts[2]);
    vcfg::CMainFrameModel frame;
    const int loaded = frame.LoadConfiguration(con);
    Check(loaded == 0 || loaded == 1);
    for (std::size_t i = 0; i < frame.m_boards.size(); ++i)
        Check(frame.m_boards[i]->GetBoardID() == std::to_string(i));
    if (loaded == 1) Check(frame.LoadAllDevices() == 1);
    return 0;
}
