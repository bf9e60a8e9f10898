// An automation client: the creation of a server's application object by its programmatic
// identifier. A registered server wins (tests register one that keeps the object model in
// memory); otherwise the built-in servers answer: "Excel.Application" is LibreOffice Calc,
// driven through the spreadsheet bridge library where LibreOffice is installed
// (calcbridge.hpp). Objects, values and results are those of dispatch.hpp.
#pragma once

#include <functional>
#include <string>

#include "dispatch.hpp"

namespace kurvo {

using AutomationFactory = std::function<DispatchPtr()>;
void RegisterAutomationServer(const std::string& progId, AutomationFactory factory);
void UnregisterAutomationServer(const std::string& progId);
// The application object of the server named progId; kCoEClassString when none is known.
HResult CreateObject(const std::string& progId, DispatchPtr* object);

} // namespace kurvo
