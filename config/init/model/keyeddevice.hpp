// The operations every kind of logical device has, made from its key table: reading and
// writing its section, commit and revert. D is the kind's class, whose static Keys() gives the
// table, C its capabilities class, Base the layer of logicaldevice.hpp it builds on.
#pragma once

#include <span>
#include <string>

#include "devicekeyops.hpp"

namespace vcfg {

template <class D, class C, class Base> class CKeyedDevice : public Base {
  public:
    // Reads the device's settings from section of file with caps (null: capabilities that
    // offer nothing); a value that fails its test keeps the setting. 1.
    int ReadSection(const C* caps, const std::string& file, const std::string& section) {
        ReadKeys<D, C>(Self(), CapsOr(caps), file, section, D::Keys());
        return 1;
    }
    // Writes the committed values as section of file; 0 without writing when either name is
    // empty, else 1.
    int WriteSection(const std::string& file, const std::string& section) const {
        if (file.empty() || section.empty()) return 0;
        return WriteIniSection(file, CollectSection(section));
    }
    // Working values become committed, or committed values working; 1.
    int Commit() {
        CopyKeys<D, C>(Self(), D::Keys(), true);
        return 1;
    }
    int Revert() {
        CopyKeys<D, C>(Self(), D::Keys(), false);
        return 1;
    }

    // The section as it would be written.
    CIniSection CollectSection(const std::string& section) const {
        CIniSection out{section, {}};
        CollectKeys<D, C>(Self(), D::Keys(), out);
        return out;
    }

    // The device's capabilities section (an empty one when it was made without).
    const C* m_pCaps;

  protected:
    explicit CKeyedDevice(const C* caps) : Base(CapsOr(caps).m_section), m_pCaps(&CapsOr(caps)) {}

    // Every setting of the table at its default; the most derived constructor calls it, once
    // its own members stand.
    void ApplyKeyDefaults() { ApplyDefaults<D, C>(Self(), *m_pCaps, D::Keys()); }

    // The capabilities a list reader is given, or the device's own when given none.
    const C& CapsOrOwn(const C* caps) const { return caps ? *caps : *m_pCaps; }

  private:
    D& Self() { return static_cast<D&>(*this); }
    const D& Self() const { return static_cast<const D&>(*this); }
};

} // namespace vcfg
