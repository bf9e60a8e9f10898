// Golden files: what the utility makes of a set of inputs, written out as text and kept under
// config/init/tests/golden/. A test compares what it makes now with the file; with
// VORN_UPDATE_GOLDEN=1 in the environment it writes the file instead (for a change of
// behaviour that is meant, to be looked at in the diff before it is committed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testutil.h"

namespace vgold {

inline std::filesystem::path GoldenPath(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

// Compares text with the golden file name; the first differing line is shown.
inline void ExpectGolden(const std::string& name, const std::string& text) {
    const std::filesystem::path path = GoldenPath(name);
    const char* update = std::getenv("VORN_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path))
        << path << " is missing (VORN_UPDATE_GOLDEN=1 writes it)";
    const std::string stored = vt::ReadFile(path.string());
    if (stored == text) return;
    std::istringstream a(stored), b(text);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        if (!ga && !gb) break;
        if (ga != gb || la != lb) {
            ADD_FAILURE() << path << " differs at line " << line << ":\n  golden: " << la
                          << "\n  now:    " << lb;
            return;
        }
    }
    ADD_FAILURE() << path << " differs";
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines by which now differs from base, in order: "- " for a line of base that now lacks,
// "+ " for a line of now that base lacks (a longest common subsequence keeps the rest).
inline std::string Diff(const std::vector<std::string>& base, const std::vector<std::string>& now) {
    const std::size_t n = base.size(), m = now.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = base[i] == now[j] ? common[i + 1][j + 1] + 1
                                             : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && base[i] == now[j]) {
            ++i, ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            out += "  + " + now[j++] + "\n";
        } else {
            out += "  - " + base[i++] + "\n";
        }
    }
    return out;
}

} // namespace vgold
