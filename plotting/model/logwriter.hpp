// The log and snapshot files: one line per buffer entry, in fixed-width columns (formatted
// text) or comma-separated, one column per plotted channel in ascending channel order, with
// an optional time stamp on every interval-th entry counted from Start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "bufferentries.hpp"

namespace kurvo {

enum LogFormat : int { kLogFormattedText = 0, kLogCommaSeparated = 1 };

struct LogLayout {
    int format = kLogFormattedText;
    bool timeStamping = false;
    int interval = 10; // entries; below 1 counts as 1
    int scale = 0;     // the main panel's scale: volts for 0 and 1, raw for 2 and 3
};

// One buffer and where it stands in the run.
struct LogBuffer : BufferEntries {
    long long samplesLogged = 0;   // entries since Start; 0 writes the header
    std::int64_t startSeconds = 0; // the Start, seconds since the epoch
    int startMillis = 0;
    double samplePeriod = 0.0; // seconds
};

// The text the buffer makes, lines ending in "\r\n".
std::string FormatLogBuffer(const LogLayout& layout, const LogBuffer& buffer);
// Appends the buffer to an open file, one write per line, then flushes; false when a write
// failed. A file that took only part of the buffer (a full disk) is cut back to its last whole
// line, so that programs reading the log never meet a broken last row; nothing more of the
// buffer is written.
bool WriteLogBuffer(std::FILE* file, const LogLayout& layout, const LogBuffer& buffer);

// The path of a log or snapshot file the user named: a bare name is in the working folder, as
// the user gave it.
std::string UserFilePath(const std::string& name);
// Opens the log of a run: a fresh empty file takes the name at once, so that the log can be
// watched as it grows; what stood there (a link too) is replaced, never written through. A file
// the user may not write is refused, and so is anything at the name that is no file (a folder,
// a pipe or a device: opening a pipe would wait for a reader, and neither keeps the log). Null
// when it cannot be opened.
std::FILE* OpenLogFile(const std::string& name);
// Whether the open log is still the file at its name: false once it was removed (with its
// folder too), renamed away or replaced, since what is written into it then is lost.
bool LogFileAtName(std::FILE* file, const std::string& name);
// Flushes the log to the disk and closes it; false when some of it may be lost.
bool FinishLogFile(std::FILE* file);

// The time stamp of entry n: three blanks, the local time "%H:%M:%S" and the fraction of the
// second from its decimal point (".250000"). A fraction that rounds up to a whole second
// carries into the seconds.
std::string TimeStamp(long long n, double samplePeriod, std::int64_t startSeconds, int startMillis);

// The file choosers of the Data menu (log file and snapshot).
constexpr const char* kLogFileFilter =
    "Text Files (*.txt)|*.txt|Comma Separated Files (*.csv)|*.csv|All Files (*.*)|*.*||";

} // namespace kurvo
