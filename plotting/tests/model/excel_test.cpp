// Spreadsheet logging against an automation server kept in memory: the calls by dispatch id,
// reuse of a running spreadsheet, a new one after the user closed it, and the block of cells.
// Without a server (no LibreOffice Calc installed) the start fails with "Cannot start Excel".
#include <gtest/gtest.h>

#include <map>

#include "automation.hpp"
#include "excellogger.hpp"
#include "kurvotest.hpp"

namespace {

using namespace kurvo;

// The spreadsheet's state, shared by its objects.
struct Sheet {
    // While this is true, calls on the fake objects fail as if the spreadsheet's process had gone.
    bool closed = false;
    int applications = 0;
    int workbooksAdded = 0;
    int clears = 0;
    bool visible = false, userControl = false;
    int sheetsInNewWorkbook = 0;
    std::string caption, name;
    // What the workbook collection's Add received, kept to check how a left-out argument is
    // passed.
    Variant addArgument;
    int rows = 0, columns = 0;
    TextTable value2;
    std::vector<std::int32_t> calls;
};

// One class plays every object of the spreadsheet. kind_ decides which ids an object answers, and
// the objects reached from it share the same Sheet, so the tests can read the outcome there
// whichever object took the call.
class FakeObject : public Dispatch, public std::enable_shared_from_this<FakeObject> {
  public:
    FakeObject(Sheet* sheet, std::string kind) : sheet_(sheet), kind_(std::move(kind)) {}
    HResult Invoke(std::int32_t id, InvokeKind kind, const std::vector<Variant>& a,
                   Variant* r) override {
        // This comes before all else, so objects the logger already holds fail too, not only new
        // ones.
        if (sheet_->closed) return kRpcEDisconnected;
        sheet_->calls.push_back(id);
        // Answers a call with a new object of kind k. It writes through r, so these calls need a
        // place for the result.
        auto object = [&](const char* k) {
            *r = Variant::Object(std::make_shared<FakeObject>(sheet_, k));
            return kSOk;
        };
        const bool put = kind == InvokeKind::PropertyPut;
        if (kind_ == "app") {
            if (id == excel::kAppWorkbooks && !put) return object("books");
            // The comma operator stores the value first and then returns kSOk, here and in the
            // lines below.
            if (id == excel::kAppCaption && put) return sheet_->caption = a[0].text, kSOk;
            if (id == excel::kAppSheetsInNewWorkbook && put)
                return sheet_->sheetsInNewWorkbook = a[0].value, kSOk;
            if (id == excel::kAppVisible && put) return sheet_->visible = a[0].value != 0, kSOk;
            if (id == excel::kAppUserControl && put)
                return sheet_->userControl = a[0].value != 0, kSOk;
        } else if (kind_ == "books" && id == excel::kBooksAdd) {
            ++sheet_->workbooksAdded;
            sheet_->addArgument = a[0];
            return object("book");
        } else if (kind_ == "book" && id == excel::kBookWorksheets) {
            return object("sheets");
        } else if (kind_ == "sheets" && id == excel::kSheetsItem) {
            EXPECT_EQ(a[0].type, Variant::Type::I2);
            return object("sheet");
        } else if (kind_ == "sheet") {
            if (id == excel::kSheetName && put) return sheet_->name = a[0].text, kSOk;
            if (id == excel::kSheetRange) return object("cell");
        } else if (kind_ == "cell" && id == excel::kRangeResize) {
            // The size asked for is only recorded; no cells are made until a table is put as
            // Value2.
            sheet_->rows = a[0].value;
            sheet_->columns = a[1].value;
            return object("range");
        } else if (kind_ == "range") {
            if (id == excel::kRangeNumberFormat) return *r = Variant::Text("General"), kSOk;
            if (id == excel::kRangeClear) return ++sheet_->clears, kSOk;
            if (id == excel::kRangeValue2 && put) return sheet_->value2 = a[0].table, kSOk;
        }
        // An id that does not belong to this kind of object, or a get where a put is due, ends
        // here, so a wrong call makes the logger fail.
        return kEInvalidArg;
    }

  private:
    Sheet* sheet_;
    std::string kind_;
};

class ExcelTest : public kt::KurvoTest {
  protected:
    // Registers a factory that counts each start and reopens the sheet, as a newly started
    // spreadsheet would. The factory holds this fixture's address, so the destructor has to
    // unregister it.
    ExcelTest() {
        RegisterAutomationServer(kExcelProgId, [this]() -> DispatchPtr {
            sheet_.closed = false;
            ++sheet_.applications;
            return std::make_shared<FakeObject>(&sheet_, "app");
        });
        // Channels 0 and 2 are plotted as sets 0 and 1. The set number, not the channel, becomes
        // the column in the sheet.
        styles_[0].selected = 1;
        styles_[0].setNumber = 0;
        styles_[2].selected = 1;
        styles_[2].setNumber = 1;
    }
    ~ExcelTest() override { UnregisterAutomationServer(kExcelProgId); }

    // The buffer refers to the fixture's own styles, so a test that changes them changes what is
    // sent.
    ExcelBuffer Buffer() { return {{4, channels_, raw_, volts_, &styles_}}; }

    Sheet sheet_;
    ChannelStyles styles_{};
    // Channel 1 is not selected and 200 has no style at all; their entries must leave blank rows
    // and must not index past the styles.
    std::uint16_t channels_[4] = {0, 1, 2, 200};
    std::uint16_t raw_[4] = {100, 200, 0xFFFE, 400};
    float volts_[4] = {1.25f, 2.0f, -3.5f, 4.0f};
};

TEST_F(ExcelTest, NoServerWithoutCalc) {
    // The constructor has registered the fake server, so it is removed first. The environment
    // variable then names a program that does not exist, which leaves nothing to start.
    UnregisterAutomationServer(kExcelProgId);
    const vt::ScopedEnv noCalc("VORN_CALC_PROGRAM", dir().File("no-soffice"));
    ExcelLogger logger;
    EXPECT_FALSE(logger.Start(4, 3, "env.con", "0 - Doz7201OD"));
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Cannot start Excel"});
    EXPECT_FALSE(logger.HasApplication());
    EXPECT_TRUE(logger.Cells().empty());
    // Sending without an application is reported like a spreadsheet that the user has closed.
    EXPECT_EQ(logger.Send(Buffer()), ExcelLogger::SendResult::Closed);
    logger.GiveBack(); // nothing to give back
}

TEST_F(ExcelTest, StartsAWorkbookAndWritesTheBlock) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(4, 3, "/data/env.con", "0 - Doz7201OD"));
    EXPECT_EQ(sheet_.applications, 1);
    EXPECT_EQ(sheet_.workbooksAdded, 1);
    EXPECT_EQ(sheet_.sheetsInNewWorkbook, 1);
    // Automation passes an omitted optional argument as an error value holding "parameter not
    // found", not as an empty one.
    EXPECT_EQ(sheet_.addArgument.type, Variant::Type::Error);
    EXPECT_EQ(sheet_.addArgument.value, kDispEParamNotFound) << "the missing argument";
    EXPECT_EQ(sheet_.caption, "/data/env.con");
    EXPECT_EQ(sheet_.name, "0 - Doz7201OD");
    EXPECT_TRUE(sheet_.visible);
    EXPECT_EQ(sheet_.rows, 4);
    EXPECT_EQ(sheet_.columns, 3);

    ASSERT_EQ(logger.Send(Buffer()), ExcelLogger::SendResult::Sent);
    // Each entry has its own row, and its set picks the column: entry 2 is channel 2, set 1, so
    // -3.5 goes to row 2, column 1. The third column stays blank because only two sets are
    // plotted.
    const TextTable expected = {
        {"   1.250000", "", ""}, {"", "", ""}, {"", "  -3.500000", ""}, {"", "", ""}};
    EXPECT_EQ(sheet_.value2, expected);
    EXPECT_TRUE(sheet_.userControl);
    ExcelBuffer raw = Buffer();
    raw.scale = kScaleRaw;
    logger.Send(raw);
    // Raw values are shown signed here: 0xFFFE read as a signed 16-bit number is -2.
    EXPECT_EQ(sheet_.value2[2][1], "         -2");
}

TEST_F(ExcelTest, ReusesTheRunningSpreadsheetAndNoticesItsEnd) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(4, 3, "a.con", "0 - X"));
    // A second start finds the spreadsheet still answering, so it clears the old range and resizes
    // it instead of adding a workbook.
    ASSERT_TRUE(logger.Start(8, 2, "a.con", "0 - X"));
    EXPECT_EQ(sheet_.applications, 1);
    EXPECT_EQ(sheet_.workbooksAdded, 1) << "no second workbook";
    EXPECT_EQ(sheet_.clears, 1);
    EXPECT_EQ(sheet_.rows, 8) << "only resized";

    sheet_.closed = true; // the user closes the spreadsheet
    // The closed sheet shows only when a call fails. After that, Start goes through the factory
    // again, which raises applications to 2 and reopens the sheet.
    EXPECT_EQ(logger.Send(Buffer()), ExcelLogger::SendResult::Closed);
    ASSERT_TRUE(logger.Start(4, 3, "a.con", "0 - X"));
    EXPECT_EQ(sheet_.applications, 2) << "a new one";
    EXPECT_EQ(sheet_.workbooksAdded, 2);
}

TEST_F(ExcelTest, AShortBufferLeavesNoOldCells) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(4, 3, "a.con", "0 - X"));
    ASSERT_EQ(logger.Send(Buffer()), ExcelLogger::SendResult::Sent);
    EXPECT_EQ(sheet_.value2[2][1], "  -3.500000");
    ExcelBuffer shorter = Buffer();
    // One entry is sent into a range of four rows. The table still has all four, the rest blank,
    // since otherwise -3.5 from the first buffer would stay in row 2.
    shorter.count = 1;
    ASSERT_EQ(logger.Send(shorter), ExcelLogger::SendResult::Sent);
    const TextTable expected = {{"   1.250000", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}};
    EXPECT_EQ(sheet_.value2, expected) << "rows past the buffer are emptied";
}

} // namespace
