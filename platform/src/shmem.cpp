// Named shared memory on POSIX shared-memory objects.
//
// Two byte-range locks on the object itself (open-file-description locks, so they belong to
// each open, not to the process) stand in for the original platform's reference count:
// - every open holds a shared lock on the attach byte while it has the memory mapped, so an
//   opener that can take that byte exclusively knows nobody else has it open, and the memory
//   is fresh (zeroed) for it, even when a crashed program left the object behind;
// - opening and closing hold the guard byte exclusively, so that the attach test, the
//   clearing and the removal by the last closer do not interleave.
#include "vornplat/shmem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "object.h"
#include "vornplat/module.h"

namespace vp {

namespace {

using detail::Kind;

constexpr std::size_t kMaxName = 200;
constexpr off_t kAttachByte = 0;
constexpr off_t kGuardByte = 1;
constexpr mode_t kMode = 0600;
constexpr int kOpenAttempts = 100;

bool Lock(int fd, short type, off_t byte, bool wait) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &request) == 0) return true;
        if (errno != EINTR) return false;
    }
}

class SharedMemory final : public detail::Object {
  public:
    SharedMemory(std::string posixName, int fd, void* view, std::size_t size)
        : Object(Kind::SharedMemory), name_(std::move(posixName)), fd_(fd), view_(view),
          size_(size) {}

    ~SharedMemory() override {
        ::munmap(view_, size_);
        Lock(fd_, F_WRLCK, kGuardByte, true);
        // The last one out removes the name, as the original platform forgets a mapping
        // nobody holds.
        if (Lock(fd_, F_WRLCK, kAttachByte, false)) ::shm_unlink(name_.c_str());
        ::close(fd_); // drops this open's locks
    }

    void* view() const { return view_; }
    std::size_t size() const { return size_; }

  private:
    std::string name_;
    int fd_;
    void* view_;
    std::size_t size_;
};

bool SameObject(int fd, const std::string& posixName) {
    int again = ::shm_open(posixName.c_str(), O_RDONLY, 0);
    if (again < 0) return false;
    struct stat a {}, b {};
    bool same = ::fstat(fd, &a) == 0 && ::fstat(again, &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino;
    ::close(again);
    return same;
}

std::uint32_t ErrorOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return std::uint32_t(kErrAccessDenied);
    case EINVAL:
    case ENAMETOOLONG:
        return kErrInvalidParameter;
    default:
        return kErrNotEnoughMemory;
    }
}

// Opens one object of the name under its guard; -1 with *error, or -2 to try again (the name
// was removed or replaced before the guard was held).
int OpenGuarded(const std::string& posixName, std::uint32_t* error) {
    int fd = ::shm_open(posixName.c_str(), O_RDWR | O_CREAT | O_EXCL, kMode);
    bool made = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::shm_open(posixName.c_str(), O_RDWR, 0);
    if (fd < 0) {
        if (errno == ENOENT) return -2;
        *error = ErrorOf(errno);
        return -1;
    }
    if (made) ::fchmod(fd, kMode); // the umask may have taken bits away
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 07777) != kMode) {
        ::close(fd);
        *error = std::uint32_t(kErrAccessDenied);
        return -1;
    }
    if (!Lock(fd, F_WRLCK, kGuardByte, true)) {
        *error = ErrorOf(errno);
        ::close(fd);
        return -1;
    }
    if (!SameObject(fd, posixName)) {
        ::close(fd);
        return -2;
    }
    return fd;
}

} // namespace

std::string SharedMemoryPosixName(const char* name) {
    if (!name || !*name) return {};
    std::string text(name);
    if (text.size() > kMaxName) return {};
    for (char& c : text)
        if (c == '/') c = '_';
    return "/vorn-" + std::to_string(::geteuid()) + "-" + text;
}

Handle SharedMemoryOpen(const char* name, std::uint32_t size, bool* created,
                        SharedMemoryInit init, void* context) {
    std::string posixName = SharedMemoryPosixName(name);
    if (posixName.empty() || size == 0) {
        SetLastError(kErrInvalidParameter);
        return kNullHandle;
    }
    std::uint32_t error = kErrNotEnoughMemory;
    int fd = -2;
    for (int attempt = 0; fd == -2 && attempt < kOpenAttempts; ++attempt)
        fd = OpenGuarded(posixName, &error);
    if (fd < 0) {
        SetLastError(error);
        return kNullHandle;
    }
    // With the guard held nobody else attaches or leaves.
    bool fresh = Lock(fd, F_WRLCK, kAttachByte, false);
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && fresh) ok = ::ftruncate(fd, 0) == 0 && ::ftruncate(fd, off_t(size)) == 0;
    else if (ok && st.st_size < off_t(size)) ok = ::ftruncate(fd, off_t(size)) == 0;
    ok = ok && Lock(fd, F_RDLCK, kAttachByte, true);
    void* view = ok ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (view == MAP_FAILED) {
        error = ErrorOf(errno);
        if (fresh) ::shm_unlink(posixName.c_str());
        ::close(fd);
        SetLastError(error);
        return kNullHandle;
    }
    auto memory = std::make_shared<SharedMemory>(posixName, fd, view, size);
    if (init) init(view, fresh, context);
    Lock(fd, F_UNLCK, kGuardByte, false);
    Handle handle = detail::Insert(memory);
    if (handle == kNullHandle) {
        std::uint32_t spent = LastError();
        memory.reset();
        SetLastError(spent);
        return kNullHandle;
    }
    if (created) *created = fresh;
    SetLastError(fresh ? kErrSuccess : kErrAlreadyExists);
    return handle;
}

void* SharedMemoryView(Handle memory) {
    auto m = detail::FindAs<SharedMemory>(memory, Kind::SharedMemory);
    return m ? m->view() : nullptr;
}

std::size_t SharedMemorySize(Handle memory) {
    auto m = detail::FindAs<SharedMemory>(memory, Kind::SharedMemory);
    return m ? m->size() : 0;
}

} // namespace vp
