/*
 * Carries out automation calls on Calc documents through a tree of small objects. A call enters
 * Object<T>::Invoke, which finds the dispatch id in the class's kMembers table, checks the invoke
 * kind and argument count, and runs the member inside Guarded. Getters and Add return the next
 * object down, passing on the shared AppState and, below the workbook collection, the document.
 * Settings put on the application are kept in AppState, where Workbooks::Add picks them up for new
 * documents. Objects hold AppState by shared pointer, so its destructor, which may end the office,
 * runs when the last of them is released.
 */
#include "objects.hpp"

#include <cstdint>
#include <limits>
#include <vector>

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellRange.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "excelwrappers.hpp"
#include "unohelp.hpp"

namespace kurvo::calc {

namespace {

using Args = std::vector<Variant>;
using Doc = Reference<XSpreadsheetDocument>;

// Only the two integer types count as numbers; callers turn the empty result into a type mismatch.
std::optional<std::int32_t> AsInt(const Variant& v) {
    if (v.type == Variant::Type::I2 || v.type == Variant::Type::I4) return v.value;
    return std::nullopt;
}

// Integers are accepted as well, and any nonzero value is true, so both 1 and -1 switch a flag on.
std::optional<bool> AsBool(const Variant& v) {
    if (v.type == Variant::Type::Bool || v.type == Variant::Type::I2 || v.type == Variant::Type::I4)
        return v.value != 0;
    return std::nullopt;
}

// The pointer refers into v and is valid only as long as that argument; null means it is not a
// text.
const std::string* AsText(const Variant& v) {
    return v.type == Variant::Type::Text ? &v.text : nullptr;
}

void SetTitle(const Doc& doc, const std::string& title) {
    // UNO_QUERY gives an empty reference instead of raising, so a document without a titled frame
    // is passed over.
    const Reference<frame::XTitle> titled(FrameOf(doc), UNO_QUERY);
    if (titled.is()) titled->setTitle(ToOUString(title));
}

void ShowWindow(const Doc& doc, bool visible) {
    const Reference<frame::XFrame> f = FrameOf(doc);
    if (f.is() && f->getContainerWindow().is()) f->getContainerWindow()->setVisible(visible);
}

// Adds sheets at the end or removes the last ones until the document has count of them.
void SetSheetCount(const Doc& doc, int count) {
    const Reference<sheet::XSpreadsheets> sheets = doc->getSheets();
    const Reference<container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
    // With one sheet and a count of 3, this inserts at position 1 and then at position 2.
    for (sal_Int32 n = index->getCount(); n < count; ++n) {
        rtl::OUString name;
        // The empty name makes the loop run at least once. For the second sheet it tries Sheet2
        // first, then Sheet3 and so on until a name is free.
        for (int k = n + 1; name.isEmpty() || sheets->hasByName(name); ++k)
            name = ToOUString("Sheet" + std::to_string(k));
        sheets->insertNewByName(name, sal_Int16(n));
    }
    // Removes from the end, so the positions of the remaining sheets do not shift. The caller
    // passes a count of at least 1, which leaves a sheet in the document.
    for (sal_Int32 n = index->getCount(); n > count; --n) {
        const Reference<container::XNamed> last(index->getByIndex(n - 1), UNO_QUERY_THROW);
        sheets->removeByName(last->getName());
    }
}

// Sets a document flag, as far as the document knows it.
void SetDocumentFlag(const Reference<beans::XPropertySet>& props, const char* name, bool on) {
    // UNO errors are swallowed because the flags are optional, and because PutValue2 calls this
    // from a destructor, where an escaping exception would end the program.
    try {
        if (props.is()) props->setPropertyValue(rtl::OUString::createFromAscii(name), uno::Any(on));
    } catch (const uno::Exception&) {
    }
}

// A member of an object: its dispatch id, how it is invoked, how many arguments it takes.
template <class T> struct Member {
    std::int32_t dispid;
    InvokeKind kind;
    std::size_t minArgs, maxArgs;
    // A pointer to a member function, called on the object that received the Invoke.
    HResult (T::*run)(const Args& args, Variant* result);
};

// An object of the server: finds the member in T::kMembers and runs it guarded.
template <class T> class Object : public Dispatch {
  public:
    HResult Invoke(std::int32_t dispid, InvokeKind kind, const Args& args, Variant* result) final {
        // Stands in for a null result, so members can write through result without checking it.
        // Clearing it next means that a member which sets nothing returns an empty value.
        Variant ignored;
        if (!result) result = &ignored;
        *result = Variant();
        for (const Member<T>& m : T::kMembers) {
            if (m.dispid != dispid) continue;
            // The first entry with the id decides, so an id can be served for one kind only:
            // kRangeValue2 is listed as a put, and a get of it is answered with member not found.
            if (m.kind != kind) return kDispEMemberNotFound;
            if (args.size() < m.minArgs || args.size() > m.maxArgs) return kDispEBadParamCount;
            // Valid because each class derives from Object of itself, as in Range : Object<Range>.
            T& self = static_cast<T&>(*this);
            return Guarded([&] { return (self.*m.run)(args, result); });
        }
        return kDispEMemberNotFound;
    }

  protected:
    explicit Object(std::shared_ptr<AppState> app) : app_(std::move(app)) {}
    // Keeps the shared state, and through it the office, alive while any object made from it still
    // exists.
    std::shared_ptr<AppState> app_;
};

class Range final : public Object<Range> {
  public:
    Range(std::shared_ptr<AppState> app, Doc doc, Reference<table::XCellRange> range)
        : Object(std::move(app)), doc_(std::move(doc)), range_(std::move(range)) {}
    static const Member<Range> kMembers[4];

  private:
    // Everything in the range goes: contents, formats, notes.
    HResult Clear(const Args&, Variant* result) {
        // clearContents removes only the kinds of content named in its flags, hence the long list.
        const Reference<sheet::XSheetOperation> op(range_, UNO_QUERY_THROW);
        using namespace sheet::CellFlags;
        op->clearContents(VALUE | DATETIME | STRING | ANNOTATION | FORMULA | HARDATTR | STYLES |
                          OBJECTS | EDITATTR | FORMATTED);
        *result = Variant::Bool(true);
        return kSOk;
    }

    // The format code of the range; raises once the document is closed or Calc has ended.
    HResult GetNumberFormat(const Args&, Variant* result) {
        const Reference<beans::XPropertySet> props(range_, UNO_QUERY_THROW);
        // The range holds only a key; the format code belongs to the document's own table of
        // formats, which is why the range also keeps doc_.
        sal_Int32 key = 0;
        if (!(props->getPropertyValue("NumberFormat") >>= key)) return kSOk; // mixed: empty
        const Reference<util::XNumberFormatsSupplier> supplier(doc_, UNO_QUERY_THROW);
        rtl::OUString code;
        supplier->getNumberFormats()->getByKey(key)->getPropertyValue("FormatString") >>= code;
        *result = Variant::Text(ToUtf8(code));
        return kSOk;
    }

    // The range of rows x columns cells from the same first cell; a left-out count keeps the
    // range's own.
    HResult GetResize(const Args& args, Variant* result) {
        const table::CellRangeAddress a =
            Reference<sheet::XCellRangeAddressable>(range_, UNO_QUERY_THROW)->getRangeAddress();
        // Rows come first, then columns, matching the order of the arguments; the member table
        // allows at most two, so i stays inside the array. The 64-bit type keeps the sums below
        // from overflowing.
        std::int64_t size[2] = {std::int64_t(a.EndRow) - a.StartRow + 1,
                                std::int64_t(a.EndColumn) - a.StartColumn + 1};
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i].IsMissing()) continue;
            const std::optional<std::int32_t> n = AsInt(args[i]);
            if (!n) return kDispETypeMismatch;
            size[i] = *n;
        }
        // The end is inclusive: from StartRow 3, a size of 10 rows ends at row 12.
        const std::int64_t lastRow = a.StartRow + size[0] - 1;
        const std::int64_t lastColumn = a.StartColumn + size[1] - 1;
        constexpr std::int64_t kMax = std::numeric_limits<sal_Int32>::max();
        // Checked before the casts back to 32 bits. Whether the sheet really is that large is left
        // to getCellRangeByPosition.
        if (size[0] < 1 || size[1] < 1 || lastRow > kMax || lastColumn > kMax) return kEInvalidArg;
        // Goes through the sheet because positions given to a range are relative to it and cannot
        // reach outside it, so a range could not grow.
        const Reference<table::XCellRange> sheetRange(
            Reference<sheet::XSheetCellRange>(range_, UNO_QUERY_THROW)->getSpreadsheet(),
            UNO_QUERY_THROW);
        *result = Variant::Object(std::make_shared<Range>(
            app_, doc_,
            sheetRange->getCellRangeByPosition(a.StartColumn, a.StartRow, sal_Int32(lastColumn),
                                               sal_Int32(lastRow))));
        return kSOk;
    }

    // The whole block of texts in one call: a table is laid over the range from its first cell
    // (cells it does not reach are emptied), a single text goes into every cell. Calc keeps
    // no undo step and measures no row heights for it: a buffer replaces the last one many
    // times a second.
    HResult PutValue2(const Args& args, Variant*) {
        // The member table demands exactly one argument, so args[0] exists.
        const Variant& v = args[0];
        if (v.type != Variant::Type::TextArray && v.type != Variant::Type::Text)
            return kDispETypeMismatch;
        const table::CellRangeAddress a =
            Reference<sheet::XCellRangeAddressable>(range_, UNO_QUERY_THROW)->getRangeAddress();
        const sal_Int32 rows = a.EndRow - a.StartRow + 1;
        const sal_Int32 columns = a.EndColumn - a.StartColumn + 1;
        const rtl::OUString single = ToOUString(v.text);
        // setDataArray wants a block of exactly the range's size, so it is built from the range
        // and not from the table. For a range of 3 rows and 2 columns, the table {a}, {b, c}
        // becomes {a, ""}, {b, c}, {"", ""}; anything in the table beyond the range is dropped.
        uno::Sequence<uno::Sequence<uno::Any>> data(rows);
        uno::Sequence<uno::Any>* out = data.getArray();
        for (sal_Int32 r = 0; r < rows; ++r) {
            uno::Sequence<uno::Any> row(columns);
            uno::Any* cell = row.getArray();
            const std::vector<std::string>* line =
                std::size_t(r) < v.table.size() ? &v.table[std::size_t(r)] : nullptr;
            for (sal_Int32 c = 0; c < columns; ++c) {
                if (v.type == Variant::Type::Text)
                    cell[c] <<= single;
                else if (line && std::size_t(c) < line->size())
                    cell[c] <<= ToOUString((*line)[std::size_t(c)]);
                else
                    cell[c] <<= rtl::OUString();
            }
            out[r] = row;
        }
        const Reference<beans::XPropertySet> docProps(doc_, UNO_QUERY);
        SetDocumentFlag(docProps, "IsUndoEnabled", false);
        SetDocumentFlag(docProps, "IsAdjustHeightEnabled", false);
        // Switches both flags on again when the method is left, also when setDataArray raises. It
        // keeps a reference to docProps, which is declared earlier and so outlives it.
        struct Restore {
            const Reference<beans::XPropertySet>& props;
            ~Restore() {
                SetDocumentFlag(props, "IsAdjustHeightEnabled", true);
                SetDocumentFlag(props, "IsUndoEnabled", true);
            }
        } restore{docProps};
        // The cells receive strings, which Calc stores as text without parsing them as numbers or
        // formulas.
        Reference<sheet::XCellRangeData>(range_, UNO_QUERY_THROW)->setDataArray(data);
        return kSOk;
    }

    Doc doc_;
    Reference<table::XCellRange> range_;
};
// The number of entries must match the declared size. A missing entry would be filled with zeros
// and leave a null run pointer that Invoke could call. Being a static member, the table may name
// the private functions.
const Member<Range> Range::kMembers[4] = {
    {excel::kRangeClear, InvokeKind::Method, 0, 0, &Range::Clear},
    {excel::kRangeNumberFormat, InvokeKind::PropertyGet, 0, 0, &Range::GetNumberFormat},
    {excel::kRangeResize, InvokeKind::PropertyGet, 0, 2, &Range::GetResize},
    {excel::kRangeValue2, InvokeKind::PropertyPut, 1, 1, &Range::PutValue2},
};

class Worksheet final : public Object<Worksheet> {
  public:
    Worksheet(std::shared_ptr<AppState> app, Doc doc, Reference<sheet::XSpreadsheet> sheet)
        : Object(std::move(app)), doc_(std::move(doc)), sheet_(std::move(sheet)) {}
    static const Member<Worksheet> kMembers[2];

  private:
    // Calc passes over a name it does not take; that is an error here.
    HResult PutName(const Args& args, Variant*) {
        const std::string* name = AsText(args[0]);
        if (!name) return kDispETypeMismatch;
        const Reference<container::XNamed> named(sheet_, UNO_QUERY_THROW);
        named->setName(ToOUString(*name));
        return ToUtf8(named->getName()) == *name ? kSOk : kDispEException;
    }

    // The range between two cells named as "A1" (the second may be left out).
    HResult GetRange(const Args& args, Variant* result) {
        const std::string* first = AsText(args[0]);
        // The second cell can be absent or passed as a missing argument; both count as left out.
        const bool pair = args.size() > 1 && !args[1].IsMissing();
        // With one cell, B2 is looked up as B2:B2. A second argument that is not a text gives null
        // and is refused below.
        const std::string* last = pair ? AsText(args[1]) : first;
        if (!first || !last) return kDispETypeMismatch;
        const Reference<table::XCellRange> cells(sheet_, UNO_QUERY_THROW);
        *result = Variant::Object(std::make_shared<Range>(
            app_, doc_, cells->getCellRangeByName(ToOUString(*first + ":" + *last))));
        return kSOk;
    }

    Doc doc_;
    Reference<sheet::XSpreadsheet> sheet_;
};
const Member<Worksheet> Worksheet::kMembers[2] = {
    {excel::kSheetName, InvokeKind::PropertyPut, 1, 1, &Worksheet::PutName},
    {excel::kSheetRange, InvokeKind::PropertyGet, 1, 2, &Worksheet::GetRange},
};

class Worksheets final : public Object<Worksheets> {
  public:
    Worksheets(std::shared_ptr<AppState> app, Doc doc)
        : Object(std::move(app)), doc_(std::move(doc)) {}
    static const Member<Worksheets> kMembers[1];

  private:
    // A sheet by its number from 1 or by its name.
    HResult GetItem(const Args& args, Variant* result) {
        const Reference<sheet::XSpreadsheets> sheets = doc_->getSheets();
        Reference<sheet::XSpreadsheet> sheet;
        // The type of the argument decides, not its content: the text "1" is looked up as a sheet
        // name, not as a number.
        if (const std::optional<std::int32_t> i = AsInt(args[0])) {
            const Reference<container::XIndexAccess> index(sheets, UNO_QUERY_THROW);
            // Callers count from 1 and UNO from 0, so with three sheets 1 to 3 are valid and 1
            // becomes index 0.
            if (*i < 1 || *i > index->getCount()) return kDispEBadIndex;
            sheet.set(index->getByIndex(*i - 1), UNO_QUERY_THROW);
        } else if (const std::string* name = AsText(args[0])) {
            // An unknown name makes getByName raise, which Guarded turns into an error result.
            sheet.set(sheets->getByName(ToOUString(*name)), UNO_QUERY_THROW);
        } else {
            return kDispETypeMismatch;
        }
        *result = Variant::Object(std::make_shared<Worksheet>(app_, doc_, sheet));
        return kSOk;
    }

    Doc doc_;
};
const Member<Worksheets> Worksheets::kMembers[1] = {
    {excel::kSheetsItem, InvokeKind::PropertyGet, 1, 1, &Worksheets::GetItem},
};

class Workbook final : public Object<Workbook> {
  public:
    Workbook(std::shared_ptr<AppState> app, Doc doc)
        : Object(std::move(app)), doc_(std::move(doc)) {}
    static const Member<Workbook> kMembers[1];

  private:
    HResult GetWorksheets(const Args&, Variant* result) {
        doc_->getSheets(); // a closed document raises here, not only later
        *result = Variant::Object(std::make_shared<Worksheets>(app_, doc_));
        return kSOk;
    }

    Doc doc_;
};
const Member<Workbook> Workbook::kMembers[1] = {
    {excel::kBookWorksheets, InvokeKind::PropertyGet, 0, 0, &Workbook::GetWorksheets},
};

class Workbooks final : public Object<Workbooks> {
  public:
    explicit Workbooks(std::shared_ptr<AppState> app) : Object(std::move(app)) {}
    static const Member<Workbooks> kMembers[1];

  private:
    // A new spreadsheet document (a template is not offered), shown as the application is,
    // with the application's number of sheets and caption.
    HResult Add(const Args& args, Variant* result) {
        // An argument explicitly passed as missing is treated like none at all.
        if (!args.empty() && !args[0].IsMissing()) return kDispETypeMismatch;
        // The parameter asks for a hidden document, hence the negation.
        const Doc doc = app_->office->NewDocument(!app_->visible);
        // 0 means the setting was never made, as PutSheetsInNewWorkbook stores only 1 to 255.
        if (app_->sheetsInNewWorkbook > 0) SetSheetCount(doc, app_->sheetsInNewWorkbook);
        // An unset caption leaves Calc's own title alone, whereas a caption set to an empty text
        // is still applied.
        if (app_->caption) SetTitle(doc, *app_->caption);
        *result = Variant::Object(std::make_shared<Workbook>(app_, doc));
        return kSOk;
    }
};
const Member<Workbooks> Workbooks::kMembers[1] = {
    {excel::kBooksAdd, InvokeKind::Method, 0, 1, &Workbooks::Add},
};

class Application final : public Object<Application> {
  public:
    explicit Application(std::shared_ptr<AppState> app) : Object(std::move(app)) {}
    static const Member<Application> kMembers[5];

  private:
    HResult GetWorkbooks(const Args&, Variant* result) {
        *result = Variant::Object(std::make_shared<Workbooks>(app_));
        return kSOk;
    }

    // The title of the windows of the documents, now and of those added later.
    HResult PutCaption(const Args& args, Variant*) {
        const std::string* caption = AsText(args[0]);
        if (!caption) return kDispETypeMismatch;
        // Stored as well as applied, because Workbooks::Add reads it for later documents.
        app_->caption = *caption;
        for (const Doc& doc : app_->office->Documents())
            SetTitle(doc, *caption);
        return kSOk;
    }

    HResult PutSheetsInNewWorkbook(const Args& args, Variant*) {
        const std::optional<std::int32_t> n = AsInt(args[0]);
        if (!n) return kDispETypeMismatch;
        // The lower bound leaves every document with a sheet, and the upper one keeps positions
        // within the 16-bit index used in SetSheetCount.
        if (*n < 1 || *n > 255) return kEInvalidArg;
        app_->sheetsInNewWorkbook = *n;
        return kSOk;
    }

    // Whether Calc stays for the user when the last object goes.
    HResult PutUserControl(const Args& args, Variant*) {
        const std::optional<bool> on = AsBool(args[0]);
        if (!on) return kDispETypeMismatch;
        // Has no effect until the AppState destructor reads it.
        app_->userControl = *on;
        return kSOk;
    }

    // Shows or hides the documents' windows; nothing to do when it does not change. A
    // headless Calc has no window to show (and does not survive being asked to).
    HResult PutVisible(const Args& args, Variant*) {
        const std::optional<bool> on = AsBool(args[0]);
        if (!on) return kDispETypeMismatch;
        if (*on == app_->visible) return kSOk;
        if (!app_->office->Headless())
            for (const Doc& doc : app_->office->Documents())
                ShowWindow(doc, *on);
        // Recorded even for a headless office, so that repeated calls and new documents follow it.
        // It comes after the windows have changed: if one of them raises, the old value stays and
        // a repeated call is not skipped as unchanged.
        app_->visible = *on;
        return kSOk;
    }
};
const Member<Application> Application::kMembers[5] = {
    {excel::kAppWorkbooks, InvokeKind::PropertyGet, 0, 0, &Application::GetWorkbooks},
    {excel::kAppCaption, InvokeKind::PropertyPut, 1, 1, &Application::PutCaption},
    {excel::kAppSheetsInNewWorkbook, InvokeKind::PropertyPut, 1, 1,
     &Application::PutSheetsInNewWorkbook},
    {excel::kAppUserControl, InvokeKind::PropertyPut, 1, 1, &Application::PutUserControl},
    {excel::kAppVisible, InvokeKind::PropertyPut, 1, 1, &Application::PutVisible},
};

} // namespace

// Each application counts itself in the office, which several of them can share; the destructor
// takes the count back.
AppState::AppState(std::shared_ptr<Office> o) : office(std::move(o)) {
    ++office->applications;
}

AppState::~AppState() {
    // The decrement stands first in the condition so that it happens even when userControl is set.
    // The office ends only if this was its last application and the user was not given control.
    if (--office->applications > 0 || userControl) return;
    // The office is forgotten before it is ended; the shared pointer held here keeps the object
    // alive for the call to End.
    ForgetOffice(office);
    office->End();
}

DispatchPtr NewApplication(std::shared_ptr<Office> office) {
    // The application is at first the only holder of the AppState, so releasing it before any
    // other object was made from it runs the destructor above at once.
    return std::make_shared<Application>(std::make_shared<AppState>(std::move(office)));
}

} // namespace kurvo::calc
