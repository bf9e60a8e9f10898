// The boards Kurvo supports, their gains and the expansion panels it names.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kurvo {

struct BoardModel {
    const char* boardName; // BoardName of the environment file, matched exactly
    int modelNumber;
    std::array<const char*, 4> gains;
};

inline constexpr std::array<const char*, 4> kGainsBinary{"1", "2", "4", "8"};
inline constexpr std::array<const char*, 4> kGainsDecade{"1", "10", "100", "1000"};

inline constexpr BoardModel kBoardModels[] = {
    {"Rer7200UD", 7200, kGainsBinary},   {"Doz7201OD", 7201, kGainsBinary},
    {"Doz7201OD-V", 7201, kGainsBinary}, {"Ruv7202ER", 7202, kGainsDecade},
    {"Ruv7202ER-V", 7202, kGainsDecade}, {"Zid7203UZ", 7203, kGainsBinary},
    {"Zid7203UZ-V", 7203, kGainsBinary}, {"Zar7204AV", 7204, kGainsDecade},
    {"Zar7204AV-V", 7204, kGainsDecade},
};

// The model of a BoardName, or null when Kurvo does not support it.
const BoardModel* FindBoardModel(std::string_view boardName);
// 7200..7204, or 0 for an unsupported name.
int ModelNumberOf(std::string_view boardName);
// Models 7203 and 7204 deliver 16-bit samples; the others 12 bits.
constexpr bool IsHighResolutionModel(int modelNumber) {
    return modelNumber == 7203 || modelNumber == 7204;
}

// A board as the Board menu, the window titles and the spreadsheet's sheet name show it: its
// number, " - " and its BoardName.
inline std::string BoardText(int board, const std::string& boardName) {
    return std::to_string(board) + " - " + boardName;
}

// The four gain texts of a model (empty for a model without a gain list).
std::vector<std::string> GainListOf(int modelNumber);

// Expansion panel types 0..4 by name; any other type has the empty name.
inline constexpr const char* kPanelTypeNames[] = {"None", "QBX7200-8", "QBX7200-16", "QBX7200-64",
                                                  "QBX7200-TC"};
const char* PanelTypeName(int type);

} // namespace kurvo
