// Selection lists from arbitrary values: every input line becomes one numbered key of [S].
// A list that reads holds well-formed entries that the lookups find again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzfile.h"
#include "sellist.h"
#include "tlxcore_errors.h"

namespace {

// Aborting makes a failed check a crash the fuzzer reports, also in builds where assert compiles
// to nothing.
void Check(bool ok) {
    if (!ok) std::abort();
}

bool Terminated(const char* field, std::size_t size) {
    // The search stops at the field's size, so a field without a terminator is not read past its
    // end.
    return std::memchr(field, 0, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text = "[S]\n";
    std::string input = fuzzfile::Text(data, size);
    std::size_t start = 0;
    // Reaching input.size() still yields a key: empty input gives "K0=", and "a\n" gives "K0=a"
    // and "K1=". Lines after the 64th are dropped.
    for (int n = 0; start <= input.size() && n < 64; ++n) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        text += "K" + std::to_string(n) + "=" + input.substr(start, end - start) + "\n";
        start = end + 1;
    }
    const std::string file = fuzzfile::Write("in.cap", text);

    // 99 is no accepted status, so a reader that leaves it unset fails the next check.
    int status = 99;
    tlx::SelEntry* list = tlx::ReadSelList("S", "K", file.c_str(), &status);
    Check(status == 1 || status == 0 || (status < 0 && status >= TXE_INI_NO_FILE_NAME));
    Check((status == 1) == (list != nullptr));
    for (const tlx::SelEntry* e = list; e; e = e->next) {
        Check(Terminated(e->name, sizeof e->name) && e->name[0] != '\0');
        Check(e->method >= 1 && e->method <= 5);
        for (const char* c = e->name; *c; ++c)
            Check(!(*c >= 'A' && *c <= 'Z'));
        for (const auto& jumper : e->jumper)
            Check(Terminated(jumper, sizeof jumper));
        int code = 0;
        Check(tlx::CodeOfName(list, &code, e->name) == 1);
        Check(tlx::HasCode(list, e->code) == 1);
        // Five bytes hold four characters and the terminator, so longer names exercise
        // TXE_NAME_TOO_LONG, where buf must still be terminated.
        char buf[5];
        int rc = tlx::NameOfCode(list, e->code, buf, sizeof buf);
        Check((rc == 1 || rc == TXE_NAME_TOO_LONG) && Terminated(buf, sizeof buf));
    }
    tlx::FreeSelList(list);
    return 0;
}
