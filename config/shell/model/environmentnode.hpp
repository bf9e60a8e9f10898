// The [Environment] section of an environment file in memory: three keys, each with its
// committed value, the value the Board Configurations dialog edits, and its tree text.
#pragma once

#include <array>
#include <string>

#include "configtext.hpp"

namespace vcfg {

struct CIniSection;

class CEnvironmentNode {
  public:
    enum Key { kEnvString, kBoardIniFile, kAutoLoad, kKeyCount };
    static const char* KeyName(Key key);

    CEnvironmentNode();
    virtual ~CEnvironmentNode() = default;

    // 1 when file exists and was read, 0 when it does not exist; defaults fill missing keys
    // either way. Stores file and section and clears the changed flag.
    int Read(const std::string& file, const std::string& section);
    // Writes the three keys into the section of the file: 0 without writing when the section
    // or the file name is empty, or when a write failed; else 1 (and the changed flag is
    // cleared).
    int Write();
    // The section as Write writes it, added to out: 0 when the section or the file name is
    // empty (nothing added) or a value cannot stand in the file (it holds a line break; the
    // other keys are added), else 1.
    int Collect(CIniSection* out) const;

    // Committed values: a different text (exact comparison) replaces the value, sets the
    // changed flag and resets the edited value and tree text. Return 1.
    int SetEnvString(const std::string& text) { return SetCommitted(kEnvString, text); }
    int SetBoardIniFile(const std::string& text) { return SetCommitted(kBoardIniFile, text); }
    int SetAutoLoad(const std::string& text) { return SetCommitted(kAutoLoad, text); }

    // Edited values; each returns the new tree text.
    std::string SetEditedEnvString(const std::string& t) { return SetEdited(kEnvString, t); }
    std::string SetEditedBoardIniFile(const std::string& t) { return SetEdited(kBoardIniFile, t); }
    std::string SetEditedAutoLoad(const std::string& t) { return SetEdited(kAutoLoad, t); }
    const std::string& GetEditedEnvString() const { return m_edited[kEnvString]; }
    const std::string& GetEditedBoardIniFile() const { return m_edited[kBoardIniFile]; }
    const std::string& GetEditedAutoLoad() const { return m_edited[kAutoLoad]; }
    const std::string& GetEnvStringText() const { return m_text[kEnvString]; }
    const std::string& GetBoardIniFileText() const { return m_text[kBoardIniFile]; }
    const std::string& GetAutoLoadText() const { return m_text[kAutoLoad]; }

    const std::string& GetEnvString() const { return m_committed[kEnvString]; }
    const std::string& GetBoardIniFile() const { return m_committed[kBoardIniFile]; }
    const std::string& GetAutoLoad() const { return m_committed[kAutoLoad]; }

    const std::string& Committed(Key key) const { return m_committed[key]; }
    const std::string& Edited(Key key) const { return m_edited[key]; }
    const std::string& Text(Key key) const { return m_text[key]; }
    std::string SetEdited(Key key, const std::string& text);

    // A new, untitled configuration.
    void Reset();
    // Edited values and tree texts rebuilt from the committed values.
    void RevertEdits();
    // Edited values that differ become committed and set the changed flag.
    void CommitEdits();
    int SetFileName(const std::string& path) {
        m_fileName = path;
        return 1;
    }

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetSectionName() const { return m_sectionName; }
    int IsChanged() const { return m_bChanged; }
    void SetChanged(int changed) { m_bChanged = changed; }

    // The Board Configurations dialog's items: the branch, then one per key.
    TreeItemHandle m_hEnvironmentItem = nullptr;
    std::array<TreeItemHandle, kKeyCount> m_hKeyItems{};

  private:
    int SetCommitted(Key key, const std::string& text);
    void SetAll(Key key, const std::string& text);

    int m_bChanged = 0;
    std::array<std::string, kKeyCount> m_committed, m_edited, m_text;
    std::string m_fileName;
    std::string m_sectionName;
};

} // namespace vcfg
