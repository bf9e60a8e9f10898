/*
 * Drives the spreadsheet in two steps: Start obtains or reuses the application and points range_
 * at a block of the opening's size, then Send fills the text table cells_ and puts it into that
 * block in one call. Table and block are sized from the same counts, so they must change together.
 * A spreadsheet closed by the user is noticed by asking range_ for its number format, a cheap read
 * whose value is not used.
 */
#include "excellogger.hpp"

#include <algorithm>
#include <limits>

#include "automation.hpp"
#include "prompts.hpp"

namespace kurvo {

namespace {

// A count as a 16-bit variant, as the spreadsheet takes it; larger counts keep 32 bits
// rather than wrap.
Variant Count(int n) {
    // 32767 still goes as I2; 32768 is the first count sent as I4.
    return n <= std::numeric_limits<std::int16_t>::max() ? Variant::I2(std::int16_t(n))
                                                         : Variant::I4(n);
}

} // namespace

// Works from the range outward, the application last. cells_ and columns_ keep their contents.
void ExcelLogger::Release() {
    range_.Release();
    sheet_.Release();
    sheets_.Release();
    workbook_.Release();
    workbooks_.Release();
    app_.Release();
}

bool ExcelLogger::Start(int rows, int columns, const std::string& caption,
                        const std::string& sheetName) {
    // A negative count becomes 0; cast to size_t it would ask for an enormous table.
    rows = std::max(rows, 0);
    columns_ = std::max(columns, 0);
    cells_.assign(std::size_t(rows), std::vector<std::string>(std::size_t(columns_)));

    bool fresh = app_.IsNull();
    if (!fresh) {
        Variant format;
        // A null range_, which an earlier failed Start can leave beside a live app_, counts as
        // closed too.
        if (range_.IsNull() || Failed(range_.GetNumberFormat(&format))) {
            Release(); // the user closed it
            fresh = true;
        }
    }
    if (fresh) {
        DispatchPtr object;
        if (Failed(CreateObject(kExcelProgId, &object))) {
            Message("Cannot start Excel");
            cells_.clear();
            return false;
        }
        app_ = ExcelApplication(object);
        // Must precede Add: a new workbook takes its number of sheets from this setting.
        if (Failed(app_.SetSheetsInNewWorkbook(1)) || Failed(app_.GetWorkbooks(&workbooks_)) ||
            Failed(workbooks_.Add(Variant::Missing(), &workbook_))) {
            Release();
            return false;
        }
    } else {
        // Clears the previous opening's block while range_ still covers it; a smaller new block
        // would leave old cells around itself.
        range_.Clear();
    }
    ExcelRange first;
    const bool ok = !Failed(app_.SetCaption(caption)) &&
                    !Failed(workbook_.GetWorksheets(&sheets_)) &&
                    !Failed(sheets_.GetItem(Variant::I2(1), &sheet_)) &&
                    !Failed(sheet_.SetName(sheetName)) && !Failed(app_.SetVisible(true)) &&
                    !Failed(sheet_.GetRange(Variant::Text("A1"), Variant::Text("A1"), &first)) &&
                    !Failed(first.GetResize(Count(rows), Count(columns_), &range_));
    return ok;
}

// The row is the entry's place in the buffer and the column its channel's setNumber: entry 4 with
// setNumber 2 lands in C5.
ExcelLogger::SendResult ExcelLogger::Send(const ExcelBuffer& b) {
    const bool showVolts = ScaleShowsVolts(b.scale);
    // Every row is emptied, so a short buffer leaves nothing of the one before.
    for (std::vector<std::string>& row : cells_)
        for (std::string& cell : row)
            cell.clear();
    const int count = std::min(b.count, int(cells_.size()));
    for (int i = 0; i < count; ++i) {
        std::vector<std::string>& row = cells_[std::size_t(i)];
        // Without a channel list the entry gets kChannels, the first number without a style
        // record, and is skipped.
        const int c = b.channels ? b.channels[i] : kChannels;
        if (c >= kChannels || !b.styles) continue;
        const ChannelStyle& s = (*b.styles)[std::size_t(c)];
        if (!s.selected || s.setNumber < 0 || s.setNumber >= columns_) continue;
        // Raw values are read as signed 16-bit numbers, so 65535 is written as -1.
        row[std::size_t(s.setNumber)] = showVolts ? FormatFixed(double(b.volts[i]), 11, 6)
                                                  : FormatInt(std::int16_t(b.raw[i]), 11);
    }
    Variant format;
    if (range_.IsNull() || Failed(range_.GetNumberFormat(&format))) return SendResult::Closed;
    if (Failed(app_.SetVisible(true)) || Failed(range_.SetValue2(Variant::Table(cells_))) ||
        Failed(app_.SetUserControl(true)))
        return SendResult::Failed;
    return SendResult::Sent;
}

void ExcelLogger::GiveBack() {
    // With user control on, Excel stays open after the last automation reference is gone.
    if (!app_.IsNull()) app_.SetUserControl(true);
}

} // namespace kurvo
