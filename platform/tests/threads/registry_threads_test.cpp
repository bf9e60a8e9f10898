// The registry from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "testutil.h"
#include "vornplat/registry.h"

namespace {

using vp::RegHive;

TEST(RegistryThreads, ConcurrentWritersLoseNothing) {
    vt::TempDir dir;
    // Declared after dir and so destroyed before it: the variable stops pointing at the folder
    // before the folder's own cleanup.
    vt::ScopedEnv env("VORN_REGISTRY", dir.path());
    // Drops what earlier tests may have left in the cache from another registry folder.
    vp::RegFlushCache();
    constexpr int kWriters = 6, kEach = 40;
    const char* shared = "Software\\VORN\\Shared";
    // Made before the reader starts, so each of its reads has to succeed and any error counts as a
    // failure.
    ASSERT_EQ(vp::RegCreateKey(RegHive::CurrentUser, shared), 0u);
    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    // A reader that keeps the cache busy while the files change under it.
    std::thread reader([&] {
        std::vector<vp::RegValueInfo> values;
        while (!stop.load()) {
            if (vp::RegEnumValues(RegHive::CurrentUser, shared, &values) != 0)
                failures.fetch_add(1);
            if (vp::RegOpenKey(RegHive::CurrentUser, "Software\\VORN") != 0) failures.fetch_add(1);
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            // Even writers keep their own key in the current user's hive and odd ones in the local
            // machine's, so both hives are written at once.
            RegHive hive = w % 2 ? RegHive::LocalMachine : RegHive::CurrentUser;
            std::string own = "Software\\VORN\\Writer" + std::to_string(w);
            if (vp::RegCreateKey(hive, own.c_str()) != 0) failures.fetch_add(1);
            for (int i = 0; i < kEach; ++i) {
                std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
                std::uint32_t value = std::uint32_t(w * 1000 + i);
                // All six writers add to the one shared key, where an update based on old content
                // would wipe out another's value. Values are unique because i stays below 40:
                // writer 3 stores 3007 at i = 7.
                if (vp::RegSetDword(RegHive::CurrentUser, shared, name.c_str(), value) != 0 ||
                    vp::RegSetString(hive, own.c_str(), name.c_str(), name.c_str()) != 0)
                    failures.fetch_add(1);
            }
        });
    }
    for (std::thread& t : writers) t.join();
    // The reader is stopped only after the last writer is done, so it reads during the whole of
    // the writing.
    stop.store(true);
    reader.join();
    EXPECT_EQ(failures.load(), 0);

    // Without this the checks below could be answered from the cache and say nothing about what
    // was stored.
    vp::RegFlushCache();
    std::vector<vp::RegValueInfo> values;
    ASSERT_EQ(vp::RegEnumValues(RegHive::CurrentUser, shared, &values), 0u);
    // 6 * 40 = 240 values, one for each write to the shared key.
    EXPECT_EQ(values.size(), std::size_t(kWriters * kEach));
    for (int w = 0; w < kWriters; ++w) {
        RegHive hive = w % 2 ? RegHive::LocalMachine : RegHive::CurrentUser;
        std::string own = "Software\\VORN\\Writer" + std::to_string(w);
        for (int i = 0; i < kEach; ++i) {
            std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
            std::uint32_t word = 0;
            std::string text;
            ASSERT_EQ(vp::RegGetDword(RegHive::CurrentUser, shared, name.c_str(), &word), 0u);
            EXPECT_EQ(word, std::uint32_t(w * 1000 + i));
            ASSERT_EQ(vp::RegGetString(hive, own.c_str(), name.c_str(), &text), 0u);
            EXPECT_EQ(text, name);
        }
    }
    // Leaves no entries of the temporary folder in the cache for the tests that follow.
    vp::RegFlushCache();
}

} // namespace
