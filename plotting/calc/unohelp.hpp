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

#include "automation.hpp"

namespace kurvo::calc {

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
    } catch (const com::sun::star::lang::DisposedException&) {
        return kRpcEDisconnected;
    } catch (const com::sun::star::lang::IndexOutOfBoundsException&) {
        return kDispEBadIndex;
    } catch (const com::sun::star::container::NoSuchElementException&) {
        return kDispEBadIndex;
    } catch (const com::sun::star::uno::Exception&) {
        return kDispEException;
    } catch (const std::bad_alloc&) {
        return kEOutOfMemory;
    } catch (...) {
        return kDispEException;
    }
}

// The frame that shows a document; null when it has none.
inline com::sun::star::uno::Reference<com::sun::star::frame::XFrame>
FrameOf(const com::sun::star::uno::Reference<com::sun::star::uno::XInterface>& document) {
    const com::sun::star::uno::Reference<com::sun::star::frame::XModel> model(
        document, com::sun::star::uno::UNO_QUERY_THROW);
    const auto controller = model->getCurrentController();
    return controller.is() ? controller->getFrame()
                           : com::sun::star::uno::Reference<com::sun::star::frame::XFrame>();
}

} // namespace kurvo::calc
