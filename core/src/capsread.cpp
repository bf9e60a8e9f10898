// Reading the keys of a capabilities record, one table row after another.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "capskeys.h"
#include "vorn/cfgtext.h"
#include "vornplat/numbers.h"
#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace tlx::caps {

namespace {

// What earlier keys decided about later ones.
struct ReadState {
    int method = 0;             // BaseAddressSelectMethod
    int panels = 0;             // MaxNumExpPanels
    bool inputConfigs = false;  // InputConfigSel present
    bool bufferSupport = false; // BufferSupport present
};

bool IsOpen(Gate gate, const ReadState& state) {
    switch (gate) {
    case Gate::Always:
        return true;
    case Gate::NotPlugAndPlay:
        return state.method != 5;
    case Gate::ExpPanels:
        return state.panels > 0;
    case Gate::InputConfig:
        return state.inputConfigs;
    case Gate::BufferLimits:
        return state.bufferSupport;
    }
    return true;
}

template <class T> T& FieldAt(void* record, std::size_t offset) {
    return *reinterpret_cast<T*>(static_cast<std::byte*>(record) + offset);
}

void StoreAbsent(void* record, const FieldRef& ref, const KeyDef& def) {
    switch (ref.type) {
    case FieldType::Int:
        FieldAt<int>(record, ref.offset) = def.absentValue;
        break;
    case FieldType::Real:
        FieldAt<double>(record, ref.offset) = -1.0;
        break;
    case FieldType::Text:
        FieldAt<char[kNameLen]>(record, ref.offset)[0] = '\0';
        break;
    case FieldType::List: {
        SelEntry*& list = FieldAt<SelEntry*>(record, ref.offset);
        FreeSelList(list);
        list = nullptr;
        break;
    }
    }
}

// Applies a number's rule: 1 with *value possibly replaced, or the key's code.
int CheckNumber(const KeyDef& def, int* value) {
    if (*value == vorn::kCoreInvalidInt && def.rule != Rule::Unchecked) return def.badCode;
    switch (def.rule) {
    case Rule::None:
    case Rule::Unchecked:
        return 1;
    case Rule::Positive:
        return *value > 0 ? 1 : def.badCode;
    case Rule::AtLeastOne:
        return *value >= 1 ? 1 : def.badCode;
    case Rule::AtLeastOneOrNone:
        if (*value == -1) *value = INT_MAX; // no limit
        return *value >= 1 ? 1 : def.badCode;
    case Rule::PanelCount:
        // A count below 1 means no panels (their list is then not read); it is no error.
        return *value >= 256 ? TXE_CAPS_TOO_MANY_EXP_PANELS : 1;
    }
    return 1;
}

// The classic runtime's conversion, with 0.0 taken only from the exact text "0" (it is also
// what a text without digits converts to) and no infinities or NaNs.
bool ParseReal(const char* text, double* value) {
    const char* end = text;
    double v = vp::ParseDouble(text, &end);
    if (end == text || !std::isfinite(v)) return false;
    if (v == 0.0 && std::strcmp(text, "0") != 0) return false;
    *value = v;
    return true;
}

int ReadList(void* record, const FieldRef& ref, const KeyDef& def, const char* section,
             const char* file, int absentCode) {
    SelEntry*& list = FieldAt<SelEntry*>(record, ref.offset);
    FreeSelList(list);
    int status = 0;
    list = ReadSelList(section, def.name, file, &status);
    if (status < 0) return def.badCode;
    if (status == 0 && absentCode != 0) return absentCode;
    return 1;
}

// Reads one key: 1 or its code. *present tells whether the key was there (lists: read).
int ReadOne(void* record, const FieldRef& ref, const char* deviceSection, const char* file,
            const ReadState& state, bool* present) {
    const KeyDef& def = Def(ref.key);
    *present = false;
    if (!IsOpen(def.gate, state)) {
        StoreAbsent(record, ref, def);
        return 1;
    }
    const char* section = def.section ? def.section : deviceSection;
    int absentCode = ref.optional ? 0 : def.absentCode;
    if (def.form == Form::List) {
        int rc = ReadList(record, ref, def, section, file, absentCode);
        *present = FieldAt<SelEntry*>(record, ref.offset) != nullptr;
        return rc;
    }

    char text[kNameLen];
    if (vp::ProfileGetString(section, def.name, "", text, kNameLen, file) == 0) {
        StoreAbsent(record, ref, def);
        return absentCode != 0 ? absentCode : 1;
    }
    *present = true;
    switch (def.form) {
    case Form::Text:
        vp::CopyText(FieldAt<char[kNameLen]>(record, ref.offset), kNameLen, text);
        break;
    case Form::Number: {
        int value = vorn::ParseInt(text);
        int rc = CheckNumber(def, &value);
        if (rc != 1) return rc;
        FieldAt<int>(record, ref.offset) = value;
        break;
    }
    case Form::Bool: {
        int value = vorn::ParseBool(text);
        if (value < 0) return def.badCode;
        FieldAt<int>(record, ref.offset) = value;
        break;
    }
    case Form::Method: {
        int value = MethodCode(text);
        if (value < 0) return def.badCode;
        FieldAt<int>(record, ref.offset) = value;
        break;
    }
    case Form::Real: {
        double value = 0.0;
        if (!ParseReal(text, &value)) return def.badCode;
        FieldAt<double>(record, ref.offset) = value;
        break;
    }
    case Form::List:
        break;
    }
    return 1;
}

// Records what a key that was just read decides for the keys after it.
void Remember(void* record, const FieldRef& ref, bool present, ReadState& state) {
    switch (ref.key) {
    case Key::BaseAddressSelectMethod:
        state.method = FieldAt<int>(record, ref.offset);
        break;
    case Key::MaxNumExpPanels:
        state.panels = FieldAt<int>(record, ref.offset);
        break;
    case Key::InputConfigSel:
        state.inputConfigs = present;
        break;
    // Present with a valid value, YES or NO alike: the four limits are then required.
    case Key::BufferSupport:
        state.bufferSupport = present;
        break;
    default:
        break;
    }
}

} // namespace

int ReadKeys(void* record, const char* section, const char* file, const FieldRef* refs,
             std::size_t count) {
    ReadState state;
    for (std::size_t i = 0; i < count; ++i) {
        bool present = false;
        int rc = ReadOne(record, refs[i], section, file, state, &present);
        if (rc != 1) return rc;
        Remember(record, refs[i], present, state);
    }
    return 1;
}

void FreeLists(void* record, const FieldRef* refs, std::size_t count) {
    if (!record) return;
    for (std::size_t i = 0; i < count; ++i) {
        if (refs[i].type != FieldType::List) continue;
        SelEntry*& list = FieldAt<SelEntry*>(record, refs[i].offset);
        FreeSelList(list);
        list = nullptr;
    }
}

} // namespace tlx::caps
