// The rummy table: the move operations and the round, session and cycle
// lifecycle. Every kind of seat (mouse, computer player, network peer, test
// script) reaches the same operations, TakeCard and PlayCards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "events.h"
#include "move_text.h"
#include "rules.h"
#include "table_state.h"

namespace engine {

// Fills DeckCards, DeckRank and DeckPoints with a fresh order of the 52 cards,
// the aces at the current AcePoints. Without a generator the clock seeds one.
void ShuffleDeck(TableState& state);
void ShuffleDeck(TableState& state, std::mt19937_64& rng);

enum class GameButton { ToBegin, ToBeginOfRound, Sort, NextGame };

// The game's controls as the lifecycle sets them; the window shows them.
struct TableControls {
    GameButton Button7 = GameButton::ToBegin;
    bool Button7Enabled = false;
    bool Button8Enabled = false;      // "Exit to menu"
    bool Timer1On = false;
    int Timer1Interval = 20;          // ms: 20 on the menu, 200 during a round
    bool MoveClockRunning = false;    // TimerTimer at online tables
};

enum class PlayResult { Played, DoesNotFit, NoSelection, NotYourTurn };

// Why a received or proposed action cannot be applied.
enum class MoveCheck {
    Ok,
    Malformed,      // not an action text
    NoMover,        // the table's phase names no seat that may act now
    WrongPhase,     // a draw in a play phase or the reverse, or a begin mid-round
    SourceEmpty,    // a draw from an empty pile or stock
    CardNotHeld,    // a card that the acting seat does not hold
    BadSelection,   // wrong count or kind for the cards sent
    IllegalMeld,
    IllegalLayOff,
    DoesNotFit,     // the play would reach beyond table slot 30
};

// The deck as a deal message carries it.
struct DeckImage {
    std::array<CardCode, 53> Cards{};
    std::array<std::uint8_t, 53> Rank{};
    std::array<std::uint8_t, 53> Points{};
};

class URummyInt {
public:
    explicit URummyInt(TableEvents& events);

    TableState& State() { return state_; }
    const TableState& State() const { return state_; }
    const TableControls& Controls() const { return controls_; }

    // The computer player of seat 1 or 2 in games this program runs.
    void SetSeatController(int seat, SeatController* controller);
    void SetRecorder(SessionRecorder* recorder);
    // Shuffles from this seed from now on instead of the clock (tests, tools).
    void SetShuffleSeed(std::uint64_t seed);

    // source 1 takes the top of the discard pile, 2 the top of the stock.
    // Answers false, changing nothing, outside the seat's draw phase or when
    // the source is empty.
    bool TakeCard(int seat, int source, bool send);
    // action 1 lays the selection at `slot` (a new meld of 3 or more cards, or
    // a lay-off of one); action 2 discards the one selected card. A play that
    // would not fit into slots 1..30 is refused before anything moves, and so
    // is a play outside the seat's play phase.
    PlayResult PlayCards(int seat, int action, int slot, bool send);

    void DealRound(bool continueSession);
    // A joining program or an online seat received the deck: hands go to the
    // roles (LAN: cards 1..7 role 2, 8..14 role 3, 15..21 role 1; online:
    // positions 1, 2, 3), then the round is dealt from it. Refuses a deck that
    // is not the 52 cards once each with their values.
    bool ReceiveDeal(const DeckImage& deck, int acePoints);
    void BeginRound(bool send);
    void MainTimerTick();
    // Button7 during a round sorts the hands the other way; after a round it
    // deals the next one.
    void ToggleSort();
    void NextGame();
    void LeaveTable();
    // TimerTimer: one second of the running online move clock.
    void MoveClockTick();
    // A player left or the server ended the online game.
    void StopRound();

    // Whether `seat` may make this action now, without changing anything.
    MoveCheck CheckAction(int seat, const GameAction& action) const;
    // A game action received from another program: replayed for the seat
    // whose turn it is, with sending off; refused untouched when it is not
    // a legal move of that seat.
    MoveCheck ApplyMoveText(std::string_view text);

private:
    void Send(const GameAction& action, bool send);
    void RestartMoveClock(int seat);
    FlightEnd HandEnd(int seat, int slot) const;
    int FindInHand(int seat, CardCode code, int lastSlot) const;
    void RemoveFromHand(int seat, int slot);
    PlayResult LayOff(int seat, int slot, bool send);
    PlayResult LayNewMeld(int seat, int slot, bool send);
    void Discard(int seat, bool send);
    bool CheckGoingOut(int seat);
    void EndDeadHeat();
    void EndRound(RoundEnd how);
    void PlayComputerSeat(int seat, bool send);
    void Deal(bool continueSession, bool received);
    bool OpensRound() const;
    void SetTimer(bool on, int interval);

    TableEvents& events_;
    TableState state_;
    TableControls controls_;
    std::array<SeatController*, 3> controllers_{};
    SessionRecorder* recorder_ = nullptr;
    std::optional<std::mt19937_64> rng_;
};

}  // namespace engine
