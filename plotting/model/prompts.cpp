/*
 * Shows message boxes through the installed prompts under the program's caption, and does the
 * string work for file choosers: parsing filters and completing paths.
 */
#include "prompts.hpp"

namespace kurvo {

Answer Message(const std::string& text, Buttons buttons, Icon icon) {
    return ThePrompts().MessageBox(text, kProgramName, buttons, icon);
}

std::vector<FileFilter> SplitFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    std::vector<FileFilter> filters;
    // Comparing i + 1 keeps an empty list from underflowing, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break; // the closing "||"
        FileFilter f;
        f.description = parts[i];
        std::string pattern;
        // The added semicolon flushes the last pattern, so "*.txt; *.csv" yields two; spaces are
        // dropped and empty patterns skipped.
        for (char c : parts[i + 1] + ";") {
            if (c == ';') {
                if (!pattern.empty()) f.patterns.push_back(pattern);
                pattern.clear();
            } else if (c != ' ') {
                pattern += c;
            }
        }
        filters.push_back(f);
    }
    return filters;
}

std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt) {
    if (path.empty() || defaultExt.empty()) return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot counts only after the last slash: with "txt", "/a.b/plot" becomes "/a.b/plot.txt",
    // while "/a/plot.dat" stays unchanged.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
    return defaultExt[0] == '.' ? path + defaultExt : path + "." + defaultExt;
}

} // namespace kurvo
