// Small text and file helpers that both halves of the configuration utility use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcfg {

using CStringList = std::vector<std::string>;

// A tree item of a dialog, kept by the model nodes that it shows; opaque to the model.
using TreeItemHandle = void*;

// Settings of the board initialization file are read into 256-byte buffers, as the utility
// always read them (a device's user name keeps at most 255 characters).
constexpr int kProfileBuffer = 256;

// The part of path before its last '/' ("" when there is none), and the part behind it.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// The folder part up to and including the last '/' ("" when there is none).
std::string FolderWithSlash(const std::string& path);

bool EndsWithNoCase(std::string_view text, std::string_view suffix);
bool StartsWith(std::string_view text, std::string_view prefix);

// A tree text: the key, " = " and the value.
std::string KeyText(std::string_view key, std::string_view value);

// A number in the C forms of base 0 ("0x" hexadecimal, leading-zero octal, decimal), read as
// far as it goes; nullopt when no digit is read. Values beyond 32 bits saturate.
std::optional<long long> ParseCNumber(const std::string& text);
// The same as an unsigned 32-bit number: a negative text wraps as the C conversion does;
// 0 when no digit is read.
unsigned long ParseUnsignedAuto(const std::string& text);
// A decimal number as far as it goes (leading blanks and a sign allowed); 0 without digits.
long long ParseDecimal(const std::string& text);

// Reads key of section from file, whole; true when the key is present with a non-empty value.
bool ReadProfileKey(const std::string& file, const std::string& section, const char* key,
                    std::string* value);

} // namespace vcfg
