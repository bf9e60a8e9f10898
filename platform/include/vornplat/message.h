// Window messages. A program registers a window id with a receiver; a message posted to the
// id from any thread is handed to that receiver. A Qt program's receiver turns it into a
// posted event for its window; tests and plain programs use MessageQueue.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "vornplat/export.h"

namespace vp {

// Window ids stay below 0x10000, so that 16-bit window values round-trip.
using WindowId = std::uint32_t;

struct Message {
    WindowId window = 0;
    std::uint32_t message = 0;
    std::intptr_t wParam = 0; // pointer-sized: a parameter may carry an address
    std::intptr_t lParam = 0;
};

constexpr std::uint32_t kWmUser = 0x0400;

class VORN_PLAT_API MessageReceiver {
  public:
    virtual ~MessageReceiver();
    // Called on a posting thread (the one that found the window idle), never on two threads
    // at once for one window, in the order the messages were queued. Must not block for long:
    // the posting thread waits for it. May post, and may unregister its own window.
    virtual void Receive(const Message& message) = 0;
};

// A new window id for receiver (not owned), or 0 (kErrNotEnoughMemory) when all 65535 ids are
// registered. Ids are handed out in turn, so a freed id comes again only when the turn has
// gone round once, and never while a delivery to its former receiver is under way.
VORN_PLAT_API WindowId WindowRegister(MessageReceiver* receiver);
// Forgets the id; messages posted to it afterwards fail and messages queued but not yet
// handed over are dropped. Waits for a delivery to the receiver that is under way on another
// thread, so the receiver may be destroyed once this returns.
VORN_PLAT_API bool WindowUnregister(WindowId window);
// Queues a message for the window's receiver; false with kErrInvalidWindow when the id is not
// registered. Each message is handed over once. The messages of one window reach its receiver
// in one order, the order in which the posts queued them, which keeps the order of every
// posting thread; messages of different windows are not ordered with each other.
VORN_PLAT_API bool PostMessage(WindowId window, std::uint32_t message, std::intptr_t wParam,
                               std::intptr_t lParam);

// A receiver that queues messages for a thread to take.
class VORN_PLAT_API MessageQueue : public MessageReceiver {
  public:
    void Receive(const Message& message) override;
    // Takes the oldest message, waiting up to timeoutMs; false on time-out.
    bool Take(Message* out, std::uint32_t timeoutMs);
    std::size_t Size() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Message> queue_;
};

} // namespace vp
