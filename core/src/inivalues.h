// Values of the board initialization file: how one key's text becomes a setting, shared by
// the key tables and the list readers.
#pragma once

#include "devices.h"

namespace tlx {

// Reading a section, or applying the defaults of a device that has none.
enum class IniMode { Read, Defaults };

// The value of key into an 80-byte field, cut to 79 characters (*cut tells whether it was);
// false when the key is absent or empty, or file is null.
bool ReadIniValue(const char* section, const char* key, const char* file, char (&value)[kNameLen],
                  bool* cut = nullptr);

// A choice: -1 without a list, the first entry's code when text is null (absent), else the
// code of the entry named text (any case) or `code` when there is none.
int ChoiceValue(const SelEntry* list, const char* text, int code, int* out);
// The first entry's code, or fallback without a list.
inline int FirstCode(const SelEntry* list, int fallback) {
    return list ? list->code : fallback;
}

// A rate in units (1 hertz: a real within lo..hi, where 0 must be written "0"; other units: a
// whole number, unchecked). code for an unreadable value, code2 for one out of range.
int RateValue(const char* text, int units, double lo, double hi, int code, int code2, double* out);

// Settings held as lists, in both modes. Each returns 1 or an error code.
int ChannelListSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                       IniMode mode);
int ExpansionPanelSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                          IniMode mode);
int PanelGainSetting(LogicalDeviceRecord* rec, const char* section, const char* file, IniMode mode);
int TcListSetting(LogicalDeviceRecord* rec, const char* section, const char* file, IniMode mode);
// Analog input: a per-channel list when the capabilities allow one per channel, else a choice.
int InputConfigSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                       IniMode mode);
int DataOffsetSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                      IniMode mode);

// The section of a device in the board initialization file: its number, -1 when none, or
// -1005 for a matching section whose BoardID is negative, missing or 256.
int FindDeviceSection(const char* file, const char* name, int boardId);

} // namespace tlx
