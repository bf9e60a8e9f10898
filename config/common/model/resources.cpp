/*
 * Finds the program's texts by a linear search through a table expanded from the header's list,
 * and fills the "%s" marks of message formats.
 */
#include "resources.hpp"

#include <cstring>

namespace vcfg {

namespace {

struct StringResource {
    int id;
    const char* text;
};

#define VCFG_STRING_ENTRY(id, text) {id, text},
constexpr StringResource kStrings[] = {VCFG_STRING_RESOURCES(VCFG_STRING_ENTRY)};
#undef VCFG_STRING_ENTRY

} // namespace

const char* LoadString(int id) {
    for (const StringResource& s : kStrings)
        if (s.id == id) return s.text;
    return "";
}

std::string FormatMessage(const char* format, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (const char* p = format; *p; ++p) {
        // With the one text "x", "%s and %s" gives "x and %s". Inserted text is not scanned again.
        if (p[0] == '%' && p[1] == 's' && next != args.end()) {
            out += *next++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace vcfg
