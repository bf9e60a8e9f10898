// The spreadsheet's objects as Kurvo uses them, each call by its dispatch id.
#pragma once

#include <string>

#include "dispatch.hpp"

// Base of the spreadsheet wrappers: it holds one dispatch pointer, and the derived classes add no
// data, only typed methods that pass a dispatch id to Get, Put, Call or GetObject. Objects are
// reached as a chain, from application through workbooks, workbook, worksheets and worksheet to
// range, each step filling the wrapper for the next. Methods are const because they act on the
// remote object and leave the pointer alone.
class ExcelObject {
  public:
    ExcelObject() = default;
    explicit ExcelObject(kurvo::DispatchPtr object) : object_(std::move(object)) {}
    bool IsNull() const { return !object_; }
    // Afterwards IsNull is true and calls answer kRpcEDisconnected.
    void Release() { object_.reset(); }
    const kurvo::DispatchPtr& Object() const { return object_; }

  protected:
    kurvo::HResult Get(std::int32_t dispid, const std::vector<kurvo::Variant>& args,
                       kurvo::Variant* result) const;
    // A property get that answers an object.
    template <typename T>
    kurvo::HResult GetObject(std::int32_t dispid, const std::vector<kurvo::Variant>& args,
                             T* out) const {
        // The answer lands in a local first, so that *out is assigned on each path: the fetched
        // object, or a null T that replaces whatever it held before. A success code with a
        // non-object or null object counts as kEInvalidArg.
        kurvo::Variant v;
        kurvo::HResult hr = Get(dispid, args, &v);
        if (!kurvo::Failed(hr) && (v.type != kurvo::Variant::Type::Object || !v.object))
            hr = kurvo::kEInvalidArg;
        *out = kurvo::Failed(hr) ? T() : T(v.object);
        return hr;
    }
    kurvo::HResult Put(std::int32_t dispid, const kurvo::Variant& value) const;
    kurvo::HResult Call(std::int32_t dispid, const std::vector<kurvo::Variant>& args,
                        kurvo::Variant* result) const;

    // Null until an object is given; Get, Put and Call test it before use.
    kurvo::DispatchPtr object_;
};

class ExcelRange : public ExcelObject {
  public:
    using ExcelObject::ExcelObject;
    kurvo::HResult Clear() const;
    kurvo::HResult GetNumberFormat(kurvo::Variant* format) const;
    // Answers a new range with the same top left cell; this one keeps its size.
    kurvo::HResult GetResize(const kurvo::Variant& rows, const kurvo::Variant& columns,
                             ExcelRange* range) const;
    kurvo::HResult SetValue2(const kurvo::Variant& value) const;
};

class ExcelWorksheet : public ExcelObject {
  public:
    using ExcelObject::ExcelObject;
    kurvo::HResult SetName(const std::string& name) const;
    kurvo::HResult GetRange(const kurvo::Variant& first, const kurvo::Variant& last,
                            ExcelRange* range) const;
};

class ExcelWorksheets : public ExcelObject {
  public:
    using ExcelObject::ExcelObject;
    kurvo::HResult GetItem(const kurvo::Variant& index, ExcelWorksheet* sheet) const;
};

class ExcelWorkbook : public ExcelObject {
  public:
    using ExcelObject::ExcelObject;
    kurvo::HResult GetWorksheets(ExcelWorksheets* sheets) const;
};

class ExcelWorkbooks : public ExcelObject {
  public:
    using ExcelObject::ExcelObject;
    // With a missing templ Excel makes a blank workbook.
    kurvo::HResult Add(const kurvo::Variant& templ, ExcelWorkbook* book) const;
};

class ExcelApplication : public ExcelObject {
  public:
    using ExcelObject::ExcelObject;
    kurvo::HResult GetWorkbooks(ExcelWorkbooks* books) const;
    kurvo::HResult SetCaption(const std::string& caption) const;
    // Acts on workbooks added later, so it has to come before Add.
    kurvo::HResult SetSheetsInNewWorkbook(std::int32_t count) const;
    kurvo::HResult SetUserControl(bool on) const;
    kurvo::HResult SetVisible(bool on) const;
};

// Dispatch ids of the members used.
namespace excel {
// These numbers go to Invoke as they are, with no lookup by name, so a wrong one would reach
// another member or none. Each belongs to the kind of object in its prefix and means nothing
// certain on another.
enum DispId : std::int32_t {
    kSheetName = 110,
    kRangeClear = 111,
    kAppCaption = 139,
    kSheetsItem = 170,
    kBooksAdd = 181,
    kRangeNumberFormat = 193,
    kSheetRange = 197,
    kRangeResize = 256,
    kBookWorksheets = 494,
    kAppVisible = 558,
    kAppWorkbooks = 572,
    kAppSheetsInNewWorkbook = 993,
    kAppUserControl = 1210,
    kRangeValue2 = 1388,
};
} // namespace excel
