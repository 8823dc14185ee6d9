// The interactive battle on the combat screen: who acts next, the queued actions played by
// their durations, the end of the battle, and the toolbar's commands.
#include "ai/combat_ai.h"
#include "ai/auto_battle_host.h"
#include "combat/battle.h"
#include "combat/battle_actor.h"
#include "screens/combat/battlefield_input.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat/combat_toolbar.h"
#include "combat/fortification.h"
#include "screens/combat/interactive_battle_host.h"
#include "screens/widgets/hero_button.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/ui_root.h"
#include "screens/combat_dialogs.h"
#include "screens/combat_result_dialog.h"
#include "screens/spell_book.h"
#include "screens/game_shell.h"
#include "world/game_database.h"
#include "world/hero.h"
#include "world/player.h"
#include "combat/combat_spell.h"

namespace {
// The numbers in this group are text ids: GameText looks them up, either here or inside the dialog
// that receives them.
constexpr i32 kNothingToCastText = 74;
constexpr i32 kMessageText = 48;
constexpr i32 kQuitQuestionText = 86;
constexpr i32 kCannotPayText = 156;
constexpr i32 kRefugeTitleText = 35;
// This id and the next become the caption of the castle dialog's OK button, so the button names
// what accepting a castle will do.
constexpr i32 kRetreatText = 24;
constexpr i32 kSurrenderText = 23;

// A missing side and a side with colour -1 both count as the computer's, so a battle against
// unowned troops needs no player object. A side with a colour is the computer's only if its player
// is found and is of the Computer kind.
bool CommandedByComputer(World& world, BattleSide* side) {
    if (!side) return true;
    const i32 colour = side->PlayerIndex();
    if (colour == -1) return true;
    Player* player = world.FindPlayer(colour);
    return player && player->GetKind() == PlayerKind::Computer;
}

// The result is used as the frame colour of message boxes; -1 stands for no player.
i32 ViewedColour(World& world) {
    Player* viewed = world.LocalPlayer();
    return viewed ? viewed->ColourId() : -1;
}
}  // namespace

// Runs through actors until one needs time or input. It returns 1 when the battle goes on, with
// actions queued or the player asked, and 0 when there is no host, the battle is ending or its
// result has just been shown. Each pass starts with the victory check again, because ending a turn
// or starting a round may have changed who is left.
i32 CombatScreen::ProcessTurn() {
    if (!host || ending) return 0;
    Battle& battle = host->battle;
    for (;;) {
        // A side without a living stack has lost before anybody is asked to act.
        const i32 v = battle.CheckVictory();
        // The round limit is the one automatic battles use. The round equal to the cap is still
        // played; past it, a battle without a winner goes to the defender, so two sides that
        // cannot hurt each other do not fight for ever.
        if (v != 0 || battle.round > AutoBattleHost::kRoundCap) {
            BattleResult r;
            r.outcome = v != 0 ? v : BattleResult::DefenderWon;
            ShowBattleResult(r);
            return 0;
        }
        BattleActor* acting = battle.ActingEntry();
        if (!acting) {
            // Nobody can act this round: the next one counts the effects down.
            battle.NewRound();
            battle.BeginTurn();
            continue;
        }
        if (UnitActor* ua = ObjectAs<UnitActor>(acting)) {
            BattleUnit* u = ua->unit;
            BattleSide* side = ua->side;
            // This test comes before the question of who commands the stack, so a computer's stack
            // and a player's lose the turn in the same way.
            if (u->moraleResult == 1) {
                battle.CommandSkipTurn();
                BeginAnimation();
                return 1;
            }
            if (CommandedByComputer(shell_.GetWorld(), side)) {
                // OnCommand drops the toolbar's commands while this is 0. It stays 0 until a stack
                // commanded from the screen comes up.
                playerControls = 0;
                toolbar->UpdateButtons(CombatToolbar::kComputerActs);
                const u8 cast = static_cast<u8>(CombatAI::ChooseSpell(battle));
                BattleResult r;
                // Zero means that the side leaves the battle, and the call is given the result to
                // fill in. The spell has been chosen by then, so a retreat on the same turn ends
                // the battle without playing it.
                if (CombatAI::ShouldRetreat(battle, &r) == 0) {
                    ShowBattleResult(r);
                    return 0;
                }
                // The hero's spell plays without the animation state: the controls are off.
                if (cast != 0) return 1;
                const i32 action = CombatAI::ChooseAction(battle);
                // There are three outcomes. Queued actions are animated and Update ends the turn
                // after them; QueuedNothing has the turn ended just below; after any other value
                // the turn has already passed on, and ending it again would skip the next actor.
                if (action == CombatAI::Queued) {
                    BeginAnimation();
                    return 1;
                }
                // A command that queued nothing ends the turn; a wait or a defence has moved it on.
                if (action == CombatAI::QueuedNothing) battle.EndTurn();
                continue;
            }
            playerControls = 1;
            // Having shots is not enough: there must also be something in the shot options. The
            // same answer enables the shoot tab and picks the starting mode, so the mode set here
            // is never a disabled tab.
            const bool canShoot = u->shotsLeft > 0 && !u->shotOptions.IsEmpty();
            i32 flags = CombatToolbar::kMeleeTab | CombatToolbar::kInfoTab;
            if (canShoot) flags |= CombatToolbar::kShootTab;
            // One spell a round for each side: once castThisRound is set, the book stays disabled
            // for the side's other stacks too.
            if (side->GetHero() && side->castThisRound == 0) flags |= CombatToolbar::kSpellBookAllowed;
            if (battle.CanActorWait()) flags |= CombatToolbar::kWaitAllowed;
            toolbar->UpdateButtons(flags);
            const i32 wanted = canShoot ? ModeShoot : ModeMelee;
            // Modes and tab positions share one numbering, which is why OnCommand can store the
            // tab's value in mode unchanged. The selector's fields are written here so that the
            // highlighted tab follows the mode.
            if (mode != wanted) {
                mode = wanted;
                toolbar->modeSelector->selectedTab = wanted;
                toolbar->modeSelector->dirty = 1;
            }
            dirty = 1;
            return 1;
        }
        if (ObjectAs<CatapultActor>(acting)) {
            // A battle without a fortification and one with no target left both come out as -1 and
            // are handled together below.
            const i32 target =
                battle.fortification ? battle.fortification->PickCatapultTarget(battle.Random(), -1, 100) : -1;
            if (target == -1) {
                // Nothing left to break: the catapult's turn ends.
                battle.EndTurn();
                continue;
            }
            battle.CommandCatapult(target);
            BeginAnimation();
            return 1;
        }
        if (ObjectAs<DefenderActor>(acting)) {
            // The combat AI picks the tower's target whoever owns the side; the player is not
            // asked, and neither is he for the catapult above.
            battle.CommandTowerShot(CombatAI::ChooseShotTarget(battle));
            BeginAnimation();
            return 1;
        }
        // A hero's spell: its actions are queued and play on.
        return 1;
    }
}

// Call this after a command has queued its actions. The clock restarts at zero so that the first
// action gets its full duration, and passing kAnimating alone switches the whole bar off. If
// nothing was queued after all, the animating flag makes Update end the turn on its next call.
void CombatScreen::BeginAnimation() {
    toolbar->UpdateButtons(CombatToolbar::kAnimating);
    animating = 1;
    animationTime = Fixed();
    dirty = 1;
}

void CombatScreen::EndAnimation() { animating = 0; }

// Closes a turn whose actions have all played. Victory is checked before EndTurn, so a decided
// battle does not pass the turn on. False means that the result has been shown and the caller must
// stop working on the battle.
bool CombatScreen::EndActionsTurn() {
    EndAnimation();
    Battle& battle = host->battle;
    const i32 v = battle.CheckVictory();
    if (v != 0) {
        BattleResult r;
        r.outcome = v;
        ShowBattleResult(r);
        return false;
    }
    battle.EndTurn();
    if (ProcessTurn() == 0) return false;
    dirty = 1;
    return true;
}

// Plays the queue by elapsed time, possibly several actions in one call. With actions lasting 2
// and 3 units and 4 units elapsed, the first ends and leaves 2 on the clock; 2 is less than 3, so
// the second stays current until a later update.
bool CombatScreen::Update(const Fixed& elapsed) {
    if (host && !ending) {
        Battle& battle = host->battle;
        // A command that queued nothing still ends its turn.
        bool finished = animating && !battle.ActionsRunning();
        // The queue is tested rather than the animating flag, because a computer hero's spell runs
        // without that flag and must still be advanced.
        if (battle.ActionsRunning()) {
            animationTime += elapsed;
            while (battle.ActionsRunning()) {
                if (!battle.currentAction) {
                    battle.AdvanceActions();  // starts the first one
                    continue;
                }
                if (animationTime < battle.currentAction->duration) break;
                BattleAction* done = battle.AdvanceActions();
                dirty = 1;
                if (done) {
                    // The time beyond the finished action's duration carries over to the next one.
                    // The action is handed over by the queue and deleted here, so its duration has
                    // to be read first.
                    animationTime -= done->duration;
                    delete done;
                }
                // After the last action the next turn begins at once. If that turn queues actions
                // of its own, the loop goes on with them; if the battle is over, the update
                // returns without touching the floating texts.
                if (!battle.ActionsRunning() && !EndActionsTurn()) return true;
            }
        } else if (finished && !EndActionsTurn()) {
            return true;
        }
    }
    UpdateFloatingTexts(elapsed);
    return true;
}

void CombatScreen::UpdateFloatingTexts(const Fixed& elapsed) {
    const i64 lifetime = kFloatingLifetimeRaw;
    for (FloatingText* t = floatingTexts.First(); t;) {
        // The next text is fetched first because the current one may be unlinked and deleted
        // below.
        FloatingText* next = floatingTexts.Next(t);
        dirty = 1;
        t->remaining -= elapsed;
        if (t->remaining.Raw() < 0) {
            floatingTexts.Unlink(t);
            delete t;
        } else {
            // Opacity is 255 times the share of life left, rounded up. At half the lifetime q is
            // 127.5 in 16.16 form: the whole part is 127, the fraction is not zero, so alpha
            // becomes 128. The sums need 64 bits, since the product is shifted up by 16 before the
            // division.
            const i64 p = static_cast<i64>(t->remaining.Raw()) * 255;
            const i64 q = (p << 16) / lifetime;
            i64 a = (q >> 16) + ((q & 0xFFFF) != 0 ? 1 : 0);
            if (a < 0) a = 0;
            if (a > 255) a = 255;
            t->alpha = static_cast<u8>(a);
        }
        t = next;
    }
}

void CombatScreen::ShowBattleResult(BattleResult result) {
    if (ending || !host) return;
    // Set before the dialog runs: from here ProcessTurn, OnCommand and the battle part of Update
    // all return early, so the result cannot be shown twice while the modal loop is running.
    ending = 1;
    playerControls = 0;
    InteractiveBattleHost* h = host;
    UiRoot* ui = root;
    // Callers set the outcome and, for a retreat or surrender, the way it ended. The rest is
    // worked out here, before the dialog shows the result, and the host is finished with the same
    // data.
    h->battle.ComputeResult(&result);
    CombatResultDialog dialog(ui, &h->battle, result);
    dialog.RunModal();
    // The screen and the host are left to the game from here on; both are deleted once the
    // running dispatch or update has returned.
    h->FinishBattle(result);
}

void CombatScreen::ShowMessage(i32 text, i32 frame) {
    MessageDialog dialog(root, String(), GameText(text), frame);
    dialog.RunModal();
}

void CombatScreen::OnCommand(Control* sender, i32 code, i32 value) {
    if (!sender || !host || ending) return;
    // Cancelling a spell's targeting is handled ahead of the test for player controls, so it does
    // not depend on that state.
    if (sender->id == SpellTargetBar::kCancelId) {
        if (targetBar) FinishSpellTargeting(kNonePoint);
        return;
    }
    if (!playerControls || animating) return;
    Battle& battle = host->battle;
    switch (sender->id) {
        case CombatToolbar::kAttackerHero: ShowHeroInfo(0); break;
        case CombatToolbar::kDefenderHero: ShowHeroInfo(1); break;
        case CombatToolbar::kModeSelector:
            if (code == NotifyTabChanged) {
                mode = value;
                dirty = 1;
            }
            break;
        case CombatToolbar::kWait:
            // Waiting plays nothing, so the next actor is looked up directly instead of through an
            // animation.
            battle.CommandWait();
            ProcessTurn();
            break;
        case CombatToolbar::kDefend:
            // A nonzero answer means there are actions to play, and Update ends the turn after
            // them. Otherwise the turn has already moved on and the next actor is asked at once.
            if (battle.CommandDefend() != 0)
                BeginAnimation();
            else
                ProcessTurn();
            break;
        case CombatToolbar::kLog: {
            BattleActor* acting = battle.ActingEntry();
            CombatLogDialog dialog(root, acting && acting->side ? acting->side->PlayerIndex() : -1, &log);
            dialog.RunModal();
            break;
        }
        case CombatToolbar::kMessage: ShowMessage(kMessageText, ViewedColour(shell_.GetWorld())); break;
        case CombatToolbar::kSpellBook: OpenSpellBook(); break;
        case CombatToolbar::kSpare: {
            // The bar's menu button: a way out of the program from the middle of a battle, asked
            // as the game menu asks it.
            QuestionDialog question(root, String(), GameText(kQuitQuestionText), -1);
            if (question.RunModal() == DialogYes) shell_.Quit();
            break;
        }
        default: break;
    }
}

// Shows the tapped hero, whichever side he is on, but offers a way out of the battle only to the
// acting side. Cancelling any of the dialogs that follow leaves the battle as it was.
void CombatScreen::ShowHeroInfo(i32 sideIndex) {
    Battle& battle = host->battle;
    BattleSide* tapped = sideIndex == 0 ? battle.sides.attacker : battle.sides.defender;
    BattleActor* acting = battle.ActingEntry();
    BattleSide* own = acting ? acting->side : nullptr;
    Hero* hero = SideHero(tapped);
    if (!hero || !own) return;
    BattleSide* enemy = own->sideIndex == 0 ? battle.sides.defender : battle.sides.attacker;
    // Leaving means that the other side wins: for acting side 1, the defender, the outcome is
    // AttackerWon.
    const i32 outcome = own->sideIndex == 1 ? BattleResult::AttackerWon : BattleResult::DefenderWon;
    i32 flags = 0;
    // Only the acting side's own hero may leave, and not while he stands in a castle. Surrender
    // also needs a hero on the other side to take the offer.
    if (tapped->sideIndex == own->sideIndex && !HeroStandsInCastle(hero)) {
        flags = HeroInfoDialog::kRetreatAllowed;
        if (ObjectAs<HeroSide>(enemy)) flags |= HeroInfoDialog::kSurrenderAllowed;
    }
    i32 r;
    {
        // The inner block destroys the dialog before the next one opens; only its answer is kept.
        HeroInfoDialog dialog(root, hero, flags);
        r = dialog.RunModal();
    }
    Player* owner = hero->Owner();
    if (r == HeroInfoDialog::kRetreat) {
        CastleSelectDialog select(root, owner, GameText(kRefugeTitleText), kRetreatText);
        if (select.RunModal() != DialogOk) return;
        BattleResult result;
        result.outcome = outcome;
        result.endKind = BattleResult::Retreat;
        result.refugeCastle = select.ChosenCastle();
        ShowBattleResult(result);
    } else if (r == HeroInfoDialog::kSurrender) {
        const i32 price = battle.SurrenderPrice(own);
        i32 answer;
        {
            SurrenderDialog offer(root, SideHero(enemy), price);
            answer = offer.RunModal();
        }
        if (answer != DialogOk) return;
        // Signed: a player in debt cannot pay.
        const i32 gold = owner ? owner->GetResources()[0] : 0;
        // Having exactly the price is enough. Nothing is deducted here: the price travels in the
        // result.
        if (gold < price) {
            ShowMessage(kCannotPayText, owner ? owner->ColourId() : -1);
            return;
        }
        CastleSelectDialog select(root, owner, GameText(kRefugeTitleText), kSurrenderText);
        if (select.RunModal() != DialogOk) return;
        BattleResult result;
        result.outcome = outcome;
        result.endKind = BattleResult::Surrender;
        result.refugeCastle = select.ChosenCastle();
        result.surrenderPrice = price;
        ShowBattleResult(result);
    }
}

void CombatScreen::OpenSpellBook() {
    Battle& battle = host->battle;
    BattleActor* acting = battle.ActingEntry();
    Hero* hero = acting && acting->side ? acting->side->GetHero() : nullptr;
    if (!hero) return;
    i32 spellIndex = -1;
    {
        SpellBookDialog book(root, shell_.Database(), hero, SpellBookDialog::kBattle);
        if (book.RunModal() != SpellBookDialog::kCast) return;
        spellIndex = book.GetSelectedSpell();
    }
    CombatSpell* spell = ObjectAs<CombatSpell>(shell_.Database().SpellAt(static_cast<u32>(spellIndex)));
    if (!spell) return;
    // A spell that needs a cell starts targeting and is cast later, when a cell is picked; any
    // other is cast right away without one. When either way reports 0 the player gets a message
    // and the turn stays with the same stack.
    if (spell->NeedsTargetCell()) {
        if (BeginSpellTargeting(spell) == 0) ShowMessage(kNothingToCastText, ViewedColour(shell_.GetWorld()));
        return;
    }
    if (battle.CommandCastSpell(spell, kNonePoint) != 0)
        BeginAnimation();
    else
        ShowMessage(kNothingToCastText, ViewedColour(shell_.GetWorld()));
}
