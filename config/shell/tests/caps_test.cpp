// The configuration utility's reading of capabilities files.
#include <gtest/gtest.h>

#include "caps.hpp"
#include "testutil.h"

namespace {

using vcfg::CBoardCaps;
using vcfg::CCapsEntry;

class ConfigCapsTest : public vt::WindowsDirTest {
  protected:
    // Every call uses the same file name, so a test that writes twice replaces its earlier file.
    std::string Write(const std::string& body) { return dir().Write("b.cap", body); }
};

// The label is the text before the first comma without its outer spaces, and the code is the
// number after it. Later parts are ignored. The number ends at the first character that does not
// fit, so "-7x" gives -7. A value without a comma has an empty label and code 0.
TEST_F(ConfigCapsTest, ListElementLabelsAndCodes) {
    std::string file = Write("[S]\nA0= 10 , 3 ,software\nB0=nocomma\nC0=ADC0, 0\nD0= x , -7x , y\n"
                             "E0=,,\n");
    struct Case {
        const char* key;
        const char* label;
        int code;
    } cases[] = {{"A0", "10", 3}, {"B0", "", 0}, {"C0", "ADC0", 0}, {"D0", "x", -7}, {"E0", "", 0}};
    for (const Case& c : cases) {
        CCapsEntry e;
        ASSERT_EQ(e.Read(file, "S", c.key, CCapsEntry::kListElement), 1) << c.key;
        EXPECT_EQ(e.m_label, c.label) << c.key;
        EXPECT_EQ(e.m_code, c.code) << c.key;
        EXPECT_EQ(e.m_kind, CCapsEntry::kListElement);
    }
    // A missing key leaves the entry as constructed. Its code of -1 differs from the 0 of a key
    // that is present but has no number.
    CCapsEntry untouched;
    EXPECT_EQ(untouched.Read(file, "S", "Z0", CCapsEntry::kListElement), CCapsEntry::kAbsent);
    EXPECT_EQ(untouched.m_kind, CCapsEntry::kNotRead);
    EXPECT_EQ(untouched.m_code, -1);
}

TEST_F(ConfigCapsTest, ListsStopAtTheFirstGapAndEmptyValuesAreAbsent) {
    // GainSel3 is missing, so GainSel4 is not reached and three entries remain. TcSel starts at 1,
    // so its list is empty.
    std::string file = Write("[ADC0]\nGainSel0=x1,1,Software\nGainSel1=x2,2,Software\n"
                             "GainSel2=x4,4,Software\nGainSel4=x16,16,Software\n"
                             "TcSel1=k,1,Software\nDataMask=\nMinStartChan=0\n");
    vcfg::CAdcCaps adc;
    EXPECT_EQ(adc.Read(file, "ADC0"), 1);
    ASSERT_EQ(adc.GainSel.size(), 3u);
    EXPECT_EQ(adc.GainSel[2]->m_label, "x4");
    EXPECT_TRUE(adc.TcSel.empty());
    EXPECT_EQ(adc.DataMask, nullptr);      // empty value: absent, no default
    ASSERT_NE(adc.ArbChanSeq, nullptr);    // absent with a default
    EXPECT_EQ(adc.ArbChanSeq->m_value, "NO");
    EXPECT_EQ(adc.MaxNumExpPanels->m_value, "1");
    EXPECT_EQ(adc.MinStartChan->m_value, "0");
}

// Only "yes", in any case, turns buffers on, and it is stored as spelled. Everything else, "TRUE"
// included, is stored as "NO", and the four limits stay null even though the file gives
// MaxBuffers=8.
TEST_F(ConfigCapsTest, BufferEntries) {
    struct Case {
        const char* support; // null: key absent
        const char* stored;
        bool limits;
    } cases[] = {{"yes", "yes", true}, {"YES", "YES", true}, {"TRUE", "NO", false},
                 {"no", "NO", false},  {nullptr, "NO", false}};
    for (const Case& c : cases) {
        std::string body = "[DIN0]\nMaxBuffers=8\n";
        if (c.support) body += std::string("BufferSupport=") + c.support + "\n";
        std::string file = Write(body);
        vcfg::CDioCaps dio;
        dio.Read(file, "DIN0");
        ASSERT_NE(dio.BufferSupport, nullptr);
        EXPECT_EQ(dio.BufferSupport->m_value, c.stored);
        if (c.limits) {
            // With support on, the value in the file wins and the three missing limits get
            // defaults.
            EXPECT_EQ(vcfg::ValueOf(dio.MinBuffers), "1");
            EXPECT_EQ(vcfg::ValueOf(dio.MaxBuffers), "8");
            EXPECT_EQ(vcfg::ValueOf(dio.MinBufferSize), "1");
            EXPECT_EQ(vcfg::ValueOf(dio.MaxBufferSize), "-1");
        } else {
            EXPECT_EQ(dio.MinBuffers, nullptr);
            EXPECT_EQ(dio.MaxBuffers, nullptr);
            EXPECT_EQ(dio.MinBufferSize, nullptr);
            EXPECT_EQ(dio.MaxBufferSize, nullptr);
        }
    }
}

TEST_F(ConfigCapsTest, MissingFileAndFileWithoutBoard) {
    CBoardCaps caps;
    // A file that cannot be read returns 0 and creates no entries, so callers must not expect
    // defaults after a failure.
    EXPECT_EQ(caps.Read(dir().File("none.cap")), 0);
    EXPECT_EQ(caps.ModelString, nullptr);

    // A file without a Board section still counts as read, and the entries are then filled with
    // their defaults.
    std::string file = Write("[Caps]\nCapsVersionNumber=2\n");
    EXPECT_EQ(caps.Read(file), 1);
    EXPECT_EQ(vcfg::ValueOf(caps.CapsVersionNumber), "2");
    EXPECT_EQ(vcfg::ValueOf(caps.Manufacturer), "Unknown");
    EXPECT_EQ(vcfg::ValueOf(caps.MfgProductId), "Unknown");
    EXPECT_EQ(vcfg::ValueOf(caps.BaseAddressSelectMethod), "");
    // The default range and the default of 2 locations together allow (0x3F0 - 0x100) / 2 + 1 =
    // 377 addresses.
    EXPECT_EQ(vcfg::ValueOf(caps.MinBaseAddress), "0x100");
    EXPECT_EQ(vcfg::ValueOf(caps.MaxBaseAddress), "0x3F0");
    EXPECT_EQ(vcfg::ValueOf(caps.DefaultIoAddress), "UnKnown");
    EXPECT_EQ(vcfg::ValueOf(caps.NumIoLocs), "2");
    EXPECT_EQ(vcfg::ValueOf(caps.BoardIdSupport), "No");
    EXPECT_EQ(vcfg::ValueOf(caps.DevDrvName), "Unknown");
    EXPECT_EQ(vcfg::ValueOf(caps.DeviceSystemDrv), "Unknown");
    EXPECT_TRUE(caps.m_adc.empty() && caps.m_ctr.empty());
}

// The version holds platform, major and minor number, and these select the driver key: 1, 4, 10
// reads DevSysDrvW98, for example. Version 2, 6 gives an entry with an empty value, while platform
// 3 gives no entry, so a null check alone does not tell whether a driver is named.
TEST_F(ConfigCapsTest, KernelDriverKeyFollowsTheRunningSystem) {
    std::string file = Write("[Board]\nBaseAddressSelectMethod=plug&play\n[Driver]\n"
                             "DevSysDrvW95=a.vxd\nDevSysDrvW98=b.vxd\nDevSysDrvWNT4=c.sys\n"
                             "DevSysDrvWNT5=\\\\.\\vorndm32\n");
    struct Case {
        vcfg::COsVersion os;
        const char* expected; // null: no entry
    } cases[] = {{{1, 4, 0}, "a.vxd"}, {{1, 4, 10}, "b.vxd"}, {{2, 4, 0}, "c.sys"},
                 {{2, 5, 0}, "\\\\.\\vorndm32"}, {{2, 6, 0}, ""}, {{3, 1, 0}, nullptr}};
    // OsVersion() returns a reference to shared state, so the value is put back at the end for the
    // tests that follow.
    vcfg::COsVersion saved = vcfg::OsVersion();
    for (const Case& c : cases) {
        vcfg::OsVersion() = c.os;
        CBoardCaps caps;
        ASSERT_EQ(caps.Read(file), 1);
        if (c.expected)
            EXPECT_EQ(vcfg::ValueOf(caps.DeviceSystemDrv), c.expected);
        else
            EXPECT_EQ(caps.DeviceSystemDrv, nullptr);
        // The method is written in small letters in the file, yet it is recognised, and the
        // address text is the same on each system.
        EXPECT_EQ(vcfg::ValueOf(caps.DefaultIoAddress), "Plug&Play");
    }
    vcfg::OsVersion() = saved;
}

TEST_F(ConfigCapsTest, SampleFileDevicesInListOrder) {
    CBoardCaps caps;
    ASSERT_EQ(caps.Read(std::string(VORN_SAMPLES_DIR) + "/Doz7201OD.cap"), 1);
    EXPECT_EQ(vcfg::ValueOf(caps.ModelString), "Doz7201OD");
    // Device objects and list elements run in parallel: the object at an index describes the
    // section named by the label at that index.
    ASSERT_EQ(caps.m_adc.size(), caps.AdcSubSectionSupported.size());
    ASSERT_FALSE(caps.m_adc.empty());
    EXPECT_EQ(caps.m_adc[0]->m_section, caps.AdcSubSectionSupported[0]->m_label);
    EXPECT_FALSE(caps.m_adc[0]->DataTransferMethodSel.empty());
    EXPECT_EQ(caps.m_dac.size(), caps.DacSubSectionSupported.size());
    EXPECT_EQ(caps.m_din.size(), caps.DinSubSectionSupported.size());
    EXPECT_EQ(caps.m_dot.size(), caps.DotSubSectionSupported.size());
    EXPECT_EQ(caps.m_ctr.size(), caps.CtrSubSectionSupported.size());
    EXPECT_EQ(vcfg::ValueOf(caps.DeviceSystemDrv), "\\\\.\\vorndm32");
}

TEST_F(ConfigCapsTest, MissingDeviceSectionStillGivesAnObject) {
    // ADC0 is listed, but the file has no [ADC0] section. An object is made all the same, which
    // keeps the indexes of m_adc and its list in step.
    std::string file = Write("[Board]\nAdcSubSectionSupported0=ADC0, 0, Software\n");
    CBoardCaps caps;
    ASSERT_EQ(caps.Read(file), 1);
    ASSERT_EQ(caps.m_adc.size(), 1u);
    // An entry without a default stays null, whereas PackedDataSupport has one and reads "NO".
    EXPECT_EQ(caps.m_adc[0]->MinStartChan, nullptr);
    EXPECT_EQ(vcfg::ValueOf(caps.m_adc[0]->PackedDataSupport), "NO");
}

} // namespace
