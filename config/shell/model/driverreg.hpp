// Kernel-driver registration: the names derived from a kernel driver name, the registry
// entries of the NT service and its per-board device keys, and the system.ini entries of the
// Windows 9x family.
#pragma once

#include <cstdint>
#include <string>

namespace vcfg {

// A registered board: its kernel driver name and BoardID text, and whether it was a board of
// the 7200 series (which never gets service keys, so it is never unregistered either). A board
// that loading renumbered also keeps the BoardID its device key still stands under.
struct CStringPair {
    std::string m_strDriver;
    std::string m_strBoardID;
    bool m_bQbx72 = false;
    std::string m_strStoredBoardID;
};

inline constexpr const char* kServiceKeyFormat = "SYSTEM\\CurrentControlSet\\Services\\%s";
inline constexpr const char* kParametersKeyFormat =
    "SYSTEM\\CurrentControlSet\\Services\\%s\\Parameters";
inline constexpr const char* kDeviceKeyFormat =
    "SYSTEM\\CurrentControlSet\\Services\\%s\\Devices\\%s\\%s";

// True for the texts that stand where a capabilities file names no kernel driver ("Unknown",
// "UnKnown: No Capability file loaded", in any case), which name no service to register.
bool IsPlaceholderDriverName(const std::string& driver);

// D without a final ".sys" (any case), then without every backslash and dot.
std::string ServiceName(const std::string& driver);
// The service name, followed by "Device" when D ends in ".sys".
std::string DeviceName(const std::string& driver);
// IoPortRange0_low: the address read as hexadecimal with an optional "0x" prefix; 0x200 when
// the text is empty, does not start with a hexadecimal number, reads as 0 or does not fit.
std::uint32_t IoPortFromText(const std::string& ioBaseAddr);
// Dma0 and Irq0: the decimal number that ends a DMA channel or interrupt level text
// ("IRQ10" 10, "5" 5); 0 when it ends in no digit ("n/a").
std::uint32_t ResourceNumber(const std::string& text);

// Windows 9x: puts device=V into [386Enh] of system.ini in the Windows directory (V: driver
// without its leading backslashes and dots) unless a device line already names V, and sets
// VORNDMABUFFERSIZE=512. Only for a driver ending in ".VXD" (any case); true when written.
bool AddVxdToSystemIni(const std::string& driver);

} // namespace vcfg
