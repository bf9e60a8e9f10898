// The entry of libkurvocalc.so: the one exported function hands out the table of entry points.
#include <cstdio>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include "objects.hpp"
#include "unohelp.hpp"

namespace kurvo::calc {

namespace {

// The output is cleared first, so a failure leaves the caller with a null pointer. Building the
// application object also happens inside Guarded, so a UNO error there comes back as a result
// code.
HResult CreateApplication(const CalcOptions& options, DispatchPtr* application) {
    application->reset();
    return Guarded([&] {
        std::shared_ptr<Office> office;
        const HResult hr = RunningOffice(options, &office);
        if (!Failed(hr)) *application = NewApplication(std::move(office));
        return hr;
    });
}

void Shutdown() {
    EndOffice();
}

// Returns 0 when there is no office or its process is no longer alive.
long RunningProcess() {
    const std::shared_ptr<Office> office = CurrentOffice();
    return office && office->Alive() ? long(office->Pid()) : 0;
}

// Sets kind to 'e' for an empty text, 't' for a text, 'v' for a number and '?' for anything else.
std::string CellText(const uno::Any& cell, char* kind) {
    rtl::OUString text;
    double value = 0;
    if (cell >>= text) {
        *kind = text.isEmpty() ? 'e' : 't';
        return ToUtf8(text);
    }
    if (cell >>= value) {
        *kind = 'v';
        char buf[64];
        // 17 significant digits are enough to read the same double back; 0.1 gives
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", value);
        return buf;
    }
    *kind = '?';
    return "";
}

// Describes the last document in the office's list and the top left block of its first sheet. With
// no documents it succeeds and leaves the rest of the view at its defaults.
HResult ReadSheet(int rows, int columns, CalcSheetView* view) {
    *view = CalcSheetView();
    const std::shared_ptr<Office> office = CurrentOffice();
    if (!office || !office->Alive()) return kRpcEDisconnected;
    return Guarded([&] {
        view->documents = office->CountSpreadsheets();
        const std::vector<Reference<XSpreadsheetDocument>> docs = office->Documents();
        if (docs.empty()) return kSOk;
        const Reference<XSpreadsheetDocument>& doc = docs.back();
        const Reference<frame::XFrame> f = FrameOf(doc);
        if (f.is()) view->title = ToUtf8(Reference<frame::XTitle>(f, UNO_QUERY_THROW)->getTitle());
        const Reference<container::XIndexAccess> sheets(doc->getSheets(), UNO_QUERY_THROW);
        view->sheets = int(sheets->getCount());
        const Reference<sheet::XSpreadsheet> first(sheets->getByIndex(0), UNO_QUERY_THROW);
        view->sheetName = ToUtf8(Reference<container::XNamed>(first, UNO_QUERY_THROW)->getName());
        // A count of zero or less asks for the title, sheet count and sheet name only.
        if (rows <= 0 || columns <= 0) return kSOk;
        // Positions are zero-based, inclusive and column first: 2 rows and 3 columns give (0, 0,
        // 2, 1), which is A1:C2.
        const Reference<sheet::XCellRangeData> block(
            first->getCellRangeByPosition(0, 0, columns - 1, rows - 1), UNO_QUERY_THROW);
        for (const uno::Sequence<uno::Any>& row : block->getDataArray()) {
            std::vector<std::string> texts;
            std::string kinds;
            for (const uno::Any& cell : row) {
                char kind = 0;
                texts.push_back(CellText(cell, &kind));
                // One letter per cell, so kinds[r][c] describes cells[r][c].
                kinds += kind;
            }
            view->cells.push_back(std::move(texts));
            view->kinds.push_back(std::move(kinds));
        }
        return kSOk;
    });
}

HResult CloseDocuments() {
    const std::shared_ptr<Office> office = CurrentOffice();
    if (!office || !office->Alive()) return kRpcEDisconnected;
    // close(true) hands over ownership: whoever objects to the closing must then close the
    // document itself.
    return Guarded([&] {
        for (const Reference<XSpreadsheetDocument>& doc : office->Documents())
            Reference<util::XCloseable>(doc, UNO_QUERY_THROW)->close(true);
        return kSOk;
    });
}

// Filled by position, so the order must follow the fields of CalcBridgeApi.
constexpr CalcBridgeApi kApi = {
    kCalcBridgeVersion, CreateApplication, Shutdown, RunningProcess, ReadSheet, CloseDocuments,
};

} // namespace

} // namespace kurvo::calc

extern "C" __attribute__((visibility("default"))) const kurvo::CalcBridgeApi*
KurvoCalcBridge(int version) {
    // Any other version gets null, which the caller must check before using the table.
    return version == kurvo::kCalcBridgeVersion ? &kurvo::calc::kApi : nullptr;
}
