// The automation vocabulary that clients and servers share: result codes, variants and the
// object reached by dispatch ids. Header only, so that a server library built apart from the
// program (the spreadsheet bridge) needs nothing else of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kurvo {

using HResult = std::int32_t;
constexpr HResult kSOk = 0;
constexpr HResult kDispEMemberNotFound = HResult(0x80020003u);
constexpr HResult kDispEParamNotFound = HResult(0x80020004u); // an argument left out
constexpr HResult kDispETypeMismatch = HResult(0x80020005u);
constexpr HResult kDispEException = HResult(0x80020009u); // the server raised an error
constexpr HResult kDispEBadIndex = HResult(0x8002000Bu);
constexpr HResult kDispEBadParamCount = HResult(0x8002000Eu);
constexpr HResult kRpcEDisconnected = HResult(0x80010108u);     // the server is gone
constexpr HResult kCoEClassString = HResult(0x800401F3u);       // no server of that name
constexpr HResult kCoEServerExecFailure = HResult(0x80080005u); // the server did not start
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

    static Variant I2(std::int16_t v) { return Number(Type::I2, v); }
    static Variant I4(std::int32_t v) { return Number(Type::I4, v); }
    static Variant Bool(bool v) { return Number(Type::Bool, v ? 1 : 0); }
    static Variant Error(HResult code) { return Number(Type::Error, code); }
    static Variant Text(std::string v) {
        Variant r;
        r.type = Type::Text;
        r.text = std::move(v);
        return r;
    }
    static Variant Object(DispatchPtr v) {
        Variant r;
        r.type = Type::Object;
        r.object = std::move(v);
        return r;
    }
    static Variant Table(TextTable v) {
        Variant r;
        r.type = Type::TextArray;
        r.table = std::move(v);
        return r;
    }
    // An optional argument that is left out.
    static Variant Missing() { return Error(kDispEParamNotFound); }
    bool IsMissing() const {
        return type == Type::Empty || (type == Type::Error && value == kDispEParamNotFound);
    }

  private:
    static Variant Number(Type t, std::int32_t v) {
        Variant r;
        r.type = t;
        r.value = v;
        return r;
    }
};

enum class InvokeKind { Method = 1, PropertyGet = 2, PropertyPut = 4 };

class Dispatch {
  public:
    virtual ~Dispatch() = default;
    virtual HResult Invoke(std::int32_t dispid, InvokeKind kind, const std::vector<Variant>& args,
                           Variant* result) = 0;
};

} // namespace kurvo
