/*
 * Derives the game screen's controls from the game's state and permission queries. Button7 follows
 * the first matching case: dealt and waiting, round over, otherwise in play.
 */
#include "game_controls.h"

namespace table {

TableControls ControlsOf(const engine::URummyInt& game) {
    const engine::TableState& s = game.State();
    TableControls c;
    if (s.DealState == engine::DealtWaiting) {
        // Only the session's first game offers ToBegin; each later round offers ToBeginOfRound.
        c.Button7 = s.SessionGameNo == 1 ? GameButton::ToBegin : GameButton::ToBeginOfRound;
        c.Button7Enabled = game.MayBegin();
    } else if (s.TurnPhase == engine::PhaseOver) {
        c.Button7 = GameButton::NextGame;
        c.Button7Enabled = game.MayDealNext();
    } else {
        c.Button7 = GameButton::Sort;
        c.Button7Enabled = game.MaySort();
    }
    c.Button8Enabled = game.MayLeave();
    // Between a deal and its start click the turn machine rests.
    c.Timer1On = !s.GameActive || s.DealState == engine::RoundRunning;
    // An active game ticks every 200 ms, the menu every 20 ms.
    c.Timer1Interval = s.GameActive ? RoundTickMs : MenuTickMs;
    c.MoveClockRunning = game.MoveClockRunning();
    return c;
}

}  // namespace table
