// Test helpers: temporary folders, environment overrides and a fixture that gives every test
// its own Windows directory.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vt {

// A fresh folder under $TMPDIR, removed with everything in it at destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Full path of a file in the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes (replaces) a file in the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& content) const;
    // A path of exactly length characters naming the file name of the folder, padded with "./"
    // steps, so that it names that file whatever its length.
    std::string PaddedPath(const std::string& name, std::size_t length) const;

  private:
    std::string path_;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Memory that starts on a page whose preceding page cannot be read, zero-filled: a read in
// front of the block faults at once.
class GuardedBlock {
  public:
    explicit GuardedBlock(std::size_t bytes);
    ~GuardedBlock();
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    unsigned char* data() const { return data_; }

  private:
    unsigned char* mapping_ = nullptr;
    std::size_t length_ = 0;
    unsigned char* data_ = nullptr;
};

// Gives each test a fresh, empty Windows directory (VORN_WINDIR).
class WindowsDirTest : public ::testing::Test {
  protected:
    WindowsDirTest() : windir_("VORN_WINDIR", dir_.path()) {}
    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
    ScopedEnv windir_;
};

} // namespace vt
