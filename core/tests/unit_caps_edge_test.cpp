// Capabilities readers: defaults, the keys that decide whether others are read, value rules
// and the argument checks.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "caps.h"
#include "testutil.h"
#include "tlxcore_errors.h"
#include "vorn/cfgtext.h"
#include "vornplat/memory.h"

namespace {

// Runs the capabilities readers on small texts, each written to a file and read back, and checks
// the returned code and the fields of the record. A read gives 1 on success or the code of the key
// it refused. Keys land in the section that is open where they are appended, so this text ends
// inside [Board] and a test adds board keys by plain concatenation. Its Manufacturer and
// ModelString come first and therefore win over later ones.
const std::string kBoard = "[Caps]\nCapsVersionNumber=1.0\n"
                           "[Driver]\nDriverVersionNumber=1.0\nDevDrvName=libqbx72drv.so\n"
                           "[Board]\nManufacturer=Vorn\nModelString=Doz7201OD\n";
// The keys that every device section needs.
const std::string kLists = "DataTransferMethodSel0=DMA, 2, software\n"
                           "CycleModeSel0=SINGLE_CYCLE, 1, software\n";
// Ends inside [ADC0], so keys appended to it belong to the analog input. With both required lists
// and both channel limits present, it reads with 1 on its own, and any other code comes from the
// appended keys.
const std::string kAdcMin = "[ADC0]\n" + kLists + "MinStartChan=0\nMaxEndChan=7\n";

// The helpers share one file name, t.cap, so a test works on the text it wrote last. Their
// overloads differ in who owns the lists: a caller that passes a record must free them, while the
// short form of Adc does it itself.
class CapsEdgeTest : public vt::WindowsDirTest {
  protected:
    std::string Write(const std::string& content) { return dir().Write("t.cap", content); }

    // The temporary path string lives until the whole call expression ends, so the pointer from
    // c_str() stays valid while the reader runs.
    int Board(const std::string& boardKeys, tlx::BoardCaps* caps) {
        return tlx::ReadBoardCaps(caps, Write(kBoard + boardKeys).c_str());
    }
    // The analog-input section with extra keys: 1 or the reader's code; *caps keeps lists.
    int Adc(const std::string& keys, tlx::AdcCaps* caps) {
        return tlx::ReadAdcCaps(caps, "ADC0", Write(kAdcMin + keys).c_str());
    }
    // For tests that need the code alone. The record starts zeroed and its lists are freed after a
    // refused read too, so no caller has to clean up.
    int Adc(const std::string& keys) {
        tlx::AdcCaps caps{};
        int rc = Adc(keys, &caps);
        tlx::FreeAdcCapsLists(&caps);
        return rc;
    }
};

TEST_F(CapsEdgeTest, BaseAddressRange) {
    // One record serves all the reads below, so a field check speaks for the read just above it.
    tlx::BoardCaps caps{};
    // plug&play needs no range; even a broken one is not read.
    EXPECT_EQ(Board("BaseAddressSelectMethod=Plug&Play\nMinBaseAddress=zz\n", &caps), 1);
    // 5 is the code stored for plug&play. The key here is spelled Plug&Play and later methods
    // JUMPER and switch, so case does not matter.
    EXPECT_EQ(caps.BaseAddressSelectMethod, 5);
    EXPECT_EQ(caps.MinBaseAddress, 0);
    EXPECT_EQ(caps.MfgProductId, 0); // absent
    EXPECT_EQ(caps.BoardIdSupport, 0);
    EXPECT_STREQ(caps.DevDrvName, "libqbx72drv.so");
    // Any other method needs a range, and the lower limit is asked for first: with both missing,
    // the code names the minimum.
    EXPECT_EQ(Board("BaseAddressSelectMethod=software\n", &caps), TXE_CAPS_MIN_BASE_ADDR);
    EXPECT_EQ(Board("BaseAddressSelectMethod=JUMPER\nMinBaseAddress=0x100\n", &caps),
              TXE_CAPS_MAX_BASE_ADDR);
    // Numbers follow the C prefixes: 0x100 is 16 * 16 = 256, and 01000 with its leading zero is
    // octal, 8 * 8 * 8 = 512. A decimal reading would store 1000.
    EXPECT_EQ(Board("BaseAddressSelectMethod=switch\nMinBaseAddress=0x100\nMaxBaseAddress=01000\n",
                    &caps),
              1);
    EXPECT_EQ(caps.MinBaseAddress, 256);
    EXPECT_EQ(caps.MaxBaseAddress, 512);
    // Only the five selection methods are methods; a rate unit is not.
    EXPECT_EQ(Board("", &caps), TXE_CAPS_BASE_ADDR_METHOD);
    EXPECT_EQ(Board("BaseAddressSelectMethod=tics\n", &caps), TXE_CAPS_BASE_ADDR_METHOD);
}

TEST_F(CapsEdgeTest, BoardValues) {
    tlx::BoardCaps caps{};
    const std::string pnp = "BaseAddressSelectMethod=plug&play\n";
    // Text that is no number does not fail the read for this key: the result is still 1 and the
    // field holds the invalid marker, which differs from the 0 of an absent key.
    EXPECT_EQ(Board(pnp + "MfgProductId=abc\n", &caps), 1);
    EXPECT_EQ(caps.MfgProductId, vorn::kCoreInvalidInt); // stored unchecked
    // 0x1C20 is 4096 + 12 * 256 + 2 * 16 = 7200. The second Manufacturer follows the one in kBoard
    // and is passed over.
    EXPECT_EQ(Board(pnp + "MfgProductId=0x1C20\nManufacturer=ignored\n", &caps), 1);
    EXPECT_EQ(caps.MfgProductId, 7200);
    EXPECT_STREQ(caps.Manufacturer, "Vorn"); // the first key of a section wins
    // The long model string also comes second, so it cannot test truncation. The next read puts it
    // first.
    EXPECT_EQ(Board(pnp + "ModelString=" + std::string(100, 'm') + "\n", &caps), 1);
    EXPECT_STREQ(caps.ModelString, "Doz7201OD");
    // Here kBoard goes last: it still supplies [Caps] and [Driver], but its own ModelString now
    // loses to the 100 letters. 79 of them remain, and the terminator takes the last place.
    EXPECT_EQ(tlx::ReadBoardCaps(&caps, Write("[Board]\nModelString=" + std::string(100, 'm') +
                                              "\nManufacturer=V\n" + pnp + kBoard)
                                            .c_str()),
              1);
    EXPECT_EQ(std::string(caps.ModelString), std::string(79, 'm')); // cut to the field
    // Keys added after kBoard would fall into [Board], so a driver flag needs a text with its own
    // [Driver] section. MAYBE is neither YES nor NO, and it must stop the read instead of counting
    // as an absent flag.
    const std::string driverMaybe = "[Driver]\nDriverVersionNumber=1\nDevDrvName=x\n"
                                    "DriverVersionSupport=MAYBE\n";
    EXPECT_EQ(tlx::ReadBoardCaps(&caps, Write("[Caps]\nCapsVersionNumber=1\n[Board]\n"
                                              "Manufacturer=V\nModelString=M\n" +
                                              pnp + driverMaybe)
                                            .c_str()),
              TXE_CAPS_DRIVER_VERSION);
}

TEST_F(CapsEdgeTest, Reals) {
    // One text for MinClockingRateHz and what must become of it. The ok flag is needed because a
    // value of 0 is both a legal result and the filler of refused rows.
    struct Case {
        const char* text;
        double value; // 0 with ok false: refused
        bool ok;
    };
    // Of the texts that amount to zero, the plain "0" alone is accepted; "0.0", "-0" and the
    // underflowing "1e-400" are refused just like "abc". Infinity, nan, overflow and hexadecimal
    // are refused too. Trailing letters are not: "12abc" gives 12.
    const Case cases[] = {
        {"0", 0.0, true},     {"0.0", 0, false},     {"abc", 0, false},     {"-0", 0, false},
        {"1e-400", 0, false}, {"nan", 0, false},     {"inf", 0, false},     {"-infinity", 0, false},
        {"1e999", 0, false},  {"0x10", 0, false},    {"0x1p3", 0, false},   {"12.5", 12.5, true},
        {"-3", -3.0, true},   {"2e3", 2000.0, true}, {"12abc", 12.0, true}, {".5", 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh record for each row keeps a value stored by an earlier row from satisfying the
        // check.
        tlx::AdcCaps caps{};
        int rc = Adc(std::string("MinClockingRateHz=") + c.text + "\n", &caps);
        EXPECT_EQ(rc, c.ok ? 1 : TXE_CAPS_MIN_CLOCKING_RATE);
        // The field is compared after an accepted read alone; a refusal promises a code, not a
        // value.
        if (c.ok) {
            EXPECT_EQ(caps.MinClockingRateHz, c.value);
        }
        tlx::FreeAdcCapsLists(&caps);
    }
}

TEST_F(CapsEdgeTest, AnalogInputDefaults) {
    tlx::AdcCaps caps{};
    ASSERT_EQ(Adc("", &caps), 1);
    // 4095 is 2^12 - 1, a mask of twelve set bits.
    EXPECT_EQ(caps.DataMask, 4095);
    EXPECT_EQ(caps.MaxNumExpPanels, 0);
    EXPECT_EQ(caps.FifoSize, 1);
    EXPECT_EQ(caps.BytesPerSample, 1);
    // An absent rate is -1 and not 0, because a file may state a rate of 0 and the two must stay
    // apart.
    for (double r : {caps.MinClockingRateHz, caps.MaxClockingRateHz, caps.MinBurstClkRate,
                     caps.MaxBurstClkRate, caps.MinTrigRate, caps.MaxTrigRate, caps.MinFilterFreqHz,
                     caps.MaxFilterFreqHz})
        EXPECT_EQ(r, -1.0);
    for (int n : {caps.MinBurstLength, caps.MaxBurstLength, caps.MinPostSampleCounts,
                  caps.MaxPostSampleCounts, caps.MinPortMask, caps.MaxPortMask})
        EXPECT_EQ(n, -1);
    // Flags and buffer limits default to 0, unlike the counts above. For the buffer limits this
    // goes with BufferSupport being absent.
    for (int b : {caps.ArbChanSeq, caps.IrqShareAble, caps.ArbInputConfig, caps.ArbGains,
                  caps.ArbCj, caps.ArbDataOffset, caps.PackedDataSupport, caps.BufferSupport,
                  caps.MinBuffers, caps.MaxBuffers, caps.MinBufferSize, caps.MaxBufferSize})
        EXPECT_EQ(b, 0);
    // An optional list that is not in the file is a null pointer, and the read still succeeds.
    // Code that walks a list must accept null as empty.
    EXPECT_EQ(caps.GainSel, nullptr);
    EXPECT_EQ(caps.BufferNotificationMethodSel, nullptr);
    tlx::FreeAdcCapsLists(&caps);
}

// Feeds the same section to the four device readers. They agree on the two required lists and
// differ on the channel limits, which the analog input alone insists on.
TEST_F(CapsEdgeTest, RequiredKeysOfEachKind) {
    const std::string section = "[S]\n";
    // Each of these two texts lacks one required list and has a valid entry for the other, so the
    // code can be traced to the missing one.
    const std::string noTransfer = section + "CycleModeSel0=a 1 software\n";
    const std::string noCycle = section + "DataTransferMethodSel0=a 1 software\n";
    struct Case {
        const char* what;
        std::string content;
        int adc, dac, dio, ctr;
    };
    // Numbering starts at 0: a lone DataTransferMethodSel1 counts as no list at all. An entry with
    // two of its three parts gives a different code, for a broken entry. The last two rows add the
    // limits step by step, and the analog input asks for MinStartChan before MaxEndChan.
    const Case cases[] = {
        {"no transfer methods", noTransfer + "DataTransferMethodSel1=a 1 software\n",
         TXE_CAPS_NO_TRANSFER_METHOD_SEL, TXE_CAPS_NO_TRANSFER_METHOD_SEL,
         TXE_CAPS_NO_TRANSFER_METHOD_SEL, TXE_CAPS_NO_TRANSFER_METHOD_SEL},
        {"first transfer method without method", noTransfer + "DataTransferMethodSel0=a 1\n",
         TXE_CAPS_TRANSFER_METHOD_SEL, TXE_CAPS_TRANSFER_METHOD_SEL, TXE_CAPS_TRANSFER_METHOD_SEL,
         TXE_CAPS_TRANSFER_METHOD_SEL},
        {"no cycle modes", noCycle, TXE_CAPS_NO_CYCLE_MODE_SEL, TXE_CAPS_NO_CYCLE_MODE_SEL,
         TXE_CAPS_NO_CYCLE_MODE_SEL, TXE_CAPS_NO_CYCLE_MODE_SEL},
        {"no channel limits", section + kLists, TXE_CAPS_MIN_START_CHAN, 1, 1, 1},
        {"no last channel", section + kLists + "MinStartChan=0\n", TXE_CAPS_MAX_END_CHAN, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = Write(c.content);
        tlx::AdcCaps adc{};
        tlx::DacCaps dac{};
        tlx::DioCaps dio{};
        tlx::CtrCaps ctr{};
        EXPECT_EQ(tlx::ReadAdcCaps(&adc, "S", file.c_str()), c.adc);
        EXPECT_EQ(tlx::ReadDacCaps(&dac, "S", file.c_str()), c.dac);
        EXPECT_EQ(tlx::ReadDioCaps(&dio, "S", file.c_str()), c.dio);
        EXPECT_EQ(tlx::ReadCtrCaps(&ctr, "S", file.c_str()), c.ctr);
        // The rows that the output reader accepts are also the ones where digital and counter
        // reads give 1, so one test covers the three. Neither row has MaxEndChan, hence -1.
        if (c.dac == 1) {
            EXPECT_EQ(dac.MaxEndChan, -1);
            EXPECT_EQ(dio.MaxEndChan, -1);
            EXPECT_EQ(ctr.BytesPerSample, 1);
            EXPECT_EQ(ctr.MinRateHz, -1.0);
        }
        // Freeing follows every row, also those where a reader stopped with an error.
        tlx::FreeAdcCapsLists(&adc);
        tlx::FreeDacCapsLists(&dac);
        tlx::FreeDioCapsLists(&dio);
        tlx::FreeCtrCapsLists(&ctr);
    }
}

TEST_F(CapsEdgeTest, ExpansionPanels) {
    tlx::AdcCaps caps{};
    // 255 is the highest count allowed. 256 fails on the count itself, while 255 further down gets
    // past it and fails on the broken list entry.
    EXPECT_EQ(Adc("MaxNumExpPanels=256\n"), TXE_CAPS_TOO_MANY_EXP_PANELS);
    // A negative count is a number like any other: no panels, and their list is not read.
    ASSERT_EQ(Adc("MaxNumExpPanels=-1\nExpPanelSel0=a 1\n", &caps), 1);
    EXPECT_EQ(caps.MaxNumExpPanels, -1);
    EXPECT_EQ(caps.ExpPanelSel, nullptr);
    EXPECT_EQ(Adc("MaxNumExpPanels=many\n"), TXE_CAPS_MAX_NUM_EXP_PANELS);
    EXPECT_EQ(Adc("MaxNumExpPanels=255\nExpPanelSel0=a 1\n"), TXE_CAPS_EXP_PANEL_SEL);
    // No panels: the list is not read, not even when it is broken.
    EXPECT_EQ(Adc("MaxNumExpPanels=0\nExpPanelSel0=a 1\n"), 1);
    // Without MaxNumExpPanels the count is 0, so even a well-formed panel list is ignored.
    ASSERT_EQ(Adc("ExpPanelSel0=a 1 software\n", &caps), 1);
    EXPECT_EQ(caps.ExpPanelSel, nullptr);
    // From a count of 1 on, the list is read and kept.
    ASSERT_EQ(Adc("MaxNumExpPanels=1\nExpPanelSel0=a 1 software\n", &caps), 1);
    EXPECT_NE(caps.ExpPanelSel, nullptr);
    tlx::FreeAdcCapsLists(&caps);
}

TEST_F(CapsEdgeTest, InputConfigurations) {
    tlx::AdcCaps caps{};
    // Without the list the flag is not read.
    ASSERT_EQ(Adc("ArbInputConfig=MAYBE\n", &caps), 1);
    EXPECT_EQ(caps.ArbInputConfig, 0);
    EXPECT_EQ(Adc("InputConfigSel0=se 220 software\nArbInputConfig=MAYBE\n"),
              TXE_CAPS_ARB_INPUT_CONFIG);
    // With the list present the flag counts, and yes in lower case reads as 1.
    ASSERT_EQ(Adc("InputConfigSel0=se 220 software\nArbInputConfig=yes\n", &caps), 1);
    EXPECT_EQ(caps.ArbInputConfig, 1);
    tlx::FreeAdcCapsLists(&caps);
}

TEST_F(CapsEdgeTest, Buffers) {
    // -1 is legal for the two maximums and means no upper limit. It is stored as INT_MAX, so a
    // plain comparison against the maximum works.
    const std::string all = "MinBuffers=1\nMaxBuffers=-1\nMinBufferSize=2\nMaxBufferSize=-1\n";
    tlx::AdcCaps caps{};
    // Without BufferSupport the limits are not read, and all five are 0.
    ASSERT_EQ(Adc(all, &caps), 1);
    EXPECT_EQ(caps.MinBuffers + caps.MaxBuffers + caps.MinBufferSize + caps.MaxBufferSize, 0);
    // The presence of BufferSupport decides, not its value: even with NO the limits become
    // required, and the first one missing is reported.
    EXPECT_EQ(Adc("BufferSupport=NO\n"), TXE_CAPS_MIN_BUFFERS);
    ASSERT_EQ(Adc("BufferSupport=NO\n" + all, &caps), 1);
    EXPECT_EQ(caps.BufferSupport, 0);
    EXPECT_EQ(caps.MaxBuffers, INT_MAX);
    EXPECT_EQ(caps.MaxBufferSize, INT_MAX);
    EXPECT_EQ(caps.MinBufferSize, 2);
    struct Case {
        const char* keys;
        int code;
    };
    // Each row spoils one limit and keeps the others at 1, so the code must name that limit. Zero
    // is refused for the counts and for the maximum size, -2 is not a second way to say unlimited,
    // and -1 is no use for a minimum. The last row leaves the maximum size out.
    const Case cases[] = {
        {"MinBuffers=0\nMaxBuffers=1\nMinBufferSize=1\nMaxBufferSize=1\n", TXE_CAPS_MIN_BUFFERS},
        {"MinBuffers=1\nMaxBuffers=0\nMinBufferSize=1\nMaxBufferSize=1\n", TXE_CAPS_MAX_BUFFERS},
        {"MinBuffers=1\nMaxBuffers=-2\nMinBufferSize=1\nMaxBufferSize=1\n", TXE_CAPS_MAX_BUFFERS},
        {"MinBuffers=1\nMaxBuffers=1\nMinBufferSize=-1\nMaxBufferSize=1\n",
         TXE_CAPS_MIN_BUFFER_SIZE},
        {"MinBuffers=1\nMaxBuffers=1\nMinBufferSize=1\nMaxBufferSize=0\n",
         TXE_CAPS_MAX_BUFFER_SIZE},
        {"MinBuffers=1\nMaxBuffers=1\nMinBufferSize=1\n", TXE_CAPS_MAX_BUFFER_SIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(Adc(std::string("BufferSupport=YES\n") + c.keys), c.code);
    }
    tlx::FreeAdcCapsLists(&caps);
}

TEST_F(CapsEdgeTest, PositiveSizes) {
    // An absent size defaults to 1, but a stated one must be above 0; a bad value is reported and
    // not replaced by the default.
    EXPECT_EQ(Adc("FifoSize=0\n"), TXE_CAPS_FIFO_SIZE);
    EXPECT_EQ(Adc("FifoSize=-4\n"), TXE_CAPS_FIFO_SIZE);
    EXPECT_EQ(Adc("BytesPerSample=0\n"), TXE_CAPS_BYTES_PER_SAMPLE);
    EXPECT_EQ(Adc("BytesPerSample=none\n"), TXE_CAPS_BYTES_PER_SAMPLE); // NONE reads as 0
    EXPECT_EQ(Adc("FifoSize=1\nBytesPerSample=4\n"), 1);
}

TEST_F(CapsEdgeTest, ArgumentsAndFiles) {
    // The method fixed needs an address range that this text does not give. A board read that gets
    // as far as the keys therefore ends with the minimum address code, which the bare file name
    // check below relies on.
    std::string file = Write(kBoard + "BaseAddressSelectMethod=fixed\n" + kAdcMin);
    std::string missing = dir().File("none.cap");
    tlx::BoardCaps board{};
    tlx::AdcCaps adc{};
    tlx::DacCaps dac{};
    tlx::DioCaps dio{};
    tlx::CtrCaps ctr{};
    EXPECT_EQ(tlx::ReadBoardCaps(nullptr, file.c_str()), TXE_CAPS_NO_BOARD_RECORD);
    EXPECT_EQ(tlx::ReadBoardCaps(&board, nullptr), TXE_CAPS_NULL_FILE_NAME);
    EXPECT_EQ(tlx::ReadBoardCaps(&board, missing.c_str()), TXE_CAPS_FILE_NOT_FOUND);
    // A directory exists but is no file, and it gets the same code as a missing path.
    EXPECT_EQ(tlx::ReadBoardCaps(&board, dir().path().c_str()), TXE_CAPS_FILE_NOT_FOUND);
    // A name without a path is looked up in the Windows directory. Getting the code for a missing
    // key, and not the one for a missing file, shows that the file was found and read.
    EXPECT_EQ(tlx::ReadBoardCaps(&board, "t.cap"), TXE_CAPS_MIN_BASE_ADDR); // Windows dir
    EXPECT_EQ(tlx::ReadAdcCaps(nullptr, "ADC0", file.c_str()), TXE_CAPS_NO_ADC_RECORD);
    EXPECT_EQ(tlx::ReadDacCaps(nullptr, "ADC0", file.c_str()), TXE_CAPS_NO_DAC_RECORD);
    EXPECT_EQ(tlx::ReadDioCaps(nullptr, "ADC0", file.c_str()), TXE_CAPS_NO_DIO_RECORD);
    EXPECT_EQ(tlx::ReadCtrCaps(nullptr, "ADC0", file.c_str()), TXE_CAPS_NO_CTR_RECORD);
    EXPECT_EQ(tlx::ReadAdcCaps(&adc, nullptr, file.c_str()), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(tlx::ReadDacCaps(&dac, nullptr, file.c_str()), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(tlx::ReadDioCaps(&dio, "ADC0", nullptr), TXE_CAPS_NULL_FILE_NAME);
    EXPECT_EQ(tlx::ReadCtrCaps(&ctr, "ADC0", missing.c_str()), TXE_CAPS_FILE_NOT_FOUND);
    // A section that is not there lacks its required lists.
    EXPECT_EQ(tlx::ReadCtrCaps(&ctr, "CTR7", file.c_str()), TXE_CAPS_NO_TRANSFER_METHOD_SEL);
    // Section names match whatever their case: adc0 finds [ADC0].
    EXPECT_EQ(tlx::ReadAdcCaps(&adc, "adc0", file.c_str()), 1);
    tlx::FreeAdcCapsLists(&adc);
}

TEST_F(CapsEdgeTest, AllocationsAreZeroFilled) {
    tlx::BoardCaps* board = tlx::AllocBoardCaps();
    tlx::AdcCaps* adc = tlx::AllocAdcCaps();
    tlx::DacCaps* dac = tlx::AllocDacCaps();
    tlx::DioCaps* dio = tlx::AllocDioCaps();
    tlx::CtrCaps* ctr = tlx::AllocCtrCaps();
    // Stops here if an allocation failed, since the checks below dereference the records.
    ASSERT_TRUE(board && adc && dac && dio && ctr);
    EXPECT_EQ(adc->GainSel, nullptr);
    EXPECT_EQ(ctr->MaxBufferSize, 0);
    EXPECT_EQ(board->ModelString[0], '\0');
    // Freeing lists must cope with a record that never got any, and with a null record.
    tlx::FreeCtrCapsLists(ctr);
    tlx::FreeDioCapsLists(nullptr);
    // The list functions leave the record itself alone, so each one is still to be released here,
    // also ctr after its lists were freed.
    for (void* p : {static_cast<void*>(board), static_cast<void*>(adc), static_cast<void*>(dac),
                    static_cast<void*>(dio), static_cast<void*>(ctr)})
        EXPECT_TRUE(vp::MemFree(p));
}

} // namespace
