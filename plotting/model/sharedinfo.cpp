#include "sharedinfo.hpp"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "vornplat/shmem.h"

namespace kurvo {

namespace {

std::string& NameSlot() {
    static std::string name = kSharedInfoName;
    return name;
}

std::atomic_ref<std::int32_t> Atomic(std::int32_t& word) {
    return std::atomic_ref(word);
}

// The counter as another program left it is trusted only as far as it can be true: a record
// that was already open has at least one other copy, and the count never wraps.
void CountIn(std::int32_t& copies) {
    std::int32_t old = Atomic(copies).load();
    std::int32_t next;
    do {
        next = old < 1 ? 2 : (old == INT32_MAX ? old : old + 1);
    } while (!Atomic(copies).compare_exchange_weak(old, next));
}

void CountOut(std::int32_t& copies) {
    std::int32_t old = Atomic(copies).load();
    while (!Atomic(copies).compare_exchange_weak(old, old > 0 ? old - 1 : 0)) {
    }
}

void StorePath(SharedInfoRecord& record, const std::string& path) {
    std::memcpy(record.path, path.c_str(), path.size() + 1);
}

// Runs while the open still keeps every other copy from attaching: a copy that attached
// between the creation and the clearing would lose its count and its board's mark to it, and
// one that attached before the first path was stored would find none.
void Attach(void* view, bool created, void* context) {
    auto* record = static_cast<SharedInfoRecord*>(view);
    if (created) {
        const auto& firstPath = *static_cast<const std::string*>(context);
        StorePath(*record, firstPath.size() < sizeof record->path ? firstPath : std::string());
        for (std::int32_t& flag : record->inUse)
            Atomic(flag).store(0);
        Atomic(record->copies).store(1);
    } else {
        CountIn(record->copies);
    }
}

} // namespace

const std::string& SharedInfoName() {
    return NameSlot();
}
void SetSharedInfoName(const std::string& name) {
    NameSlot() = name;
}

SharedBoardUse::SharedBoardUse(const std::string& name, const std::string& firstPath) {
    std::string first = firstPath;
    mapping_ = vp::SharedMemoryOpen(name.c_str(), sizeof(SharedInfoRecord), &created_, Attach,
                                    &first);
    if (mapping_ != vp::kNullHandle)
        record_ = static_cast<SharedInfoRecord*>(vp::SharedMemoryView(mapping_));
    if (!record_) {
        if (mapping_ != vp::kNullHandle) vp::HandleClose(mapping_);
        mapping_ = vp::kNullHandle;
        created_ = true;
        local_.copies = 1;
        SetPath(firstPath);
    }
}

SharedBoardUse::~SharedBoardUse() {
    if (!record_) return;
    CountOut(record_->copies);
    vp::HandleClose(mapping_);
}

int SharedBoardUse::Copies() const {
    return record_ ? Atomic(record_->copies).load() : local_.copies;
}

std::string SharedBoardUse::Path() const {
    const SharedInfoRecord& r = Rec();
    // Another copy may have left anything in the bytes: never read past the field.
    const void* end = std::memchr(r.path, '\0', sizeof r.path);
    const std::size_t length =
        end ? std::size_t(static_cast<const char*>(end) - r.path) : sizeof r.path - 1;
    return std::string(r.path, length);
}

bool SharedBoardUse::SetPath(const std::string& path) {
    if (path.size() >= sizeof local_.path) return false;
    StorePath(Rec(), path);
    return true;
}

bool SharedBoardUse::InUse(int board) const {
    if (board < 0 || board > 255) return false;
    return Atomic(Rec().inUse[board]).load() == 1;
}

void SharedBoardUse::SetInUse(int board, bool inUse) {
    if (board < 0 || board > 255) return;
    Atomic(Rec().inUse[board]).store(inUse ? 1 : 0);
}

bool SharedBoardUse::Claim(int board) {
    if (board < 0 || board > 255) return false;
    auto mark = Atomic(Rec().inUse[board]);
    // Anything but 1 reads as free (see InUse), what another program left there too.
    std::int32_t seen = mark.load();
    while (seen != 1)
        if (mark.compare_exchange_weak(seen, 1)) return true;
    return false;
}

} // namespace kurvo
