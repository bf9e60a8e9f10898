// The LibreOffice process that Kurvo starts for its spreadsheet, and the UNO connection to it:
// a private user profile, a pipe of its own, and an end that leaves nothing behind.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include "calcbridge.hpp"
#include "process.hpp"

namespace kurvo::calc {

namespace uno = com::sun::star::uno;
using com::sun::star::sheet::XSpreadsheetDocument;
using uno::Reference;

class Office {
  public:
    // Starts soffice with the options and connects to it.
    static HResult Start(const CalcOptions& options, std::shared_ptr<Office>* office);
    Office(const Office&) = delete;
    Office& operator=(const Office&) = delete;
    ~Office();

    // The process runs and answers.
    bool Alive();
    // Closes the documents Kurvo opened and ends the process: asked to terminate, killed when
    // it does not within a few seconds; a profile made for it is removed. When the user keeps
    // other work open in it (termination refused), it is left running instead.
    void End();

    // A new spreadsheet document, its window hidden or not.
    Reference<XSpreadsheetDocument> NewDocument(bool hidden);
    // The documents Kurvo opened that are still open, oldest first.
    std::vector<Reference<XSpreadsheetDocument>> Documents();
    // Spreadsheet documents open in the process, Kurvo's or not.
    int CountSpreadsheets();

    pid_t Pid() const { return process_ ? process_->Pid() : 0; }
    bool Headless() const { return headless_; }
    // Application objects alive on this process.
    int applications = 0;

  private:
    Office() = default;
    // Connects to the started process over its pipe and takes its desktop; the process is
    // ended when it is no spreadsheet server or the connection fails.
    HResult Connect(const Reference<uno::XComponentContext>& local, const std::string& pipe,
                    bool restartable);
    // Waits for the process to accept on its pipe, starting it again (twice at most) when it
    // is restartable and exits asking for that; null when it ended or did not answer in time.
    Reference<com::sun::star::connection::XConnection>
    AwaitPipe(const Reference<uno::XComponentContext>& local, const std::string& pipe,
              bool restartable);
    bool Exited(int* status = nullptr);
    void WaitOrKill(int milliseconds);

    std::shared_ptr<OfficeProcess> process_;
    bool headless_ = false;
    Reference<com::sun::star::lang::XComponent> bridge_;
    Reference<uno::XComponentContext> context_;
    Reference<com::sun::star::frame::XDesktop2> desktop_;
    std::vector<Reference<XSpreadsheetDocument>> documents_;
};

// The process this program started and keeps for reuse (null when none): reused while it
// answers, started anew otherwise.
HResult RunningOffice(const CalcOptions& options, std::shared_ptr<Office>* office);
std::shared_ptr<Office> CurrentOffice();
// Ends the kept process and forgets it.
void EndOffice();
// Forgets a process that was ended through an application object.
void ForgetOffice(const std::shared_ptr<Office>& office);

} // namespace kurvo::calc
