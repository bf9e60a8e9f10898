/*
 * Looks up rows of the fixed board table by name or model number, and panel names by index.
 */
#include "boardmodels.hpp"

namespace kurvo {

// The match is exact, case included, and the result points into the table, so callers must not
// free it.
const BoardModel* FindBoardModel(std::string_view boardName) {
    for (const BoardModel& m : kBoardModels)
        if (boardName == m.boardName) return &m;
    return nullptr;
}

int ModelNumberOf(std::string_view boardName) {
    const BoardModel* m = FindBoardModel(boardName);
    return m ? m->modelNumber : 0;
}

std::vector<std::string> GainListOf(int modelNumber) {
    for (const BoardModel& m : kBoardModels)
        if (m.modelNumber == modelNumber) return {m.gains.begin(), m.gains.end()};
    return {};
}

// The type may come straight from the registry, so a number outside the table gives an empty text.
const char* PanelTypeName(int type) {
    constexpr int count = int(sizeof kPanelTypeNames / sizeof kPanelTypeNames[0]);
    return (type >= 0 && type < count) ? kPanelTypeNames[type] : "";
}

} // namespace kurvo
