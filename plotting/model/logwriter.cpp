/*
 * Turns buffers into log lines and looks after the file they go to. Lines builds the text for both
 * users: FormatLogBuffer gathers it in a string, and WriteLogBuffer writes line by line, noting
 * where each ends so that a failed write can be cut back. A log is opened by OpenLogFile, takes
 * any number of buffers, and is closed by FinishLogFile; LogFileAtName tells in between whether it
 * still stands at its name. The caller supplies samplesLogged, on which the header and the time
 * stamps depend.
 */
#include "logwriter.hpp"

#include <array>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "vornplat/files.h"

namespace kurvo {

namespace {

// Also the width of the blank filler for an empty column, so that values and gaps line up.
constexpr int kValueWidth = 11;
constexpr int kVoltsDecimals = 6;
// Beyond this a stamp's whole seconds no longer fit the calendar.
constexpr double kMaxStampSeconds = 1e15;

struct Columns {
    std::array<int, kChannels> of{}; // column of each channel, -1 when not plotted
    int count = 0;
};

// With only channels 2 and 5 selected, of[2] is 0, of[5] is 1 and count is 2. Without styles no
// channel has a column.
Columns ColumnsOf(const ChannelStyles* styles) {
    Columns c;
    c.of.fill(-1);
    if (!styles) return c;
    for (int ch = 0; ch < kChannels; ++ch)
        if ((*styles)[std::size_t(ch)].selected) c.of[std::size_t(ch)] = c.count++;
    return c;
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string Header(const Columns& columns) {
    std::string line;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (columns.of[std::size_t(ch)] < 0) continue;
        std::string number = std::to_string(ch);
        // "   Chan " takes 8 characters and the padded number 3, together the 11 of kValueWidth,
        // so headings stand over their values.
        if (number.size() < 3) number.append(3 - number.size(), ' ');
        line += "   Chan " + number;
    }
    return line + "    Sample Time\r\n";
}

// Appends the buffer's lines to out, or hands each line to sink when given.
template <typename Sink> void Lines(const LogLayout& layout, const LogBuffer& b, Sink&& sink) {
    std::string separator, tail;
    if (layout.format == kLogFormattedText) {
        separator.assign(kValueWidth, ' ');
    } else if (layout.format == kLogCommaSeparated) {
        separator = ",";
        tail = ",";
    }
    const Columns columns = ColumnsOf(b.styles);
    // Comma-separated logs get no header.
    if (layout.format == kLogFormattedText && b.samplesLogged == 0) sink(Header(columns));
    // Keeps the remainder below from dividing by zero.
    const long long interval = layout.interval < 1 ? 1 : layout.interval;
    for (int i = 0; i < b.count; ++i) {
        const int c = b.channels[i];
        // Channels without a style record are not shown anywhere, nor logged.
        if (c >= kChannels) continue;
        const int k = columns.of[std::size_t(c)];
        std::string line;
        if (k < 0) {
            // An entry of an unplotted channel still makes a line, with its columns empty, so
            // lines keep matching entries.
            line = Repeat(separator, columns.count);
        } else {
            line = Repeat(separator, k);
            if (ScaleShowsVolts(layout.scale))
                line += FormatFixed(double(b.volts[i]), kValueWidth, kVoltsDecimals);
            else if (layout.scale == kScaleTemp || layout.scale == kScaleRaw)
                line += FormatInt(std::int16_t(b.raw[i]), kValueWidth);
            // In formatted text the value fills its own column; in comma-separated text it still
            // needs its comma. With 3 columns and k = 1, formatted text gets 11 blanks, the value
            // and 11 blanks, while comma-separated text gets one comma, the value and two commas.
            const int after = columns.count - k - (layout.format == kLogFormattedText ? 1 : 0);
            line += Repeat(separator, after);
        }
        if (layout.timeStamping) {
            // Counts through the whole run, not the buffer: with 95 entries logged and an interval
            // of 10, the stamp falls on i = 5, entry 100.
            const long long n = b.samplesLogged + i;
            if (n % interval == 0)
                line += TimeStamp(n, b.samplePeriod, b.startSeconds, b.startMillis);
            // Added to unstamped lines too, so that each comma-separated row has the same number
            // of fields.
            line += tail;
        }
        line += "\r\n";
        sink(line);
    }
}

// After a failed write: what stdio still holds is dropped (it would land after the cut), and a
// regular file that took part of a line ends again on the last line it took whole.
void CutToWholeLine(std::FILE* file, long long start, const std::vector<long long>& ends) {
    ::__fpurge(file);
    struct stat st {};
    const int fd = ::fileno(file);
    // start is -1 when ftell failed, as it does on a pipe; only a regular file can be cut.
    if (start < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    // With start 100, line ends 140, 180 and 220 and a file of 195 bytes, keep becomes 180.
    long long keep = start;
    for (const long long end : ends) {
        if (end > st.st_size) break;
        keep = end;
    }
    // Only ever shortens; ftruncate to a greater length would pad the file with zero bytes.
    if (st.st_size > keep) (void)::ftruncate(fd, off_t(keep));
}

} // namespace

std::string TimeStamp(long long n, double samplePeriod, std::int64_t startSeconds,
                      int startMillis) {
    // Entry 25 at 0.01 s with startMillis 500 gives 0.75: the start second with ".750000".
    double t = double(n) * samplePeriod + double(startMillis) * 0.001;
    // Such a time falls back to the start second itself; converting it to an integer below could
    // be undefined.
    if (!std::isfinite(t) || t < 0.0 || t > kMaxStampSeconds) t = 0.0;
    double whole = std::trunc(t);
    std::string fraction = FormatFixed(t - whole, 0, 6);
    if (fraction[0] == '1') { // 0.9999996 and above print as 1.000000
        whole += 1.0;
        fraction = "0.000000";
    }
    const std::time_t when = std::time_t(startSeconds + std::int64_t(whole));
    std::tm local{};
    // Stands when localtime_r cannot convert the time.
    char clock[32] = "00:00:00";
    if (localtime_r(&when, &local))
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                      local.tm_sec);
    return std::string("   ") + clock + fraction.substr(fraction.find('.'));
}

std::string FormatLogBuffer(const LogLayout& layout, const LogBuffer& buffer) {
    std::string text;
    Lines(layout, buffer, [&](const std::string& line) { text += line; });
    return text;
}

bool WriteLogBuffer(std::FILE* file, const LogLayout& layout, const LogBuffer& buffer) {
    if (!file) return false;
    // Taken before the first write; adding each line's length gives its end in the file even while
    // stdio still holds the bytes.
    const long long start = std::ftell(file);
    std::vector<long long> ends; // where each line of the buffer ends in the file
    long long at = start;
    bool ok = true;
    Lines(layout, buffer, [&](const std::string& line) {
        // Lines cannot be stopped from here, so after a failure the remaining lines are passed
        // over.
        if (!ok) return;
        ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        at += static_cast<long long>(line.size());
        ends.push_back(at);
    });
    // The flush comes first in the test so that it runs in either case; a full disk may show only
    // here, since fwrite can succeed into the buffer.
    if (std::fflush(file) == 0 && ok) return true;
    CutToWholeLine(file, start, ends);
    return false;
}

std::string UserFilePath(const std::string& name) {
    // An empty name stays empty instead of becoming the folder "./".
    if (name.empty() || name.find('/') != std::string::npos) return name;
    return "./" + name;
}

std::FILE* OpenLogFile(const std::string& name) {
    const std::string path = UserFilePath(name);
    struct stat st {};
    // If lstat fails, as for a new name, the open below decides.
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return nullptr;
    }
    const int fd = vp::FileOpenFresh(path.c_str());
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    if (!file) ::close(fd);
    return file;
}

bool LogFileAtName(std::FILE* file, const std::string& name) {
    if (!file) return false;
    struct stat opened {
    }, named{};
    // A link count of 0 means the open file has no name left.
    if (::fstat(::fileno(file), &opened) != 0 || opened.st_nlink == 0) return false;
    // Device and inode together identify a file, so a new file under the old name does not match.
    return ::stat(UserFilePath(name).c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

bool FinishLogFile(std::FILE* file) {
    if (!file) return false;
    bool ok = std::fflush(file) == 0;
    // ok stands last here and below so that fsync and fclose run whatever failed before. The
    // stream is closed even when the result is false.
    ok = (::fsync(::fileno(file)) == 0 || errno == EINVAL) && ok; // a pipe keeps nothing
    return std::fclose(file) == 0 && ok;
}

} // namespace kurvo
