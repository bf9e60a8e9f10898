/*
 * Turns each typed spreadsheet call into one Invoke on the held object, choosing property get,
 * property put or method by going through Get, Put or Call. Property gets that answer an object
 * are unwrapped by GetObject. Errors come back as HResult values and the caller decides whether to
 * go on.
 */
#include "excelwrappers.hpp"

using namespace kurvo;
using namespace excel;

HResult ExcelObject::Get(std::int32_t dispid, const std::vector<Variant>& args,
                         Variant* result) const {
    // A null wrapper fails like a lost connection, so a call on an object that was never fetched
    // needs no separate null test by the caller.
    if (!object_) return kRpcEDisconnected;
    return object_->Invoke(dispid, InvokeKind::PropertyGet, args, result);
}

HResult ExcelObject::Put(std::int32_t dispid, const Variant& value) const {
    if (!object_) return kRpcEDisconnected;
    // Invoke takes a place for a result even though a put has none to give.
    Variant ignored;
    return object_->Invoke(dispid, InvokeKind::PropertyPut, {value}, &ignored);
}

HResult ExcelObject::Call(std::int32_t dispid, const std::vector<Variant>& args,
                          Variant* result) const {
    if (!object_) return kRpcEDisconnected;
    return object_->Invoke(dispid, InvokeKind::Method, args, result);
}

// In Excel this removes formats as well as values.
HResult ExcelRange::Clear() const {
    Variant ignored;
    return Call(kRangeClear, {}, &ignored);
}
// Excel answers Null for cells of mixed formats and still succeeds, so the HResult, not the
// format, tells whether the range is alive.
HResult ExcelRange::GetNumberFormat(Variant* format) const {
    return Get(kRangeNumberFormat, {}, format);
}
HResult ExcelRange::GetResize(const Variant& rows, const Variant& columns,
                              ExcelRange* range) const {
    // Resize is a property that takes arguments, hence a get and not Call.
    return GetObject(kRangeResize, {rows, columns}, range);
}
HResult ExcelRange::SetValue2(const Variant& value) const {
    return Put(kRangeValue2, value);
}

HResult ExcelWorksheet::SetName(const std::string& name) const {
    return Put(kSheetName, Variant::Text(name));
}
HResult ExcelWorksheet::GetRange(const Variant& first, const Variant& last,
                                 ExcelRange* range) const {
    return GetObject(kSheetRange, {first, last}, range);
}

HResult ExcelWorksheets::GetItem(const Variant& index, ExcelWorksheet* sheet) const {
    // Excel's collections count from 1.
    return GetObject(kSheetsItem, {index}, sheet);
}

HResult ExcelWorkbook::GetWorksheets(ExcelWorksheets* sheets) const {
    return GetObject(kBookWorksheets, {}, sheets);
}

// Add is a method, so GetObject, which makes a property get, cannot serve; the same checks are
// repeated here.
HResult ExcelWorkbooks::Add(const Variant& templ, ExcelWorkbook* book) const {
    Variant v;
    HResult hr = Call(kBooksAdd, {templ}, &v);
    // A success code without an object becomes an error, so a caller that sees success has a
    // usable book.
    if (!Failed(hr) && (v.type != Variant::Type::Object || !v.object)) hr = kEInvalidArg;
    *book = Failed(hr) ? ExcelWorkbook() : ExcelWorkbook(v.object);
    return hr;
}

HResult ExcelApplication::GetWorkbooks(ExcelWorkbooks* books) const {
    return GetObject(kAppWorkbooks, {}, books);
}
HResult ExcelApplication::SetCaption(const std::string& caption) const {
    return Put(kAppCaption, Variant::Text(caption));
}
HResult ExcelApplication::SetSheetsInNewWorkbook(std::int32_t count) const {
    return Put(kAppSheetsInNewWorkbook, Variant::I4(count));
}
HResult ExcelApplication::SetUserControl(bool on) const {
    return Put(kAppUserControl, Variant::Bool(on));
}
HResult ExcelApplication::SetVisible(bool on) const {
    return Put(kAppVisible, Variant::Bool(on));
}
