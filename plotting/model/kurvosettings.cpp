/*
 * Names the registry sections and moves the main window's settings to and from one of them through
 * KurvoProfile. Load corrects what it reads, while Save writes the fields as they stand, so the
 * value names in the two must stay the same.
 */
#include "kurvosettings.hpp"

#include <algorithm>

#include "profile.hpp"

namespace kurvo {

// Template 102, board 3 and window 0 give "Setup-102-3-0". Without a board all templates and
// windows share one name.
std::string SetupSection(int templateId, int board, int window) {
    if (board == -1) return kNoSetupSection;
    return "Setup-" + std::to_string(templateId) + "-" + std::to_string(board) + "-" +
           std::to_string(window);
}

// The spelling is part of the stored key; changing it would lose the placements already saved.
// Without a board the window number is left out, so all windows of a template share one placement,
// such as "WindowPostion-default102".
std::string PositionSection(int templateId, int board, int window) {
    if (board == -1) return "WindowPostion-default" + std::to_string(templateId);
    return "WindowPostion-" + std::to_string(templateId) + "-" + std::to_string(board) + "-" +
           std::to_string(window);
}

std::string CustomColorsText(const CustomColors& colors) {
    return JoinHex({colors.begin(), colors.end()});
}

void ApplyCustomColorsText(const std::string& text, CustomColors& colors) {
    const auto values = SplitNumbers(text, 16, colors.size());
    // Values are clamped before they are narrowed: a negative one becomes 0 and one above
    // 0xFFFFFFFF is capped, where a plain cast would wrap.
    for (std::size_t i = 0; i < values.size(); ++i)
        colors[i] = ColorRef(std::clamp(values[i], 0LL, 0xFFFFFFFFLL));
}

void MainSettings::Load(const std::string& section) {
    logFileName = KurvoProfile::GetString(section, "LogFileName", "");
    snapshotFileName = KurvoProfile::GetString(section, "SnapshotFileName", "");
    logging = KurvoProfile::GetInt(section, "LogEnable", 0) != 0;
    // Spreadsheet logging is switched on per session only.
    (void)KurvoProfile::GetInt(section, "LogEnableExcel", 0);
    excelLogging = false;
    timeStamping = KurvoProfile::GetInt(section, "EnableTimeStamp", 0) != 0;
    // A stored 0 comes back as 1 and 5000000 as 1000000.
    timeStampInterval = std::clamp(KurvoProfile::GetInt(section, "TimeStampInterval", 10),
                                   kMinStampInterval, kMaxStampInterval);
    logFileFormat = KurvoProfile::GetInt(section, "LogFileFormat", kLogFormattedText);
    // Any other layout writes no separators, so the columns could not be told apart.
    if (logFileFormat != kLogCommaSeparated) logFileFormat = kLogFormattedText;
    // Colours the text does not reach keep what they had before Load.
    ApplyCustomColorsText(KurvoProfile::GetString(section, "CustomColors", ""), customColors);
    forceContinuousCycle = KurvoProfile::GetInt(section, "ForceContCycle", 0) != 0;
}

// Flags are written as 1 or 0; Load takes any nonzero number as on.
void MainSettings::Save(const std::string& section) const {
    KurvoProfile::WriteString(section, "LogFileName", logFileName);
    KurvoProfile::WriteString(section, "SnapshotFileName", snapshotFileName);
    KurvoProfile::WriteInt(section, "LogEnable", logging ? 1 : 0);
    KurvoProfile::WriteInt(section, "LogEnableExcel", excelLogging ? 1 : 0);
    KurvoProfile::WriteInt(section, "EnableTimeStamp", timeStamping ? 1 : 0);
    KurvoProfile::WriteInt(section, "TimeStampInterval", timeStampInterval);
    KurvoProfile::WriteInt(section, "LogFileFormat", logFileFormat);
    KurvoProfile::WriteString(section, "CustomColors", CustomColorsText(customColors));
    KurvoProfile::WriteInt(section, "ForceContCycle", forceContinuousCycle ? 1 : 0);
}

} // namespace kurvo
