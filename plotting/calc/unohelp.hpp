// What the bridge's files share about UNO: texts between the program (UTF-8) and UNO (UTF-16),
// UNO errors turned into automation errors, and a document's window.
#pragma once

#include <new>
#include <string>

#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <rtl/ustring.hxx>

#include "dispatch.hpp"

// The UNO modules the bridge speaks to, by their last names.
namespace com::sun::star {
namespace awt {}
namespace beans {}
namespace bridge {}
namespace connection {}
namespace sheet {}
namespace table {}
namespace util {}
} // namespace com::sun::star

namespace kurvo::calc {

namespace awt = com::sun::star::awt;
namespace beans = com::sun::star::beans;
namespace bridge = com::sun::star::bridge;
namespace connection = com::sun::star::connection;
namespace container = com::sun::star::container;
namespace frame = com::sun::star::frame;
namespace lang = com::sun::star::lang;
namespace sheet = com::sun::star::sheet;
namespace table = com::sun::star::table;
namespace uno = com::sun::star::uno;
namespace util = com::sun::star::util;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

constexpr HResult kEOutOfMemory = HResult(0x8007000Eu);

inline rtl::OUString ToOUString(const std::string& s) {
    return s.empty() ? rtl::OUString()
                     : rtl::OUString(s.data(), sal_Int32(s.size()), RTL_TEXTENCODING_UTF8);
}

inline std::string ToUtf8(const rtl::OUString& s) {
    const rtl::OString u = rtl::OUStringToOString(s, RTL_TEXTENCODING_UTF8);
    return std::string(u.getStr(), std::size_t(u.getLength()));
}

// Runs f, which returns an HResult; no exception leaves. A process or connection that is gone
// answers as a disconnected server, everything else Calc refuses as an exception of the server.
template <class F> HResult Guarded(F&& f) noexcept {
    try {
        return f();
    } catch (const lang::DisposedException&) {
        return kRpcEDisconnected;
    } catch (const lang::IndexOutOfBoundsException&) {
        return kDispEBadIndex;
    } catch (const container::NoSuchElementException&) {
        return kDispEBadIndex;
    } catch (const uno::Exception&) {
        return kDispEException;
    } catch (const std::bad_alloc&) {
        return kEOutOfMemory;
    } catch (...) {
        return kDispEException;
    }
}

// The frame that shows a document; null when it has none.
inline Reference<frame::XFrame> FrameOf(const Reference<uno::XInterface>& document) {
    const Reference<frame::XModel> model(document, UNO_QUERY_THROW);
    const Reference<frame::XController> controller = model->getCurrentController();
    return controller.is() ? controller->getFrame() : Reference<frame::XFrame>();
}

} // namespace kurvo::calc
