// The rummy table: the move operations and the round, session and cycle
// lifecycle. Every kind of seat (mouse, computer player, network peer, the
// table server, a test script) hands a Move to ApplyMove, which checks it
// and plays it through the internal steps TakeCard and PlayCards.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "events.h"
#include "move.h"
#include "rules.h"
#include "table_state.h"

namespace engine {

// Fills DeckCards, DeckRank and DeckPoints with a fresh order of the 52 cards,
// the aces at the current AcePoints. Without a generator the clock seeds one.
void ShuffleDeck(TableState& state);
void ShuffleDeck(TableState& state, std::mt19937_64& rng);

class URummyInt {
public:
    explicit URummyInt(TableEvents& events);

    TableState& State() { return state_; }
    const TableState& State() const { return state_; }

    // The computer player of seat 1 or 2 in games this program runs.
    void SetSeatController(int seat, SeatController* controller);
    void SetRecorder(SessionRecorder* recorder);
    // Whoever else wants to know what happens at the table: the link to the
    // other programs of a networked table, a log, a recorder of moves.
    void AddListener(GameListener* listener);
    void RemoveListener(GameListener* listener);
    // Shuffles from this seed from now on instead of the clock (tests, tools).
    void SetShuffleSeed(std::uint64_t seed);

    // The one entry for moves. Checks that `seat` may make the move now and
    // plays it, or answers why not and changes nothing. A move that arrives
    // while another one plays (during its flights, from a socket read in the
    // meantime) is kept and played after it, in order; it answers Deferred,
    // and a refusal found when its turn comes reaches the listeners.
    MoveCheck ApplyMove(int seat, const Move& move, MoveOrigin origin = MoveOrigin::Here);
    // A move from another program whose sender is not named: it is played
    // for the seat whose turn it is when its turn to play comes, which must
    // be seat 1 or 2 (the bottom seat is always this program's).
    static constexpr int SeatInTurn = 0;
    // Whether `seat` may make this move now, without changing anything.
    MoveCheck CheckMove(int seat, const Move& move) const;
    // True from the start of a move until its last flight and effect are over.
    bool MoveInProgress() const { return busy_; }

    // A session of the player at the bottom seat, from the menu: a club
    // member, a new player, the account or an online table.
    void StartSession(const SessionStart& start);
    // The player left the table from the popup menu mid-round: the round is
    // abandoned without records.
    void AbandonSession();
    // The player's new name (and, for a club member, the place the club
    // file gave the renamed line).
    void RenamePlayer(const std::string& name, int playerSlot);

    void DealRound(bool continueSession);
    // A joining program or an online seat received the deck: hands go to the
    // roles (LAN: cards 1..7 role 2, 8..14 role 3, 15..21 role 1; online:
    // positions 1, 2, 3), then the round is dealt from it. Refuses a deck that
    // is not the 52 cards once each with their values.
    bool ReceiveDeal(const DeckImage& deck, int acePoints);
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
    // Undo at a table of one's own against the computer: the table goes back
    // to `turnStart`, taken when the local seat began its turn (before its
    // draw). Refused, changing nothing, in rated, LAN and online play, while a
    // move plays, in another round, and once a computer seat has moved since.
    bool RestoreTurn(const TableState& turnStart);
    // Whether RestoreTurn would accept `turnStart` now.
    bool MayRestoreTurn(const TableState& turnStart) const;

    // What the game's controls may do now; the window shows its buttons and
    // runs its timers from these.
    bool MayBegin() const;       // the start click of a dealt round
    bool MaySort() const;
    bool MayDealNext() const;    // the next round of the session
    bool MayLeave() const;       // "Exit to menu"
    bool MoveClockRunning() const;

private:
    struct PendingMove {
        int Seat = 0;
        Move Played;
        MoveOrigin Origin = MoveOrigin::Here;
    };

    void Play(int seat, const Move& move, MoveOrigin origin);
    int ResolveSeat(int seat, const Move& move) const;
    void DrainPending();
    void Notify(const std::function<void(GameListener&)>& tell);

    // The internal steps of a move. source 1 takes the top of the discard
    // pile, 2 the top of the stock. action 1 lays the selection at `slot` (a
    // new meld of 3 or more cards, or a lay-off of one); action 2 discards the
    // one selected card.
    void BeginRound(bool send);
    bool TakeCard(int seat, int source, bool send);
    void PlayCards(int seat, int action, int slot, const Selection& selection, bool send);

    void RestartMoveClock(int seat);
    FlightEnd HandEnd(int seat, int slot) const;
    int FindInHand(int seat, CardCode code, int lastSlot) const;
    void RemoveFromHand(int seat, int slot);
    void LayOff(int seat, int slot, const Selection& selection);
    void LayNewMeld(int seat, int slot, const Selection& selection);
    void Discard(int seat, const Selection& selection);
    bool CheckGoingOut(int seat);
    void EndDeadHeat();
    void EndRound(RoundEnd how);
    void PlayComputerSeat(int seat);
    void Deal(bool continueSession, bool received);
    bool OpensRound() const;
    bool WaitingForDeck() const;

    TableEvents& events_;
    TableState state_;
    std::array<SeatController*, 3> controllers_{};
    SessionRecorder* recorder_ = nullptr;
    std::vector<GameListener*> listeners_;
    std::optional<std::mt19937_64> rng_;
    bool busy_ = false;
    std::deque<PendingMove> pending_;
};

}  // namespace engine
