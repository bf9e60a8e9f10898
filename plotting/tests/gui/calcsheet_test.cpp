// The main window's spreadsheet commands against a real LibreOffice Calc, started headless
// with a profile of the test's own and ended by the test: the sheet is named after the board,
// Calc's window carries the environment file, every buffer of a run replaces the block.
// Skipped only where soffice is not installed.
#include "calctest.hpp"
#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "kurvodlg.hpp"
#include "mainbrdmenu.hpp"
#include "vornsim.h"

namespace {

using namespace kurvo;

class CalcSheetTest : public kt::CalcTest {
  protected:
    CalcSheetTest() { Remember(ConFile(), 0); }
    ~CalcSheetTest() override { VornSimReset(); }

    // The cells Kurvo writes for the last buffer: channel 0 in the first column, channel 2 in
    // the second, each entry's value in volts.
    static TextTable Expected(CKurvoDlg& dlg, int columns) {
        const KurvoAcquisition& acq = dlg.Acquisition();
        TextTable t(std::size_t(acq.EntriesPerBuffer()), std::vector<std::string>(columns));
        for (int i = 0; i < acq.LastCount(); ++i) {
            const int channel = acq.Channels()[i];
            if (channel == 0 || channel == 2)
                t[std::size_t(i)][channel / 2] = FormatFixed(double(acq.Volts()[i]), 11, 6);
        }
        return t;
    }
};

TEST_F(CalcSheetTest, SendAndLogFillTheBoardsSheet) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "ChannelList0", "0(1),1(1),2(1)");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "2");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "BufferSize", "96");
    auto dlg = std::make_unique<CKurvoDlg>();
    dlg->OnInitDialog();
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->windowTitle() == "Kurvo:  0 - Doz7201OD"; }));
    ASSERT_EQ(dlg->Acquisition().NumChannels(), 3);
    for (ChannelStyle& s : dlg->Panel().Styles())
        s.selected = 0;
    dlg->Panel().Styles()[0].selected = 1;
    dlg->Panel().Styles()[2].selected = 1;
    dlg->Panel().NumberPlottedChannels();

    dlg->OnCmdMsg(IDC_START);
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Running(); }));
    dlg->Menu()->OnCmdMsg(ID_DATA_SEND_TO_EXCEL);
    EXPECT_TRUE(prompts.TakeTexts().empty());
    const int rows = dlg->Acquisition().EntriesPerBuffer();
    ASSERT_GT(rows, 0);
    CalcSheetView view;
    ASSERT_EQ(bridge_->readSheet(rows, 3, &view), kSOk);
    EXPECT_EQ(view.sheetName, "0 - Doz7201OD");
    EXPECT_EQ(view.title, ConFile());
    EXPECT_EQ(view.cells, Expected(*dlg, 3));
    const long calc = bridge_->runningProcess();

    // Logging on: the run sends every buffer into the same sheet, which ends with the last.
    dlg->Menu()->OnCmdMsg(ID_DATA_TOGGLE_EXCEL);
    ASSERT_TRUE(dlg->Settings().excelLogging);
    dlg->OnCmdMsg(IDC_START);
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Running(); }));
    EXPECT_TRUE(dlg->Settings().excelLogging);
    ASSERT_EQ(bridge_->readSheet(rows, 3, &view), kSOk);
    EXPECT_EQ(view.documents, 1);
    EXPECT_EQ(bridge_->runningProcess(), calc);
    EXPECT_EQ(view.cells, Expected(*dlg, 3));
    dlg->OnOK();
}

} // namespace
