// A logical device's section of the board initialization file: finding it, reading the keys
// every kind has, and the value forms that the key tables share.
#include <cstdio>
#include <cstring>

#include "inivalues.h"
#include "platcalls.h"
#include "vorn/cfgtext.h"
#include "vorn/devices.h"
#include "vornplat/numbers.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

enum class CommonForm { Text, Truth, Number };

struct CommonKey {
    const char* key;
    CommonForm form;
    int LogicalDeviceRecord::*field; // null for LdsString
    int absent;
    int code;
};

// The keys of every kind, before the kind's own.
constexpr CommonKey kCommonKeys[] = {
    {"LdsString", CommonForm::Text, nullptr, 0, 0},
    {"ErrOnReinitRunning", CommonForm::Truth, &LogicalDeviceRecord::ErrOnReinitRunning, 1,
     TXE_INI_ERR_ON_REINIT_RUNNING},
    {"ErrorLogging", CommonForm::Truth, &LogicalDeviceRecord::ErrorLogging, 0,
     TXE_INI_ERROR_LOGGING},
    {"ErrOnBuffOverrun", CommonForm::Truth, &LogicalDeviceRecord::ErrOnBuffOverrun, 1,
     TXE_INI_ERR_ON_BUFF_OVERRUN},
    {"ErrOnTriggerOverrun", CommonForm::Truth, &LogicalDeviceRecord::ErrOnTriggerOverrun, 1,
     TXE_INI_ERR_ON_TRIGGER_OVERRUN},
    {"ErrOnReleaseRunning", CommonForm::Truth, &LogicalDeviceRecord::ErrOnReleaseRunning, 1,
     TXE_INI_ERR_ON_RELEASE_RUNNING},
    // Checked only when buffers are made.
    {"NumOfBuffers", CommonForm::Number, &LogicalDeviceRecord::NumOfBuffers, 0, 0},
    {"BufferSize", CommonForm::Number, &LogicalDeviceRecord::BufferSize, 0, 0},
    {"AutoInitBuffers", CommonForm::Truth, &LogicalDeviceRecord::AutoInitBuffers, 1,
     TXE_INI_AUTO_INIT_BUFFERS},
};

int ReadCommonKeys(LogicalDeviceRecord* rec, const char* section, const char* file) {
    for (const CommonKey& k : kCommonKeys) {
        char value[kNameLen];
        bool present = ReadIniValue(section, k.key, file, value);
        switch (k.form) {
        case CommonForm::Text:
            vp::CopyText(rec->LdsString, kNameLen, present ? value : "");
            break;
        case CommonForm::Truth: {
            int truth = present ? vorn::ParseBool(value) : k.absent;
            if (truth < 0) return k.code;
            rec->*k.field = truth;
            break;
        }
        case CommonForm::Number:
            rec->*k.field = present ? vorn::ParseInt(value) : k.absent;
            break;
        }
    }
    return 1;
}

int ReadKindSettings(LogicalDeviceRecord* rec, const char* file, const char* section) {
    switch (rec->DeviceKind) {
    case vorn::kKindAdc:
        return ReadAdcSettings(rec, static_cast<const AdcCaps*>(rec->Caps), file, section);
    case vorn::kKindDac:
        return ReadDacSettings(rec, static_cast<const DacCaps*>(rec->Caps), file, section);
    case vorn::kKindDin:
    case vorn::kKindDot:
        return ReadDioSettings(rec, static_cast<const DioCaps*>(rec->Caps), file, section);
    case vorn::kKindCtr:
        return ReadCtrSettings(rec, static_cast<const CtrCaps*>(rec->Caps), file, section);
    default:
        return kErrNoKind;
    }
}

} // namespace

bool ReadIniValue(const char* section, const char* key, const char* file, char (&value)[kNameLen],
                  bool* cut) {
    // One byte more than the field shows whether the value fitted.
    char whole[kNameLen + 1] = "";
    int length = file ? ReadProfile(section, key, "", whole, kNameLen + 1, file) : 0;
    vp::CopyText(value, kNameLen, whole);
    if (cut) *cut = length >= kNameLen;
    return length > 0;
}

int ChoiceValue(const SelEntry* list, const char* text, int code, int* out) {
    if (!list) {
        *out = -1;
        return 1;
    }
    if (!text) {
        *out = list->code;
        return 1;
    }
    int found = 0;
    if (CodeOfName(list, &found, text) != 1) return code;
    *out = found;
    return 1;
}

int RateValue(const char* text, int units, double lo, double hi, int code, int code2, double* out) {
    if (units == 1) {
        double rate = vp::ParseDouble(text);
        // An unreadable text also converts to 0.0; only "0" itself means zero.
        if (rate == 0.0 && std::strcmp(text, "0") != 0) return code;
        if (rate < lo || rate > hi) return code2;
        *out = rate;
        return 1;
    }
    int count = vorn::ParseInt(text);
    if (count == vorn::kCoreInvalidInt) return code;
    *out = count;
    return 1;
}

int ReadLogicalDeviceSection(LogicalDeviceRecord* rec, int boardId, const char* name) {
    if (!rec) return TXE_NULL_DEVICE;
    if (!name) return kErrNoKind;
    char file[kNameLen];
    GetBoardIniFile(file, kNameLen);
    if (file[0] && !vorn::FileExists(file)) return TXE_INI_CANNOT_OPEN;
    int n = FindDeviceSection(file, name, boardId);
    if (n == TXE_INI_BAD_BOARD_ID) return n;
    if (n < 0) {
        int result = ApplyDefaults(rec);
        return result < 0 ? result : 0;
    }
    char section[32];
    std::snprintf(section, sizeof section, "LogicalDevice%d", n);
    int result = ReadCommonKeys(rec, section, file);
    if (result < 0) return result;
    result = ReadKindSettings(rec, file, section);
    return result < 0 ? result : 1;
}

} // namespace tlx
