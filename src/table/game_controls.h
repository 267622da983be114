// The game screen's two buttons and the main timer, derived from the table:
// what "Button7" says and whether it and "Exit to menu" may be clicked, and
// how fast the turn machine ticks. Plain C++, so it is tested without a window.
#pragma once

#include "engine/rummy_game.h"

namespace table {

// What Button7 says: the start click of a session's first round or of a later
// one, sorting the hands during a round, or the next round after one.
enum class GameButton { ToBegin, ToBeginOfRound, Sort, NextGame };

// The main timer's pace during a round and on the menu.
inline constexpr int RoundTickMs = 200;
inline constexpr int MenuTickMs = 20;

struct TableControls {
    GameButton Button7 = GameButton::ToBegin;
    bool Button7Enabled = false;
    bool Button8Enabled = false;      // "Exit to menu"
    bool Timer1On = false;
    int Timer1Interval = MenuTickMs;
    bool MoveClockRunning = false;    // TimerTimer at online tables
};

TableControls ControlsOf(const engine::URummyInt& game);

}  // namespace table
