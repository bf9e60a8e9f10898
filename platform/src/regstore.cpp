// The registry's tree and the text of its hive files.
//
// A hive file is line-based text:
//   ; comment
//   [Software\VORN\Kurvo\Tolix]        a key (its parents are implied)
//   ConFile=str(1):/home/u/a.con%00    a value: name, type and data
//   BoardID=dword:00000003
//   Placement=hex(3):2c000000...
//   @=str(1):default%00               the key's default value (a name "@" is written %40)
// Names and text data escape '%', control characters and DEL as %XX; value names also '=' and
// a leading '[', ';' or '@'; key names also ']' .
#include "regstore.h"

#include <cstring>

#include "vornplat/registry.h"
#include "vornplat/text.h"

namespace vp::detail {

namespace {

// Starts with ';', so ParseHive skips it as a comment; the format number is not checked on
// reading.
constexpr std::string_view kHeader = "; vorn registry hive, format 1\n";
constexpr char kHex[] = "0123456789abcdef";

enum class Field { KeyName, ValueName, Text };

// A value name is escaped at its start where it would change the kind of line: '[' a header, ';' a
// comment, '@' the default value. c is unsigned, so bytes from 0x80 up, such as UTF-8 text, pass
// unchanged.
bool NeedsEscape(unsigned char c, Field field, bool first) {
    if (c < 0x20 || c == 0x7F || c == '%') return true;
    if (field == Field::KeyName) return c == ']' || c == '\\';
    if (field == Field::ValueName) return c == '=' || (first && (c == '[' || c == ';' || c == '@'));
    return false;
}

// A value name "a=b" becomes "a%3db", which ParseHive can still split at the first '='.
void AppendEscaped(std::string& out, std::string_view text, Field field) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (NeedsEscape(c, field, i == 0)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(std::string_view text, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        // Two digits must follow the '%', so "%4" at the end is refused. After a failure *out may
        // hold part of the text; the callers discard it.
        if (i + 2 >= text.size()) return false;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

bool ParseHexBytes(std::string_view text, std::string* out) {
    if (text.size() % 2 != 0) return false;
    out->clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        *out += char(hi * 16 + lo);
    }
    return true;
}

bool ParseNumber(std::string_view text, int base, std::uint32_t* out) {
    // Ten characters are enough for 4294967295 and too few to overflow the 64-bit sum, so the
    // range test below is exact: "4294967296" is refused.
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        int d = HexDigit(c);
        if (d < 0 || d >= base) return false;
        value = value * std::uint64_t(base) + std::uint64_t(d);
    }
    if (value > 0xFFFFFFFFu) return false;
    *out = std::uint32_t(value);
    return true;
}

// "str(N):text", "dword:hhhhhhhh" or "hex(N):hh..".
bool ParseData(std::string_view text, RegValue* value) {
    // Splits at the first colon, so the data may contain more of them.
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view tag = text.substr(0, colon), data = text.substr(colon + 1);
    if (tag == "dword") {
        std::uint32_t word = 0;
        if (data.size() != 8 || !ParseNumber(data, 16, &word)) return false;
        value->type = kRegDword;
        // Stores the word in the host's byte order, as RegSetDword does; the hive text holds the
        // number itself.
        value->data.assign(reinterpret_cast<const char*>(&word), 4);
        return true;
    }
    std::size_t open = tag.find('(');
    if (open == std::string_view::npos || tag.back() != ')') return false;
    // For "str(1)" open is 3 and the size 6, so the number is the one character at 4.
    if (!ParseNumber(tag.substr(open + 1, tag.size() - open - 2), 10, &value->type)) return false;
    std::string_view kind = tag.substr(0, open);
    if (kind == "str") return Unescape(data, &value->data);
    if (kind == "hex") return ParseHexBytes(data, &value->data);
    return false;
}

void FormatValue(std::string& out, const RegValue& value) {
    if (value.name.empty())
        out += '@';
    else
        AppendEscaped(out, value.name, Field::ValueName);
    out += '=';
    // A value of this type with another length takes the hex form below, which keeps its exact
    // bytes.
    if (value.type == kRegDword && value.data.size() == 4) {
        std::uint32_t word;
        std::memcpy(&word, value.data.data(), 4);
        out += "dword:";
        // Writes eight digits from the top four bits down, so 3 gives "00000003"; ParseData
        // insists on eight.
        for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(word >> shift) & 15];
    } else if (value.type == kRegSz || value.type == kRegExpandSz || value.type == kRegMultiSz) {
        out += "str(" + std::to_string(value.type) + "):";
        AppendEscaped(out, value.data, Field::Text);
    } else {
        out += "hex(" + std::to_string(value.type) + "):";
        for (unsigned char c : value.data) {
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    out += '\n';
}

// path is already escaped. A key A holding nothing but subkey B gets no line of its own: "[A\B]"
// creates A again on reading.
void FormatKey(std::string& out, const RegKey& key, const std::string& path, bool isRoot) {
    // A key with values or without subkeys needs its own line; the others are implied.
    if (!isRoot && (!key.values.empty() || key.subkeys.empty())) out += "[" + path + "]\n";
    // The root's values need this line, since ParseHive skips values that come before any key
    // line.
    if (isRoot && !key.values.empty()) out += "[]\n";
    // Values must precede the subkeys, because a value line belongs to the nearest key line above
    // it.
    for (const RegValue& value : key.values) FormatValue(out, value);
    for (const auto& [lower, child] : key.subkeys) {
        std::string childPath = path;
        if (!isRoot) childPath += '\\';
        AppendEscaped(childPath, child->name, Field::KeyName);
        FormatKey(out, *child, childPath, false);
    }
}

// The key a "[path]" line names, created in root; null when the line is unreadable (and
// then nothing is created). A key the calls could not make (too deep, a name too long) is
// unreadable too: the tree is walked recursively, so depth must stay bounded.
RegKey* KeyOfLine(RegKey& root, std::string_view inner) {
    std::vector<std::string> names;
    std::string name;
    // An empty inner, from the line "[]", skips the loop and yields the root.
    for (std::size_t start = 0; !inner.empty();) {
        std::size_t slash = inner.find('\\', start);
        // Splits before unescaping, so a backslash written as %5c stays inside its name.
        std::string_view part = inner.substr(start, slash - start);
        if (part.empty() || !Unescape(part, &name) || name.empty() ||
            name.size() > kRegMaxKeyName || names.size() >= kRegMaxDepth)
            return nullptr;
        names.push_back(name);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    RegKey* key = &root;
    for (const std::string& n : names) key = key->ChildOrNew(n);
    return key;
}

} // namespace

RegKey* RegKey::Child(std::string_view wanted) const {
    auto it = subkeys.find(AsciiLowerCopy(wanted));
    return it == subkeys.end() ? nullptr : it->second.get();
}

// Does not check length or depth; SplitKeyPath and KeyOfLine do that before their names get here.
RegKey* RegKey::ChildOrNew(std::string_view wanted) {
    auto& slot = subkeys[AsciiLowerCopy(wanted)];
    if (!slot) {
        slot = std::make_unique<RegKey>();
        slot->name = std::string(wanted);
    }
    return slot.get();
}

const RegValue* RegKey::Value(std::string_view wanted) const {
    for (const RegValue& value : values)
        if (AsciiIEquals(value.name, wanted)) return &value;
    return nullptr;
}

// The cast to const picks the other overload; without it this would call itself. Removing the
// const again is valid because this object is not const.
RegValue* RegKey::Value(std::string_view wanted) {
    return const_cast<RegValue*>(static_cast<const RegKey*>(this)->Value(wanted));
}

// The names are views into path, which must outlive them. Backslashes at either end are dropped,
// but an empty name in the middle is refused. A null or empty path succeeds with no names and
// means the root.
bool SplitKeyPath(const char* path, std::vector<std::string_view>* names) {
    names->clear();
    std::string_view text = path ? std::string_view(path) : std::string_view();
    while (!text.empty() && text.front() == '\\') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\\') text.remove_suffix(1);
    while (!text.empty()) {
        std::size_t slash = text.find('\\');
        std::string_view name = text.substr(0, slash);
        if (name.empty() || name.size() > kRegMaxKeyName || names->size() >= kRegMaxDepth)
            return false;
        names->push_back(name);
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    }
    return true;
}

std::string FormatHive(const RegKey& root) {
    std::string out(kHeader);
    FormatKey(out, root, std::string(), true);
    return out;
}

// Skips lines it cannot read instead of failing. Comments are not kept in the tree, so FormatHive
// does not write them back.
std::unique_ptr<RegKey> ParseHive(std::string_view text) {
    auto root = std::make_unique<RegKey>();
    RegKey* current = nullptr;
    std::string name;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // A bad key line clears current, so that the values below it are dropped and do not
            // land in the key before.
            current = line.back() == ']' ? KeyOfLine(*root, line.substr(1, line.size() - 2))
                                         : nullptr;
            continue;
        }
        std::size_t eq = line.find('=');
        if (!current || eq == std::string_view::npos) continue;
        std::string_view rawName = line.substr(0, eq);
        // Compared before unescaping: "@" is the default value, while "%40" is a value whose name
        // is "@".
        if (rawName == "@")
            name.clear();
        else if (rawName.empty() || !Unescape(rawName, &name))
            continue;
        RegValue value;
        // The first of two values with the same name, ignoring ASCII case, wins.
        if (!ParseData(line.substr(eq + 1), &value) || current->Value(name)) continue;
        value.name = name;
        current->values.push_back(std::move(value));
    }
    return root;
}

} // namespace vp::detail
