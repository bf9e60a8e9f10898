// The window tests: GoogleTest with one QApplication on the offscreen platform.
#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#include "screenrules.hpp"

int main(int argc, char** argv) {
    // Headless also when the test list is asked for at build time.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    vorn::KeepWindowsOnScreen(kurvo::kScreenHold); // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
