#include "game/game.h"

#include <optional>

#include "advmap/adventure_screen.h"
#include "advmap/map_animation.h"
#include "advmap/map_view.h"
#include "advmap/survey_map_screen.h"
#include "ai/auto_battle_host.h"
#include "combat/battle_side.h"
#include "screens/combat/interactive_battle_host.h"
#include "screens/artifact_found_dialog.h"
#include "screens/dialog_root.h"
#include "screens/hero_info_dialogs.h"
#include "screens/raised_creatures_dialog.h"
#include "screens/week_event_dialog.h"
#include "engine/gfx/image16.h"
#include "engine/platform/application.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/folders.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "engine/ui/game_screen.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/picture_message_dialog.h"
#include "engine/ui/three_text_dialog.h"
#include "engine/ui/ui_root.h"
#include "ai/ai_player.h"
#include "world/hero.h"
#include "world/map_header.h"
#include "world/player.h"
#include "world/player_colours.h"

namespace {
constexpr int kVictoryTitleText = 31;
constexpr int kDefeatTitleText = 32;
constexpr int kVictoryText = 64;
constexpr int kDefeatText = 65;
constexpr int kEliminatedText = 66;
constexpr int kDamagedFileText = 1900;

UiRoot& ScreenRoot() { return TheApplication.GetUiRoot(); }
}  // namespace

Game::Game() {
    SetChoices(&screenChoices_);
    computerPlayerMaker = &computerPlayers;
}

Game::~Game() {
    battleHosts_.End();
    battleHosts_.DeleteFinished();
    DeleteScreens();
}

void Game::Update(const Fixed& elapsed) {
    UiRoot::BusyScope busy(ScreenRoot());
    battleHosts_.DeleteFinished();
    if (gameOver_) {
        gameOver_ = 0;
        ReturnToMainMenu();
        return;
    }
    GameScreen* screen = CurrentScreen();
    // A slot whose screen does not exist yet holds nothing up.
    const bool free = screen ? screen->Update(elapsed) : true;
    if (screenIndex_ == Adventure) {
        // A walk goes on in the frame the map has shown its step, and the map follows the
        // step it shows next from its first picture. While a dialog is up (a step's action may
        // have opened it) the map stands still, and so do the walks.
        if (ScreenRoot().ModalCount() == 0 && world_.GoOnWalks() && Map()) Map()->GetMapView().FollowStep();
        if (free) world_.Tick(elapsed);
    }
    battleHosts_.DeleteFinished();
    world_.DeleteEliminatedPlayers();
}

void Game::OnKeyDown(HardwareButton) {}

void Game::OnKeyUp(HardwareButton button) {
    if (button == HardwareButton(-1)) return;
    if (static_cast<i32>(button) == TheSettings.minimizeButton) {
        TheApplication.Minimize();
    } else if (static_cast<i32>(button) == TheSettings.screenshotButton) {
        // Beside the saved games, numbered: a picture is never written over.
        const String& folder = TheSaveFolder;
        sys::SetLastError(sys::ERR_NONE);
        const String path = NextScreenshotPath(folder);
        String failure;
        if (!CreateFolders(folder))
            failure = FolderFailureText(folder);
        else if (!TheApplication.BackBuffer().SaveBmp(path))
            failure = SaveFailureText(path);
        if (!failure.IsEmpty()) {
            MessageDialog dialog(DialogRoot(), String(), failure, -1);
            dialog.RunModal();
        }
    }
}

int Game::Start(const String&) {
    if (!database_.Load()) return 0;
    SwitchScreen(MainMenu);
    RunMainMenu(screens_[MainMenu]);
    dataLoaded_ = 1;
    return 1;
}

int Game::LoadGame(const MapHeader& header) {
    // What was found wrong goes with the message: a good map refused because the game data are
    // damaged says so.
    auto refuse = [](const char* reason) {
        String text = GameText(kDamagedFileText);
        text.Append(u"\n");
        for (const char* c = reason; *c; ++c) {
            const char16_t unit[2] = {static_cast<char16_t>(static_cast<unsigned char>(*c)), 0};
            text.Append(unit);
        }
        MessageDialog dialog(DialogRoot(), String(), text, -1);
        dialog.RunModal();
        return 0;
    };
    FileStream* file = FileStream::OpenRead(header.path);
    if (!file) return refuse("the file cannot be opened");
    u32 magic = 0;
    MapHeader scratch;
    if (file->Read(&magic, 4) != 4 || magic != MapHeader::kMagic || !scratch.Read(*file)) {
        delete file;
        return refuse("not a map or saved game of this version");
    }
    // Read before anything is switched, so that a damaged body leaves the player where he
    // was. The loader seeds the generator from the header and builds the hero pool from it.
    const bool loaded = world_.Load(header, *file) != 0;
    delete file;
    if (loaded) return 1;
    database_.ClearHeroPool();
    refuse(world_.LoadError());
    // A game on screen has lost its world: the next frame shows the main menu again.
    if (screenIndex_ != MainMenu && screenIndex_ != -1) SetGameOver();
    return 0;
}

void Game::BeginLoadedGame() {
    SwitchScreen(Adventure);
    // A kept adventure screen forgets what the previous game left on it.
    if (Map()) Map()->ResetForNewGame();
    world_.BeginGame();
}

void Game::ReturnToMainMenu() {
    world_.FreeTiles();
    database_.ClearHeroPool();
    SwitchScreen(MainMenu);
    RunMainMenu(screens_[MainMenu]);
}

void Game::Quit() { TheApplication.Quit(); }

void Game::SwitchScreen(i32 target) {
    if (target < 0 || target >= kScreenCount) return;
    UiRoot& root = ScreenRoot();
    GameScreen* next = nullptr;
    const bool reuse = target == Adventure && adventureScreen_;
    if (!reuse) {
        next = CreateGameScreen(target, &root, *this);
        // The game keeps its place rather than switch to a screen it does not have yet.
        if (!next && target != MainMenu && target != Adventure) return;
    }
    if (screenIndex_ != -1) {
        GameScreen* current = screens_[screenIndex_];
        if (current) {
            current->SetActive(false);
            current->visible = 0;
            current->dirty = 1;
        }
        root.SetMainView(nullptr);
        // The map comes back centred where the player looked on the survey; left where it was
        // when he chose no other cell, so that a look at the survey never moves the view.
        if (screenIndex_ == SurveyMap && current && Map()) {
            MapView& view = Map()->GetMapView();
            const Point focus = static_cast<SurveyMapScreen*>(current)->Focus();
            if (focus != view.GetCenterCell()) view.CenterOn(focus);
        }
        if (!(current && current->keep && target != MainMenu)) {
            screens_[screenIndex_] = nullptr;
            if (screenIndex_ == Adventure) adventureScreen_ = nullptr;
            // Its own handler may still be running: deleted once the dispatch has returned.
            if (current) root.DeleteWhenIdle(current);
        }
    }
    if (target == Adventure && adventureScreen_) {
        next = adventureScreen_;
        next->visible = 1;
        next->dirty = 1;
    } else {
        screens_[target] = next;
        if (target == Adventure) adventureScreen_ = next;
    }
    // The survey opens on the part of the map the adventure screen shows.
    if (target == SurveyMap && next && Map())
        static_cast<SurveyMapScreen*>(next)->SetFocus(Map()->GetMapView().GetCenterCell());
    if (next) {
        next->SetActive(true);
        root.SetMainView(static_cast<Screen*>(next));
    }
    screenIndex_ = target;
}

void Game::DeleteScreens() {
    UiRoot& root = ScreenRoot();
    root.SetMainView(nullptr);
    for (GameScreen*& screen : screens_) {
        delete screen;
        screen = nullptr;
    }
    adventureScreen_ = nullptr;
    screenIndex_ = -1;
    if (dataLoaded_) {
        database_.Unload();
        dataLoaded_ = 0;
    }
}

void Game::StartCombat(const BattleSides& sides) {
    // A battle of the player being shown is played on the combat screen; every other one is
    // fought out at once.
    if (InteractiveBattleHost::ShowsBattle(world_, sides))
        RunBattle(new InteractiveBattleHost(*this), sides);
    else
        RunBattle(new AutoBattleHost(*this), sides);
}

// The world names the two parties; the battle's sides are built here.
template <typename Defender>
void StartBattleOf(Game& game, void (*build)(BattleSides*, Hero*, Defender*), Hero* hero, Defender* defender) {
    BattleSides sides;
    build(&sides, hero, defender);
    game.StartCombat(sides);
}

void Game::StartBattle(Hero* hero, Hero* enemy) { StartBattleOf(*this, &BattleSides::HeroVsHero, hero, enemy); }
void Game::StartBattle(Hero* hero, Castle* castle) { StartBattleOf(*this, &BattleSides::HeroVsCastle, hero, castle); }
void Game::StartBattle(Hero* hero, OwnCnst* construction) {
    StartBattleOf(*this, &BattleSides::HeroVsOwnCnst, hero, construction);
}
void Game::StartBattle(Hero* hero, VisCnst* construction) {
    StartBattleOf(*this, &BattleSides::HeroVsVisCnst, hero, construction);
}
void Game::StartBattle(Hero* hero, MapItem* item) { StartBattleOf(*this, &BattleSides::HeroVsMapItem, hero, item); }
void Game::StartBattle(Hero* hero, MapGuard* guard) { StartBattleOf(*this, &BattleSides::HeroVsMapGuard, hero, guard); }

void Game::RunBattle(BattleHost* host, const BattleSides& sides) {
    if (!host) return;
    ++battlesStarted_;
    battleHosts_.Run(host, sides, battleForms);
}

void Game::EndCombat() { battleHosts_.End(); }

void Game::ShowPlayerEliminated(int colour) {
    MessageDialog dialog(DialogRoot(), String(),
                         String::Format(GameText(kEliminatedText), GameText(ColourNameText(colour))), colour);
    dialog.RunModal();
}

void Game::ShowDefeat() {
    MessageDialog dialog(DialogRoot(), GameText(kDefeatTitleText), GameText(kDefeatText), -1);
    dialog.RunModal();
    SetGameOver();
}

void Game::ShowVictory() {
    MessageDialog dialog(DialogRoot(), GameText(kVictoryTitleText), GameText(kVictoryText), -1);
    dialog.RunModal();
    SetGameOver();
}

bool Game::IsVisible(Point cell) const {
    const Player* local = const_cast<World&>(world_).LocalPlayer();
    return local && !local->Fog().IsHidden(cell.x, cell.y);
}

AdventureScreen* Game::Map() const { return static_cast<AdventureScreen*>(adventureScreen_); }

void Game::OnTurnChange(Player* player, bool) {
    if (Map()) Map()->OnPlayerTurn(player);
}

void Game::OnHeroAdded() {
    if (Map()) Map()->UpdateHeroButtons();
}

void Game::RefreshHeroScreen() {
    if (screenIndex_ != HeroView || !screens_[HeroView]) return;
    Player* player = world_.CurrentPlayer();
    ShowHeroOnScreen(screens_[HeroView], player ? player->CurrentHero() : nullptr);
}

void Game::OnHeroRemoved(Hero* hero) {
    if (screenIndex_ == HeroView) {
        RefreshHeroScreen();
        Player* local = world_.LocalPlayer();
        if (!local || !local->CurrentHero()) ShowAdventureMap();
    }
    if (Map()) Map()->UpdateHeroButtons();
    // A hero who leaves the map in sight fades out where he stood.
    const Point cell = hero->Cell();
    const bool onMap = cell.x >= 0 && cell.y >= 0 && cell.x < world_.Width() && cell.y < world_.Height();
    if (Map() && onMap && IsVisible(cell) && hero->GetClass() >= 0 && hero->GetClass() < 6)
        PlayMapAnimation(HeroMapPicture(hero->GetClass(), hero->facing & 7), cell);
    if (AIPlayer* ai = ObjectAs<AIPlayer>(world_.CurrentPlayer())) ai->RefreshDangerMap(hero);
}

void Game::OnCastleAdded() {
    if (Map()) Map()->UpdateCastleButtons();
}

void Game::OnCastleRemoved() {
    if (Map()) Map()->UpdateCastleButtons();
}
void Game::OnHeroMoved(Hero*) {}

void Game::OnCastleEntered(Hero*) { SwitchScreen(CastleView); }

void Game::OnHeroStepStarts(Hero* hero, const PathStep& step) {
    // A step the local player can see is played on the map; everything else is taken at once,
    // without drawing.
    const bool moves = step.kind == PathStepKind::Move || step.kind == PathStepKind::Enter;
    if (Map() && moves && IsVisible(hero->Cell()) && IsVisible(Point(step.x, step.y)))
        ReplaceMapAnimation(new HeroStepAnimation(&Map()->GetMapView(), hero));
}

bool Game::HeroStepShown(const Hero* hero) {
    const HeroStepAnimation* step = Map() ? ObjectAs<HeroStepAnimation>(Map()->GetMapView().Animation()) : nullptr;
    return !step || step->hero != hero;
}

void Game::ReplaceMapAnimation(MapAnimation* animation) {
    MapView& view = Map()->GetMapView();
    delete view.TakeAnimation();
    view.SetAnimation(animation);
}

void Game::OnHeroesMeet(Hero* hero, Hero* other) {
    if (!hero->Owner() || hero->Owner() != world_.LocalPlayer()) return;
    SwitchScreen(HeroMeeting);
    if (screenIndex_ == HeroMeeting && screens_[HeroMeeting]) SetMeetingHeroes(screens_[HeroMeeting], hero, other);
}

void Game::CentreOnHero(Hero* hero) {
    RefreshHeroScreen();
    if (Map() && hero && IsVisible(hero->Cell())) Map()->GetMapView().CenterOn(hero->Cell(), Point(0, 0));
}

void Game::CentreOnPoint(Point cell) {
    if (Map() && IsVisible(cell)) Map()->GetMapView().CenterOn(cell, Point(0, 0));
}
void Game::PlayMapAnimation(int sprite, Point cell) {
    if (Map() && IsVisible(cell))
        ReplaceMapAnimation(new FadeAnimation(&Map()->GetMapView(), SpriteId(sprite), cell.x, cell.y));
}
void Game::ShowMapText(const Player* player, const String& text, Point cell) {
    if (Map() && player && player == world_.LocalPlayer()) Map()->AddMapText(text, cell);
}

void Game::ShowMessage(const Player* player, const String& title, const String& text, i32 picture) {
    if (!player || player != world_.LocalPlayer()) return;
    if (picture < 0) {
        MessageDialog dialog(DialogRoot(), title, text, player->ColourId());
        dialog.RunModal();
    } else {
        PictureMessageDialog dialog(DialogRoot(), title, text, static_cast<SpriteId>(picture), player->ColourId());
        dialog.RunModal();
    }
}

void Game::ShowTwoTextMessage(const Player* player, const String& title, const String& text1, const String& text2) {
    if (!player || player != world_.LocalPlayer()) return;
    ThreeTextDialog dialog(DialogRoot(), title, text1, text2, player->ColourId());
    dialog.RunModal();
}

void Game::ShowRaisedCreatures(const Player* player, i32 count) {
    if (!player || player != world_.LocalPlayer()) return;
    RaisedCreaturesDialog dialog(DialogRoot(), player->ColourId(), count);
    dialog.RunModal();
}

void Game::ShowArtifactsFound(const Player* player, const Array<u16>& ids) {
    if (!player || player != world_.LocalPlayer()) return;
    ArtifactFoundDialog dialog(DialogRoot(), database_, player->ColourId(), &ids);
    dialog.RunModal();
}

void Game::ShowArtifact(Hero* hero, u16 artifact) {
    if (!hero || !hero->Owner() || hero->Owner() != world_.LocalPlayer()) return;
    ArtifactInfoDialog dialog(DialogRoot(), database_, artifact, hero);
    dialog.RunModal();
}

void Game::ShowWeekNews(const Player* player, const WeekEvent& event) {
    if (!player || player != world_.LocalPlayer()) return;
    WeekEventDialog dialog(DialogRoot(), player->ColourId(), event);
    dialog.RunModal();
}

// The date line is the one screen text: a new one replaces the one still fading.
void Game::ShowScreenText(const String& text) {
    if (Map()) Map()->ReplaceScreenText(text);
}
