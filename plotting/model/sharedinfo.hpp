// The board-use record that every running Kurvo shares: one environment file for all copies,
// a flag per board that some copy has selected, and the number of copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kurvodefs.hpp"
#include "vornplat/handles.h"

namespace kurvo {

// The mapped bytes, little-endian, 1288 bytes.
struct SharedInfoRecord {
    char path[kMaxPath];     // 0: the environment file of all copies, zero-terminated
    std::int32_t inUse[256]; // 260: 1 = a copy has selected the board
    std::int32_t copies;     // 1284: running copies
};
static_assert(sizeof(SharedInfoRecord) == 1288);
static_assert(offsetof(SharedInfoRecord, inUse) == 260);
static_assert(offsetof(SharedInfoRecord, copies) == 1284);

constexpr const char* kSharedInfoName = "_Vorn Shared Info_";

// The name the next SharedBoardUse opens; tests give each run a name of its own so that they
// never meet a Kurvo the user is running.
const std::string& SharedInfoName();
void SetSharedInfoName(const std::string& name);

// One copy's attachment to the record. The copy counter is raised at construction and
// lowered at destruction; flags and counter are changed atomically, since other copies touch
// them at any time.
class SharedBoardUse {
  public:
    // The copy that creates the record puts firstPath into it (when it fits) before any other
    // copy can attach, so that copies started together with it all find the same path.
    explicit SharedBoardUse(const std::string& name = SharedInfoName(),
                            const std::string& firstPath = std::string());
    ~SharedBoardUse();
    SharedBoardUse(const SharedBoardUse&) = delete;
    SharedBoardUse& operator=(const SharedBoardUse&) = delete;

    // False when the memory could not be opened (then this copy behaves as the only one and
    // shares nothing).
    bool IsOpen() const { return record_ != nullptr; }
    // Whether this copy created the record (also when it has none to share): it is the copy
    // that restores the remembered choice, however many copies have attached since.
    bool Created() const { return created_; }
    int Copies() const;

    // The shared path (at most 259 characters).
    std::string Path() const;
    // Stores a path; false (nothing stored) for a path of 260 characters or more.
    bool SetPath(const std::string& path);

    // Board 0..255; any other number reads as free and is never written.
    bool InUse(int board) const;
    void SetInUse(int board, bool inUse);
    // Takes the board for this copy in one step: its mark goes from free to 1 unless another
    // copy has set it first. False when the board is in use (or out of range).
    bool Claim(int board);

  private:
    SharedInfoRecord& Rec() const { return record_ ? *record_ : local_; }

    vp::Handle mapping_ = vp::kNullHandle;
    SharedInfoRecord* record_ = nullptr;
    bool created_ = true;
    mutable SharedInfoRecord local_{}; // stands in when the memory cannot be opened
};

} // namespace kurvo
