// Selection lists and keyword codes.
#include "sellist.h"

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#include "tlxcore_errors.h"
#include "vorn/cfgtext.h"
#include "vornplat/memory.h"
#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

struct Keyword {
    const char* text;
    int code;
};

// Selection methods first: a list entry's method token is one of these five.
constexpr Keyword kKeywords[] = {
    {"software", 1},  {"jumper", 2}, {"switch", 3}, {"fixed", 4},
    {"plug&play", 5}, {"hertz", 1},  {"tics", 2},   {"mseconds", 4},
};
constexpr std::size_t kMethodKeywords = 5;

// The keywords whose bracketed texts fill SelEntry::jumper, in field (and search) order.
constexpr std::string_view kJumperKeywords[7] = {"rjs_in", "rjs_out", "rjs_open", "rjs_closed",
                                                 "rjs_on", "rjs_off", "rds"};

constexpr bool IsSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// Letters, digits and '_' make up words; a jumper keyword must not touch any of them, so that
// "rds" is not found inside "cards" nor "rjs_in" inside "xrjs_in" or "rjs_in2".
constexpr bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The next token at or after *pos; empty at the end of the text.
std::string_view NextToken(std::string_view text, std::size_t* pos) {
    std::size_t start = *pos;
    while (start < text.size() && IsSeparator(text[start]))
        ++start;
    std::size_t stop = start;
    while (stop < text.size() && !IsSeparator(text[stop]))
        ++stop;
    *pos = stop;
    return text.substr(start, stop - start);
}

// Position of the first whole-word occurrence of word in text, or npos.
std::size_t FindWord(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        bool startOk = at == 0 || !IsWordChar(text[at - 1]);
        std::size_t after = at + word.size();
        bool endOk = after >= text.size() || !IsWordChar(text[after]);
        if (startOk && endOk) return at;
    }
    return std::string_view::npos;
}

// The bracketed text after the keyword at `at` into out (kSelTextLen bytes): 1 or an error.
int ReadJumperText(std::string_view text, std::size_t at, char* out) {
    std::size_t open = text.find('(', at);
    if (open == std::string_view::npos) return TXE_SEL_NO_CODE;
    std::size_t start = open + 1;
    while (start < text.size() && vp::IsSpace(text[start]))
        ++start;
    if (start >= text.size()) return TXE_SEL_NO_CODE;
    std::size_t close = text.find(')', start);
    if (close == std::string_view::npos) return TXE_SEL_NO_CODE;
    if (close - start >= std::size_t(kSelTextLen)) return TXE_SEL_TEXT_TOO_LONG;
    vp::CopyText(out, kSelTextLen, text.substr(start, close - start));
    return 1;
}

// Fills entry from one lower-cased list value: 1 or an error code.
int ParseEntry(std::string_view value, SelEntry* entry) {
    std::size_t pos = 0;
    std::string_view name = NextToken(value, &pos);
    // A name that does not fit the field is refused rather than cut: a cut name would never
    // match the full name that a configuration file gives for the choice.
    if (name.empty() || name.size() >= std::size_t(kNameLen)) return TXE_SEL_NO_NAME;
    vp::CopyText(entry->name, kNameLen, name);

    std::string_view codeText = NextToken(value, &pos);
    if (codeText.empty()) return TXE_SEL_NO_CODE;
    int code = vorn::ParseInt(std::string(codeText).c_str());
    if (code == vorn::kCoreInvalidInt) return TXE_SEL_BAD_CODE;
    entry->code = code;

    // The value is lower case already, so this is the exact comparison with the keywords.
    entry->method = MethodCode(std::string(NextToken(value, &pos)).c_str());
    if (entry->method < 0) return TXE_SEL_BAD_METHOD;

    for (std::size_t k = 0; k < std::size(kJumperKeywords); ++k) {
        std::size_t at = FindWord(value, kJumperKeywords[k]);
        if (at == std::string_view::npos) continue;
        int rc = ReadJumperText(value, at + kJumperKeywords[k].size(), entry->jumper[k]);
        if (rc != 1) return rc;
    }
    return 1;
}

} // namespace

int KeywordCode(const char* text) {
    if (!text) return -1;
    for (const Keyword& k : kKeywords)
        if (vp::AsciiIEquals(text, k.text)) return k.code;
    return -1;
}

int MethodCode(const char* text) {
    if (!text) return -1;
    for (std::size_t i = 0; i < kMethodKeywords; ++i)
        if (vp::AsciiIEquals(text, kKeywords[i].text)) return kKeywords[i].code;
    return -1;
}

SelEntry* ReadSelList(const char* section, const char* key, const char* file, int* status) {
    int ignored = 0;
    if (!status) status = &ignored;
    if (!file) return *status = TXE_INI_NO_FILE_NAME, nullptr;
    if (!section) return *status = TXE_INI_NO_SECTION_NAME, nullptr;
    if (!key) return *status = TXE_INI_NO_KEY_NAME, nullptr;

    SelEntry* head = nullptr;
    SelEntry* tail = nullptr;
    char value[kSelTextLen];
    *status = 1;
    for (int n = 0; n < INT_MAX; ++n) {
        std::string keyName = std::string(key) + std::to_string(n);
        int length = vp::ProfileGetString(section, keyName.c_str(), "", value, kSelTextLen, file);
        if (length == 0) break;

        auto* entry = vp::AllocRecord<SelEntry>();
        if (!entry) {
            *status = TXE_NO_MEMORY;
            break;
        }
        (tail ? tail->next : head) = entry;
        tail = entry;

        vorn::StrLower(value);
        int rc = ParseEntry(std::string_view(value, std::size_t(length)), entry);
        if (rc != 1) {
            *status = rc;
            break;
        }
    }
    if (*status != 1) {
        // The caller never sees a list that failed, so the entries read so far go here.
        FreeSelList(head);
        return nullptr;
    }
    if (!head) *status = 0;
    return head;
}

int CodeOfName(const SelEntry* list, int* code, const char* name) {
    if (!list) return TXE_SEL_NO_LIST;
    if (!name) return TXE_SEL_NO_NAME_ARG;
    if (!code) return TXE_SEL_NO_BUFFER;
    for (const SelEntry* e = list; e; e = e->next) {
        if (vp::AsciiIEquals(e->name, name)) {
            *code = e->code;
            return 1;
        }
    }
    return -1;
}

int NameOfCode(const SelEntry* list, int code, char* buffer, int length) {
    if (!list) return TXE_SEL_NO_LIST;
    if (!buffer) return TXE_SEL_NO_BUFFER;
    for (const SelEntry* e = list; e; e = e->next) {
        if (e->code != code) continue;
        if (length < 1) return TXE_NAME_TOO_LONG;
        return vp::CopyText(buffer, std::size_t(length), e->name) ? 1 : TXE_NAME_TOO_LONG;
    }
    return -1;
}

int HasCode(const SelEntry* list, int code) {
    if (!list) return TXE_SEL_NO_LIST;
    for (const SelEntry* e = list; e; e = e->next)
        if (e->code == code) return 1;
    return -1;
}

void FreeSelList(SelEntry* list) {
    while (list) {
        SelEntry* next = list->next;
        vp::MemFree(list);
        list = next;
    }
}

} // namespace tlx
