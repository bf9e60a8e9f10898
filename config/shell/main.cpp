// vornconfig: the configuration utility of the Vorn data-acquisition boards.
#include <QApplication>
#include <QIcon>
#include <QStringList>

#include <clocale>

#include "configqtprompts.hpp"
#include "mainframe.hpp"
#include "vornconfigapp.hpp"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VornConfig"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vornconfig.png")));
    // Numbers in the configuration files are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");

    vcfg::CQtPrompts prompts;
    vcfg::CPromptsScope installed(&prompts);
    vcfg::CVornConfigApp app;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!app.InitInstance(args)) return 1;
    prompts.SetParent(app.m_pMainFrame);
    return QApplication::exec();
}
