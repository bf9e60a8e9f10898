/*
 * Builds the in-memory model of one capabilities file. CBoardCaps::Read handles the fixed sections
 * Caps, Board and Driver first, then makes one section object for each entry of the five
 * sub-section lists. The key tables from the header are expanded here into reads, so each member's
 * name is also the key looked up in the file. Every section class stores its section name, reads
 * its table and applies the shared buffer rule.
 */
#include "caps.hpp"

#include "vorn/cfgtext.h"
#include "vornplat/text.h"

namespace vcfg {

// The reference is to one shared, changeable object. A change affects later CBoardCaps::Read
// calls; boards already read keep the driver entry chosen for them.
COsVersion& OsVersion() {
    static COsVersion version;
    return version;
}

namespace {

// Both macros need locals or parameters called path and section where they are used. Renaming a
// member changes the key that is read.
#define VCFG_READ_VALUE(key, def) ReadCapsValue(key, path, section, #key, def);
#define VCFG_READ_LIST(key) ReadCapsList(key, path, section, #key);

// An entry's label is the name of the section to read, so objects[i] belongs to names[i]. Objects
// of an earlier read are destroyed first.
template <class T> void ReadSections(std::vector<std::unique_ptr<T>>& objects,
                                     const CCapsList& names, const std::string& path) {
    objects.clear();
    for (const auto& name : names) {
        auto object = std::make_unique<T>();
        object->Read(path, name->m_label);
        objects.push_back(std::move(object));
    }
}

} // namespace

void CDeviceCaps::ReadBufferEntries(CCapsValue& support, CCapsValue& minBuffers,
                                    CCapsValue& maxBuffers, CCapsValue& minSize,
                                    CCapsValue& maxSize, const std::string& path,
                                    const std::string& section) {
    ReadCapsValue(support, path, section, "BufferSupport", "NO");
    // The "NO" default keeps support non-null here. "yes" passes, while any other text, such as
    // "1", is replaced by "NO".
    if (!vp::AsciiIEquals(support->m_value, "YES")) {
        support->m_value = "NO";
        // Clearing the limits matters when an object is read again: values from a former section
        // would otherwise remain.
        minBuffers.reset();
        maxBuffers.reset();
        minSize.reset();
        maxSize.reset();
        return;
    }
    ReadCapsValue(minBuffers, path, section, "MinBuffers", "1");
    ReadCapsValue(maxBuffers, path, section, "MaxBuffers", "-1");
    ReadCapsValue(minSize, path, section, "MinBufferSize", "1");
    ReadCapsValue(maxSize, path, section, "MaxBufferSize", "-1");
}

#define VCFG_BUFFER_ENTRIES                                                                     \
    ReadBufferEntries(BufferSupport, MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize, path, \
                      section)

int CAdcCaps::Read(const std::string& path, const std::string& section) {
    m_section = section;
    VCFG_ADC_CAPS(VCFG_READ_VALUE, VCFG_READ_LIST)
    VCFG_BUFFER_ENTRIES;
    VCFG_ADC_CAPS_TAIL(VCFG_READ_VALUE, VCFG_READ_LIST)
    return 1;
}

int CDacCaps::Read(const std::string& path, const std::string& section) {
    m_section = section;
    VCFG_DAC_CAPS(VCFG_READ_VALUE, VCFG_READ_LIST)
    VCFG_BUFFER_ENTRIES;
    return 1;
}

int CDioCaps::Read(const std::string& path, const std::string& section) {
    m_section = section;
    VCFG_DIO_CAPS(VCFG_READ_VALUE, VCFG_READ_LIST)
    VCFG_BUFFER_ENTRIES;
    return 1;
}

int CCtrCaps::Read(const std::string& path, const std::string& section) {
    m_section = section;
    VCFG_CTR_CAPS(VCFG_READ_VALUE, VCFG_READ_LIST)
    VCFG_BUFFER_ENTRIES;
    return 1;
}

int CBoardCaps::Read(const std::string& path) {
    // Leaving here changes no member, so an object used before keeps its former contents.
    if (!vorn::FileExists(path.c_str())) return 0;
    std::string section = "Caps";
    // The macros take the current value of section, so each reassignment below must come before
    // the keys of its section.
    VCFG_READ_VALUE(CapsVersionNumber, "Unknown")
    section = "Board";
    VCFG_READ_VALUE(Manufacturer, "Unknown")
    VCFG_READ_VALUE(ModelString, "Unknown")
    VCFG_READ_VALUE(MfgProductId, "Unknown")
    VCFG_READ_LIST(AdcSubSectionSupported)
    VCFG_READ_LIST(DacSubSectionSupported)
    VCFG_READ_LIST(DinSubSectionSupported)
    VCFG_READ_LIST(DotSubSectionSupported)
    VCFG_READ_LIST(CtrSubSectionSupported)
    VCFG_READ_VALUE(BaseAddressSelectMethod, "")
    VCFG_READ_VALUE(MinBaseAddress, "0x100")
    VCFG_READ_VALUE(MaxBaseAddress, "0x3F0")
    const bool plugAndPlay = vp::AsciiIEquals(BaseAddressSelectMethod->m_value, "Plug&Play");
    // BaseAddressSelectMethod can be dereferenced above because its default is "" and not nullptr.
    VCFG_READ_VALUE(DefaultIoAddress, plugAndPlay ? "Plug&Play" : "UnKnown")
    VCFG_READ_VALUE(NumIoLocs, "2")
    VCFG_READ_VALUE(BoardIdSupport, "No")
    VCFG_READ_VALUE(BoardVersionSupport, "No")
    section = "Driver";
    VCFG_READ_VALUE(DriverVersionNumber, "Unknown")
    VCFG_READ_VALUE(DevDrvName, "Unknown")

    const COsVersion& os = OsVersion();
    // A platform other than 1 or 2 takes none of the branches below and so ends with null.
    DeviceSystemDrv.reset();
    // Only minor separates the two keys: 4.0 reads DevSysDrvW95 and 4.10 reads DevSysDrvW98.
    if (os.platform == 1) {
        ReadCapsValue(DeviceSystemDrv, path, section,
                      os.minor != 0 ? "DevSysDrvW98" : "DevSysDrvW95", "VornDm32.VXD");
    } else if (os.platform == 2 && (os.major == 4 || os.major == 5)) {
        ReadCapsValue(DeviceSystemDrv, path, section,
                      os.major == 4 ? "DevSysDrvWNT4" : "DevSysDrvWNT5", "Unknown");
    } else if (os.platform == 2) {
        // For another NT major, such as 6, the entry exists but has no key and an empty value.
        DeviceSystemDrv = std::make_unique<CCapsEntry>();
        DeviceSystemDrv->m_section = section;
        DeviceSystemDrv->m_kind = CCapsEntry::kPlainValue;
    }
    VCFG_READ_VALUE(DriverVersionSupport, "No")

    ReadSections(m_adc, AdcSubSectionSupported, path);
    ReadSections(m_dac, DacSubSectionSupported, path);
    ReadSections(m_din, DinSubSectionSupported, path);
    ReadSections(m_dot, DotSubSectionSupported, path);
    ReadSections(m_ctr, CtrSubSectionSupported, path);
    return 1;
}

} // namespace vcfg
