#include "screens/main_menu_screen.h"

#include <cstring>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/new_game_dialogs.h"
#include "screens/save_load_dialog.h"
#include "screens/game_shell.h"
#include "world/map_header.h"

namespace {

constexpr TextStyle kVersionStyle{0, 0xFFFF, 0x0000, 255};

struct MenuRow {
    u32 text;
    i32 id;
    bool enabled;
};
constexpr MenuRow kRows[] = {
    {172, MainMenuDialog::kNewGame, true},  {173, MainMenuDialog::kLoad, true}, {175, MainMenuDialog::kTutorial, false},
    {176, MainMenuDialog::kCredits, false}, {179, MainMenuDialog::kQuit, true},
};

// A menu entry, drawn by its window after the window itself (as the tree would draw it), so
// that the window can put back a kept picture of both instead.
class MenuButton : public TextButton {
public:
    using TextButton::TextButton;
    void Draw() override {}
    void DrawNow() { TextButton::Draw(); }
};

// What draw puts into two pictures of the size, one black and one white before it: a pixel the
// same in both is the drawing's own whatever lies under it (a blend only moves with what lies
// under it); one left black in the first and white in the second is none of it. False without
// memory for them.
template <typename Draw>
bool DrawnOverBlackAndWhite(const Size& size, Image16 (&over)[2], Draw&& draw) {
    for (int k = 0; k < 2; ++k) {
        over[k].Create(size);
        if (over[k].Pixels() == nullptr) return false;
        over[k].Fill(k == 0 ? 0x0000 : 0xFFFF);
        draw(over[k]);
    }
    return true;
}

}  // namespace

bool MainMenuScreen::coverUnderLogo = true;

MainMenuScreen::MainMenuScreen(UiRoot* root, GameShell& shell) : GameScreen(root, false), shell_(shell) {
    background_.Init();
    // The logo's opaque pixels: those it draws the same over black and over white.
    Image16 over[2];
    if (!DrawnOverBlackAndWhite(Size(PlasmaBackground::kWidth, PlasmaBackground::kHeight), over,
                                [](Image16& picture) { TheSpriteStore.Draw(kLogo, picture, kLogoX, kLogoY); }))
        return;
    for (i32 y = 0; y < PlasmaBackground::kHeight; ++y) {
        const u16* a = over[0].Row(y);
        const u16* b = over[1].Row(y);
        for (i32 x = 0; x < PlasmaBackground::kWidth;) {
            if (a[x] != b[x]) {
                ++x;
                continue;
            }
            const i32 from = x;
            while (x < PlasmaBackground::kWidth && a[x] == b[x]) ++x;
            logoCover_.AddRow(y, from, x);
        }
    }
}

bool MainMenuScreen::Update(const Fixed& elapsed) {
    (void)elapsed;
    dirty = 1;
    return true;
}

void MainMenuScreen::Draw() {
    Image16* back = root != nullptr ? root->BackBuffer() : nullptr;
    if (back == nullptr) return;
    // The menu is drawn over the background in the same frame, opaque: what it covers is not
    // drawn.
    const auto* menu = dynamic_cast<const MainMenuDialog*>(root->TopModal());
    PlasmaBackground::Cover covered = coverUnderLogo ? logoCover_ : PlasmaBackground::Cover();
    if (menu != nullptr) covered.Add(menu->OpaqueRect());
    background_.Render(*back, covered);
    TheSpriteStore.Draw(kLogo, *back, kLogoX, kLogoY);
    const Rect r = GetScreenRect();
    DrawVersionLine(*back, Rect(0, r.y + r.height - 21, r.width, 20));
}

bool MainMenuScreen::keepVersionLine = true;

void MainMenuScreen::DrawVersionLine(Image16& back, const Rect& band) {
    if (!keepVersionLine || !KeepVersionLine(back, band)) {
        TextStyle style = kVersionStyle;
        TheFontSet.DrawLine(style, back, Point(band.x, band.y), String(kVersionLine), band, ALIGN_CENTER);
        return;
    }
    const u16* from = versionPixels_.data();
    for (const Run& run : versionRuns_) {
        std::memcpy(back.Pixels() + run.at, from, run.length * sizeof(u16));
        from += run.length;
    }
}

bool MainMenuScreen::KeepVersionLine(const Image16& back, const Rect& band) {
    const Size picture(static_cast<i32>(back.Width()), static_cast<i32>(back.Height()));
    if (band == versionBand_ && picture.width == versionPicture_.width && picture.height == versionPicture_.height)
        return versionKept_;
    versionBand_ = band;
    versionPicture_ = picture;
    versionKept_ = false;
    versionRuns_.clear();
    versionPixels_.clear();
    // A pixel left as it was is not the line's, one the same over both is the line's own; any
    // other mixes with what lies under it.
    Image16 over[2];
    if (!DrawnOverBlackAndWhite(picture, over, [&band](Image16& target) {
            TextStyle style = kVersionStyle;
            TheFontSet.DrawLine(style, target, Point(band.x, band.y), String(kVersionLine), band, ALIGN_CENTER);
        }))
        return false;
    const u16* a = over[0].Pixels();
    const u16* b = over[1].Pixels();
    const u32 count = back.Width() * back.Height();
    for (u32 i = 0; i < count; ++i) {
        if (a[i] == 0x0000 && b[i] == 0xFFFF) continue;
        if (a[i] != b[i]) {
            versionRuns_.clear();
            versionPixels_.clear();
            return false;
        }
        if (!versionRuns_.empty() && versionRuns_.back().at + versionRuns_.back().length == i)
            ++versionRuns_.back().length;
        else
            versionRuns_.push_back({i, 1});
        versionPixels_.push_back(a[i]);
    }
    versionKept_ = true;
    return true;
}

void MainMenuScreen::RunMenu() {
    // Everything the loop needs is copied out: once a game has started, this screen may have
    // been deleted by the switch to the adventure map.
    UiRoot* const ui = root;
    GameShell& shell = shell_;
    for (;;) {
        // Without a running window there is no frame loop to show a menu in.
        if (ui == nullptr || ui->GetApplication() == nullptr || !ui->GetApplication()->IsInitialised()) return;
        i32 choice;
        {
            MainMenuDialog menu(ui);
            choice = menu.RunModal();
        }
        // No result: the window was closed (or there is no frame loop to run a menu in).
        if (choice == DialogQuit && ui->IsQuitting()) return;

        if (choice == MainMenuDialog::kNewGame) {
            MapSelectDialog select(ui);
            if (select.RunModal() != DialogOk || select.SelectedHeader() == nullptr) continue;
            MapHeader chosen(*select.SelectedHeader());
            PlayerSetupDialog setup(ui, &chosen);
            if (setup.RunModal() != DialogOk) continue;
            chosen.startingResourcesRow = 2;
            chosen.PutHumansFirst();
            // Refused, the game has told the player why, and the menu comes back.
            if (shell.StartGame(chosen)) return;
        } else if (choice == MainMenuDialog::kLoad) {
            // The slot is read while its dialog is open: a damaged one is refused over the
            // dialog, and the player chooses again.
            SaveLoadDialog load(ui, SaveLoadDialog::kLoad);
            load.SetLoader([&shell](const MapHeader& header) { return shell.LoadGame(header) != 0; });
            if (load.RunModal() != DialogOk) continue;
            shell.BeginLoadedGame();
            return;
        } else if (choice == MainMenuDialog::kQuit) {
            shell.Quit();
            return;
        }
    }
}

void MainMenuDialog::CreateControls() {
    const Rect c = GetClientRect();
    for (u32 row = 0; row < sizeof(kRows) / sizeof(kRows[0]); ++row) {
        const MenuRow& entry = kRows[row];
        const u32 flags = VIEW_VISIBLE | (entry.enabled ? u32(VIEW_ENABLED) : 0u);
        AddChild(new MenuButton(root, this, Rect(c.x, c.y + kRowStep * static_cast<i32>(row), c.width, kButtonHeight),
                                entry.text, entry.id, flags));
    }
}

void MainMenuDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)code;
    (void)value;
    if (sender != nullptr) EndModal(sender->id);
}

bool MainMenuDialog::keepPicture = true;

void MainMenuDialog::Look(std::vector<i32>& look) {
    const Rect r = GetScreenRect();
    look.assign({r.x, r.y, r.width, r.height, frameStyle});
    for (u32 i = 0; i < children.Count(); ++i) {
        const auto* button = dynamic_cast<const MenuButton*>(children[i]);
        if (button == nullptr) {  // something else drawn in it: never kept
            look.clear();
            return;
        }
        const Rect b = button->GetScreenRect();
        look.insert(look.end(), {button->visible, b.x, b.y, b.width, b.height,
                                 static_cast<i32>(button->DrawStateBits()), static_cast<i32>(button->text)});
    }
}

void MainMenuDialog::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    // Kept only whole in the picture and over its opaque tile, which hides all under it.
    const bool keepable = keepPicture && !r.IsEmpty() && r.x >= 0 && r.y >= 0 &&
                          r.x + r.width <= static_cast<i32>(target->Width()) &&
                          r.y + r.height <= static_cast<i32>(target->Height()) && !OpaqueRect().IsEmpty();
    std::vector<i32>& look = look_;
    if (keepable)
        Look(look);
    else
        look.clear();
    const size_t rowBytes = static_cast<size_t>(r.width) * sizeof(u16);
    if (!look.empty() && look == keptLook_) {
        DrawWindowFrameOverhang(*target, r, frameStyle, true);
        for (i32 y = 0; y < r.height; ++y) std::memcpy(target->Row(r.y + y) + r.x, kept_.Row(y), rowBytes);
        return;
    }
    Dialog::Draw();
    for (u32 i = 0; i < children.Count(); ++i)
        if (auto* button = dynamic_cast<MenuButton*>(children[i]); button != nullptr && button->visible != 0)
            button->DrawNow();
    keptLook_ = look;
    if (look.empty()) return;
    if (kept_.Width() != static_cast<u32>(r.width) || kept_.Height() != static_cast<u32>(r.height))
        kept_.Create(Size(r.width, r.height));
    if (kept_.Pixels() == nullptr) {
        keptLook_.clear();
        return;
    }
    for (i32 y = 0; y < r.height; ++y) std::memcpy(kept_.Row(y), target->Row(r.y + y) + r.x, rowBytes);
}
