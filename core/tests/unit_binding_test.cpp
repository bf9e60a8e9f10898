// Binding a driver library into a DriverTable: every slot the library exports, and only those.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "boards.h"
#include "devices.h"
#include "vorn/drvtable.h"
#include "vornplat/memory.h"
#include "vornplat/module.h"

namespace {

using tlx::BindDriver;

// The address in each slot, in slot order.
std::vector<void*> Slots(const vorn::DriverTable& t) {
    // Addresses are kept as untyped pointers, so that slots of different function types can be
    // compared in one loop.
    std::vector<void*> slots;
// The slot list invokes this macro with one slot at a time and only the name is used. The order of
// the list becomes the order of the vector, which the test relies on when it applies the same
// index to the slot names.
#define TLX_TEST_SLOT(name, result, params) slots.push_back(reinterpret_cast<void*>(t.name));
    VORN_DRIVER_SLOTS(TLX_TEST_SLOT)
#undef TLX_TEST_SLOT
    return slots;
}

TEST(Binding, EmptySlotsExactlyWhereTheLibraryHasNoExport) {
    const std::set<std::string> all(std::begin(vorn::kDriverSlotNames),
                                    std::end(vorn::kDriverSlotNames));
    std::set<std::string> allButMain = all;
    allButMain.erase("_DRV_DriverMain");
    // The 14 names the 7200 series' driver does not export.
    const std::set<std::string> notInQbx72 = {"_DRV_SetDma",
                                              "_DRV_SetIrq",
                                              "_DRV_SetClkMode",
                                              "_DRV_SetClkSrcSignal",
                                              "_DRV_SetDataCode",
                                              "_DRV_SetDataSpan",
                                              "_DRV_SetDataRange",
                                              "_DRV_SetSignalPath",
                                              "_DRV_SetInputConfig",
                                              "_DRV_SetOutputConfig",
                                              "_DRV_SetFilterType",
                                              "_DRV_SetHandShake",
                                              "_DRV_SetPortResolution",
                                              "_DRV_SetPortControl"};
    // The missing names must be null after the bind; the other slots must hold the library's own
    // addresses.
    struct Case {
        const char* library;
        std::set<std::string> missing;
    } cases[] = {
        {"./libfakedrv_full.so", {}},
        {"./libfakedrv_qbx.so", notInQbx72},
        {"./libqbx72drv.so", notInQbx72}, // the real one
        {"./libfakedrv_nomain.so", {"_DRV_DriverMain"}},
        {"./libfakedrv_mainonly.so", allButMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        int error = 0;
        vp::Module* module = vp::ModuleLoad(c.library, &error);
        ASSERT_NE(module, nullptr) << error;
        vorn::DriverTable* table = tlx::AllocDriverTable();
        ASSERT_NE(table, nullptr);
        // Stale addresses must not survive a bind.
        std::memset(static_cast<void*>(table), 0xAB, sizeof *table);
        // A slot that the bind left alone would still hold the 0xAB pattern, which is neither null
        // nor an export, so the loop below would catch it.
        ASSERT_EQ(BindDriver(module, table), 1);
        std::vector<void*> slots = Slots(*table);
        // This has to be fatal: the loop uses the index of the slot on the name array too, and a
        // longer vector would read past its end.
        ASSERT_EQ(slots.size(), vorn::kDriverSlotCount);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const char* name = vorn::kDriverSlotNames[i];
            if (c.missing.count(name))
                EXPECT_EQ(slots[i], nullptr) << name;
            else
                EXPECT_EQ(slots[i], vp::ModuleSymbol(module, name)) << name;
            // This tests the list of missing names against the library. If an export were gone but
            // not listed, the comparison above would hold with null on both sides; here it fails.
            EXPECT_EQ(slots[i] == nullptr, c.missing.count(name) == 1) << name;
        }
        // The table holds addresses inside the module, so it is dropped before the library is
        // unloaded.
        vp::MemFree(table);
        vp::ModuleUnload(module);
    }
}

TEST(Binding, NeedsAModuleAndATable) {
    int error = 0;
    vp::Module* module = vp::ModuleLoad("./libfakedrv_full.so", &error);
    ASSERT_NE(module, nullptr);
    vorn::DriverTable table{};
    // One argument is null at a time, so that each is seen to have its own error code.
    EXPECT_EQ(BindDriver(nullptr, &table), TXE_NO_DRIVER_MODULE);
    EXPECT_EQ(BindDriver(module, nullptr), TXE_NULL_DRIVER_TABLE);
    vp::ModuleUnload(module);
}

} // namespace
