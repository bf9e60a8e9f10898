// Kurvo's windows on a screen of the size and scale factor that KURVO_TEST_SCREEN names
// ("800x600@2": an 800 by 600 screen at a scale factor of 2, which leaves 400 by 300 for the
// windows): the main window and every dialog open wholly on the screen, frame included, with
// their buttons in view, and what does not fit scrolls. CTest runs this program once for each
// screen of the table; the platform takes the screen before the program starts.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <clocale>
#include <functional>

#include "aboutdlg.hpp"
#include "captionsdlg.hpp"
#include "kurvodefs.hpp"
#include "legenddlg.hpp"
#include "logparamsdlg.hpp"
#include "mainbrdmenu.hpp"
#include "mainwindowtest.hpp"
#include "plotstyledlg.hpp"
#include "qtprompts.hpp"
#include "screenrules.hpp"
#include "scrollbody.hpp"
#include "selectchanneldlg.hpp"

namespace {

using namespace kurvo;

// Shows one of the windows over the main window, as the program shows it; the window lives as
// long as the holder.
struct Opening {
    CKurvoDlg& main;
    kt::ScriptedPrompts& prompts;
    std::unique_ptr<QWidget>& holder;
};
using Opener = std::function<QWidget*(const Opening& o)>;

QWidget* Keep(const Opening& o, QWidget* dialog) {
    o.holder.reset(dialog);
    dialog->show();
    return dialog;
}

const struct Window {
    const char* name;
    Opener open;
} kWindows[] = {
    {"MainWindow", [](const Opening& o) -> QWidget* { return &o.main; }},
    {"Captions",
     [](const Opening& o) -> QWidget* {
         auto* dlg = new CCaptionsDlg(&o.main.Panel());
         dlg->OnInitDialog();
         return Keep(o, dlg);
     }},
    {"LoggingParameters",
     [](const Opening& o) -> QWidget* {
         auto* dlg = new CLogParamsDlg(&o.main);
         dlg->OnInitDialog();
         return Keep(o, dlg);
     }},
    {"About", [](const Opening& o) -> QWidget* { return Keep(o, new CKurvoAboutDlg(&o.main)); }},
    {"Legend",
     [](const Opening& o) -> QWidget* {
         o.main.Panel().OnCmdMsg(ID_PLOT_SHOW_LEGEND);
         return o.main.Panel().Legend();
     }},
    {"Summary",
     [](const Opening& o) -> QWidget* {
         o.main.Menu()->OnCmdMsg(ID_FILE_SUMMARY); // the text, as the program puts it
         const std::string text = o.prompts.TakeTexts().at(0);
         return Keep(
             o,
             MakeMessageBox(text, kProgramName, Buttons::Ok, Icon::Information, &o.main).release());
     }},
    {"SelectChannel",
     [](const Opening& o) -> QWidget* {
         auto* dlg = new CSelectChannelDlg(&o.main.Panel());
         dlg->SetChannels(&o.main.Panel().Styles(), &o.main.CustomColors());
         dlg->OnInitDialog();
         return Keep(o, dlg);
     }},
    {"PlotStyle",
     [](const Opening& o) -> QWidget* {
         auto* dlg = new CPlotStyleDlg(&o.main.Panel());
         dlg->channel = 3;
         dlg->customColors = &o.main.CustomColors();
         dlg->OnInitDialog();
         return Keep(o, dlg);
     }},
};

void PrintTo(const Window& window, std::ostream* out) {
    *out << window.name;
}

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

class ScreenTest : public kt::MainWindowTest, public ::testing::WithParamInterface<Window> {};

TEST_P(ScreenTest, OpensWhollyOnTheScreen) {
    auto main = Open();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    std::unique_ptr<QWidget> holder;
    QWidget* window = GetParam().open({*main, prompts, holder});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect area = window->screen()->availableGeometry();
    // Framed, and held again with its frame after its first paint.
    kt::WaitFor(
        [&] {
            return window->frameGeometry() != window->geometry() &&
                   area.contains(window->frameGeometry());
        },
        5000);
    QTest::qWait(20);
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << Describe(window->frameGeometry()) << " on " << Describe(area);

    // Every button outside a scrolling body is in the window and on the screen.
    const QScrollArea* area2 = nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(window)) area2 = ScrollAreaOf(dialog);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || (area2 && area2->isAncestorOf(button))) continue;
        const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(inWindow))
            << button->text().toStdString() << " at " << Describe(inWindow);
        EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            << button->text().toStdString();
    }
    if (!area2) return;
    // A body that does not fit scrolls as far as it reaches: every control can be shown.
    const QWidget* body = area2->widget();
    const QSize view = area2->viewport()->size();
    EXPECT_GE(area2->horizontalScrollBar()->maximum(), body->width() - view.width());
    EXPECT_GE(area2->verticalScrollBar()->maximum(), body->height() - view.height());
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize room = vorn::RoomIn(area, frame);
    const QSize whole(body->width(), body->height() + window->height() - area2->height());
    if (whole.boundedTo(room) == whole) {
        EXPECT_GE(view.width(), body->width()) << "where it fits, it opens whole";
        EXPECT_GE(view.height(), body->height()) << "where it fits, it opens whole";
    }
    const int bar = area2->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area2);
    if (body->width() + bar <= room.width()) {
        EXPECT_EQ(area2->horizontalScrollBar()->maximum(), 0)
            << "room for the vertical bar beside the body";
    }
}

// The platform took the screen: its free area is the screen's size over the scale factor.
TEST(Screen, IsTheOneNamed) {
    int width = 1280, height = 1024;
    double scale = 1;
    if (const char* spec = std::getenv("KURVO_TEST_SCREEN"))
        std::sscanf(spec, "%dx%d@%lf", &width, &height, &scale);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.size(), QSize(int(width / scale), int(height / scale))) << Describe(area);
}

INSTANTIATE_TEST_SUITE_P(Kurvo, ScreenTest, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& param) {
                             return std::string(param.param.name);
                         });

} // namespace

// The screen of KURVO_TEST_SCREEN ("WIDTHxHEIGHT@SCALE"), set before the application starts.
int main(int argc, char** argv) {
    const char* spec = std::getenv("KURVO_TEST_SCREEN");
    int width = 1280, height = 1024;
    double scale = 1;
    if (spec && std::sscanf(spec, "%dx%d@%lf", &width, &height, &scale) < 2) return 2;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1,
                   "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    vorn::KeepWindowsOnScreen(kurvo::kScreenHold); // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
