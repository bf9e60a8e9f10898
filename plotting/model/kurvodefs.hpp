// Kurvo's numbers: window messages, reopen reasons, command ids, dialog templates and control
// ids. Stored settings, the message numbers the board driver posts and the ids the windows
// dispatch on all come from here, so each number is written once.
#pragma once

#include <cstdint>

namespace kurvo {

// Window messages of the main window. The buffer-done number is also the one the board driver
// is told to post and the one the demo-mode simulator posts.
constexpr std::uint32_t kWmUser = 0x0400;
constexpr std::uint32_t kWmReopen = kWmUser + 100;     // wParam = ReopenReason
constexpr std::uint32_t kWmBufferDone = kWmUser + 101; // lParam = BufferHeader*

// Why the main window opens its device again (wParam of kWmReopen).
enum ReopenReason : int {
    kReopenInit = 0,       // start-up with an environment file
    kReopenFileOpen = 1,   // File > Open...
    kReopenBoard = 2,      // a Board menu item
    kReopenPanel1 = 3,     // a Panel 1 item
    kReopenPanel2 = 4,     // a Panel 2 item
    kReopenReload = 5,     // File > Reload
    kReopenForceCycle = 6, // Settings > Force Continuous Cycle
};

// Commands. Ranges are given by their first and last id.
enum CommandId : int {
    ID_FILE_OPEN = 57601,
    ID_HELP = 57670,
    ID_FILE_EXIT = 34000,
    ID_PANEL1_FIRST = 34001,
    ID_PANEL1_LAST = 34005,
    ID_PANEL2_FIRST = 34006,
    ID_PANEL2_LAST = 34010,
    ID_BOARD_FIRST = 34011,
    ID_BOARD_LAST = 34266,
    ID_FILE_SUMMARY = 34267,
    ID_FILE_RELOAD = 34268,
    ID_PLOT_BIPOLAR_FIRST = 34269,
    ID_PLOT_BIPOLAR_LAST = 34272,
    ID_PLOT_UNIPOLAR_FIRST = 34273,
    ID_PLOT_UNIPOLAR_LAST = 34276,
    ID_PLOT_TEMP_SCALE = 34277,
    ID_PLOT_RAW_SCALE = 34278,
    ID_PLOT_CHANNELS = 34279,
    ID_PLOT_DEFAULT_STYLES = 34280,
    ID_PLOT_SHOW_LEGEND = 34281,
    ID_DATA_SNAPSHOT = 34282,
    ID_DATA_SELECT_LOG_FILE = 34283,
    ID_DATA_LOG_PARAMETERS = 34284,
    ID_DATA_ENABLE_LOGGING = 34285,
    ID_DATA_SEND_TO_EXCEL = 34286,
    ID_DATA_TOGGLE_EXCEL = 34287,
    ID_NEW_PLOT_WINDOW = 34288,
    ID_PLOT_CAPTIONS = 34290,
    ID_SETTINGS_FORCE_CYCLE = 34291,
};

constexpr bool InRange(int id, int first, int last) {
    return id >= first && id <= last;
}

// Dialog boxes' own buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// System command of the About box (the main window's system menu item 16; ids 16..31 open
// it).
constexpr int kSysCommandAbout = 16;

// Dialog templates: they name the registry sections of window placement and settings.
enum TemplateId : int {
    IDD_ABOUTBOX = 100,
    IDD_KURVO_DIALOG = 102,
    IDD_SELECT_CHANNEL = 131,
    IDD_PLOT_STYLE = 135,
    IDD_LEGEND = 137,
    IDD_LOG_PARAMS = 140,
    IDD_PLOT_WINDOW = 141,
    IDD_CAPTIONS = 143,
    IDD_PLOT_PANEL = 144,
};

// Controls that the anchors and the windows name.
enum ControlId : int {
    IDC_START = 1004,
    IDC_STOP = 1005,
    IDC_LINE = 1007,
    IDC_CLEAR_ALL = 1008,
    IDC_PROPERTIES = 1009,
    IDC_CHANNEL_LIST = 1013,
    IDC_SELECT_ALL = 1025,
    IDC_LEGEND_CHART = 1042,
    IDC_LOGGING_BANNER = 1046,
    IDC_TIME_STAMP_ENABLE = 1049,
    IDC_TIME_STAMP_INTERVAL = 1050,
    IDC_SELECT_GROUP = 1052,
    IDC_HINT1 = 1053,
    IDC_HINT2 = 1054,
    IDC_HINT3 = 1055,
    IDC_FORMATTED_TEXT = 1056,
    IDC_COMMA_SEPARATED = 1057,
    IDC_CHART = 1062,
    IDC_PLOT_PLACEHOLDER = 1063,
    IDC_WINDOW_PLACEHOLDER = 1064,
};

// Anchor flags of the resizable dialogs (high half of an anchor word).
enum AnchorFlag : int {
    kAnchorMoveRight = 1,
    kAnchorMoveDown = 2,
    kAnchorMoveRightHalf = 4,
    kAnchorMoveDownHalf = 8,
    kAnchorStretchRight = 16,
    kAnchorStretchDown = 32,
};

// Channels that have a style record; buffer entries of higher channels are not shown.
constexpr int kChannels = 128;
// Secondary plot windows.
constexpr int kPlotWindows = 16;
// Custom colours of the colour chooser.
constexpr int kCustomColors = 16;
// The longest path the shared record and the file choosers hold, with its terminator.
constexpr int kMaxPath = 260;

} // namespace kurvo
