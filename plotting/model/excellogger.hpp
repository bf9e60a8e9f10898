// Spreadsheet logging: the spreadsheet application started (or reused) by automation, a
// workbook with one worksheet named after the board, and every buffer written as a block of
// text cells from A1, one row per entry and one column per plotted channel.
#pragma once

#include <cstdint>
#include <string>

#include "bufferentries.hpp"
#include "excelwrappers.hpp"

namespace kurvo {

constexpr const char* kExcelProgId = "Excel.Application";

struct ExcelBuffer : BufferEntries {
    int scale = 0; // the main panel's: volts for 0 and 1, raw for 2 and 3
};

class ExcelLogger {
  public:
    // Prepares the spreadsheet for an opening of rows entries and columns channels; false
    // (after "Cannot start Excel" when the application cannot be created) on failure.
    bool Start(int rows, int columns, const std::string& caption, const std::string& sheetName);
    enum class SendResult { Sent, Closed, Failed };
    // Writes the buffer; Closed when the spreadsheet no longer answers.
    SendResult Send(const ExcelBuffer& buffer);
    // Gives the spreadsheet to the user (nothing without an application).
    void GiveBack();
    // Lets go of every object.
    void Release();

    bool HasApplication() const { return !app_.IsNull(); }
    const TextTable& Cells() const { return cells_; }

  private:
    ExcelRange range_;
    ExcelApplication app_;
    ExcelWorkbook workbook_;
    ExcelWorkbooks workbooks_;
    ExcelWorksheet sheet_;
    ExcelWorksheets sheets_;
    TextTable cells_;
    int columns_ = 0;
};

} // namespace kurvo
