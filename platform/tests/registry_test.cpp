// The registry stand-in: keys, typed values, the hive files and writers in other processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "testutil.h"
#include "vornplat/registry.h"

namespace {

using vp::RegHive;
constexpr RegHive kUser = RegHive::CurrentUser;
constexpr RegHive kMachine = RegHive::LocalMachine;
// Four levels deep; creating it also makes the levels above that are missing.
constexpr const char* kKey = "Software\\VORN\\Kurvo\\Tolix";

class RegistryTest : public testing::Test {
  protected:
    // The cache belongs to the process and outlives a test. Members are set up before this body
    // runs, so the flush comes after VORN_REGISTRY points at the new folder, and the test starts
    // from its own files.
    RegistryTest() { vp::RegFlushCache(); }
    // Runs before the members are destroyed, so nothing read from this folder is left for the next
    // test.
    ~RegistryTest() override { vp::RegFlushCache(); }

    std::string HiveFile(const char* name) const { return dir_.File(name); }
    // Gives the names in no particular order and leaves out those starting with a dot, which
    // covers "." and "..". A folder that cannot be opened gives an empty list.
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir_.path().c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    // Must stay declared before env_, whose initializer uses its path; members are built in the
    // order of declaration.
    vt::TempDir dir_;
    vt::ScopedEnv env_{"VORN_REGISTRY", dir_.path()};
};

struct TypedCase {
    const char* what;
    // The empty name stands for the default value of the key.
    const char* name;
    std::uint32_t type;
    // The raw bytes as stored, terminating zeros included; the size of the value is the size of
    // this string.
    std::string data;
};

std::string AllBytes() {
    std::string s;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i) s += char(i);
    return s;
}

// Literals with zeros inside are given an explicit length, as they would otherwise be cut at the
// first zero: "a\0b c\0\0" is 7 bytes. Names must differ from each other even without regard to
// case, since all rows are stored in one key and counted afterwards. Several rows use characters
// with a meaning in the hive file, and the text %41 must come back as three characters, not as an
// A.
const std::vector<TypedCase>& TypedCases() {
    static const std::vector<TypedCase> cases = {
        {"string with its zero", "ConFile", vp::kRegSz, std::string("/home/u/a b.con\0", 16)},
        {"default value", "", vp::kRegSz, std::string("dflt\0", 5)},
        {"expandable string", "Path", vp::kRegExpandSz, std::string("%HOME%\\x\0", 9)},
        {"multi string", "List", vp::kRegMultiSz, std::string("a\0b c\0\0", 7)},
        {"binary, every byte", "Placement", vp::kRegBinary, AllBytes()},
        {"dword", "BoardID", vp::kRegDword, std::string("\x03\x00\x00\x00", 4)},
        {"dword of odd size", "Odd", vp::kRegDword, std::string("\x01\x02", 2)},
        {"qword", "Big", vp::kRegQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {"empty none", "Nothing", vp::kRegNone, std::string()},
        {"type of its own", "Custom", 0x12345u, std::string("\n\r=%[", 5)},
        {"text with line breaks", "Lines", vp::kRegSz, std::string("a\nb\r\nc=%41\0", 11)},
        {"name with marks", "=;[@%\n]", vp::kRegBinary, std::string("x")},
        {"name of one @", "@", vp::kRegSz, std::string("at\0", 3)},
        {"leading ;", ";x", vp::kRegSz, std::string("semi\0", 5)},
        {"utf-8", "Gr\xc3\xb6\xc3\x9f" "e", vp::kRegSz, std::string("\xc3\xa4\0", 3)},
    };
    return cases;
}

// Asks for the size first with a null buffer, then reads with exactly that size. A failed ASSERT
// leaves only this helper, so the caller goes on to its next row.
void ExpectValue(RegHive hive, const char* key, const TypedCase& c) {
    std::uint32_t type = 0, size = 0;
    ASSERT_EQ(vp::RegQueryValue(hive, key, c.name, &type, nullptr, &size), 0u) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    ASSERT_EQ(size, c.data.size()) << c.what;
    // One byte more than needed keeps the pointer non-null for an empty value; a null buffer would
    // mean a size query.
    std::vector<char> buf(size + 1, '\x55');
    // The size passed in is the exact length, so a buffer that just fits must be enough.
    ASSERT_EQ(vp::RegQueryValue(hive, key, c.name, nullptr, buf.data(), &size), 0u);
    EXPECT_EQ(std::string(buf.data(), size), c.data) << c.what;
}

TEST_F(RegistryTest, ValuesKeepTheirTypesAcrossAReload) {
    // Setting a value does not create its key, so this has to come first.
    ASSERT_EQ(vp::RegCreateKey(kUser, kKey), 0u);
    for (const TypedCase& c : TypedCases())
        ASSERT_EQ(vp::RegSetValue(kUser, kKey, c.name, c.type, c.data.data(),
                                  std::uint32_t(c.data.size())),
                  0u)
            << c.what;
    // The same check is made before and after the flush. If only the second one fails, the fault
    // lies in writing or parsing the file and not in the values held in memory.
    for (const TypedCase& c : TypedCases()) ExpectValue(kUser, kKey, c);
    vp::RegFlushCache(); // everything again from the file
    for (const TypedCase& c : TypedCases()) ExpectValue(kUser, kKey, c);

    // And in a process of its own, which never saw the cache.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Failures recorded in the child would not reach the parent's test run, so the child counts
    // them and hands the number over as its exit code. It leaves with _exit, which skips the
    // fixture's destructors; those would otherwise remove the folder the parent is still using.
    if (child == 0) {
        int bad = 0;
        for (const TypedCase& c : TypedCases()) {
            std::vector<std::uint8_t> bytes;
            std::uint32_t type = 0;
            if (vp::RegGetBytes(kUser, kKey, c.name, &bytes, &type) != 0 || type != c.type ||
                std::string(bytes.begin(), bytes.end()) != c.data)
                ++bad;
        }
        ::_exit(bad);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "values wrong: " << status;

    std::vector<vp::RegValueInfo> values;
    ASSERT_EQ(vp::RegEnumValues(kUser, kKey, &values), 0u);
    // An ASSERT, because the loop below uses the index for both lists.
    ASSERT_EQ(values.size(), TypedCases().size());
    // Values are listed in the order in which they were first set, which here is the order of the
    // table.
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].name, TypedCases()[i].name);
        EXPECT_EQ(values[i].type, TypedCases()[i].type);
        EXPECT_EQ(values[i].size, TypedCases()[i].data.size());
    }
}

TEST_F(RegistryTest, TypedHelpersCheckTheType) {
    ASSERT_EQ(vp::RegCreateKey(kUser, kKey), 0u);
    ASSERT_EQ(vp::RegSetString(kUser, kKey, "ConFile", "/x/y.con"), 0u);
    ASSERT_EQ(vp::RegSetDword(kUser, kKey, "BoardID", 0xDEADBEEF), 0u);
    std::string text;
    std::uint32_t word = 0, size = 0;
    // Value names match without regard to case, for reading as well as for setting and deleting.
    EXPECT_EQ(vp::RegGetString(kUser, kKey, "confile", &text), 0u);
    EXPECT_EQ(text, "/x/y.con");
    EXPECT_EQ(vp::RegQueryValue(kUser, kKey, "ConFile", nullptr, nullptr, &size), 0u);
    EXPECT_EQ(size, 9u); // the terminating zero counts
    EXPECT_EQ(vp::RegGetDword(kUser, kKey, "BOARDID", &word), 0u);
    EXPECT_EQ(word, 0xDEADBEEFu);
    // The value exists but has another type, which is reported differently from a missing one: a
    // caller can tell a wrong setting from an absent one.
    EXPECT_EQ(vp::RegGetString(kUser, kKey, "BoardID", &text), vp::kErrInvalidDatatype);
    EXPECT_EQ(vp::RegGetDword(kUser, kKey, "ConFile", &word), vp::kErrInvalidDatatype);
    EXPECT_EQ(vp::RegGetDword(kUser, kKey, "Missing", &word), vp::kErrNotFound);
    // A missing key gives the same code as a missing value.
    EXPECT_EQ(vp::RegGetString(kUser, "Software\\Missing", "ConFile", &text), vp::kErrNotFound);
    // Setting again replaces type and data under the first spelling of the name.
    ASSERT_EQ(vp::RegSetDword(kUser, kKey, "CONFILE", 5), 0u);
    EXPECT_EQ(vp::RegGetDword(kUser, kKey, "ConFile", &word), 0u);
    std::vector<vp::RegValueInfo> values;
    vp::RegEnumValues(kUser, kKey, &values);
    // Two and not three: CONFILE changed the existing entry instead of adding one.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "ConFile");
}

TEST_F(RegistryTest, QueryReportsTheSizeNeeded) {
    ASSERT_EQ(vp::RegCreateKey(kUser, kKey), 0u);
    ASSERT_EQ(vp::RegSetString(kUser, kKey, "S", "hello"), 0u);
    char buf[8] = "xxxxxxx";
    // On input this is the room in the buffer. "hello" with its zero needs 6 bytes, so 3 is too
    // little.
    std::uint32_t size = 3, type = 0;
    EXPECT_EQ(vp::RegQueryValue(kUser, kKey, "S", &type, buf, &size), vp::kErrMoreData);
    // On output it is the full size needed, so the caller can make room and ask again.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(std::string(buf), "xxxxxxx"); // nothing copied
    // The exact size is enough; no spare byte is asked for.
    size = 6;
    EXPECT_EQ(vp::RegQueryValue(kUser, kKey, "S", &type, buf, &size), 0u);
    EXPECT_STREQ(buf, "hello");
    // A buffer without a size cannot be bounded, so the call is refused.
    EXPECT_EQ(vp::RegQueryValue(kUser, kKey, "S", &type, buf, nullptr),
              vp::kErrInvalidParameter);
}

TEST_F(RegistryTest, KeysAreCreatedOpenedListedAndDeleted) {
    EXPECT_EQ(vp::RegOpenKey(kUser, "Software\\VORN"), vp::kErrNotFound);
    // All missing levels are made in one call.
    ASSERT_EQ(vp::RegCreateKey(kUser, "Software\\VORN\\VornConfig\\Recent File List"), 0u);
    // Goes into the existing Software\VORN despite the other case. The listing of the root below
    // shows one "Software", in the spelling that came first.
    ASSERT_EQ(vp::RegCreateKey(kUser, "software\\vorn\\Kurvo"), 0u);
    // One backslash at the end is allowed and adds no level.
    ASSERT_EQ(vp::RegCreateKey(kUser, "Software\\VORN\\alpha\\"), 0u);
    EXPECT_EQ(vp::RegOpenKey(kUser, "SOFTWARE\\vorn\\vornconfig"), 0u);
    EXPECT_EQ(vp::RegOpenKey(kUser, nullptr), 0u); // the root
    std::vector<std::string> names;
    ASSERT_EQ(vp::RegEnumSubkeys(kUser, "Software\\VORN", &names), 0u);
    // Sorted without regard to case. By creation VornConfig would come first, and by byte value
    // "alpha" would come last.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Kurvo", "VornConfig"}));
    // The vector still holds three names here; the call replaces its content rather than adding to
    // it.
    ASSERT_EQ(vp::RegEnumSubkeys(kUser, "", &names), 0u);
    EXPECT_EQ(names, (std::vector<std::string>{"Software"}));
    EXPECT_EQ(vp::RegEnumSubkeys(kUser, "Software\\None", &names), vp::kErrNotFound);

    // The hives are apart.
    EXPECT_EQ(vp::RegOpenKey(kMachine, "Software\\VORN"), vp::kErrNotFound);

    ASSERT_EQ(vp::RegSetString(kUser, "Software\\VORN\\Kurvo", "v", "1"), 0u);
    // Without the recursive flag a key that has subkeys is not deleted.
    EXPECT_EQ(vp::RegDeleteKey(kUser, "Software\\VORN", false), vp::kErrRegAccessDenied);
    EXPECT_EQ(vp::RegDeleteKey(kUser, "Software\\VORN\\Kurvo", false), 0u); // values go along
    EXPECT_EQ(vp::RegOpenKey(kUser, "Software\\VORN\\Kurvo"), vp::kErrNotFound);
    EXPECT_EQ(vp::RegDeleteKey(kUser, "Software\\VORN\\Kurvo", false), vp::kErrNotFound);
    // The flag takes the whole tree below along, while the parent Software stays.
    EXPECT_EQ(vp::RegDeleteKey(kUser, "Software\\VORN", true), 0u);
    EXPECT_EQ(vp::RegOpenKey(kUser, "Software\\VORN\\VornConfig"), vp::kErrNotFound);
    EXPECT_EQ(vp::RegOpenKey(kUser, "Software"), 0u);
    // The root cannot be deleted, not even with the flag.
    EXPECT_EQ(vp::RegDeleteKey(kUser, "", true), vp::kErrRegAccessDenied);

    // Empty keys survive a reload.
    vp::RegFlushCache();
    // Software has neither values nor subkeys by now, so it can only come back if the file records
    // the key itself.
    EXPECT_EQ(vp::RegOpenKey(kUser, "Software"), 0u);
}

TEST_F(RegistryTest, ValuesNeedTheirKeyAndGoWhenDeleted) {
    // Unlike creating a key, setting a value makes no missing levels.
    EXPECT_EQ(vp::RegSetDword(kUser, "Software\\VORN", "x", 1), vp::kErrNotFound);
    EXPECT_EQ(vp::RegOpenKey(kUser, "Software"), vp::kErrNotFound); // nothing made on the way
    ASSERT_EQ(vp::RegCreateKey(kUser, "Software\\VORN"), 0u);
    ASSERT_EQ(vp::RegSetDword(kUser, "Software\\VORN", "x", 1), 0u);
    // The name was set as "x", so this also shows that deletion ignores case.
    EXPECT_EQ(vp::RegDeleteValue(kUser, "Software\\VORN", "X"), 0u);
    EXPECT_EQ(vp::RegDeleteValue(kUser, "Software\\VORN", "x"), vp::kErrNotFound);
    std::uint32_t size = 0;
    EXPECT_EQ(vp::RegQueryValue(kUser, "Software\\VORN", "x", nullptr, nullptr, &size),
              vp::kErrNotFound);
}

TEST_F(RegistryTest, BadPathsNamesAndSizesAreRefused) {
    // One character over the limit, the smallest length that must be refused.
    std::string longName(vp::kRegMaxKeyName + 1, 'k');
    std::string deep;
    // The loop runs once more than the limit allows. The backslash at the end adds no level, so
    // the path is too deep by exactly one.
    for (std::size_t i = 0; i <= vp::kRegMaxDepth; ++i) deep += "d\\";
    // The first path has an empty name between two backslashes, which is refused although a single
    // one at the end is accepted.
    const char* paths[] = {"Software\\\\VORN", longName.c_str(), deep.c_str()};
    for (const char* path : paths) {
        // Creating and opening share the path rules, so a bad path gives "invalid parameter" and
        // not "not found".
        EXPECT_EQ(vp::RegCreateKey(kUser, path), vp::kErrInvalidParameter);
        EXPECT_EQ(vp::RegOpenKey(kUser, path), vp::kErrInvalidParameter);
    }
    ASSERT_EQ(vp::RegCreateKey(kUser, "K"), 0u);
    std::string longValue(vp::kRegMaxValueName + 1, 'v');
    EXPECT_EQ(vp::RegSetDword(kUser, "K", longValue.c_str(), 1), vp::kErrInvalidParameter);
    // A null pointer with a size above zero has no bytes to store.
    EXPECT_EQ(vp::RegSetValue(kUser, "K", "v", vp::kRegBinary, nullptr, 4),
              vp::kErrInvalidParameter);
    // One byte more than the largest value allowed.
    std::string big(vp::kRegMaxData + 1, 'b');
    EXPECT_EQ(vp::RegSetValue(kUser, "K", "v", vp::kRegBinary, big.data(),
                              std::uint32_t(big.size())),
              vp::kErrInvalidParameter);
    // A value outside the two hives must be turned down and not used to pick a file.
    EXPECT_EQ(vp::RegCreateKey(static_cast<RegHive>(7), "K"), vp::kErrInvalidParameter);
    EXPECT_EQ(vp::RegEnumSubkeys(kUser, "K", nullptr), vp::kErrInvalidParameter);
}

TEST_F(RegistryTest, HiveFilesAreWrittenWholeAndPrivately) {
    ASSERT_EQ(vp::RegCreateKey(kMachine, "SYSTEM\\CurrentControlSet\\Services\\vorndm"), 0u);
    std::string file = HiveFile("HKEY_LOCAL_MACHINE.hive");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(before.st_mode & 0777, 0600u);
    ASSERT_EQ(vp::RegSetDword(kMachine, "SYSTEM\\CurrentControlSet\\Services\\vorndm", "Type", 1),
              0u);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The old file still exists while its replacement is made, so the two inode numbers must
    // differ. This holds for the single write between the two calls; after more writes a freed
    // number could come back.
    EXPECT_NE(before.st_ino, after.st_ino); // replaced by rename, never rewritten in place
    // A temporary file left behind by a write would fail here; only the hive and its lock may
    // remain.
    for (const std::string& name : FilesInDir())
        EXPECT_TRUE(name == "HKEY_LOCAL_MACHINE.hive" || name == "HKEY_LOCAL_MACHINE.hive.lock")
            << name;
    EXPECT_EQ(vp::RegistryDir(), dir_.path());
}

TEST_F(RegistryTest, DamagedLinesAreSkippedAndTheRestKept) {
    // Each damaged line fails in its own way: no header yet, digits that are not hexadecimal, a
    // broken % escape, an odd number of hex digits, or no type. CRLF ends are accepted. The second
    // A, 0x63 or 99, must not replace the first, 0x2a or 42. F follows a header with an empty
    // level and has to be dropped with it, not added to the key before.
    dir_.Write("HKEY_CURRENT_USER.hive", "garbage line\n"
                                         "orphan=dword:00000001\n"
                                         "[Software\\Good]\r\n"
                                         "A=dword:0000002a\r\n"
                                         "B=dword:xyz\n"
                                         "C=str(1):bad%zz\n"
                                         "D=hex(3):abc\n"
                                         "E=nothing\n"
                                         "A=dword:00000063\n"
                                         "[Software\\\\Bad]\n"
                                         "F=dword:00000001\n"
                                         "[Software\\Good\\Sub]\n"
                                         "G=str(1):ok\n");
    std::uint32_t word = 0;
    EXPECT_EQ(vp::RegGetDword(kUser, "Software\\Good", "A", &word), 0u);
    EXPECT_EQ(word, 42u); // the first wins
    std::vector<vp::RegValueInfo> values;
    ASSERT_EQ(vp::RegEnumValues(kUser, "Software\\Good", &values), 0u);
    // Only A is left: B to E are damaged, the second A is a duplicate and F has no valid key.
    EXPECT_EQ(values.size(), 1u);
    std::string text;
    EXPECT_EQ(vp::RegGetString(kUser, "Software\\Good\\Sub", "G", &text), 0u);
    EXPECT_EQ(text, "ok");
    std::vector<std::string> keys;
    vp::RegEnumSubkeys(kUser, "Software", &keys);
    // The header with the empty level made no key of its own either.
    EXPECT_EQ(keys, (std::vector<std::string>{"Good"}));
    // A write leaves a clean file that reads the same.
    ASSERT_EQ(vp::RegSetDword(kUser, "Software\\Good", "Z", 7), 0u);
    vp::RegFlushCache();
    EXPECT_EQ(vp::RegGetDword(kUser, "Software\\Good", "A", &word), 0u);
    EXPECT_EQ(word, 42u);
    EXPECT_EQ(vt::ReadFile(HiveFile("HKEY_CURRENT_USER.hive")).find("garbage"), std::string::npos);
}

// A hive read while its time was recent proves nothing later: another program may rewrite it
// in place within the same time tick, keeping time, size and inode.
TEST_F(RegistryTest, ReadOfARecentHiveIsNotTrustedLater) {
    ASSERT_EQ(vp::RegCreateKey(kUser, kKey), 0u);
    ASSERT_EQ(vp::RegSetDword(kUser, kKey, "BoardID", 1), 0u);
    std::uint32_t word = 0;
    // Fills the cache while the hive is only moments old, the state in which a later rewrite could
    // pass unseen.
    ASSERT_EQ(vp::RegGetDword(kUser, kKey, "BoardID", &word), 0u);
    ASSERT_EQ(word, 1u);
    const std::string hive = HiveFile("HKEY_CURRENT_USER.hive");
    struct stat before {};
    // The times have to be noted before the rewrite, to be put back after it.
    ASSERT_EQ(::stat(hive.c_str(), &before), 0);
    std::string text = vt::ReadFile(hive);
    // The edit below depends on this exact text; without the check a changed format would alter
    // some other byte.
    auto at = text.find("BoardID=dword:00000001");
    ASSERT_NE(at, std::string::npos);
    // The measured text is one digit shorter than the text searched for, so the index points at
    // the last digit. Only that 1 becomes 2, and the size stays the same.
    text[at + std::strlen("BoardID=dword:0000000")] = '2';
    {
        // The block closes the stream before the times are set. Written later, the buffered text
        // would change the modification time again.
        std::ofstream out(hive, std::ios::binary | std::ios::trunc); // same inode
        out << text;
    }
    struct timespec same[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, hive.c_str(), same, 0), 0);
    // Lets the restored time grow old, so that the next read could be tempted to rely on what was
    // cached.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(vp::RegGetDword(kUser, kKey, "BoardID", &word), 0u);
    EXPECT_EQ(word, 2u);
    // The second read shows that the new content, not the old, is what was kept.
    ASSERT_EQ(vp::RegGetDword(kUser, kKey, "BoardID", &word), 0u);
    EXPECT_EQ(word, 2u);
}

// Keys the calls could never make (too deep, names too long) are damaged lines too: a hive
// nested a million levels deep must not take the program down.
TEST_F(RegistryTest, KeysBeyondTheLimitsAreSkipped) {
    // The path has a million and one levels, far beyond kRegMaxDepth, and a value below it that
    // must be dropped as well.
    std::string deep = "[";
    for (int i = 0; i < 1'000'000; ++i) deep += "k\\";
    deep += "k]\nX=dword:00000001\n";
    const std::string longName(vp::kRegMaxKeyName + 1, 'n');
    dir_.Write("HKEY_CURRENT_USER.hive", deep + "[Software\\" + longName +
                                             "]\nY=dword:00000001\n"
                                             "[Software\\Good]\nA=dword:0000002a\n");
    std::uint32_t word = 0;
    EXPECT_EQ(vp::RegGetDword(kUser, "Software\\Good", "A", &word), 0u);
    EXPECT_EQ(word, 42u);
    std::vector<std::string> keys;
    ASSERT_EQ(vp::RegEnumSubkeys(kUser, "", &keys), 0u);
    // No "k" here: a header that is too deep is skipped whole and does not leave its upper levels
    // behind.
    EXPECT_EQ(keys, (std::vector<std::string>{"Software"}));
    ASSERT_EQ(vp::RegEnumSubkeys(kUser, "Software", &keys), 0u);
    // The name that is too long is missing, while its neighbour in the same parent is kept.
    EXPECT_EQ(keys, (std::vector<std::string>{"Good"}));
    // The write and flush show that the hive can be saved and loaded again after such lines were
    // skipped.
    ASSERT_EQ(vp::RegSetDword(kUser, "Software\\Good", "Z", 7), 0u);
    vp::RegFlushCache();
    EXPECT_EQ(vp::RegGetDword(kUser, "Software\\Good", "Z", &word), 0u);
    EXPECT_EQ(word, 7u);
}

TEST_F(RegistryTest, ChangesByAnotherProcessAreSeen) {
    ASSERT_EQ(vp::RegCreateKey(kUser, kKey), 0u);
    ASSERT_EQ(vp::RegSetDword(kUser, kKey, "BoardID", 1), 0u);
    std::uint32_t word = 0;
    ASSERT_EQ(vp::RegGetDword(kUser, kKey, "BoardID", &word), 0u); // now cached
    // 100 values in all, 25 from each child, written while the others write too.
    constexpr int kChildren = 4, kEach = 25;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        // Each child starts with a copy of the cache as it is now, which the other writers soon
        // make out of date.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int bad = 0;
            for (int i = 0; i < kEach; ++i) {
                std::string name = "P" + std::to_string(c) + "_" + std::to_string(i);
                // Each write replaces the whole hive file. A child that wrote from its old copy
                // would drop the values added by the others, so it has to take in their changes
                // first.
                if (vp::RegSetDword(kUser, kKey, name.c_str(), std::uint32_t(c * 1000 + i)))
                    ++bad;
            }
            // All children store the same number, so it does not matter which of them finishes
            // last.
            bad += vp::RegSetDword(kUser, kKey, "BoardID", 2) != 0;
            ::_exit(bad);
        }
        children.push_back(child);
    }
    // Every child must have ended before the values are counted, or a slow writer would look like
    // a lost value.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // No flush: the cache notices the new file by itself, and no writer lost another's values.
    ASSERT_EQ(vp::RegGetDword(kUser, kKey, "BoardID", &word), 0u);
    EXPECT_EQ(word, 2u);
    for (int c = 0; c < kChildren; ++c) {
        for (int i = 0; i < kEach; ++i) {
            std::string name = "P" + std::to_string(c) + "_" + std::to_string(i);
            ASSERT_EQ(vp::RegGetDword(kUser, kKey, name.c_str(), &word), 0u) << name;
            // The number names its writer and step: P3_24 must hold 3024, so a mix-up between
            // children shows as well.
            EXPECT_EQ(word, std::uint32_t(c * 1000 + i));
        }
    }
}

// Needs no fixture, because only the folder name is worked out and no hive is opened.
TEST(RegistryDir, FollowsTheConfigurationFolder) {
    vt::ScopedEnv none("VORN_REGISTRY", std::nullopt);
    vt::ScopedEnv xdg("XDG_CONFIG_HOME", std::string("/tmp/xdg-test/"));
    // The trailing slash of the variable is dropped before "vorn/registry" is added.
    EXPECT_EQ(vp::RegistryDir(), "/tmp/xdg-test/vorn/registry");
    // VORN_REGISTRY comes before the configuration folder and names the registry folder itself, so
    // nothing is added to it.
    vt::ScopedEnv set("VORN_REGISTRY", std::string("/tmp/reg/"));
    EXPECT_EQ(vp::RegistryDir(), "/tmp/reg");
}

} // namespace
