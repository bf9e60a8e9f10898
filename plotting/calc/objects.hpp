// The six objects of the "Excel.Application" server, each carried out on a Calc document:
// application, workbooks, workbook, worksheets, worksheet and range. Every member is found in
// its object's table by dispatch id; a UNO error becomes an automation error, never an
// exception for the caller.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "office.hpp"

namespace kurvo::calc {

// What the objects of one application share: the office process and the application's
// settings. The last object to go decides whether Calc ends (UserControl false) or stays.
struct AppState {
    explicit AppState(std::shared_ptr<Office> o);
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    std::shared_ptr<Office> office;
    bool visible = false;
    bool userControl = false;
    std::optional<std::string> caption;
    int sheetsInNewWorkbook = 0; // 0: as Calc makes a new document
};

// The application object of a new application on the office.
DispatchPtr NewApplication(std::shared_ptr<Office> office);

} // namespace kurvo::calc
