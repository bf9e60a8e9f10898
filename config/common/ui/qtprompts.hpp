// The program's prompts: message boxes and file choosers as real windows.
#pragma once

#include "prompts.hpp"

class QWidget;

namespace vcfg {

class CQtPrompts : public CPrompts {
  public:
    // parent: the window that the boxes belong to (may be changed later).
    explicit CQtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    std::string ChooseFile(const CFileChooser& chooser) override;

  private:
    QWidget* m_parent;
};

} // namespace vcfg
