// The per-board settings of the main window and the names of the registry sections that
// windows keep their settings and placement in.
#pragma once

#include <array>
#include <string>

#include "channelstyle.hpp"
#include "logwriter.hpp"

namespace kurvo {

// Section names by dialog template, board number (-1 none) and window number.
std::string SetupSection(int templateId, int board, int window);
std::string PositionSection(int templateId, int board, int window);
constexpr const char* kNoSetupSection = "ERROR";

using CustomColors = std::array<ColorRef, kCustomColors>;
// Each colour in lower-case hexadecimal followed by one blank.
std::string CustomColorsText(const CustomColors& colors);
// Splits at blanks, reads each token as hexadecimal, at most 16; the rest stays as it is.
void ApplyCustomColorsText(const std::string& text, CustomColors& colors);

// The main window's settings of one board.
struct MainSettings {
    std::string logFileName;
    std::string snapshotFileName;
    bool logging = false;      // "LogEnable"
    bool excelLogging = false; // saved as "LogEnableExcel", never restored
    bool timeStamping = false;
    int timeStampInterval = 10;
    int logFileFormat = kLogFormattedText;
    CustomColors customColors{};
    bool forceContinuousCycle = false;

    // Reads the section; spreadsheet logging always comes back off.
    void Load(const std::string& section);
    void Save(const std::string& section) const;
};

// The interval of the Logging Parameters dialog.
constexpr int kMinStampInterval = 1;
constexpr int kMaxStampInterval = 1000000;

} // namespace kurvo
