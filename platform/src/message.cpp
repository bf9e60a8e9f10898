// Window ids and posted messages.
//
// Each window keeps a queue. PostMessage appends to it; the posting thread that finds nobody
// delivering becomes the deliverer and hands the queue to the receiver one message at a
// time, until it is empty. So a receiver is never entered by two threads at once, sees the
// messages in the one order in which they were queued (which keeps every posting thread's
// own order), and a receiver may post to its own window without deadlock.
#include "vornplat/message.h"

#include <memory>
#include <thread>
#include <unordered_map>

#include "vornplat/handles.h"

namespace vp {

namespace {

constexpr WindowId kLastWindow = 0xFFFF;

struct Window {
    WindowId id = 0;
    MessageReceiver* receiver = nullptr;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<Message> pending;
    bool open = true;
    bool delivering = false;
    std::thread::id deliverer;
};

// Ids are handed out in turn and come round again once the last 16-bit one is given, skipping
// those still registered and those of windows whose last delivery is under way. So an id is
// used again as late as it can be, and never while messages may still reach its former
// receiver.
struct Windows {
    std::mutex mutex;
    std::unordered_map<WindowId, std::shared_ptr<Window>> byId;
    std::unordered_map<WindowId, std::shared_ptr<Window>> leaving; // unregistered, delivering
    WindowId next = 1;
};

// Never destroyed: notification threads may still post while static destructors run.
Windows& TheWindows() {
    static Windows* windows = new Windows;
    return *windows;
}

std::shared_ptr<Window> FindWindow(WindowId id) {
    Windows& windows = TheWindows();
    std::lock_guard lock(windows.mutex);
    auto it = windows.byId.find(id);
    return it == windows.byId.end() ? nullptr : it->second;
}

// Frees the id of an unregistered window once its delivery has ended.
void Retire(const Window& window) {
    Windows& windows = TheWindows();
    std::lock_guard lock(windows.mutex);
    auto it = windows.leaving.find(window.id);
    if (it != windows.leaving.end() && it->second.get() == &window) windows.leaving.erase(it);
}

// True when the id is free to hand out (windows.mutex held).
bool IdFree(Windows& windows, WindowId id) {
    if (windows.byId.count(id)) return false;
    auto it = windows.leaving.find(id);
    if (it == windows.leaving.end()) return true;
    Window& window = *it->second;
    std::lock_guard lock(window.mutex);
    if (window.delivering || !window.pending.empty()) return false;
    windows.leaving.erase(it);
    return true;
}

// Hands queued messages to the receiver until the queue is empty or the window closes.
void Deliver(Window& window) {
    std::unique_lock lock(window.mutex);
    for (;;) {
        if (!window.open || window.pending.empty()) {
            const bool closed = !window.open;
            window.delivering = false;
            window.deliverer = std::thread::id();
            lock.unlock();
            window.idle.notify_all();
            if (closed) Retire(window);
            return;
        }
        Message message = window.pending.front();
        window.pending.pop_front();
        lock.unlock();
        window.receiver->Receive(message);
        lock.lock();
    }
}

} // namespace

MessageReceiver::~MessageReceiver() = default;

WindowId WindowRegister(MessageReceiver* receiver) {
    if (!receiver) {
        SetLastError(kErrInvalidParameter);
        return 0;
    }
    Windows& windows = TheWindows();
    auto window = std::make_shared<Window>();
    window->receiver = receiver;
    std::lock_guard lock(windows.mutex);
    for (WindowId tried = 0; tried < kLastWindow; ++tried) {
        WindowId id = windows.next;
        windows.next = id == kLastWindow ? 1 : id + 1;
        if (!IdFree(windows, id)) continue;
        window->id = id;
        windows.byId.emplace(id, std::move(window));
        return id;
    }
    SetLastError(kErrNotEnoughMemory); // every id is registered
    return 0;
}

bool WindowUnregister(WindowId id) {
    std::shared_ptr<Window> window;
    {
        Windows& windows = TheWindows();
        std::lock_guard lock(windows.mutex);
        auto it = windows.byId.find(id);
        if (it == windows.byId.end()) {
            SetLastError(kErrInvalidWindow);
            return false;
        }
        window = std::move(it->second);
        windows.byId.erase(it);
        windows.leaving.emplace(id, window);
    }
    {
        std::unique_lock lock(window->mutex);
        window->open = false;
        window->pending.clear(); // like the messages of a destroyed window
        // A receiver that unregisters its own window from Receive is the delivery under way,
        // which frees the id when it ends.
        if (window->deliverer == std::this_thread::get_id()) return true;
        window->idle.wait(lock, [&] { return !window->delivering; });
    }
    Retire(*window);
    return true;
}

bool PostMessage(WindowId id, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    std::shared_ptr<Window> window = id != 0 ? FindWindow(id) : nullptr;
    if (!window) {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    {
        std::lock_guard lock(window->mutex);
        if (!window->open) {
            SetLastError(kErrInvalidWindow);
            return false;
        }
        window->pending.push_back(Message{id, message, wParam, lParam});
        if (window->delivering) return true;
        window->delivering = true;
        window->deliverer = std::this_thread::get_id();
    }
    Deliver(*window);
    return true;
}

void MessageQueue::Receive(const Message& message) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
    }
    ready_.notify_one();
}

bool MessageQueue::Take(Message* out, std::uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !queue_.empty(); };
    if (timeoutMs == kInfinite)
        ready_.wait(lock, ready);
    else if (!ready_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return false;
    if (out) *out = queue_.front();
    queue_.pop_front();
    return true;
}

std::size_t MessageQueue::Size() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace vp
