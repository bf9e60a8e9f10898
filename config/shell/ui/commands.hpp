// Command ids of the configuration utility's menus, accelerators and tool bar.
#pragma once

namespace vcfg {

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PAGE_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_SETTINGS_CONFIGURATION = 32772,
    ID_NO_OPERATION = 32773,
    ID_SETTINGS_INITIALIZATION = 32782,
};

// Item data of the Board Configurations tree; the same value is the item's help context.
constexpr unsigned kItemEnvironment = 0x80660100u;
constexpr unsigned kItemBoard = 0x80660200u;
constexpr unsigned kItemKindMask = 0x0000FF00u;
constexpr unsigned kItemKeyMask = 0x000000FFu;
constexpr unsigned kKindEnvironment = 1;
constexpr unsigned kKindBoard = 2;

} // namespace vcfg
