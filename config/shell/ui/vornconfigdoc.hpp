// The document: no data of its own. It carries the framework's entry points of a document
// (new, open, save, save as, the save prompt) and hands them to the main frame, which holds
// the configuration.
#pragma once

#include <string>

namespace vcfg {

class CVornConfigDoc {
  public:
    CVornConfigDoc();
    virtual ~CVornConfigDoc();
    CVornConfigDoc(const CVornConfigDoc&) = delete;
    CVornConfigDoc& operator=(const CVornConfigDoc&) = delete;

    bool OnNewDocument() { return true; }
    // Opens path into the frame; false (with a message) when the file cannot be opened.
    bool OnOpenDocument(const std::string& path);
    // The save prompt: false when the program and the file are to stay as they are.
    bool SaveModified();
    void OnFileSave();
    void OnFileSaveAs();
};

} // namespace vcfg
