// Kurvo: the plotting and logging program.
#include <QApplication>
#include <QIcon>
#include <clocale>

#include "kurvoapp.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kurvo");
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kurvo.png")));
    // Numbers in files and the registry are written in the C locale, whatever Qt chose.
    std::setlocale(LC_NUMERIC, "C");
    CKurvoApp kurvo;
    kurvo.InitInstance();
    return kurvo.ExitCode();
}
