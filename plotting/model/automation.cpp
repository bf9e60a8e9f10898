#include "automation.hpp"

#include <map>
#include <mutex>

namespace kurvo {

namespace {

struct Servers {
    std::mutex mutex;
    std::map<std::string, AutomationFactory> byName;
};

Servers& TheServers() {
    static Servers servers;
    return servers;
}

} // namespace

Variant Variant::I2(std::int16_t v) {
    Variant r;
    r.type = Type::I2;
    r.value = v;
    return r;
}
Variant Variant::I4(std::int32_t v) {
    Variant r;
    r.type = Type::I4;
    r.value = v;
    return r;
}
Variant Variant::Bool(bool v) {
    Variant r;
    r.type = Type::Bool;
    r.value = v ? 1 : 0;
    return r;
}
Variant Variant::Text(std::string v) {
    Variant r;
    r.type = Type::Text;
    r.text = std::move(v);
    return r;
}
Variant Variant::Object(DispatchPtr v) {
    Variant r;
    r.type = Type::Object;
    r.object = std::move(v);
    return r;
}
Variant Variant::Error(HResult code) {
    Variant r;
    r.type = Type::Error;
    r.value = code;
    return r;
}
Variant Variant::Table(TextTable v) {
    Variant r;
    r.type = Type::TextArray;
    r.table = std::move(v);
    return r;
}

Dispatch::~Dispatch() = default;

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
    {
        std::lock_guard lock(TheServers().mutex);
        auto it = TheServers().byName.find(progId);
        if (it == TheServers().byName.end()) return kCoEClassString;
        factory = it->second;
    }
    *object = factory ? factory() : nullptr;
    return *object ? kSOk : kCoEClassString;
}

} // namespace kurvo
