#include "screens/main_menu_screen.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/game.h"

namespace {
constexpr int kTitleText = 1901;
constexpr int kWaitText = 1902;
}  // namespace

void MainMenuScreen::Draw() {
    Image16* back = root ? root->BackBuffer() : nullptr;
    if (!back) return;
    back->Fill(0x0841);
    const Rect r = GetScreenRect();
    TheFontSet.DrawWrapped(TitleTextStyle, *back, GameText(kTitleText), Rect(r.x + 20, r.y + 70, r.width - 40, 30));
    TheFontSet.DrawWrapped(BodyTextStyle, *back, GameText(kWaitText), Rect(r.x + 20, r.y + 110, r.width - 40, 60));
}
