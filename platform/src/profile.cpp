/*
 * Reads and edits INI text files. The read calls resolve the path, get a parse from Load and look
 * names up in it without regard to ASCII case; Load keeps parses in gCache and reuses one only
 * while the file's stamp is settled and unchanged. Writes do not use the parse: ProfileWriteString
 * checks the names, then has FileUpdate run EditProfileText over the raw text. Reader and editor
 * both judge lines with Classify and take the first section of a name and the first entry of a
 * key, so a write changes the entry that a read finds.
 */
#include "vornplat/profile.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "filestamp.h"
#include "filewrite.h"
#include "vornplat/files.h"
#include "vornplat/handles.h"
#include "vornplat/text.h"

namespace vp {

namespace {

// ---- parsing ---------------------------------------------------------------------------

struct Section {
    std::string name;                                        // as written
    std::vector<std::pair<std::string, std::string>> values; // first occurrence of each key
    // Positions, not pointers, so they stay right when values reallocates as it grows.
    std::unordered_map<std::string, std::size_t> index;      // lower-case key -> values[i]
};

// Shared as const, so a reader may go on using a parse after its cache entry has been replaced or
// erased.
struct Parsed {
    std::vector<Section> sections;                      // first occurrence of each name
    std::unordered_map<std::string, std::size_t> index; // lower-case name -> sections[i]
};

// Splits a file into lines as they read (LineSeen, the rule the writer keeps lines by).
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Each piece keeps its newline for LineSeen to judge: "a\nb" gives "a\n" and "b". A final
    // newline adds no empty line after it.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t stop = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(LineSeen(text.substr(start, stop - start)));
        start = stop;
    }
    return lines;
}

enum class LineKind { Blank, Comment, Header, Entry };

// The views point into the line given to Classify and are valid only as long as that text.
struct LineInfo {
    LineKind kind = LineKind::Blank;
    std::string_view name;  // section name or key, trimmed
    std::string_view value; // value, trimmed and unquoted
};

LineInfo Classify(std::string_view raw) {
    LineInfo info;
    std::string_view line = TrimBlanks(raw);
    if (line.empty()) return info;
    if (line[0] == ';') {
        info.kind = LineKind::Comment;
        return info;
    }
    if (line[0] == '[') {
        info.kind = LineKind::Header;
        std::string_view rest = line.substr(1);
        std::size_t close = rest.find(']');
        // Text after the first ']' is ignored and a missing ']' is tolerated: "[a] x" and "[a"
        // both name section "a".
        info.name = TrimBlanks(close == std::string_view::npos ? rest : rest.substr(0, close));
        return info;
    }
    info.kind = LineKind::Entry;
    std::size_t eq = line.find('=');
    // A line without '=' is a key with an empty value, which the string getters treat like a
    // missing one.
    if (eq == std::string_view::npos) {
        info.name = line;
        return info;
    }
    info.name = TrimBlanks(line.substr(0, eq));
    std::string_view value = TrimBlanks(line.substr(eq + 1));
    // Takes off one matching pair of quotes, after trimming, so blanks inside them survive. The
    // size test keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    info.value = value;
    return info;
}

std::shared_ptr<const Parsed> Parse(std::string_view text) {
    auto parsed = std::make_shared<Parsed>();
    // With the mark left on, a header on the first line would not start with '[' and its section
    // would be lost.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    Section* current = nullptr;
    bool ignoring = true; // before the first section, and in repeated sections
    for (std::string_view raw : SplitLines(text)) {
        LineInfo info = Classify(raw);
        if (info.kind == LineKind::Header) {
            std::string lower = AsciiLowerCopy(info.name);
            // The position stored is the one the section is about to take, so this must run before
            // the push_back. A repeated name leaves the first index entry alone and gives fresh ==
            // false.
            auto [it, fresh] = parsed->index.emplace(lower, parsed->sections.size());
            ignoring = !fresh;
            if (fresh) {
                parsed->sections.push_back(Section{std::string(info.name), {}, {}});
                // push_back may move the sections, but it is called only here and current is set
                // again straight after, so current does not dangle.
                current = &parsed->sections.back();
            }
        } else if (info.kind == LineKind::Entry && !ignoring && current) {
            std::string lower = AsciiLowerCopy(info.name);
            if (current->index.emplace(lower, current->values.size()).second)
                current->values.emplace_back(std::string(info.name), std::string(info.value));
        }
    }
    return parsed;
}

// ---- cache -----------------------------------------------------------------------------

using detail::FileStamp;

struct CacheEntry {
    FileStamp stamp;
    std::shared_ptr<const Parsed> parsed;
    bool settled = false; // see detail::Settled
};

// Guards gCache only and is not held while a file is read or parsed. Two threads may therefore
// parse the same file at once; the later store wins.
std::mutex gCacheMutex;
std::unordered_map<std::string, CacheEntry> gCache;
std::mutex gWriteMutex;

// The parse of a file, or null when it cannot be read.
std::shared_ptr<const Parsed> Load(const std::string& path) {
    struct stat st {};
    // The file is checked on each call, even when a parse is cached; that is how changes by other
    // programs are noticed.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    const FileStamp stamp = FileStamp::Of(st);
    {
        std::lock_guard lock(gCacheMutex);
        auto it = gCache.find(path);
        if (it != gCache.end() && it->second.settled && it->second.stamp == stamp)
            return it->second.parsed;
    }
    // Taken before the read, so that Settled compares the file's time with a moment before any
    // byte was read.
    const long long readAtNs = detail::WallClockNs();
    std::string text;
    if (detail::ReadTextFile(path, &text, &st) != 0) return nullptr;
    auto parsed = Parse(text);
    const FileStamp read = FileStamp::Of(st);
    std::lock_guard lock(gCacheMutex);
    gCache[path] = CacheEntry{read, parsed, detail::Settled(read, readAtNs)};
    return parsed;
}

// The result points into p, so the caller must hold the parse while using it. Null means no such
// section or key; a key without a value gives an empty string.
const std::string* Lookup(const Parsed& p, const char* section, const char* key) {
    auto s = p.index.find(AsciiLowerCopy(TrimBlanks(section)));
    if (s == p.index.end()) return nullptr;
    const Section& sec = p.sections[s->second];
    auto k = sec.index.find(AsciiLowerCopy(TrimBlanks(key)));
    if (k == sec.index.end()) return nullptr;
    return &sec.values[k->second].second;
}

bool Usable(const char* file) { return file && *file; }

bool HasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// ---- editing -------------------------------------------------------------------------

// Writes key = value into section of an INI text (see ProfileWriteString); false when there is
// nothing to change.
bool EditProfileText(std::string& text, std::string_view sectionName, const char* key,
                     const char* value) {
    std::string bom;
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        bom = text.substr(0, 3);
    // Every line it does not change is kept byte for byte, so that none comes to read
    // differently (a line ending in a CR of its own before its CRLF, in a file of LF lines).
    std::vector<std::string> lines = RawLines(std::string_view(text).substr(bom.size()));
    const std::string_view eol = LineEndOf(text);

    // The first section of that name: its header line and the end of its body.
    std::size_t header = lines.size(), end = lines.size();
    // header == lines.size() means not found yet. For the lines [a], x=1, [b] and the name "a",
    // header becomes 0 and end 2; for the last section end stays lines.size().
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineInfo info = Classify(LineSeen(lines[i]));
        if (info.kind != LineKind::Header) continue;
        if (header == lines.size()) {
            if (AsciiIEquals(info.name, sectionName)) header = i;
        } else {
            end = i;
            break;
        }
    }
    const bool found = header < lines.size();
    const std::string entry =
        key && value ? std::string(TrimBlanks(key)) + "=" + value : std::string();
    auto insert = [&](std::size_t at, const std::string& line) {
        // Without this, a line appended after an unterminated "a=1" would run on into it.
        if (at == lines.size()) TerminateLastLine(lines, eol);
        lines.insert(lines.begin() + long(at), line + std::string(eol));
    };

    if (!key) {
        if (!found) return false;
        lines.erase(lines.begin() + long(header), lines.begin() + long(end));
    } else if (!found) {
        if (!value) return false;
        // Sets a new section off with one empty line, unless the text is empty or already ends in
        // a blank line.
        if (!lines.empty() && !TrimBlanks(LineSeen(lines.back())).empty()) insert(lines.size(), "");
        insert(lines.size(), "[" + std::string(sectionName) + "]");
        insert(lines.size(), entry);
    } else {
        // A new entry goes after the last line that is not blank. For [s], a=1, an empty line,
        // [t], lastFilled ends as 1 and the entry is inserted at 2, before the empty line; in an
        // empty section it follows the header.
        std::size_t at = lines.size(), lastFilled = header;
        for (std::size_t i = header + 1; i < end; ++i) {
            LineInfo info = Classify(LineSeen(lines[i]));
            if (info.kind != LineKind::Blank) lastFilled = i;
            if (info.kind == LineKind::Entry && at == lines.size() &&
                AsciiIEquals(info.name, TrimBlanks(key)))
                at = i;
        }
        // A replaced line keeps its own line ending, not the file's general one.
        if (at < lines.size() && value)
            lines[at] = entry + std::string(LineEnd(lines[at]));
        else if (at < lines.size())
            lines.erase(lines.begin() + long(at));
        else if (value)
            insert(lastFilled + 1, entry);
        else
            return false;
    }
    text = bom;
    for (const std::string& line : lines) text += line;
    return true;
}

} // namespace

// Returns the length of what landed in buf, after any cut by CopyText. With a size of zero or less
// buf is not touched.
int ProfileGetString(const char* section, const char* key, const char* def, char* buf, int size,
                     const char* file) {
    if (!buf || size <= 0) return 0;
    const std::string* value = nullptr;
    // Declared out here to keep the parse, and the string value points to, alive until CopyText
    // has run.
    std::shared_ptr<const Parsed> parsed;
    if (Usable(file) && section && *section && key && *key) {
        parsed = Load(ResolvePath(file));
        if (parsed) value = Lookup(*parsed, section, key);
    }
    std::string_view text = (value && !value->empty()) ? std::string_view(*value)
                                                       : std::string_view(def ? def : "");
    CopyText(buf, std::size_t(size), text);
    return int(std::strlen(buf));
}

std::string ProfileGet(const char* section, const char* key, const char* def, const char* file) {
    if (Usable(file) && section && *section && key && *key) {
        if (auto parsed = Load(ResolvePath(file))) {
            const std::string* value = Lookup(*parsed, section, key);
            if (value && !value->empty()) return *value;
        }
    }
    return def ? def : "";
}

bool ProfileHasSection(const char* section, const char* file) {
    if (!Usable(file) || !section) return false;
    auto parsed = Load(ResolvePath(file));
    return parsed && parsed->index.count(AsciiLowerCopy(TrimBlanks(section))) != 0;
}

std::vector<std::string> ProfileSectionNames(const char* file) {
    std::vector<std::string> names;
    if (!Usable(file)) return names;
    if (auto parsed = Load(ResolvePath(file)))
        for (const Section& s : parsed->sections) names.push_back(s.name);
    return names;
}

// Returns a copy in file order, including keys whose value is empty, which the string getters
// would replace by the default.
std::vector<std::pair<std::string, std::string>> ProfileSectionValues(const char* section,
                                                                      const char* file) {
    if (!Usable(file) || !section) return {};
    auto parsed = Load(ResolvePath(file));
    if (!parsed) return {};
    auto s = parsed->index.find(AsciiLowerCopy(TrimBlanks(section)));
    if (s == parsed->index.end()) return {};
    return parsed->sections[s->second].values;
}

void ProfileFlushCache() {
    std::lock_guard lock(gCacheMutex);
    gCache.clear();
}

// ---- writing ---------------------------------------------------------------------------

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const char* file) {
    if (!Usable(file) || !section) return false;
    std::string_view sectionName = TrimBlanks(section);
    // A ']' would end the header early: "a]b" would read back as section "a".
    if (sectionName.empty() || HasLineBreak(section) || std::strchr(section, ']')) return false;
    if (key) {
        std::string_view k = TrimBlanks(key);
        // An '=' would cut the key short, and a leading '[' or ';' would make the line a header or
        // a comment.
        if (k.empty() || HasLineBreak(key) || std::strchr(key, '=') || k[0] == '[' || k[0] == ';')
            return false;
    }
    // A line break would let the value add lines of its own. A null value passes, since it asks
    // for the key to be deleted.
    if (HasLineBreak(value)) return false;

    std::lock_guard writeLock(gWriteMutex);
    // Read, change and replace under the file's lock: a program writing another key of the
    // same file meanwhile would otherwise lose its key to this write, or this one to it.
    return FileUpdate(file, [&](std::string& text, bool exists) {
        if (!exists && (!key || !value)) return false; // nothing to delete
        return EditProfileText(text, sectionName, key, value);
    });
}

// path must be spelled as ResolvePath returns it, because Load stores parses under that form.
void detail::ProfileForget(const std::string& path) {
    std::lock_guard lock(gCacheMutex);
    gCache.erase(path);
}

} // namespace vp
