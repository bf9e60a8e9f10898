// The application: installs the prompts and runs the main window modally; the program ends
// with it.
#pragma once

class CKurvoApp {
  public:
    // Returns false, so that the program ends when the main window closes.
    bool InitInstance();
    int ExitCode() const { return exitCode_; }

  private:
    int exitCode_ = 0;
};
