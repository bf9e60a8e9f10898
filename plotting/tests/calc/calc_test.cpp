// Spreadsheet logging into a real LibreOffice Calc: each test starts Calc headless with a user
// profile of its own, logs as Kurvo does, reads the cells back from Calc and ends Calc.
// Skipped only where soffice is not installed; where it is, the bridge must be there too.
#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <thread>

#include "automation.hpp"
#include "calctest.hpp"
#include "excellogger.hpp"

namespace {

using namespace kurvo;
using Sent = ExcelLogger::SendResult;

class CalcTest : public kt::CalcTest {
  protected:
    CalcTest() {
        // Three listed channels; 0 and 2 are plotted, as the first and second set.
        styles_[0].selected = 1;
        styles_[0].setNumber = 0;
        styles_[2].selected = 1;
        styles_[2].setNumber = 1;
    }

    ExcelBuffer Buffer(int scale = kScaleBiPolar) {
        return {{6, channels_, raw_, volts_, &styles_}, scale};
    }

    CalcSheetView Read(int rows, int columns) {
        CalcSheetView view;
        EXPECT_EQ(bridge_->readSheet(rows, columns, &view), kSOk);
        return view;
    }

    // The block of the buffer in volts, with one more row and column that stay empty.
    static TextTable VoltsBlock() {
        return {{"   1.250000", "", "", ""},
                {"", "", "", ""},
                {"", "  -3.500000", "", ""},
                {"   0.000001", "", "", ""},
                {"", "", "", ""},
                {"", "  -0.250000", "", ""},
                {"", "", "", ""}};
    }
    static std::vector<std::string> VoltsKinds() {
        return {"teee", "eeee", "etee", "teee", "eeee", "etee", "eeee"};
    }

  private:
    ChannelStyles styles_{};
    std::uint16_t channels_[6] = {0, 1, 2, 0, 1, 2};
    std::uint16_t raw_[6] = {100, 200, 0xFFFE, 0x7FFF, 3, 0x8000};
    float volts_[6] = {1.25f, 2.0f, -3.5f, 0.000001f, 7.0f, -0.25f};
};

// Calc is started, a workbook with one worksheet named after the board takes the buffer: a row
// per entry, a column per listed channel, plotted channels in their set's column.
TEST_F(CalcTest, SendingTwiceReusesTheDocument) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
    const long calc = bridge_->runningProcess();
    EXPECT_GT(calc, 0);
    ASSERT_EQ(logger.Send(Buffer()), Sent::Sent);
    CalcSheetView view = Read(7, 4);
    EXPECT_EQ(view.documents, 1);
    EXPECT_EQ(view.sheets, 1);
    EXPECT_EQ(view.sheetName, "0 - Doz7201OD");
    EXPECT_EQ(view.title, ConFile()) << "the caption is the environment file";
    EXPECT_EQ(view.cells, VoltsBlock());
    EXPECT_EQ(view.kinds, VoltsKinds()) << "text cells, as Kurvo formats them";

    // The next opening (fewer entries) and buffer (raw scale) go into the same document: the
    // old block is cleared, the new one written over it.
    ASSERT_TRUE(logger.Start(4, 3, ConFile(), "0 - Doz7201OD"));
    ASSERT_EQ(logger.Send(Buffer(kScaleRaw)), Sent::Sent);
    view = Read(7, 4);
    EXPECT_EQ(bridge_->runningProcess(), calc);
    EXPECT_EQ(view.documents, 1) << "no second workbook";
    const TextTable raw = {{"        100", "", "", ""},
                           {"", "", "", ""},
                           {"", "         -2", "", ""},
                           {"      32767", "", "", ""},
                           {"", "", "", ""},
                           {"", "", "", ""},
                           {"", "", "", ""}};
    EXPECT_EQ(view.cells, raw);
}

// The user closes the document: the next buffer finds it gone (logging goes off in Kurvo), the
// next start opens a new workbook in the Calc that still runs.
TEST_F(CalcTest, AClosedDocumentIsNoticedAndANewOneOpened) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
    ASSERT_EQ(logger.Send(Buffer()), Sent::Sent);
    const long calc = bridge_->runningProcess();
    ASSERT_EQ(bridge_->closeDocuments(), kSOk);
    EXPECT_EQ(Read(0, 0).documents, 0);

    EXPECT_EQ(logger.Send(Buffer()), Sent::Closed);
    ASSERT_TRUE(logger.Start(6, 3, ConFile(), "1 - Zid7203UZ"));
    EXPECT_EQ(bridge_->runningProcess(), calc) << "the Calc it started is reused";
    ASSERT_EQ(logger.Send(Buffer()), Sent::Sent);
    const CalcSheetView view = Read(7, 4);
    EXPECT_EQ(view.documents, 1);
    EXPECT_EQ(view.sheetName, "1 - Zid7203UZ");
    EXPECT_EQ(view.cells, VoltsBlock());
}

// Calc ends under Kurvo: the held range raises, and the next start runs a new Calc.
TEST_F(CalcTest, AnEndedCalcIsStartedAgain) {
    ExcelLogger logger;
    ASSERT_TRUE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
    ASSERT_EQ(logger.Send(Buffer()), Sent::Sent);
    const long first = bridge_->runningProcess();
    ASSERT_EQ(::kill(pid_t(-first), SIGKILL), 0); // Calc crashes, or the user quits it
    for (int i = 0; i < 500 && bridge_->runningProcess() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(bridge_->runningProcess(), 0);

    EXPECT_EQ(logger.Send(Buffer()), Sent::Closed);
    ASSERT_TRUE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
    const long second = bridge_->runningProcess();
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    ASSERT_EQ(logger.Send(Buffer()), Sent::Sent);
    EXPECT_EQ(Read(7, 4).cells, VoltsBlock());
}

// Without UserControl Calc ends with the last object of its application; with it, Calc stays
// for the user, and the next application takes the same Calc.
TEST_F(CalcTest, UserControlDecidesWhetherCalcStays) {
    DispatchPtr object;
    ASSERT_EQ(CreateObject(kExcelProgId, &object), kSOk);
    ExcelApplication app(object);
    ExcelWorkbooks books;
    ExcelWorkbook book;
    ASSERT_EQ(app.GetWorkbooks(&books), kSOk);
    ASSERT_EQ(books.Add(Variant::Missing(), &book), kSOk);
    EXPECT_GT(bridge_->runningProcess(), 0);
    object.reset();
    app.Release();
    books.Release();
    EXPECT_GT(bridge_->runningProcess(), 0) << "the workbook still holds it";
    book.Release();
    EXPECT_EQ(bridge_->runningProcess(), 0);

    ASSERT_EQ(CreateObject(kExcelProgId, &object), kSOk);
    const long calc = bridge_->runningProcess();
    ASSERT_EQ(ExcelApplication(object).SetUserControl(true), kSOk);
    object.reset();
    EXPECT_EQ(bridge_->runningProcess(), calc) << "left to the user";
    ASSERT_EQ(CreateObject(kExcelProgId, &object), kSOk);
    EXPECT_EQ(bridge_->runningProcess(), calc);
}

// Members outside the table, wrong kinds and wrong arguments are automation errors.
TEST_F(CalcTest, WrongCallsAreRefused) {
    DispatchPtr app;
    ASSERT_EQ(CreateObject(kExcelProgId, &app), kSOk);
    Variant r;
    EXPECT_EQ(app->Invoke(1, InvokeKind::PropertyGet, {}, &r), kDispEMemberNotFound);
    EXPECT_EQ(app->Invoke(excel::kAppCaption, InvokeKind::PropertyGet, {}, &r),
              kDispEMemberNotFound);
    EXPECT_EQ(app->Invoke(excel::kAppCaption, InvokeKind::PropertyPut, {}, &r),
              kDispEBadParamCount);
    EXPECT_EQ(app->Invoke(excel::kAppVisible, InvokeKind::PropertyPut, {Variant::Text("x")}, &r),
              kDispETypeMismatch);
    EXPECT_EQ(ExcelApplication(app).SetSheetsInNewWorkbook(0), kEInvalidArg);

    ExcelWorkbooks books;
    ExcelWorkbook book;
    ExcelWorksheets sheets;
    ExcelWorksheet sheet;
    ExcelRange cell, block;
    ASSERT_EQ(ExcelApplication(app).SetSheetsInNewWorkbook(2), kSOk);
    ASSERT_EQ(ExcelApplication(app).GetWorkbooks(&books), kSOk);
    EXPECT_EQ(books.Add(Variant::Text("template.ots"), &book), kDispETypeMismatch);
    ASSERT_EQ(books.Add(Variant::Missing(), &book), kSOk);
    ASSERT_EQ(book.GetWorksheets(&sheets), kSOk);
    EXPECT_EQ(sheets.GetItem(Variant::I2(3), &sheet), kDispEBadIndex);
    ASSERT_EQ(sheets.GetItem(Variant::I2(2), &sheet), kSOk) << "two sheets, as asked";
    EXPECT_EQ(sheet.SetName("a/b[c]"), kDispEException) << "a name Calc does not take";
    ASSERT_EQ(sheet.GetRange(Variant::Text("B2"), Variant::Text("B2"), &cell), kSOk);
    EXPECT_EQ(cell.GetResize(Variant::I4(0), Variant::I4(1), &block), kEInvalidArg);
    EXPECT_EQ(cell.GetResize(Variant::I4(2000000000), Variant::I4(1), &block), kDispEBadIndex);
    ASSERT_EQ(cell.GetResize(Variant::I2(2), Variant::I2(2), &block), kSOk);
    EXPECT_EQ(block.SetValue2(Variant::I4(1)), kDispETypeMismatch);
    Variant format;
    ASSERT_EQ(block.GetNumberFormat(&format), kSOk);
    EXPECT_EQ(format.type, Variant::Type::Text);
}

// A program that is not LibreOffice: creation fails and Kurvo says it cannot start.
TEST_F(CalcTest, AProgramThatIsNoCalcCannotStart) {
    vt::ScopedEnv program("VORN_CALC_PROGRAM", "/bin/false");
    DispatchPtr app;
    EXPECT_TRUE(Failed(CreateObject(kExcelProgId, &app)));
    EXPECT_EQ(app, nullptr);
    ExcelLogger logger;
    EXPECT_FALSE(logger.Start(6, 3, ConFile(), "0 - Doz7201OD"));
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Cannot start Excel"});
}

} // namespace
