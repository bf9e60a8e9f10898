/*
 * Keeps the kernel-driver entries of Windows in step with the boards of the configuration: service
 * keys on platform 2, lines in system.ini on platform 1. UpdateDriverRegistry drives the work: it
 * clears away keys that the list of registered drivers no longer justifies, then rebuilds that
 * list from the boards and registers them one by one. The text helpers turn driver names,
 * addresses and resource texts into key names and numbers, so that deletion and creation build the
 * same paths. The cleanup has to come first, because it reads the old list that the rebuild
 * replaces.
 */
#include "driverreg.hpp"

#include <cstdio>
#include <vector>

#include "caps.hpp"
#include "configprompts.hpp"
#include "mainframemodel.hpp"
#include "registrykey.hpp"
#include "resources.hpp"
#include "vornplat/files.h"
#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace vcfg {

namespace {

constexpr std::uint32_t kDefaultIoPort = 0x200;
constexpr const char* kSystemIni = "system.ini";
constexpr const char* kVxdSection = "386Enh";

// The values of the three keys of a registered board, in the order they are written.
struct DwordValue {
    const char* name;
    std::uint32_t data;
};
constexpr DwordValue kServiceValues[] = {{"Type", 1}, {"Start", 2}, {"ErrorControl", 1}};
constexpr const char* kServiceGroup = "Extended Base";
constexpr DwordValue kParameterValues[] = {
    {"TraceDevice", 2}, {"TraceOutputLevel", 0}, {"TraceBreakLevel", 5}, {"BreakOnEntry", 1}};

// Gives -1 for a character that is no digit, the terminating NUL included, which is what stops the
// scan in IoPortFromText at the end of the string.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Trimmed(std::string_view text) {
    return std::string(vp::TrimBlanks(text));
}

// Text behind the closing bracket is ignored, so "[ 386Enh ] x" yields the name "386Enh". On
// false, name is left as it was.
bool IsSectionHeader(const std::string& line, std::string* name) {
    std::string t = Trimmed(line);
    if (t.size() < 2 || t.front() != '[') return false;
    std::size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = Trimmed(std::string_view(t).substr(1, close - 1));
    return true;
}

// True when line is "device = value" with value (any case) equal to v.
bool IsDeviceLine(const std::string& line, const std::string& v) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    return vp::AsciiIEquals(Trimmed(std::string_view(line).substr(0, eq)), "device") &&
           vp::AsciiIEquals(Trimmed(std::string_view(line).substr(eq + 1)), v);
}

} // namespace

bool IsPlaceholderDriverName(const std::string& driver) {
    constexpr std::string_view kUnknown = "unknown";
    const std::string_view name = vp::TrimBlanks(driver);
    if (name.size() < kUnknown.size() ||
        !vp::AsciiIEquals(name.substr(0, kUnknown.size()), kUnknown))
        return false;
    // The word must end there or go on with a colon or a blank: "Unknown: x" is a placeholder,
    // while "unknown2.sys" counts as a real driver name.
    return name.size() == kUnknown.size() || name[kUnknown.size()] == ':' ||
           name[kUnknown.size()] == ' ';
}

// Example: "\\.\abc.sys" loses its ending and then its backslashes and dots, which leaves "abc". A
// name of nothing but dots and backslashes gives an empty string, so callers test for that before
// they build a key path.
std::string ServiceName(const std::string& driver) {
    std::string name =
        EndsWithNoCase(driver, ".sys") ? driver.substr(0, driver.size() - 4) : driver;
    std::string service;
    for (char c : name)
        if (c != '\\' && c != '.') service += c;
    return service;
}

std::string DeviceName(const std::string& driver) {
    return EndsWithNoCase(driver, ".sys") ? ServiceName(driver) + "Device" : ServiceName(driver);
}

std::uint32_t IoPortFromText(const std::string& ioBaseAddr) {
    const char* p = ioBaseAddr.c_str();
    while (vp::IsSpace(*p))
        ++p;
    // The prefix is skipped only when a digit follows it. A bare "0x" is read as the digit 0 and
    // so ends in the default.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
    if (HexDigit(*p) < 0) return kDefaultIoPort;
    unsigned long long value = 0;
    // Stops at the first character that is no digit and ignores the rest, so "300h" reads as
    // 0x300.
    for (; HexDigit(*p) >= 0; ++p) {
        value = value * 16 + static_cast<unsigned>(HexDigit(*p));
        // Tested after each digit, so value holds at most 36 bits here and cannot wrap, however
        // long the text is.
        if (value > 0xFFFFFFFFull) return kDefaultIoPort;
    }
    return value == 0 ? kDefaultIoPort : static_cast<std::uint32_t>(value);
}

std::uint32_t ResourceNumber(const std::string& text) {
    // Walks back from the end over the digits, so "DMA 1/5" gives 5. Without a final digit begin
    // stays at end, the loop below does not run and the result is 0.
    std::size_t end = text.size(), begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9')
        --begin;
    std::uint64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // A number too large for the registry's 32 bits counts as none; leaving at once also keeps
        // the sum from wrapping.
        if (value > 0xFFFFFFFFull) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

bool AddVxdToSystemIni(const std::string& driver) {
    if (!EndsWithNoCase(driver, ".VXD")) return false;
    // "\\.\abc.vxd" becomes "abc.vxd": unlike in ServiceName, the extension and inner dots stay.
    std::size_t skip = driver.find_first_not_of("\\.");
    const std::string v = skip == std::string::npos ? std::string() : driver.substr(skip);
    const std::string file = vp::ResolvePath(kSystemIni);

    // Read and changed under the file's lock, in one step: another program's keys written
    // meanwhile stay, and a file that cannot be read is left as it is.
    const bool written = vp::FileUpdate(file.c_str(), [&v](std::string& text, bool) {
        // Several device lines may stand in the section, so the line is placed by hand; the
        // profile functions know only the first key of a name. The other lines stay as they
        // are, byte for byte.
        std::vector<std::string> lines = vp::RawLines(text);
        // One CRLF anywhere in the file makes the added lines end in CRLF; a file without one, or
        // an empty file, gets LF.
        const std::string_view eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        // Index just behind the last non-blank line of the section, npos while the section has not
        // been found. With the lines "[386Enh]", "a=1", "" and "[x]" it ends as 2, so the new line
        // goes in before the blank one.
        std::size_t sectionEnd = std::string::npos;
        bool inSection = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string line(vp::LineSeen(lines[i]));
            std::string name;
            if (IsSectionHeader(line, &name)) {
                // The next header of whatever name ends the search, so only the first [386Enh]
                // section is looked at.
                if (inSection) break;
                inSection = vp::AsciiIEquals(name, kVxdSection);
                if (inSection) sectionEnd = i + 1;
                continue;
            }
            if (!inSection) continue;
            // Leaves before text is touched, so a driver that is already listed is not added
            // twice.
            if (IsDeviceLine(line, v)) return false;
            if (!Trimmed(line).empty()) sectionEnd = i + 1;
        }
        auto insert = [&](std::size_t at, const std::string& line) {
            // A last line without a line end would run together with the one appended behind it.
            if (at == lines.size()) vp::TerminateLastLine(lines, eol);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line + std::string(eol));
        };
        // A missing section is opened at the end of the file, and sectionEnd then points just
        // behind its header.
        if (sectionEnd == std::string::npos) {
            insert(lines.size(), std::string("[") + kVxdSection + "]");
            sectionEnd = lines.size();
        }
        insert(sectionEnd, "device=" + v);
        text.clear();
        for (const std::string& line : lines)
            text += line;
        return true;
    });
    // The buffer size is written only when the update above reported success.
    return written && vp::ProfileWriteString(kVxdSection, "VORNDMABUFFERSIZE", "512", file.c_str());
}

void CMainFrameModel::UpdateDriverRegistry() {
    const COsVersion& os = OsVersion();
    if (os.platform == 2) {
        bool stale = false;
        // A recorded driver is stale when no current board has both its name and its BoardID.
        for (const CStringPair& pair : m_registeredDrivers) {
            bool matched = false;
            for (const auto& board : m_boards)
                if (board->GetDeviceSystemDrv() == pair.m_strDriver &&
                    board->GetBoardID() == pair.m_strBoardID)
                    matched = true;
            if (!matched) stale = true;
        }
        if (stale && Message(kMsgRemoveOldBoards, Buttons::YesNo, Icon::Question) == Answer::Yes) {
            // Yes removes the service keys of all recorded drivers outside the Qbx72 boards, not
            // just the stale ones. Boards that are still present get theirs back from the
            // registration at the end.
            for (const CStringPair& pair : m_registeredDrivers)
                if (!pair.m_bQbx72) UnregisterBoardDriver(pair.m_strDriver);
        }
    }
    // A board that loading renumbered leaves its device key under the number it had; the key
    // is its own, so it goes without a question (the registration below writes the board's
    // key under its number now).
    if (os.platform == 2)
        for (const CStringPair& pair : m_registeredDrivers) {
            const std::string service = ServiceName(pair.m_strDriver);
            // Skips the names for which RegisterBoardDriver writes no keys, and boards whose
            // number is unknown or did not change.
            if (pair.m_bQbx72 || service.empty() || IsPlaceholderDriverName(pair.m_strDriver) ||
                pair.m_strStoredBoardID.empty() || pair.m_strStoredBoardID == pair.m_strBoardID)
                continue;
            // All deletions come before the first registration because numbers can shift into each
            // other: when board 2 becomes 1 and board 1 becomes 0 under one driver, key 1 is
            // deleted for the one and written again for the other.
            vp::RegDeleteKey(HKEY_LOCAL_MACHINE,
                             FormatMessage(kDeviceKeyFormat, {service, DeviceName(pair.m_strDriver),
                                                              pair.m_strStoredBoardID})
                                 .c_str(),
                             true);
        }
    // The new entries carry no stored BoardID, so the next save finds no old number to delete for
    // them.
    m_registeredDrivers.clear();
    for (const auto& board : m_boards) {
        m_registeredDrivers.push_back(
            {board->GetDeviceSystemDrv(), board->GetBoardID(), board->IsQbx72Board() != 0, {}});
        RegisterBoardDriver(*board);
    }
}

void CMainFrameModel::RegisterBoardDriver(const CBoardNode& board) {
    const COsVersion& os = OsVersion();
    if (os.platform == 1) {
        AddVxdToSystemIni(board.GetDeviceSystemDrv());
        return;
    }
    if (os.platform != 2 || board.IsQbx72Board()) return;

    // These texts end in no digit, so Dma0 and Irq0 become 0 for a board without an ADC
    // subsection.
    std::string dma = "n/a", irq = "n/a";
    if (board.GetCaps() && !board.GetCaps()->AdcSubSectionSupported.empty())
        m_devices.GetAdcResources(board.GetBoardID(), &dma, &irq);
    const std::string& driver = board.GetDeviceSystemDrv();
    const std::string service = ServiceName(driver);
    // Without a name the key paths would point at the Services key itself; a placeholder
    // names no driver at all.
    if (service.empty() || IsPlaceholderDriverName(driver) || board.GetBoardID().empty()) return;

    // One key object serves the three keys in turn and is closed before it is used again. A key
    // that cannot be created loses only its own values; the others are still tried.
    CRegistryKey key;
    if (key.Create(HKEY_LOCAL_MACHINE, FormatMessage(kServiceKeyFormat, {service}))) {
        for (const DwordValue& v : kServiceValues)
            key.SetDword(v.name, v.data);
        key.SetString("Group", kServiceGroup);
        key.Close();
    }
    if (key.Create(HKEY_LOCAL_MACHINE, FormatMessage(kParametersKeyFormat, {service}))) {
        for (const DwordValue& v : kParameterValues)
            key.SetDword(v.name, v.data);
        key.Close();
    }
    // Driver "abc.sys" with BoardID "0" gives the path Services\abc\Devices\abcDevice\0, so boards
    // that share a driver each have a key of their own.
    if (key.Create(HKEY_LOCAL_MACHINE, FormatMessage(kDeviceKeyFormat, {service, DeviceName(driver),
                                                                        board.GetBoardID()}))) {
        key.SetDword("BusNumber", 0);
        key.SetDword("BusSlot", 0);
        key.SetDword("Dma0", ResourceNumber(dma));
        key.SetDword("Irq0", ResourceNumber(irq));
        key.SetDword("IoPortRange0_low", IoPortFromText(board.GetIoBaseAddr()));
        key.Close();
    }
}

void CMainFrameModel::UnregisterBoardDriver(const std::string& driver) {
    if (OsVersion().platform != 2) return;
    const std::string service = ServiceName(driver);
    // The same tests as at registration; here an empty name would aim the deletion at the parent
    // of all services.
    if (service.empty() || IsPlaceholderDriverName(driver)) return;
    vp::RegDeleteKey(HKEY_LOCAL_MACHINE, FormatMessage(kServiceKeyFormat, {service}).c_str(), true);
}

} // namespace vcfg
