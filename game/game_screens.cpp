// The screens the game switches among, by slot. A slot whose screen the game does not have
// yet stays empty.
#include "advmap/adventure_screen.h"
#include "advmap/survey_map_screen.h"
#include "screens/combat/combat_screen.h"
#include "engine/ui/game_screen.h"
#include "screens/castle_screen.h"
#include "screens/hero_meeting_screen.h"
#include "screens/hero_screen.h"
#include "screens/main_menu_screen.h"
#include "game/game.h"

// Builds a screen with new and hands it over as a plain GameScreen pointer, which the caller then
// owns. The three functions below turn such a pointer back into its own class with an unchecked
// static_cast, so each must be given the screen built for its matching slot, or null.
GameScreen* CreateGameScreen(i32 index, UiRoot* root, GameShell& shell) {
    switch (index) {
        case Game::MainMenu: return new MainMenuScreen(root, shell);
        case Game::Adventure: return new AdventureScreen(root, shell);
        case Game::Combat: return new CombatScreen(root, shell);
        case Game::CastleView: return new CastleScreen(root, shell);
        case Game::HeroView: return new HeroScreen(root, shell);
        case Game::HeroMeeting: return new HeroMeetingScreen(root, shell);
        case Game::SurveyMap: return new SurveyMapScreen(root, shell);
        default: return nullptr;
    }
}

void RunMainMenu(GameScreen* menu) {
    // With a null menu this returns at once, without waiting for a choice.
    if (menu) static_cast<MainMenuScreen*>(menu)->RunMenu();
}

void ShowHeroOnScreen(GameScreen* heroScreen, Hero* hero) {
    // Only a null screen is skipped; a null hero still reaches SetHero.
    if (heroScreen) static_cast<HeroScreen*>(heroScreen)->SetHero(hero);
}

void SetMeetingHeroes(GameScreen* meetingScreen, Hero* hero, Hero* other) {
    if (meetingScreen) static_cast<HeroMeetingScreen*>(meetingScreen)->SetHeroPair(hero, other);
}
