// An automation client: objects reached by dispatch ids, values passed as variants, and the
// creation of a server's application object by its programmatic identifier. This platform
// has no automation servers; a server is found only when one was registered (tests register
// one that keeps the object model in memory).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kurvo {

using HResult = std::int32_t;
constexpr HResult kSOk = 0;
constexpr HResult kDispEParamNotFound = HResult(0x80020004u); // an argument left out
constexpr HResult kRpcEDisconnected = HResult(0x80010108u);   // the server is gone
constexpr HResult kCoEClassString = HResult(0x800401F3u);     // no server of that name
constexpr HResult kEInvalidArg = HResult(0x80070057u);
constexpr bool Failed(HResult hr) {
    return hr < 0;
}

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;
using TextTable = std::vector<std::vector<std::string>>; // rows of cells

struct Variant {
    enum class Type { Empty, I2, I4, Bool, Text, Object, Error, TextArray };
    Type type = Type::Empty;
    std::int32_t value = 0; // I2, I4, Bool (0 or 1), Error (the code)
    std::string text;
    DispatchPtr object;
    TextTable table;

    static Variant I2(std::int16_t v);
    static Variant I4(std::int32_t v);
    static Variant Bool(bool v);
    static Variant Text(std::string v);
    static Variant Object(DispatchPtr v);
    static Variant Error(HResult code);
    // An optional argument that is left out.
    static Variant Missing() { return Error(kDispEParamNotFound); }
    static Variant Table(TextTable v);
};

enum class InvokeKind { Method = 1, PropertyGet = 2, PropertyPut = 4 };

class Dispatch {
  public:
    virtual ~Dispatch();
    virtual HResult Invoke(std::int32_t dispid, InvokeKind kind, const std::vector<Variant>& args,
                           Variant* result) = 0;
};

using AutomationFactory = std::function<DispatchPtr()>;
void RegisterAutomationServer(const std::string& progId, AutomationFactory factory);
void UnregisterAutomationServer(const std::string& progId);
// The application object of the server named progId; kCoEClassString when none is known.
HResult CreateObject(const std::string& progId, DispatchPtr* object);

} // namespace kurvo
