// LibreOffice Calc as the "Excel.Application" automation server. The server itself is the
// spreadsheet bridge library libkurvocalc.so (plotting/calc/), which speaks UNO to a Calc
// process it starts. Kurvo loads it only when a spreadsheet is asked for, so that the program
// builds and runs where LibreOffice is absent: creation then fails as for any missing server.
#pragma once

#include <string>
#include <vector>

#include "dispatch.hpp"

namespace kurvo {

// How Calc is started, from the environment:
//   VORN_CALC_PROGRAM   the soffice program (a path, or a name looked up in PATH)
//   VORN_CALC_HEADLESS  non-empty and not "0": Calc runs without any window
//   VORN_CALC_PROFILE   folder of the private user profile; by default a new folder under
//                       $TMPDIR that is removed once Calc has ended, at the latest when
//                       Kurvo ends (a Calc handed to the user keeps it while it runs)
struct CalcOptions {
    std::string program; // empty: Calc is not installed
    bool headless = false;
    std::string profile;
};
CalcOptions CalcOptionsFromEnvironment();
// Whether Calc, started with windows, can show them: a display to show them on, and a window
// toolkit of the office beside the program (an office built without any, as the packages
// without a GUI are, starts, but ends as soon as it shows a document). An office whose folder
// does not tell is taken to have one.
bool CalcCanShowWindows(const std::string& program);
// The soffice program VORN_CALC_PROGRAM names, else the first of soffice and libreoffice in
// PATH, else LibreOffice's usual place; empty when none is an executable file.
std::string FindCalcProgram();

// What a test reads back from Calc: the first sheet of the newest document that Kurvo opened.
struct CalcSheetView {
    int documents = 0;              // spreadsheet documents open in the Calc that Kurvo started
    std::string title;              // title of the document's window
    std::string sheetName;          // name of the first sheet
    int sheets = 0;                 // number of sheets of the document
    TextTable cells;                // the block read from A1: the text of each cell
    std::vector<std::string> kinds; // per row a letter per cell: e empty, t text, v number
};

// The entry points of the bridge library, fetched in one table by its exported function.
struct CalcBridgeApi {
    int version;
    // An application object on the Calc this program started, starting it when none runs.
    HResult (*createApplication)(const CalcOptions& options, DispatchPtr* application);
    // Ends the Calc this program started, whatever UserControl says.
    void (*shutdown)();
    // Process id of the Calc this program started and still runs, 0 when none.
    long (*runningProcess)();
    // Reads rows x columns cells from A1 of the newest document's first sheet.
    HResult (*readSheet)(int rows, int columns, CalcSheetView* view);
    // Closes every document that Kurvo opened, as a user closing its window would.
    HResult (*closeDocuments)();
};
constexpr int kCalcBridgeVersion = 1;
constexpr const char* kCalcBridgeLibrary = "libkurvocalc.so";
constexpr const char* kCalcBridgeEntry = "KurvoCalcBridge";
using CalcBridgeEntry = const CalcBridgeApi* (*)(int version);

// The bridge, loaded from the folder of the program's libraries on first use; null (with the
// reason in *why) when it is not there or the LibreOffice runtime it needs is missing.
const CalcBridgeApi* CalcBridge(std::string* why = nullptr);

// The built-in server of "Excel.Application": Calc started with the options of the
// environment. kCoEClassString when Calc is not installed or the bridge cannot be loaded;
// kCoEServerExecFailure, without starting it, when Calc is to show its windows and cannot.
HResult CreateCalcApplication(DispatchPtr* application);

} // namespace kurvo
