/*
 * Shows the choice kept in choice_ as menus and turns menu commands into changes of that choice.
 * BuildMenu has to run first, since it creates the bar and menus that the refresh methods use; it
 * ends by restoring the previous choice. From then on an id passes through OnCmdMsg and kCommands
 * to its handler. A handler that changes the choice updates choice_, refreshes marks and enabled
 * states, and posts a reopen reason to the owner. Items are looked up by id in actions_, so that
 * map has to follow the contents of the menus.
 */
#include "brdmenu.hpp"

#include <QMenu>
#include <QMenuBar>

#include "boardmodels.hpp"
#include "commandmap.hpp"
#include "kurvodefs.hpp"
#include "prompts.hpp"
#include "resizabledlg.hpp"

using namespace kurvo;

namespace {

// Panel 2 offers no item for type 1.
constexpr int kPanel2Types[] = {0, 2, 3, 4};

// A range row hands the id on, so its handler can subtract the first id of the range to get the
// board number or panel type.
constexpr CommandRoute<CBrdMenu> kCommands[] = {
    {ID_FILE_OPEN, &CBrdMenu::OnFileOpen},
    {ID_FILE_SUMMARY, &CBrdMenu::OnSummary},
    {ID_FILE_RELOAD, &CBrdMenu::OnReload},
    {ID_FILE_EXIT, &CBrdMenu::OnExit},
    {ID_BOARD_FIRST, ID_BOARD_LAST, &CBrdMenu::OnBoard},
    {ID_PANEL1_FIRST, ID_PANEL1_LAST, &CBrdMenu::OnPanel1},
    {ID_PANEL2_FIRST, ID_PANEL2_LAST, &CBrdMenu::OnPanel2},
};

} // namespace

CBrdMenu::CBrdMenu(QObject* parent) : QObject(parent), choice_(std::make_unique<BoardChoice>()) {}

CBrdMenu::~CBrdMenu() = default; // the choice frees this copy's board

// The id is kept in two places: in the action's data, which CKurvoDlg reads when the bar reports a
// click, and in actions_, which Action searches. Adding an id again replaces its entry in the map.
QAction* CBrdMenu::AddItem(QMenu* menu, const QString& text, int id, bool checkable) {
    QAction* a = menu->addAction(text);
    a->setData(id);
    a->setCheckable(checkable);
    actions_[id] = a;
    return a;
}

QAction* CBrdMenu::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* CBrdMenu::TopMenu(int position) const {
    if (!bar_ || position < 0 || position >= bar_->actions().size()) return nullptr;
    return bar_->actions()[position]->menu();
}

void CBrdMenu::BuildMenu(CResizableDlg* owner, bool panels) {
    owner_ = owner;
    choice_->SetPanels(panels);
    bar_ = new QMenuBar(owner);
    file_ = bar_->addMenu("&File");
    AddItem(file_, "&Open...", ID_FILE_OPEN);
    AddItem(file_, "&Reload", ID_FILE_RELOAD);
    file_->addSeparator();
    AddItem(file_, "&Summary", ID_FILE_SUMMARY);
    file_->addSeparator();
    AddItem(file_, "E&xit", ID_FILE_EXIT);
    board_ = bar_->addMenu("&Board");
    board_->menuAction()->setEnabled(false);
    // EnableMenus and DisableMenus walk this many positions from the left, here File and Board,
    // and leave a menu standing behind them on the bar alone.
    managedMenus_ = 2;
    if (panels) {
        panel1_ = bar_->addMenu("Panel &1");
        for (int type = 0; type <= 4; ++type)
            AddItem(panel1_, PanelTypeName(type), ID_PANEL1_FIRST + type, true);
        panel2_ = bar_->addMenu("Panel &2");
        for (int type : kPanel2Types)
            AddItem(panel2_, PanelTypeName(type), ID_PANEL2_FIRST + type, true);
        panel1_->menuAction()->setEnabled(false);
        panel2_->menuAction()->setEnabled(false);
        managedMenus_ = 4;
    }
    owner->SetMenuBar(bar_);
    // Comes last because restoring the choice fills the Board menu and updates the panel menus,
    // which must exist by then.
    OpenPreviousCon();
}

void CBrdMenu::EnableMenus() {
    for (int p = 0; p < managedMenus_; ++p)
        if (QMenu* m = TopMenu(p)) m->menuAction()->setEnabled(true);
}

void CBrdMenu::DisableMenus() {
    for (int p = 0; p < managedMenus_; ++p)
        if (QMenu* m = TopMenu(p)) m->menuAction()->setEnabled(false);
}

// A path that cannot be opened gives a message but does not end the restore. What counts is
// haveFile: without it the Board and Panel menus are disabled and the answer is 0.
int CBrdMenu::OpenPreviousCon() {
    const BoardChoice::Restored restored = choice_->OpenPreviousCon();
    if (!restored.unopenablePath.empty()) {
        // During start-up this runs inside BuildMenu, before DoModal shows the window, so the
        // owner is shown first to stand behind the message.
        if (owner_) owner_->show();
        Message("Cannot open previous Con file:\n" + restored.unopenablePath);
    }
    if (!restored.haveFile) {
        board_->menuAction()->setEnabled(false);
        if (panel1_) panel1_->menuAction()->setEnabled(false);
        if (panel2_) panel2_->menuAction()->setEnabled(false);
        return 0;
    }
    FillBoardMenu();
    SelectBoard();
    if (choice_->Panels()) {
        UpdatePanel1Menu();
        UpdatePanel2Menu();
    }
    return 1;
}

void CBrdMenu::FillBoardMenu() {
    // The map entries go before clear(), which deletes the actions the menu owns; an entry left
    // behind would let Action return a dangling pointer.
    for (QAction* a : board_->actions())
        actions_.erase(a->data().toInt());
    board_->clear();
    const auto& names = choice_->BoardNames();
    // The board number is both the index into the names and the offset of the id. With boards 0
    // and 2 listed, the items get ID_BOARD_FIRST and ID_BOARD_FIRST + 2, and no item has the id
    // between.
    for (int n : choice_->ListedBoards())
        AddItem(board_, QString::fromStdString(BoardText(n, names[std::size_t(n)])),
                ID_BOARD_FIRST + n, true);
    board_->menuAction()->setEnabled(!choice_->ListedBoards().empty());
}

// Qt toggles a checkable item on each click, so clicking the marked one would clear it; setting
// the whole range again restores a single mark. Ids without an item are skipped, which lets Panel
// 2 pass its full range.
void CBrdMenu::RadioCheck(int first, int last, int id) {
    for (int i = first; i <= last; ++i)
        if (QAction* a = Action(i)) a->setChecked(i == id);
}

void CBrdMenu::SelectBoard() {
    if (choice_->ListedBoards().empty()) {
        board_->menuAction()->setEnabled(false);
        if (panel1_) panel1_->menuAction()->setEnabled(false);
        if (panel2_) panel2_->menuAction()->setEnabled(false);
        return;
    }
    // With a negative board number the marks stay as they are.
    if (choice_->Board() >= 0)
        RadioCheck(ID_BOARD_FIRST, ID_BOARD_LAST, ID_BOARD_FIRST + choice_->Board());
}

// Model 7200 enables types 0 and 1, while 7202 enables types 0, 2, 3 and 4. A model outside 7200
// to 7204 disables the whole menu.
void CBrdMenu::UpdatePanel1Menu() {
    if (!panel1_) return;
    const int model = choice_->ModelNumber();
    const bool is7200 = model == 7200;
    const bool others = model >= 7201 && model <= 7204;
    panel1_->menuAction()->setEnabled(is7200 || others);
    for (int type = 0; type <= 4; ++type) {
        const bool enabled = type == 0 || (type == 1 ? is7200 : others);
        if (QAction* a = Action(ID_PANEL1_FIRST + type)) a->setEnabled(enabled);
    }
    RadioCheck(ID_PANEL1_FIRST, ID_PANEL1_LAST, ID_PANEL1_FIRST + choice_->Panel1Type());
}

void CBrdMenu::UpdatePanel2Menu() {
    if (!panel2_) return;
    const bool offered = choice_->Panel2Offered();
    panel2_->menuAction()->setEnabled(offered);
    // The choice itself goes back to type 0, so that no earlier type stays in force behind a
    // disabled menu.
    if (!offered) choice_->ChoosePanel2(0);
    RadioCheck(ID_PANEL2_FIRST, ID_PANEL2_LAST, ID_PANEL2_FIRST + choice_->Panel2Type());
}

void CBrdMenu::OnInitBoardMenu(QMenu* popup, int position) {
    if (position != 1 || popup != board_) return;
    // Items are found by their board numbers, whatever sections lie between them.
    for (int n : choice_->ListedBoards())
        if (QAction* a = Action(ID_BOARD_FIRST + n)) a->setEnabled(!choice_->BoardGrayed(n));
}

bool CBrdMenu::OnCmdMsg(int id) {
    return RouteCommand(*this, kCommands, id);
}

// CKurvoDlg receives this in OnMessage and passes the reason to OnOpenDevice. Without an owner
// nothing is sent.
void CBrdMenu::PostReopen(int reason) {
    if (owner_) owner_->PostToSelf(kWmReopen, reason, 0);
}

void CBrdMenu::OnFileOpen() {
    if (choice_->OpenRefused()) {
        Message(choice_->RefusalText());
        return;
    }
    const std::string path = ThePrompts().ChooseFile(choice_->ConFileChooser());
    // The chooser of the program holds 260 characters: a longer path is no choice.
    if (path.empty() || !choice_->ChooseConFile(path)) return;
    // New items start unchecked, so the list is rebuilt before SelectBoard sets the mark.
    FillBoardMenu();
    SelectBoard();
    UpdatePanel1Menu();
    UpdatePanel2Menu();
    PostReopen(kReopenFileOpen);
}

void CBrdMenu::OnBoard(int id) {
    const int board = id - ID_BOARD_FIRST;
    // The command row covers the whole id range, so a number without a listed board is dropped
    // here.
    if (!choice_->IsListed(board)) return;
    // Another copy may have taken the board since the menu was drawn: then nothing changes
    // but the menu's mark, which goes back to the board in use.
    const bool chosen = choice_->ChooseBoard(board);
    SelectBoard();
    if (!chosen) return;
    UpdatePanel1Menu();
    UpdatePanel2Menu();
    PostReopen(kReopenBoard);
}

void CBrdMenu::OnPanel1(int id) {
    RadioCheck(ID_PANEL1_FIRST, ID_PANEL1_LAST, id);
    choice_->ChoosePanel1(id - ID_PANEL1_FIRST);
    UpdatePanel2Menu();
    PostReopen(kReopenPanel1);
}

void CBrdMenu::OnPanel2(int id) {
    RadioCheck(ID_PANEL2_FIRST, ID_PANEL2_LAST, id);
    choice_->ChoosePanel2(id - ID_PANEL2_FIRST);
    PostReopen(kReopenPanel2);
}

void CBrdMenu::OnReload() {
    PostReopen(kReopenReload);
}

void CBrdMenu::OnSummary() {
    Message(choice_->SummaryText(), Buttons::Ok, Icon::Information);
}

// Exit takes the road of the OK command, which CKurvoDlg routes to OnOK, so the run is stopped and
// the device released as usual.
void CBrdMenu::OnExit() {
    if (owner_) owner_->OnCmdMsg(IDOK);
}
