// Private-profile files: reading rules, the Windows directory, the cache and writes.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

#include "testutil.h"
#include "vornplat/files.h"
#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace {

// Tests write files through dir() of the base fixture and read them back with Get. The Windows
// directory is that same folder, so the bare name "new.ini" and dir().File("new.ini") reach one
// file.
class ProfileTest : public vt::WindowsDirTest {
  protected:
    // Reads through the fixed-buffer call and checks that the returned count is the text length
    // without its terminating zero. The default "<def>" occurs as no value in the files here, so
    // an absent key can be told from any text that was read.
    std::string Get(const std::string& file, const char* section, const char* key,
                    int size = 256, const char* def = "<def>") {
        // Filled with a non-zero byte, so a missing terminator shows up: the text would then run
        // on past the returned count.
        std::string buf(size_t(size), '\x7f');
        int n = vp::ProfileGetString(section, key, def, buf.data(), size, file.c_str());
        std::string out(buf.c_str());
        EXPECT_EQ(size_t(n), out.size());
        return out;
    }
};

struct ReadCase {
    const char* what;
    const char* content;
    const char* section;
    const char* key;
    // "<def>" here means that the reader must treat the key as absent.
    const char* expected;
};

// Each row is a whole file and one lookup. Blanks are trimmed before quotes are removed, so k="  a
// b " keeps its inner blanks, and ""x"" loses one pair only and reads as "x" with quotes. In the
// "first section wins" row j stands only in the second [s]; a reader that merged equal sections
// would return 3 instead of the default.
const ReadCase kReadCases[] = {
    {"plain", "[S]\nk=v\n", "S", "k", "v"},
    {"section case", "[Board0]\nk=v\n", "BOARD0", "k", "v"},
    {"key case", "[S]\nBoardID=3\n", "s", "boardid", "3"},
    {"blanks around key and value", "[S]\n \t k \t=\t  v w \t\n", "S", "k", "v w"},
    {"blanks inside header", "[ S ]\nk=v\n", "S", "k", "v"},
    {"double quotes", "[S]\nk=\"  a b \"\n", "S", "k", "  a b "},
    {"single quotes", "[S]\nk='x'\n", "S", "k", "x"},
    {"unmatched quotes stay", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
    {"one quote stays", "[S]\nk=\"\n", "S", "k", "\""},
    {"only one pair removed", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
    {"comment line", "[S]\n;k=1\nk=2\n", "S", "k", "2"},
    {"indented comment", "[S]\n  ;k=1\n", "S", "k", "<def>"},
    {"semicolon inside value", "[S]\nk=a;b\n", "S", "k", "a;b"},
    {"CRLF", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "w"},
    {"no final newline", "[S]\nk=v", "S", "k", "v"},
    {"empty value is absent", "[S]\nk=\n", "S", "k", "<def>"},
    {"blank value is absent", "[S]\nk=  \t\n", "S", "k", "<def>"},
    {"key without =", "[S]\nk\n", "S", "k", "<def>"},
    {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "1"},
    {"first section wins", "[S]\nk=1\n[s]\nk=2\nj=3\n", "S", "j", "<def>"},
    {"key of another section", "[A]\nk=1\n[B]\nj=2\n", "B", "k", "<def>"},
    {"before any section", "k=0\n[S]\n", "S", "k", "<def>"},
    {"missing section", "[S]\nk=v\n", "T", "k", "<def>"},
    {"value with =", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"utf-8 mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
    {"header without ]", "[S\nk=v\n", "S", "k", "v"},
};

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, Reads) {
    const ReadCase& c = GetParam();
    std::string file = dir().Write("t.ini", c.content);
    EXPECT_EQ(Get(file, c.section, c.key), c.expected) << c.what;
}

// Every row becomes a test of its own, so one failing rule does not hide the others.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileReadTest, ::testing::ValuesIn(kReadCases));

TEST_F(ProfileTest, TruncatesToBufferSize) {
    // Each stored value is one character longer than its buffer can hold beside the zero: 79 a's
    // and an X make 80, and a buffer of 80 has room for 79. The X and the Y must therefore be cut
    // off.
    std::string v79(79, 'a'), v639(639, 'b');
    std::string file = dir().Write("t.ini", "[S]\nk80=" + v79 + "X\nk640=" + v639 + "Y\n");
    EXPECT_EQ(Get(file, "S", "k80", 80), v79);
    EXPECT_EQ(Get(file, "S", "k640", 640), v639);
    // A buffer of one byte holds just the terminator, so the result is empty although the key
    // exists.
    EXPECT_EQ(Get(file, "S", "k80", 1), "");
    // The default is cut the same way.
    EXPECT_EQ(Get(file, "S", "none", 3, "abcdef"), "ab");
}

TEST_F(ProfileTest, MissingFileNullAndEmptyNamesGiveDefault) {
    std::string file = dir().Write("t.ini", "[S]\nk=v\n");
    EXPECT_EQ(Get(dir().File("nope.ini"), "S", "k"), "<def>");
    EXPECT_EQ(Get("", "S", "k"), "<def>");
    EXPECT_EQ(Get(file, "", "k"), "<def>");
    EXPECT_EQ(Get(file, "S", ""), "<def>");
    // Starts non-empty, so that a call which left the buffer untouched would be noticed below.
    char buf[8] = "x";
    // A null section gives the default, and a null default counts as an empty string: the count is
    // 0 and the terminator is still written.
    EXPECT_EQ(vp::ProfileGetString(nullptr, "k", nullptr, buf, 8, file.c_str()), 0);
    EXPECT_STREQ(buf, "");
    // A null file name is no error for a reader either; it yields the default "d" and its length.
    EXPECT_EQ(vp::ProfileGetString("S", "k", "d", buf, 8, nullptr), 1);
    EXPECT_STREQ(buf, "d");
}

TEST_F(ProfileTest, BareNamesResolveInWindowsDirectory) {
    dir().Write("Vorn-Kit.con", "[Environment]\nAutoLoad=YES\n");
    EXPECT_EQ(Get("Vorn-Kit.con", "Environment", "AutoLoad"), "YES");
    EXPECT_EQ(vp::ResolvePath("a.ini"), dir().File("a.ini"));
    // A name that already carries a path is left as given, so it stays relative to the current
    // directory.
    EXPECT_EQ(vp::ResolvePath("./a.ini"), "./a.ini");
    // Writing resolves bare names by the same rule as reading; otherwise a program could not read
    // back what it stored.
    ASSERT_TRUE(vp::ProfileWriteString("S", "k", "v", "new.ini"));
    EXPECT_EQ(vt::ReadFile(dir().File("new.ini")), "[S]\nk=v\n");
}

TEST_F(ProfileTest, WindowsDirectoryFallsBackToXdgConfig) {
    // The lookup order is VORN_WINDIR, then XDG_CONFIG_HOME, then HOME. Each step has to unset the
    // variable before it to reach the next.
    vt::ScopedEnv noWindir("VORN_WINDIR", std::nullopt);
    // The trailing slash is deliberate: the result must be "/cfg/vorn", without a doubled slash.
    vt::ScopedEnv xdg("XDG_CONFIG_HOME", dir().path() + "/cfg/");
    EXPECT_EQ(vp::WindowsDir(), dir().path() + "/cfg/vorn");
    vt::ScopedEnv noXdg("XDG_CONFIG_HOME", std::nullopt);
    vt::ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(vp::WindowsDir(), "/home/someone/.config/vorn");
}

TEST_F(ProfileTest, RewriteIsSeenThroughTheCache) {
    std::string file = dir().Write("t.ini", "[S]\nk=1\n");
    // This first read gives the cache a parse holding 1, which the later steps try to make it
    // return wrongly.
    EXPECT_EQ(Get(file, "S", "k"), "1");
    // Same size, rewritten in place at once: the file's time may not even change.
    dir().Write("t.ini", "[S]\nk=2\n");
    EXPECT_EQ(Get(file, "S", "k"), "2");
    // A write through the library must also retire the parse that was cached before it.
    ASSERT_TRUE(vp::ProfileWriteString("S", "k", "3", file.c_str()));
    EXPECT_EQ(Get(file, "S", "k"), "3");
    // An old file time, changed content of the same size: the inode or time still differs.
    dir().Write("t.ini", "[S]\nk=4\n");
    // Access and modification time both become 1000 seconds after the epoch, which is long past
    // and so cannot count as recent.
    struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
    EXPECT_EQ(Get(file, "S", "k"), "4");
    // Read twice, because the first read may parse the file and the second may be answered from
    // the cache; both must agree.
    EXPECT_EQ(Get(file, "S", "k"), "4");
}

// A parse made while the file's time was recent proves nothing later: a rewrite within the
// same time tick keeps time, size and inode, and must still be seen once the time is old.
TEST_F(ProfileTest, ParseOfARecentFileIsNotTrustedLater) {
    std::string file = dir().Write("r.ini", "[S]\nk=1\n");
    struct timespec now {};
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &now), 0);
    // One saved time is used for both stamps, before the first read and again after the rewrite,
    // so the file's time cannot give the change away.
    struct timespec tick[2] = {now, now};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), tick, 0), 0);
    EXPECT_EQ(Get(file, "S", "k"), "1");
    dir().Write("r.ini", "[S]\nk=2\n");
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), tick, 0), 0);
    // The wait lets the stamp grow old. Without it the next read would still find a recent file,
    // and a parse wrongly kept from the first read could go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Get(file, "S", "k"), "2");
    // Shows that what was kept after the wait is the new content and not the parse from before.
    EXPECT_EQ(Get(file, "S", "k"), "2");
}

struct WriteCase {
    const char* what;
    const char* before; // null: no file
    const char* section;
    // Null deletes the whole section, its header included.
    const char* key;
    // Null with a key deletes that key's line.
    const char* value;
    // The exact bytes of the file after the call, not only what it reads as.
    const char* after;
};

// A replaced line takes the caller's spelling and loses the blanks around its sign: "K = old"
// becomes "k=new", while the header [S] stays although the call said "s". A new key goes before
// the blank lines that close its section, so c=3 lands right after a=1 and not next to [T]. A new
// section gets an empty line in front, except in a new file.
const WriteCase kWriteCases[] = {
    {"creates file", nullptr, "S", "k", "v", "[S]\nk=v\n"},
    {"replaces in place", "[S]\na=1\nK = old\nb=2\n", "s", "k", "new", "[S]\na=1\nk=new\nb=2\n"},
    {"appends at end of section", "[S]\na=1\n\n[T]\nb=2\n", "S", "c", "3",
     "[S]\na=1\nc=3\n\n[T]\nb=2\n"},
    {"appends after comments", "[S]\n; note\n", "S", "c", "3", "[S]\n; note\nc=3\n"},
    {"new section at end", "[S]\na=1\n", "T", "b", "2", "[S]\na=1\n\n[T]\nb=2\n"},
    {"deletes key", "[S]\na=1\nb=2\n", "S", "A", nullptr, "[S]\nb=2\n"},
    {"deletes section", "[S]\na=1\n[T]\nb=2\n[U]\n", "t", nullptr, nullptr, "[S]\na=1\n[U]\n"},
    {"delete of missing key", "[S]\na=1\n", "S", "z", nullptr, "[S]\na=1\n"},
    {"keeps CRLF", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
    {"first of two sections", "[S]\na=1\n[S]\na=2\n", "S", "a", "9", "[S]\na=9\n[S]\na=2\n"},
};

class ProfileWriteTest : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, Writes) {
    const WriteCase& c = GetParam();
    // Only builds the path. Where a row has no earlier content nothing is written here, and the
    // library must create the file.
    std::string file = dir().File("w.ini");
    if (c.before) dir().Write("w.ini", c.before);
    // Deleting a key that does not exist also counts as success, and leaves the bytes as they
    // were.
    EXPECT_TRUE(vp::ProfileWriteString(c.section, c.key, c.value, file.c_str())) << c.what;
    EXPECT_EQ(vt::ReadFile(file), c.after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileWriteTest, ::testing::ValuesIn(kWriteCases));

// Line ends of every kind: a write keeps each line it does not change byte for byte, so that
// no other line comes to read differently (a line ending in a CR of its own before its LF, in a
// file of LF lines, read as something else once that CR was dropped).
const WriteCase kLineEndCases[] = {
    {"header ending in a CR of its own", "[A]\n[s\r\r\n", "S", "K", "2",
     "[A]\n[s\r\r\n\n[S]\nK=2\n"},
    {"key ending in a CR of its own", "[A]\n[FuzzSection]\nFuzzKey\r\r\n", "FuzzSection", "FuzzKey",
     "v a l", "[A]\n[FuzzSection]\nFuzzKey\r\r\nFuzzKey=v a l\n"},
    {"replaced line keeps its end", "[S]\nk=1\r\r\n[T]\n", "S", "k", "2", "[S]\nk=2\r\n[T]\n"},
    {"lone CR ends the file", "[S]\nk=1\r", "S", "j", "2", "[S]\nk=1\r\nj=2\n"},
    {"lone CR inside a line", "[S]\ra=1\n[T]\nb=2\n", "T", "c", "3",
     "[S]\ra=1\n[T]\nb=2\nc=3\n"},
    {"mixed ends", "[S]\r\na=1\nb=2\r\n", "S", "c", "3", "[S]\r\na=1\nb=2\r\nc=3\r\n"},
    {"unterminated last line", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
    {"unterminated CRLF file", "[S]\r\na=1", "T", "b", "2", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n"},
    {"empty unterminated section", "[S]\n[T]", "T", "k", "v", "[S]\n[T]\nk=v\n"},
    {"deleted key leaves the rest", "[S]\r\na=1\nb=2\r\r\n", "S", "a", nullptr, "[S]\r\nb=2\r\r\n"},
    {"deleted section leaves the rest", "[S]\r\r\na=1\n[T]\nb=2\r", "T", nullptr, nullptr,
     "[S]\r\r\na=1\n"},
};

// What a file reads as: every key of every section, by lower-case section and key.
std::map<std::string, std::string> Meaning(const std::string& file) {
    std::map<std::string, std::string> meaning;
    // Values are looked up by name rather than taken from the listing, so a duplicate key or
    // section yields the one that wins in a real read.
    for (const std::string& section : vp::ProfileSectionNames(file.c_str()))
        for (const auto& [key, value] : vp::ProfileSectionValues(section.c_str(), file.c_str()))
            meaning[vp::AsciiLowerCopy(section) + "/" + vp::AsciiLowerCopy(key)] =
                vp::ProfileGet(section.c_str(), key.c_str(), "<absent>", file.c_str());
    return meaning;
}

class ProfileLineEndTest : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileLineEndTest, OtherLinesKeepTheirBytesAndMeaning) {
    const WriteCase& c = GetParam();
    // Unlike in the other write table, the earlier content is passed on unchecked, so a row with a
    // null here is not allowed.
    const std::string file = dir().Write("w.ini", c.before);
    // Must be taken before the write, since it is the only record of what the other lines meant.
    std::map<std::string, std::string> expected = Meaning(file);
    // For a deleted section this is "t/" with nothing after it. The slash keeps the prefix test
    // from also matching a longer section name such as "tx".
    const std::string written = vp::AsciiLowerCopy(c.section) + "/" +
                                (c.key ? vp::AsciiLowerCopy(c.key) : std::string());
    // The entry the call is about is taken out in each case and put back below with its new value;
    // what remains must be untouched.
    std::erase_if(expected, [&](const auto& entry) {
        return c.key ? entry.first == written : entry.first.starts_with(written);
    });
    ASSERT_TRUE(vp::ProfileWriteString(c.section, c.key, c.value, file.c_str())) << c.what;
    EXPECT_EQ(vt::ReadFile(file), c.after) << c.what;
    if (c.key) {
        EXPECT_EQ(vp::ProfileGet(c.section, c.key, "<absent>", file.c_str()),
                  c.value ? c.value : "<absent>")
            << c.what;
        if (c.value) expected[written] = c.value;
    }
    // Catches a line that changed its meaning, a lost key and an extra one alike, as the whole
    // maps are compared.
    EXPECT_EQ(Meaning(file), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Ends, ProfileLineEndTest, ::testing::ValuesIn(kLineEndCases));

TEST_F(ProfileTest, RefusesLineBreaksAndBrokenNames) {
    std::string file = dir().Write("w.ini", "[S]\na=1\n");
    const char* f = file.c_str();
    // Let through, this value would add a line of its own, "y=2", to the section.
    EXPECT_FALSE(vp::ProfileWriteString("S", "a", "x\ny=2", f));
    // The CR would join the LF after it and be taken for part of the line end, so the value would
    // not read back as given.
    EXPECT_FALSE(vp::ProfileWriteString("S", "a", "x\r", f));
    EXPECT_FALSE(vp::ProfileWriteString("S", "a\nb", "x", f));
    EXPECT_FALSE(vp::ProfileWriteString("S\n[T", "a", "x", f));
    EXPECT_FALSE(vp::ProfileWriteString("S]x", "a", "x", f));
    // Lines split at their first "=", so this would read back as key "a" with value "b=x".
    EXPECT_FALSE(vp::ProfileWriteString("S", "a=b", "x", f));
    // A line that starts with "[" would be taken for a header and end the section.
    EXPECT_FALSE(vp::ProfileWriteString("S", "[T]", "x", f));
    EXPECT_FALSE(vp::ProfileWriteString("", "a", "x", f));
    EXPECT_FALSE(vp::ProfileWriteString("S", "a", "x", nullptr));
    // A refusal must come before the file is touched, so after all of them the bytes are the old
    // ones.
    EXPECT_EQ(vt::ReadFile(file), "[S]\na=1\n");
}

TEST_F(ProfileTest, WrittenValueReadsBack) {
    std::string file = dir().File("w.ini");
    // The quotes are written as given, and the reader removes them as a pair, so the value comes
    // back without them.
    ASSERT_TRUE(vp::ProfileWriteString("Board0", "BoardName", "\"quoted\"", file.c_str()));
    ASSERT_TRUE(vp::ProfileWriteString("Board0", "IoBaseAddr", "0x300", file.c_str()));
    EXPECT_EQ(Get(file, "board0", "boardname"), "quoted");
    EXPECT_EQ(Get(file, "board0", "IOBASEADDR"), "0x300");
    auto names = vp::ProfileSectionNames(file.c_str());
    // The second write found the section made by the first and did not add another.
    ASSERT_EQ(names.size(), 1u);
    auto values = vp::ProfileSectionValues("BOARD0", file.c_str());
    ASSERT_EQ(values.size(), 2u);
    // The listing follows the order in the file and keeps the spelling that was written.
    EXPECT_EQ(values[1].first, "IoBaseAddr");
    EXPECT_TRUE(vp::ProfileHasSection("board0", file.c_str()));
    EXPECT_FALSE(vp::ProfileHasSection("board1", file.c_str()));
}

TEST_F(ProfileTest, ConcurrentReadersAndWriter) {
    std::string file = dir().Write("c.ini", "[S]\nk=0\n");
    std::thread writer([&] {
        for (int i = 1; i <= 200; ++i)
            vp::ProfileWriteString("S", "k", std::to_string(i).c_str(), file.c_str());
    });
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            char buf[16];
            // The default is empty, so an empty result means that the reader met a missing or
            // half-written file. The key has a value from the start, and no write makes it empty.
            vp::ProfileGetString("S", "k", "", buf, sizeof buf, file.c_str());
            ASSERT_NE(buf[0], '\0');
        }
    });
    // Both threads use the file name by reference and must end before it goes out of scope; the
    // final check also needs the last write to be done.
    writer.join();
    reader.join();
    EXPECT_EQ(Get(file, "S", "k"), "200");
}

} // namespace
