// The registry classes and the recent-file list over the registry stand-in.
#include <gtest/gtest.h>

#include "recentfiles.hpp"
#include "registrykey.hpp"
#include "shelltestutil.hpp"

namespace {

using vcfg::CRegistryKey;
using vcfg::CRegistryString;
using vcfg::HKEY_CURRENT_USER;

// Exercises the registry at three levels: an open key with its last error, a single string value
// that can load and save itself, and the recent-file list stored as numbered values. Results are
// cross-checked through another level, for example a list entry through CRegistryString, so the
// stored names count as well as the returned ones.
class RegistryTest : public vcfgtest::ShellTest {};

TEST_F(RegistryTest, KeysAndStringValues) {
    CRegistryKey key;
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, "Software\\VORN\\Test"));
    // 2 is the Win32 code for a key that is not found; Open does not create the key.
    EXPECT_EQ(key.GetLastError(), 2u);
    EXPECT_TRUE(key.Close());
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\VORN\\Test"));
    EXPECT_TRUE(key.SetString("Name", "Value"));
    EXPECT_TRUE(key.SetDword("Number", 5));
    std::string text;
    EXPECT_TRUE(key.QueryString("Name", &text));
    EXPECT_EQ(text, "Value");
    // A number is not converted to text: the query fails with its own error code.
    EXPECT_FALSE(key.QueryString("Number", &text));
    EXPECT_EQ(key.GetLastError(), CRegistryKey::kErrWrongType);
    EXPECT_FALSE(key.QueryString("Missing", &text));
    key.Close();
    EXPECT_FALSE(key.SetString("Name", "x")); // nothing open
}

// The last two constructor arguments are load at construction and save at destruction. The inner
// scopes matter: the value is written when the object is destroyed, so it must be gone before the
// registry is looked at.
TEST_F(RegistryTest, RegistryStringLoadsAndSavesOnlyWhenAskedTo) {
    {
        CRegistryString missing(HKEY_CURRENT_USER, "Software\\VORN\\Test", "Name", "default", true,
                                true);
        EXPECT_EQ(missing.GetValue(), "default");
    } // not changed: nothing saved
    // Not even the key was created for the unchanged value.
    EXPECT_NE(vp::RegOpenKey(vp::RegHive::CurrentUser, "Software\\VORN\\Test"), 0u);
    {
        CRegistryString value(HKEY_CURRENT_USER, "Software\\VORN\\Test", "Name", "", false, true);
        value.SetValue("saved");
    } // changed and auto-saved
    CRegistryString value(HKEY_CURRENT_USER, "Software\\VORN\\Test", "Name", "x", true, false);
    EXPECT_EQ(value.GetValue(), "saved");
}

TEST_F(RegistryTest, RecentFileListKeepsFourNewestFirst) {
    EXPECT_TRUE(vcfg::ReadRecentFileList().empty());
    for (const char* path : {"/a.con", "/b.con", "/c.con", "/d.con", "/e.con", "/c.con"})
        vcfg::AddToRecentFileList(path);
    // After /e.con the list is e, d, c, b, with /a.con pushed out. Adding /c.con again moves it to
    // the front and does not store it twice, so /b.con stays.
    EXPECT_EQ(vcfg::ReadRecentFileList(),
              (std::vector<std::string>{"/c.con", "/e.con", "/d.con", "/b.con"}));
    CRegistryString first(HKEY_CURRENT_USER, "Software\\VORN\\VornConfig\\Recent File List",
                          "File1", "", true, false);
    EXPECT_EQ(first.GetValue(), "/c.con");
    // Indexes count from 0: 1 removes /e.con, and 7 lies past the end and changes nothing.
    vcfg::RemoveFromRecentFileList(1);
    vcfg::RemoveFromRecentFileList(7);
    EXPECT_EQ(vcfg::ReadRecentFileList(), (std::vector<std::string>{"/c.con", "/d.con", "/b.con"}));
    std::string fourth;
    // With three entries left File4 must be gone, or the old fourth path would be read back into
    // the list.
    EXPECT_NE(vp::RegGetString(vp::RegHive::CurrentUser,
                               "Software\\VORN\\VornConfig\\Recent File List", "File4", &fourth),
              0u);
}

} // namespace
