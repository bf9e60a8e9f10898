/*
 * Creates application objects by name from a table filled at run time, with a fixed list behind
 * it. CreateObject looks in the table first and tries the fixed list only for a name without an
 * entry. One mutex guards the table.
 */
#include "automation.hpp"

#include <map>
#include <mutex>

#include "calcbridge.hpp"

namespace kurvo {

namespace {

struct Servers {
    std::mutex mutex;
    std::map<std::string, AutomationFactory> byName;
};

// A local static is built on first use, so a registration made during static initialisation
// already finds it.
Servers& TheServers() {
    static Servers servers;
    return servers;
}

// The servers this program brings along, tried when none of the name was registered.
struct BuiltInServer {
    const char* progId;
    HResult (*create)(DispatchPtr* object);
};
constexpr BuiltInServer kBuiltInServers[] = {
    {"Excel.Application", CreateCalcApplication},
};

} // namespace

void RegisterAutomationServer(const std::string& progId, AutomationFactory factory) {
    std::lock_guard lock(TheServers().mutex);
    TheServers().byName[progId] = std::move(factory);
}

void UnregisterAutomationServer(const std::string& progId) {
    std::lock_guard lock(TheServers().mutex);
    TheServers().byName.erase(progId);
}

HResult CreateObject(const std::string& progId, DispatchPtr* object) {
    object->reset();
    AutomationFactory factory;
    bool registered = false;
    {
        // The factory is copied under the lock and run after it, so a factory may itself register
        // or remove servers without a deadlock.
        std::lock_guard lock(TheServers().mutex);
        auto it = TheServers().byName.find(progId);
        if (it != TheServers().byName.end()) {
            registered = true;
            factory = it->second;
        }
    }
    if (registered) {
        *object = factory ? factory() : nullptr;
        // An empty factory or a null object ends in an error here; the built-in list is not tried.
        return *object ? kSOk : kCoEClassString;
    }
    for (const BuiltInServer& s : kBuiltInServers) {
        if (progId != s.progId) continue;
        const HResult hr = s.create(object);
        if (Failed(hr) || !*object) {
            object->reset();
            return Failed(hr) ? hr : kCoEClassString;
        }
        return kSOk;
    }
    return kCoEClassString;
}

} // namespace kurvo
