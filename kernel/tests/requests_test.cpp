// Every request of the kernel interface with right and wrong sizes, the board identity and
// where it comes from, and the injected request failures.
#include <cstring>
#include <filesystem>
#include <vector>

#include "simtest.h"
#include "vornplat/profile.h"

namespace {

using simtest::Device;
using simtest::kName;

struct RequestCase {
    std::uint32_t code;
    std::uint32_t size;          // 0xFFFFFFFF: a data block of any size
    std::int32_t firstWord;      // the first int of the buffer (port, counter, value)
    std::uint32_t fresh;         // the result on a fresh 7201 with the right size
    std::uint32_t bytes;         // bytes returned then
    std::uint32_t configure = 0; // sent first (zero record): a start's size depends on it
};

constexpr std::uint32_t kBlock = 0xFFFFFFFFu;
constexpr std::uint32_t kNotReady = 21;

// Before anything was configured the streams accept set-up requests and refuse the others as
// not ready (the starts that configure first excepted); a block that no header describes is
// refused.
const RequestCase kRequests[] = {
    {DrvIoAdcConfigure, 8432, 0, 0, 0},
    {DrvIoAdcRegisterSemaphore, 4, 0, 0, 0},
    {DrvIoAdcStop, 0, 0, 0, 0},
    {DrvIoAdcSetSwGate, 4, 1, 0, 0},
    {DrvIoAdcGetSwGate, 4, 0, 0, 4},
    {DrvIoAdcQueueBuffer, kBlock, 0, kNotReady, 0},
    {DrvIoAdcRearmBuffer, 4, 0, kNotReady, 0},
    {DrvIoAdcStart, 8432, 0, 0, 0, DrvIoAdcConfigure},
    {DrvIoDacConfigure0, 176, 16, 0, 0},
    {DrvIoDacConfigure1, 176, 17, 0, 0},
    {DrvIoDacRegisterSemaphore0, 4, 0, 0, 0},
    {DrvIoDacRegisterSemaphore1, 4, 0, 0, 0},
    {DrvIoDacStop0, 0, 0, 0, 0},
    {DrvIoDacStop1, 0, 0, 0, 0},
    {DrvIoDacSetSwGate, 4, 1, 0, 0},
    {DrvIoDacGetSwGate, 4, 0, 0, 4},
    {DrvIoDacWriteValue0, 176, 16, 0, 0},
    {DrvIoDacWriteValue1, 176, 17, 0, 0},
    {DrvIoDacQueueBuffer0, kBlock, 0, kNotReady, 0},
    {DrvIoDacQueueBuffer1, kBlock, 0, kNotReady, 0},
    {DrvIoDacRearmBuffer0, 4, 0, kNotReady, 0},
    {DrvIoDacRearmBuffer1, 4, 0, kNotReady, 0},
    {DrvIoDacStart0, 176, 16, 0, 0, DrvIoDacConfigure0},
    {DrvIoDacStart1, 176, 17, kNotReady, 0},
    {DrvIoDioInitPort, 4, 32, 0, 0},
    {DrvIoDioRead, 20, 33, 0, 20},
    {DrvIoDioWrite, 20, 64, 0, 0},
    {DrvIoCtrConfigure, 32, 96, 0, 0},
    {DrvIoCtrRead, 32, 97, 0, 32},
    {DrvIoCtrLoad, 32, 98, 0, 0},
    {DrvIoBoardInfo, 148, 0, 0, 148},
};
static_assert(std::size(kRequests) == kDrvRequestCount);

class RequestsTest : public simtest::SimTest {};

TEST_F(RequestsTest, EveryRequestCheckedAgainstItsSize) {
    for (const RequestCase& c : kRequests) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
        VornSimReset();
        VornSimSetPacing(kName, VORN_SIM_PACE_STEP);
        Device dev;
        if (c.configure) {
            DrvAdcRecord zero{};
            ASSERT_EQ(dev.Send(c.configure, &zero, c.configure == DrvIoAdcConfigure ? 8432 : 176),
                      0u);
        }
        const std::uint32_t right = c.size == kBlock ? 64 : c.size;
        std::vector<unsigned char> buffer(right + 8, 0);
        std::memcpy(buffer.data(), &c.firstWord, 4);

        std::vector<std::uint32_t> wrong = {right + 1};
        if (right > 0) wrong.push_back(right - 1);
        if (right > 0 && c.size != kBlock) wrong.push_back(0);
        if (c.size == kBlock) wrong = {0};
        for (std::uint32_t size : wrong)
            EXPECT_EQ(dev.Send(c.code, buffer.data(), size), vp::kErrBadLength) << size;

        std::uint32_t bytes = 0xDEAD;
        std::uint32_t result = dev.Send(c.code, right ? buffer.data() : nullptr, right, &bytes);
        if (c.size == kBlock) {
            // Not a Tlxgrm block: refused once configured, not ready before.
            EXPECT_EQ(result, kNotReady);
        } else {
            EXPECT_EQ(result, c.fresh);
            if (result == 0) {
                EXPECT_EQ(bytes, c.bytes);
            }
        }
    }
}

TEST_F(RequestsTest, UnknownCodesAndMethodsAreInvalidFunctions) {
    Device dev;
    std::int32_t value = 0;
    for (std::uint32_t code : {DrvIoCode(0x86C, 0), DrvIoCode(0x864, 1), DrvIoCode(0x869, 0),
                               vp::ControlCode(0x23, 0x864, 0, 0), DrvIoBoardInfo | (1u << 14)})
        EXPECT_EQ(dev.Send(code, &value, 4), vp::kErrInvalidFunction) << std::hex << code;
}

TEST_F(RequestsTest, QueuedBlockMustBeDescribedByItsHeader) {
    simtest::Blocks blocks(1, 64);
    Device dev;
    SetUpAdc(dev, simtest::MakeAdcRecord({}));
    // A block that Tlxgrm did not hand out has no header the kernel could write; nothing in
    // front of it is read (here a page that cannot be), nor the block itself.
    vt::GuardedBlock loose(64);
    vp::Overlapped ov;
    EXPECT_FALSE(
        vp::DeviceControl(dev.handle(), DrvIoAdcQueueBuffer, loose.data(), 64, nullptr, &ov));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    // Nor an address inside a block of Tlxgrm's.
    EXPECT_FALSE(vp::DeviceControl(dev.handle(), DrvIoAdcQueueBuffer,
                                   static_cast<unsigned char*>(blocks.data(0)) + 16, 48, nullptr,
                                   &ov));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    // The request size must be the header's byte size.
    EXPECT_FALSE(vp::DeviceControl(dev.handle(), DrvIoAdcQueueBuffer, blocks.data(0), 62, nullptr,
                                   &blocks.overlapped(0)));
    EXPECT_EQ(vp::LastError(), vp::kErrBadLength);
    // A header that claims more than the block holds is not believed.
    blocks.header(0).byteSize = 64 + 16;
    EXPECT_FALSE(vp::DeviceControl(dev.handle(), DrvIoAdcQueueBuffer, blocks.data(0), 64 + 16,
                                   nullptr, &blocks.overlapped(0)));
    EXPECT_EQ(vp::LastError(), vp::kErrBadLength);
    blocks.header(0).byteSize = 64;
    ASSERT_EQ(blocks.Queue(dev, 0), vp::kErrIoPending);
    // The same block twice would be filled twice.
    vp::Overlapped again;
    EXPECT_FALSE(
        vp::DeviceControl(dev.handle(), DrvIoAdcQueueBuffer, blocks.data(0), 64, nullptr, &again));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    EXPECT_EQ(Stats().queued, 1);
}

struct IdentityCase {
    int productId;
    int revision;
    int capabilities;
};

// The models' defaults; an unknown id reports revision 1 and no outputs.
const IdentityCase kIdentities[] = {
    {7200, 1, 0}, {7201, 2, 1}, {7202, 2, 1}, {7203, 3, 1}, {7204, 3, 1}, {4660, 1, 0},
};

DrvBoardInfo ReadInfo(Device& dev) {
    unsigned char raw[148];
    std::memset(raw, 0xA5, sizeof raw);
    std::uint32_t bytes = 0;
    EXPECT_EQ(dev.Send(DrvIoBoardInfo, raw, sizeof raw, &bytes), 0u);
    EXPECT_EQ(bytes, 148u);
    DrvBoardInfo info;
    std::memcpy(&info, raw, sizeof info);
    return info;
}

TEST_F(RequestsTest, BoardInformationCarriesIdentityAtItsOffsets) {
    for (const IdentityCase& c : kIdentities) {
        ASSERT_EQ(VornSimSetBoard(kName, c.productId, -1, -1), 1);
        Device dev;
        unsigned char raw[148];
        ASSERT_EQ(dev.Send(DrvIoBoardInfo, raw, sizeof raw), 0u);
        EXPECT_EQ(raw[2] | raw[3] << 8, c.productId);
        EXPECT_EQ(raw[8], c.revision);
        EXPECT_EQ(raw[46] | raw[47] << 8, c.capabilities);
    }
    ASSERT_EQ(VornSimSetBoard(kName, 7203, 9, 0x8001), 1);
    Device dev;
    DrvBoardInfo info = ReadInfo(dev);
    EXPECT_EQ(info.deviceId, 7203);
    EXPECT_EQ(info.revisionId, 9);
    EXPECT_EQ(info.subsystemId, 0x8001);
}

TEST_F(RequestsTest, ModelComesFromEnvironmentThenIniFileThenDefault) {
    {
        Device dev;
        EXPECT_EQ(ReadInfo(dev).deviceId, 7201);
    }
    dir().Write("vorndm32.ini", "[VornDm32]\nModel = Zid7203UZ-V\nRevision=0x07\n"
                                "[other]\nModel=7200\n");
    vp::ProfileFlushCache();
    {
        Device dev;
        DrvBoardInfo info = ReadInfo(dev);
        EXPECT_EQ(info.deviceId, 7203);
        EXPECT_EQ(info.revisionId, 7);
        EXPECT_EQ(info.subsystemId, 1);
    }
    {
        vt::ScopedEnv all("VORN_SIM_MODEL", "7204");
        Device dev;
        EXPECT_EQ(ReadInfo(dev).deviceId, 7204);
        vt::ScopedEnv one("VORN_SIM_MODEL_VORNDM32", "Rer7200UD");
        Device second; // settings are read when a board has no open device only
        EXPECT_EQ(ReadInfo(second).deviceId, 7204);
    }
    {
        vt::ScopedEnv one("VORN_SIM_MODEL_VORNDM32", "rer7200ud");
        Device dev;
        DrvBoardInfo info = ReadInfo(dev);
        EXPECT_EQ(info.deviceId, 7200);
        EXPECT_EQ(info.revisionId, 7); // the INI file's revision still applies
        EXPECT_EQ(info.subsystemId, 0);
    }
    // The test interface wins over every setting, and letting go hands back to them.
    VornSimSetBoard(kName, 7202, -1, -1);
    {
        Device dev;
        EXPECT_EQ(ReadInfo(dev).deviceId, 7202);
    }
    VornSimSetBoard(kName, 0, -1, -1);
    Device dev;
    EXPECT_EQ(ReadInfo(dev).deviceId, 7203);
}

TEST_F(RequestsTest, EachNameIsItsOwnBoard) {
    // A second file name of the same library serves a second device name.
    vt::TempDir links;
    std::filesystem::create_symlink(std::string(VORN_TEST_BIN_DIR) + "/libvorndm32.so",
                                    links.File("libvorndm32b.so"));
    vt::ScopedEnv path("VORN_KERNEL_PATH", links.path() + ":" + VORN_TEST_BIN_DIR);
    VornSimSetBoard("\\\\.\\VornDm32B", 7204, -1, -1);
    Device a, b("\\\\.\\VORNDM32B");
    EXPECT_EQ(ReadInfo(a).deviceId, 7201);
    EXPECT_EQ(ReadInfo(b).deviceId, 7204);
    DrvDioRequest write{64, 0, 0x5A, 0, 0xFF};
    ASSERT_EQ(b.Send(DrvIoDioWrite, write), 0u);
    EXPECT_EQ(VornSimGetDigitalOutput("vorndm32b", 64), 0x5A);
    EXPECT_EQ(VornSimGetDigitalOutput(kName, 64), 0);
}

TEST_F(RequestsTest, AnalogOutputRequestsNeedTheCapability) {
    VornSimSetBoard(kName, 7201, -1, 0);
    Device dev;
    DrvDacRecord dac{};
    dac.ldev = 16;
    for (std::uint32_t code : {DrvIoDacConfigure0, DrvIoDacWriteValue1, DrvIoDacStart0})
        EXPECT_EQ(dev.Send(code, dac), vp::kErrInvalidFunction);
    EXPECT_EQ(dev.SendInt(DrvIoDacGetSwGate, 0), vp::kErrInvalidFunction);
    EXPECT_EQ(dev.Send(DrvIoDacStop1, nullptr, 0), vp::kErrInvalidFunction);
}

TEST_F(RequestsTest, InjectedFailuresHitTheNamedRequestOnly) {
    simtest::Blocks blocks(2, 64);
    Device dev;
    SetUpAdc(dev, simtest::MakeAdcRecord({}));
    ASSERT_EQ(VornSimFailRequest(kName, DrvIoBoardInfo, vp::kErrGenFailure, 2), 1);
    ASSERT_EQ(VornSimFailRequest(kName, DrvIoAdcQueueBuffer, 1117, 1), 1);
    unsigned char info[148];
    EXPECT_EQ(dev.Send(DrvIoBoardInfo, info, 148), vp::kErrGenFailure);
    EXPECT_EQ(dev.Send(DrvIoBoardInfo, info, 148), vp::kErrGenFailure);
    EXPECT_EQ(dev.Send(DrvIoBoardInfo, info, 148), 0u);
    // A failing queue request does not pend and leaves nothing queued.
    EXPECT_EQ(blocks.Queue(dev, 0), 1117u);
    EXPECT_EQ(blocks.overlapped(0).status.load(), 1117u);
    EXPECT_EQ(Stats().queued, 0);
    EXPECT_EQ(blocks.Queue(dev, 1), vp::kErrIoPending);
    // For ever, until cleared; unknown codes are refused by the test interface.
    VornSimFailRequest(kName, DrvIoAdcGetSwGate, 5, -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dev.SendInt(DrvIoAdcGetSwGate, 0), 5u);
    VornSimFailRequest(kName, DrvIoAdcGetSwGate, 0, 0);
    EXPECT_EQ(dev.SendInt(DrvIoAdcGetSwGate, 0), 0u);
    EXPECT_EQ(VornSimFailRequest(kName, DrvIoCode(0x999, 0), 5, 1), -1);
}

TEST_F(RequestsTest, SoftwareGateIsKeptAndConfigureTakesTheRecordsValue) {
    Device dev;
    std::int32_t gate = -1;
    ASSERT_EQ(dev.SendInt(DrvIoAdcSetSwGate, 1), 0u);
    ASSERT_EQ(dev.Send(DrvIoAdcGetSwGate, gate), 0u);
    EXPECT_EQ(gate, 1);
    DrvAdcRecord record = simtest::MakeAdcRecord({});
    record.swGate = 0;
    SetUpAdc(dev, record);
    ASSERT_EQ(dev.Send(DrvIoAdcGetSwGate, gate), 0u);
    EXPECT_EQ(gate, 0);
    // The output has a gate of its own.
    ASSERT_EQ(dev.SendInt(DrvIoDacSetSwGate, 7), 0u);
    ASSERT_EQ(dev.Send(DrvIoDacGetSwGate, gate), 0u);
    EXPECT_EQ(gate, 7);
    ASSERT_EQ(dev.Send(DrvIoAdcGetSwGate, gate), 0u);
    EXPECT_EQ(gate, 0);
}

} // namespace
