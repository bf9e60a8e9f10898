#include "office.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XContentEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/bootstrap.hxx>

#include "unohelp.hpp"

namespace kurvo::calc {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(90); // a first start sets up the profile
constexpr int kEndMilliseconds = 10000;
constexpr int kExitRestart = 81; // the office asks to be started again

std::string DirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

rtl::OUString FileUrl(const std::string& path) {
    rtl::OUString url;
    osl::FileBase::getFileURLFromSystemPath(ToOUString(path), url);
    return url;
}

// The component context of this process: the UNO runtime's own types and services, and the
// office's types, so that calls can be carried to the office. Made once and kept.
Reference<uno::XComponentContext> LocalContext() {
    static std::once_flag once;
    static Reference<uno::XComponentContext>* context = nullptr;
    std::call_once(once, [] {
        // The runtime libraries live in the office's program folder, beside its type files.
        std::string dir;
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&rtl_uString_new), &info) && info.dli_fname) {
            char real[PATH_MAX];
            if (::realpath(info.dli_fname, real)) dir = DirOf(real);
        }
        Reference<uno::XComponentContext> made;
        try {
            if (!dir.empty() && IsFile(dir + "/types/offapi.rdb"))
                rtl::Bootstrap::set("URE_MORE_TYPES", FileUrl(dir + "/types/offapi.rdb"));
            made = !dir.empty() && IsFile(dir + "/unorc")
                       ? cppu::defaultBootstrap_InitialComponentContext(FileUrl(dir + "/unorc"))
                       : cppu::defaultBootstrap_InitialComponentContext();
        } catch (const uno::Exception&) {
        }
        // Never released: the runtime may be gone before static destructors run.
        if (made.is()) context = new Reference<uno::XComponentContext>(made);
    });
    return context ? *context : Reference<uno::XComponentContext>();
}

// A fresh folder for a private profile or temporary files, readable only by the user.
std::string MakeFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kurvo-calc-XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern : "";
}

// The office program itself beside the launcher script: started directly it can be bound to
// this process, which the launcher's own child could not. Empty when it is not there.
std::string OfficeBinary(const std::string& program) {
    char real[PATH_MAX];
    if (!::realpath(program.c_str(), real)) return "";
    const std::string binary = DirOf(real) + "/soffice.bin";
    return IsFile(binary) && ::access(binary.c_str(), X_OK) == 0 ? binary : "";
}

struct Running {
    std::mutex mutex;
    std::shared_ptr<Office> office;
};
Running& TheRunning() {
    static auto* running = new Running; // outlives every static destructor
    return *running;
}

// The bridge writes to Calc over a local socket; when Calc dies in the middle of a call, that
// write must fail as a closed connection (the next call reports a closed document), not end this
// process by SIGPIPE. A handler the program installed itself is left alone.
void IgnoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO) != 0)
            return;
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, nullptr);
    });
}

// The command line and folders of an office of its own: a private profile unless one is given,
// a folder of its own for its temporary files (in the profile made for it), both removed once it
// has ended, and a pipe named for this process. False when a folder cannot be made.
bool PlanProcess(const CalcOptions& options, OfficeProcess::Options* run, std::string* pipe) {
    std::string profile = options.profile;
    if (profile.empty()) {
        profile = MakeFolder();
        if (profile.empty()) return false;
        run->folders.push_back(profile);
        run->tmp = profile + "/tmp";
    } else {
        run->tmp = MakeFolder();
        if (run->tmp.empty()) return false;
        run->folders.push_back(run->tmp);
    }
    static std::atomic<int> serial{0};
    *pipe = "kurvo_calc_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    // An office that did not end by itself leaves the socket of its pipe behind.
    run->socket = "/tmp/OSL_PIPE_" + std::to_string(::getuid()) + "_" + *pipe;
    run->args = {options.program,
                 "-env:UserInstallation=" + ToUtf8(FileUrl(profile)),
                 "--norestore",
                 "--nologo",
                 "--nodefault",
                 "--nolockcheck",
                 "--accept=pipe,name=" + *pipe + ";urp;"};
    // A headless Calc has no user to be left to: it is bound to this process and ends with it
    // also when the process crashes or is killed. It is started without the launcher, and
    // started again when it exits asking for that (it does so once with a new profile).
    const std::string binary = options.headless ? OfficeBinary(options.program) : "";
    if (!binary.empty()) run->args[0] = binary;
    if (options.headless) run->args.insert(run->args.begin() + 2, {"--headless", "--invisible"});
    run->bound = !binary.empty();
    run->headless = options.headless;
    return true;
}

} // namespace

HResult Office::Start(const CalcOptions& options, std::shared_ptr<Office>* result) {
    result->reset();
    IgnoreBrokenPipes();
    const Reference<uno::XComponentContext> local = LocalContext();
    if (!local.is() || options.program.empty()) return kCoEClassString;

    std::shared_ptr<Office> office(new Office);
    OfficeProcess::Options run;
    std::string pipe;
    if (!PlanProcess(options, &run, &pipe)) return kCoEServerExecFailure;
    const bool restartable = run.bound;
    office->headless_ = options.headless;
    office->process_ = OfficeProcess::Start(std::move(run));
    const HResult hr = office->Connect(local, pipe, restartable);
    if (Failed(hr)) return hr;
    *result = std::move(office);
    return kSOk;
}

HResult Office::Connect(const Reference<uno::XComponentContext>& local, const std::string& pipe,
                        bool restartable) {
    try {
        const Reference<connection::XConnection> link = AwaitPipe(local, pipe, restartable);
        if (!link.is()) return kCoEServerExecFailure;
        const Reference<bridge::XBridge> urp = bridge::BridgeFactory::create(local)->createBridge(
            rtl::OUString(), "urp", link, nullptr);
        bridge_.set(urp, UNO_QUERY_THROW);
        context_.set(urp->getInstance("StarOffice.ComponentContext"), UNO_QUERY_THROW);
        desktop_ = frame::Desktop::create(context_);
        // An office without its spreadsheet part is no spreadsheet server.
        const Reference<container::XContentEnumerationAccess> services(
            context_->getServiceManager(), UNO_QUERY_THROW);
        const Reference<container::XEnumeration> calc =
            services->createContentEnumeration("com.sun.star.sheet.SpreadsheetDocument");
        if (!calc.is() || !calc->hasMoreElements()) {
            End();
            return kCoEClassString;
        }
    } catch (const uno::Exception&) {
        End();
        return kCoEServerExecFailure;
    }
    return kSOk;
}

Reference<connection::XConnection> Office::AwaitPipe(const Reference<uno::XComponentContext>& local,
                                                     const std::string& pipe, bool restartable) {
    const Reference<connection::XConnector> connector = connection::Connector::create(local);
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    int launches = 1;
    Reference<connection::XConnection> link;
    while (!link.is()) {
        try {
            link = connector->connect(ToOUString("pipe,name=" + pipe));
        } catch (const connection::NoConnectException&) {
            int status = 0;
            const bool exited = Exited(&status);
            const bool again = exited && restartable && launches < 3 && WIFEXITED(status) &&
                               WEXITSTATUS(status) == kExitRestart;
            if (again) {
                ++launches;
                if (!process_->Restart()) return {};
            } else if (exited || std::chrono::steady_clock::now() > deadline) {
                WaitOrKill(0);
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    return link;
}

Office::~Office() {
    // Ended or left to the user before; only the profile of a process that is gone goes.
    if (process_ && process_->Ended()) process_->RemoveLeftovers();
}

bool Office::Exited(int* status) {
    return !process_ || process_->Ended(status);
}

bool Office::Alive() {
    if (Exited()) return false;
    try {
        desktop_->getCurrentComponent();
        return true;
    } catch (const uno::Exception&) {
        return false;
    }
}

void Office::WaitOrKill(int milliseconds) {
    if (process_ && !process_->WaitEnd(milliseconds)) process_->Kill();
}

void Office::End() {
    if (!Exited()) {
        bool terminated = true;
        try {
            for (const Reference<XSpreadsheetDocument>& doc : documents_) {
                const Reference<util::XCloseable> closeable(doc, UNO_QUERY);
                try {
                    if (closeable.is()) closeable->close(true);
                } catch (const uno::Exception&) {
                }
            }
            if (desktop_.is()) terminated = desktop_->terminate();
        } catch (const lang::DisposedException&) {
            // the process is ending already
        } catch (const uno::Exception&) {
        }
        if (!terminated) {
            // Someone works in it: it stays, only without us.
            documents_.clear();
            return;
        }
        try {
            if (bridge_.is()) bridge_->dispose();
        } catch (const uno::Exception&) {
        }
        WaitOrKill(kEndMilliseconds);
    }
    documents_.clear();
    if (process_) process_->RemoveLeftovers();
}

Reference<XSpreadsheetDocument> Office::NewDocument(bool hidden) {
    uno::Sequence<beans::PropertyValue> args(1);
    args.getArray()[0].Name = "Hidden";
    args.getArray()[0].Value <<= hidden;
    Reference<XSpreadsheetDocument> doc(
        desktop_->loadComponentFromURL("private:factory/scalc", "_blank", 0, args),
        UNO_QUERY_THROW);
    documents_.push_back(doc);
    return doc;
}

std::vector<Reference<XSpreadsheetDocument>> Office::Documents() {
    // A closed document no longer answers (as a model); it is forgotten.
    std::vector<Reference<XSpreadsheetDocument>> open;
    for (const Reference<XSpreadsheetDocument>& doc : documents_) {
        try {
            Reference<frame::XModel>(doc, UNO_QUERY_THROW)->getURL();
            open.push_back(doc);
        } catch (const uno::Exception&) {
        }
    }
    documents_ = open;
    return open;
}

int Office::CountSpreadsheets() {
    int n = 0;
    const Reference<container::XEnumeration> all = desktop_->getComponents()->createEnumeration();
    while (all->hasMoreElements()) {
        try {
            const Reference<XSpreadsheetDocument> doc(all->nextElement(), UNO_QUERY);
            if (doc.is()) ++n;
        } catch (const lang::DisposedException&) {
            // closed while being listed
        }
    }
    return n;
}

HResult RunningOffice(const CalcOptions& options, std::shared_ptr<Office>* office) {
    std::shared_ptr<Office> old;
    {
        std::lock_guard lock(TheRunning().mutex);
        if (TheRunning().office && TheRunning().office->Alive()) {
            *office = TheRunning().office;
            return kSOk;
        }
        old = std::move(TheRunning().office);
    }
    if (old) old->End(); // gone or no longer answering
    std::shared_ptr<Office> started;
    const HResult hr = Office::Start(options, &started);
    if (Failed(hr)) return hr;
    std::lock_guard lock(TheRunning().mutex);
    TheRunning().office = started;
    *office = std::move(started);
    return kSOk;
}

std::shared_ptr<Office> CurrentOffice() {
    std::lock_guard lock(TheRunning().mutex);
    return TheRunning().office;
}

void EndOffice() {
    std::shared_ptr<Office> office;
    {
        std::lock_guard lock(TheRunning().mutex);
        office = std::move(TheRunning().office);
    }
    if (office) office->End();
}

void ForgetOffice(const std::shared_ptr<Office>& office) {
    std::lock_guard lock(TheRunning().mutex);
    if (TheRunning().office == office) TheRunning().office.reset();
}

} // namespace kurvo::calc
