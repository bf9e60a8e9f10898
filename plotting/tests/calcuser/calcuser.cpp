// A program that uses Calc for its spreadsheet and ends, as Kurvo does, for the tests of what
// the end of a program leaves behind. The first argument says how Calc is left:
//   handed-over  a buffer is sent, the spreadsheet given to the user (as at every Stop)
//   kept         a buffer is sent, the spreadsheet is still held when the program ends
//   ended-first  a buffer is sent, then Calc is killed before the program ends
// Prints the process id of the Calc it used; exits with 0 when all went as asked.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "calcbridge.hpp"
#include "excellogger.hpp"
#include "kurvotest.hpp"

// The office runtime's threads are still about when this program ends, and the leak checker of
// a sanitizer build cannot reliably stop them for its final scan (its tracer faults now and
// then, which would end the program with a failure that is none of the bridge's). The program's
// own end is what the tests look at, so the end-of-run leak scan is left out here; the test
// programs themselves keep it.
extern "C" int __lsan_is_turned_off() { return 1; }

int main(int argc, char** argv) {
    using namespace kurvo;
    const std::string how = argc > 1 ? argv[1] : "";
    kt::ScriptedPrompts prompts;
    const CalcBridgeApi* bridge = CalcBridge();
    if (!bridge) return 2;
    ExcelLogger logger;
    if (!logger.Start(2, 1, "calc user", "0 - Doz7201OD")) return 3;
    ChannelStyles styles{};
    styles[0].selected = 1;
    const std::uint16_t channels[2] = {0, 0};
    const std::uint16_t raw[2] = {1, 2};
    const float volts[2] = {1.0f, 2.0f};
    const ExcelBuffer buffer{{2, channels, raw, volts, &styles}};
    if (logger.Send(buffer) != ExcelLogger::SendResult::Sent) return 4;
    const long calc = bridge->runningProcess();
    std::printf("%ld\n", calc);
    std::fflush(stdout);
    if (calc <= 0) return 5;
    if (how == "handed-over") {
        logger.GiveBack();
    } else if (how == "ended-first") {
        ::kill(pid_t(-calc), SIGKILL);
        while (bridge->runningProcess() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (how != "kept") {
        return 6;
    }
    return 0;
}
