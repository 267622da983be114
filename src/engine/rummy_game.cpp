/*
 * Runs a three-seat rummy round on the TableState held by URummyInt. Moves enter through
 * ApplyMove, which resolves the seat, validates the move with CheckMove and lets Play hand it to
 * BeginRound, TakeCard or PlayCards (Discard, LayOff, LayNewMeld). A move that arrives while
 * another is playing is queued and played afterwards. Each change is reported to TableEvents
 * (repaints, flights, effects, plates), and listeners hear of it through Notify. A round is dealt
 * by Deal, either here or from a received deck, and ends through CheckGoingOut, EndDeadHeat,
 * MoveClockTick expiry or StopRound; LeaveTable closes the session through the recorder.
 */
#include "rummy_game.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// RestartMoveClock resets MoveClockSecs to this value, and MoveClockTick takes one second off per
// tick.
constexpr int MoveClockStart = 26;   // seconds a seat has for each move online
// Used by EndRound: every round in a tourney, and in a LAN session on the host or after even
// session rounds.
constexpr int RoundEndPauseMs = 3000;

// LAN or online play; either one stops local seat naming and local dealing (unless LAN host) and
// changes who reports statistics.
bool Networked(const TableState& state) {
    return state.NetMode || state.OnlineMode;
}

// Cycles 1→2→3→1: 2 % 3 + 1 = 3, and 3 % 3 + 1 = 1.
int NextSeat(int seat) {
    return seat % 3 + 1;
}

}  // namespace

// Reads order[1..52] into deck positions 1..52, keeping DeckCards, DeckRank and DeckPoints
// parallel. Points come from the current AcePoints, so AcePoints must be set before shuffling.
void ShuffleDeck(TableState& state, std::mt19937_64& rng) {
    const std::vector<int> order = ShuffledNumbers(rng);
    for (int p = 1; p <= 52; ++p) {
        const CardSlot card = CardFromNumber(order[p], state.AcePoints);
        state.DeckCards[p] = card.Code;
        state.DeckRank[p] = card.Rank;
        state.DeckPoints[p] = card.Points;
    }
}

// Seeded from the clock, so each deal differs; Deal uses this only when SetShuffleSeed was never
// called.
void ShuffleDeck(TableState& state) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    ShuffleDeck(state, rng);
}

// Only a reference to events_ is kept, so the TableEvents object must outlive this object.
URummyInt::URummyInt(TableEvents& events) : events_(events) {}

// Only seats 1 and 2 take a controller; PlayComputerSeat reads these two entries. Any other seat
// number is ignored.
void URummyInt::SetSeatController(int seat, SeatController* controller) {
    if (seat == 1 || seat == 2) {
        controllers_[seat] = controller;
    }
}

void URummyInt::SetRecorder(SessionRecorder* recorder) {
    recorder_ = recorder;
}

// Null and already-added listeners are ignored, so each listener is told once per notification.
void URummyInt::AddListener(GameListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

// Removes every copy of the listener; removing one that is absent does nothing.
void URummyInt::RemoveListener(GameListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// A listener added during a notification is not told until the next one, because only the copy is
// walked.
void URummyInt::Notify(const std::function<void(GameListener&)>& tell) {
    // A listener may remove itself while being told.
    const std::vector<GameListener*> listeners = listeners_;
    for (GameListener* listener : listeners) {
        tell(*listener);
    }
}

// A fixed seed makes every later local deal come from this generator, so a series of deals repeats
// for the same seed. A new call replaces the old generator.
void URummyInt::SetShuffleSeed(std::uint64_t seed) {
    rng_.emplace(seed);
}

// SeatInTurn is replaced by a real seat. A Begin in a draw phase goes to the seat of that phase;
// otherwise it goes to LocalSeat, and CheckMove then refuses it. Any other move resolves only to
// seat 1 or 2; any other seat gives -1, which CheckMove refuses as NoMover.
int URummyInt::ResolveSeat(int seat, const Move& move) const {
    if (seat != SeatInTurn) {
        return seat;
    }
    const int inTurn = SeatOfPhase(state_.TurnPhase);
    if (move.Kind == MoveKind::Begin) {
        return IsDrawPhase(state_.TurnPhase) ? inTurn : LocalSeat;
    }
    return inTurn == 1 || inTurn == 2 ? inTurn : -1;
}

MoveCheck URummyInt::ApplyMove(int seat, const Move& move, MoveOrigin origin) {
    // While a move plays, its flights keep the event loop running, so a move can arrive here
    // again. It is queued unchecked and answered Deferred; it is checked only when DrainPending
    // reaches it.
    if (busy_) {
        pending_.push_back(PendingMove{seat, move, origin});
        return MoveCheck::Deferred;
    }
    seat = ResolveSeat(seat, move);
    const MoveCheck check = CheckMove(seat, move);
    if (check != MoveCheck::Ok) {
        return check;
    }
    // busy_ is set before Play and cleared only after the queue is empty, so queued moves play in
    // arrival order. ControlsChanged on both sides lets controls follow busy_.
    busy_ = true;
    events_.ControlsChanged();
    Play(seat, move, origin);
    DrainPending();
    busy_ = false;
    events_.ControlsChanged();
    Notify([](GameListener& l) { l.TableIdle(); });
    return MoveCheck::Ok;
}

// Each queued move is resolved and checked against the table as it stands when its turn comes, not
// when it arrived. A refusal goes to listeners as MoveRefused, because the caller was already told
// Deferred. The front is copied before pop_front because Play may queue further moves, which this
// same loop then plays.
void URummyInt::DrainPending() {
    while (!pending_.empty()) {
        const PendingMove next = pending_.front();
        pending_.pop_front();
        const int seat = ResolveSeat(next.Seat, next.Played);
        const MoveCheck check = CheckMove(seat, next.Played);
        if (check == MoveCheck::Ok) {
            Play(seat, next.Played, next.Origin);
        } else {
            Notify([&](GameListener& l) { l.MoveRefused(seat, next.Played, next.Origin, check); });
        }
    }
}

void URummyInt::Play(int seat, const Move& move, MoveOrigin origin) {
    // Only moves made here are marked for sending. Listeners hear of the move before the table
    // changes.
    const bool send = origin == MoveOrigin::Here;
    Notify([&](GameListener& l) { l.MovePlayed(seat, move, origin); });
    switch (move.Kind) {
        case MoveKind::Begin:
            BeginRound(send);
            return;
        case MoveKind::Take:
            TakeCard(seat, static_cast<int>(move.Source), send);
            return;
        case MoveKind::Discard:
        case MoveKind::Lay: {
            Selection selection;
            // Rebuilds a 1-based Selection in the move's card order by looking each card up in
            // hand slots 1..HandSortSlots; CheckMove has already proved each card is held once.
            for (const CardCode& card : move.Cards) {
                selection.SelIndex[++selection.SelCount] =
                    static_cast<std::uint8_t>(FindInHand(seat, card, HandSortSlots));
            }
            if (move.Kind == MoveKind::Discard) {
                PlayCards(seat, 2, 0, selection, send);
            } else {
                // A one-card lay is always a Single, whatever SelKind the move carried.
                selection.SelKind = static_cast<std::uint8_t>(
                    move.Cards.size() == 1 ? SelectionKind::Single : move.SelKind);
                PlayCards(seat, 1, move.Slot, selection, send);
            }
            return;
        }
    }
}

// The clock exists only online; it names the seat it runs for and starts full.
void URummyInt::RestartMoveClock(int seat) {
    if (state_.OnlineMode) {
        state_.MoveClockSeat = static_cast<std::uint8_t>(seat);
        state_.MoveClockSecs = MoveClockStart;
    }
}

// Only the local seat's cards fly to their own slot; other hands are hidden, so their cards fly to
// the hand centre.
FlightEnd URummyInt::HandEnd(int seat, int slot) const {
    return seat == LocalSeat ? FlightEnd{Spot::HandCard, seat, slot}
                             : FlightEnd{Spot::HandCentre, seat, 0};
}

// Returns the first of slots 1..lastSlot that holds code, or 0 when none does.
int URummyInt::FindInHand(int seat, CardCode code, int lastSlot) const {
    for (int i = 1; i <= lastSlot; ++i) {
        if (state_.HandCards[seat][i] == code) {
            return i;
        }
    }
    return 0;
}

// SortHand re-sorts after the slot is cleared, so the slots of the remaining cards can change. A
// caller removing several cards must look each one up again.
void URummyInt::RemoveFromHand(int seat, int slot) {
    SetHandSlot(state_, seat, slot, CardSlot{});
    SortHand(state_, seat);
    events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
}

// Source 1 is the pile, 2 the stock; any other value fails, as does an empty source or a TurnPhase
// that is not seat.
bool URummyInt::TakeCard(int seat, int source, bool /*send*/) {
    const bool available = source == 1 ? state_.PileCount > 0 : source == 2 && state_.StockCount > 0;
    if (state_.TurnPhase != seat || !available) {
        return false;
    }
    RestartMoveClock(seat);

    CardSlot card;
    // The pile's top is its slot PileCount, which is cleared. The stock is read forward: after a
    // deal StockNext is 23 and StockCount is 30, so the first stock draw takes deck position 23
    // and leaves 29.
    if (source == 1) {
        card = PileSlot(state_, state_.PileCount);
        SetPileSlot(state_, state_.PileCount, CardSlot{});
        --state_.PileCount;
    } else {
        card = DeckSlot(state_, state_.StockNext);
        --state_.StockCount;
        ++state_.StockNext;
    }
    events_.RepaintDeckArea();

    // The card is added after the last held card. Sorting then moves it, so its slot is found
    // again for the flight.
    SetHandSlot(state_, seat, state_.HandCount[seat] + 1, card);
    ++state_.HandCount[seat];
    SortHand(state_, seat);
    const int slot = FindInHand(seat, card.Code, 11);

    if (state_.FlyCards) {
        // A pile card is already open and flies face up; a stock card is shown only to the local
        // seat.
        const bool faceUp = source == 1 || seat == LocalSeat;
        const FlightEnd from{source == 1 ? Spot::PileTop : Spot::StockTop, 0, 0};
        events_.FlyCard(FlightPath{from, HandEnd(seat, slot), faceUp}, card.Code);
    }
    events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
    events_.PlayEffect("WHodsDo", true);

    // A draw always leads to the same seat's play phase.
    state_.TurnPhase = PlayPhase(seat);
    events_.ControlsChanged();
    return true;
}

void URummyInt::PlayCards(int seat, int action, int slot, const Selection& selection, bool /*send*/) {
    // Action 2 discards and ignores slot; any other action lays: one card is a lay-off, more cards
    // a new meld.
    if (action == 2) {
        Discard(seat, selection);
    } else if (selection.SelCount == 1) {
        LayOff(seat, slot, selection);
    } else {
        LayNewMeld(seat, slot, selection);
    }
}

// The slot has been checked by CheckMove (LayOffTarget and LayOffFits), so slot 30 is empty before
// the shift.
void URummyInt::LayOff(int seat, int slot, const Selection& selection) {
    const int handSlot = selection.SelIndex[1];
    const CardSlot card = HandSlot(state_, seat, handSlot);
    RestartMoveClock(seat);

    // A lay-off before the first card pushes the whole row right, gaps
    // included, so melds further along move too. Slot 30 is empty here.
    for (int i = TableSlots - 1; i >= slot; --i) {
        // Walking down copies each card before its own slot is overwritten: a lay at slot 4 moves
        // 29 to 30 first, then 28 to 29, down to 4 to 5.
        SetTableSlot(state_, i + 1, TableSlot(state_, i));
    }
    SetTableSlot(state_, slot, card);
    RemoveFromHand(seat, handSlot);
    if (state_.FlyCards) {
        events_.FlyCard(FlightPath{HandEnd(seat, handSlot), {Spot::TableSlot, 0, slot}, true},
                        card.Code);
    }
    events_.RepaintTable();
    events_.PlayEffect("WHodsDo", true);

    // 0 means the seat has never laid. The first lay makes it 1, and a discard after that makes it
    // 2; CheckGoingOut counts 0 or 1 as rummy.
    if (state_.HasLaid[seat] == 0) {
        state_.HasLaid[seat] = 1;
    }
    CheckGoingOut(seat);
}

// The cards go to slot, slot + 1, …: three cards at slot 5 fill 5, 6 and 7, with a low ace already
// in front.
void URummyInt::LayNewMeld(int seat, int slot, const Selection& selection) {
    const int count = selection.SelCount;
    RestartMoveClock(seat);

    std::vector<CardCode> work;
    // Codes are taken before any removal, while the slots from NewMeldOrder are still valid.
    for (int handSlot : NewMeldOrder(state_, selection, seat)) {
        work.push_back(state_.HandCards[seat][handSlot]);
    }
    // Each removal re-sorts the hand, so every card is looked up by its code.
    for (int i = 0; i < count; ++i) {
        const int handSlot = FindInHand(seat, work[i], 11);
        const int tableSlot = slot + i;
        SetTableSlot(state_, tableSlot, HandSlot(state_, seat, handSlot));
        RemoveFromHand(seat, handSlot);
        // The flight starts at the hand slot the card had just before its removal.
        if (state_.FlyCards) {
            events_.FlyCard(
                FlightPath{HandEnd(seat, handSlot), {Spot::TableSlot, 0, tableSlot}, true},
                work[i]);
        }
        events_.RepaintTable();
        events_.PlayEffect("WHodsDo", true);
    }

    if (state_.HasLaid[seat] == 0) {
        state_.HasLaid[seat] = 1;
    }
    CheckGoingOut(seat);
}

void URummyInt::Discard(int seat, const Selection& selection) {
    const int handSlot = selection.SelIndex[1];
    const CardSlot card = HandSlot(state_, seat, handSlot);
    // The clock passes to the next seat before the discard is handled, including when the round
    // ends in a dead heat.
    RestartMoveClock(NextSeat(seat));

    // With the stock empty and two or more cards held, the round ends drawn and the card never
    // reaches the pile.
    if (state_.StockCount == 0 && state_.HandCount[seat] >= 2) {
        // The card stays in the hand, but no longer as chosen for the pile.
        events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
        EndDeadHeat();
        return;
    }

    ++state_.PileCount;
    SetPileSlot(state_, state_.PileCount, card);
    RemoveFromHand(seat, handSlot);
    if (state_.FlyCards) {
        events_.FlyCard(FlightPath{HandEnd(seat, handSlot), {Spot::PileTop, 0, 0}, true},
                        card.Code);
    }
    events_.RepaintDeckArea();

    // Only a discard passes the turn, to the next seat's draw phase.
    state_.TurnPhase = DrawPhase(NextSeat(seat));
    events_.RepaintPlates();
    events_.PlayEffect("WHodsDo", true);

    // Going out is checked before HasLaid moves from 1 to 2, so a seat that laid this turn and
    // discards its last card still counts as rummy.
    CheckGoingOut(seat);
    if (state_.HasLaid[seat] == 1) {
        state_.HasLaid[seat] = 2;
    }
}

// Nothing happens while the seat holds cards. Otherwise the round ends at once: SettleRound
// charges the two losers, and each loser's plate shows its charge for this round.
bool URummyInt::CheckGoingOut(int seat) {
    if (state_.HandCount[seat] != 0) {
        return false;
    }
    state_.TurnPhase = PhaseOver;
    // HasLaid reaches 2 only through a discard made after the seat first laid, so only 0 or 1
    // counts as rummy.
    const bool rummy = state_.HasLaid[seat] <= 1;
    const Settlement settled = SettleRound(state_, seat, rummy);
    if (rummy) {
        events_.ShowPlate(seat, PlateText::Rummy, 0);
        events_.PlayEffect("WPlMore", true);
    }
    for (int loser = 1; loser <= 3; ++loser) {
        if (loser != seat) {
            events_.ShowPlate(loser, PlateText::Penalty, settled.Penalty[loser]);
        }
    }
    events_.RepaintPlates();
    events_.PlayEffect(seat == LocalSeat ? "WKoGutX" : "WKoBadX", false);
    // Both computer hands are repainted face up, so the losers' cards are seen.
    events_.RepaintHand(1, true);
    events_.RepaintHand(2, true);
    EndRound(RoundEnd::Won);
    return true;
}

// No one is charged; DeriveTotals only recomputes the totals from the unchanged seat scores.
void URummyInt::EndDeadHeat() {
    state_.TurnPhase = PhaseOver;
    events_.PlayEffect("WKoloNo", false);
    for (int seat = 1; seat <= 3; ++seat) {
        events_.ShowPlate(seat, PlateText::DeadHeat, 0);
    }
    events_.RepaintHand(1, true);
    events_.RepaintHand(2, true);
    DeriveTotals(state_);
    EndRound(RoundEnd::DeadHeat);
}

// Listeners get the seat scores first. RoundOver, which MayLeave needs, is set here by mode.
void URummyInt::EndRound(RoundEnd how) {
    Notify([&](GameListener& l) { l.RoundScored(state_.SeatScore, how); });
    switch (GameModeOf(state_)) {
        case GameMode::Local:
        case GameMode::Account:
            state_.RoundOver = true;
            break;
        case GameMode::Net: {
            // The session's own round count, the same on every program of
            // the table; each player's GameNo has a parity of its own.
            const bool host = state_.NetRole == 1;
            const bool even = state_.SessionGameNo % 2 == 0;
            if (host || even) {
                events_.Pause(RoundEndPauseMs);
            }
            // A LAN session is left after even rounds only.
            if (even) {
                state_.RoundOver = true;
            }
            break;
        }
        // In a tourney the move clock is zeroed and every round pauses before the table can be
        // left.
        case GameMode::Tourney:
            state_.MoveClockSecs = 0;
            events_.Pause(RoundEndPauseMs);
            state_.RoundOver = true;
            break;
    }
    events_.ControlsChanged();
    events_.RoundEnded(how);
}

// Flips SortOrder between 1 and 2 and re-sorts all three hands; each is repainted face up only
// where the usual rule allows.
void URummyInt::ToggleSort() {
    if (!MaySort()) {
        return;
    }
    state_.SortOrder = state_.SortOrder == 1 ? 2 : 1;
    for (int seat = 1; seat <= 3; ++seat) {
        SortHand(state_, seat);
        events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
    }
}

// Deals with continueSession true, so session scores are kept.
void URummyInt::NextGame() {
    if (!MayDealNext()) {
        return;
    }
    DealRound(true);
}

// OpensRound decides which program may send the Begin; an empty table waiting for the host's deck
// can never begin.
bool URummyInt::MayBegin() const {
    return state_.GameActive && state_.DealState == DealtWaiting && !busy_ && !WaitingForDeck() &&
           OpensRound();
}

bool URummyInt::MaySort() const {
    return state_.GameActive && state_.DealState == RoundRunning && !busy_ &&
           state_.TurnPhase == PlayPhase(LocalSeat) && state_.HandCount[LocalSeat] > 0;
}

// Local play deals on until GameNo is a multiple of CycleLength, and an account session until it
// is a multiple of SessionLength. In LAN only the host deals, and only after odd session rounds,
// which matches EndRound ending the pair after even ones. A tourney never deals from here.
bool URummyInt::MayDealNext() const {
    const TableState& s = state_;
    if (!s.GameActive || s.TurnPhase != PhaseOver || busy_) {
        return false;
    }
    switch (GameModeOf(s)) {
        case GameMode::Local:
            return s.GameNo % CycleLength != 0;
        case GameMode::Account:
            // A rating session is SessionLength rounds: leaving is possible
            // only after its last one.
            return s.GameNo % s.SessionLength != 0;
        case GameMode::Net:
            return s.NetRole == 1 && s.SessionGameNo % 2 != 0;
        case GameMode::Tourney:
            return false;
    }
    return false;
}

// Needs RoundOver. An account session that has ended a round may be left only at a multiple of
// SessionLength; otherwise a round that is over or stopped is enough.
bool URummyInt::MayLeave() const {
    const TableState& s = state_;
    if (!s.GameActive || !s.RoundOver || busy_) {
        return false;
    }
    if (s.TurnPhase == PhaseOver && GameModeOf(s) == GameMode::Account) {
        return s.GameNo % s.SessionLength == 0;
    }
    return s.TurnPhase == PhaseOver || s.TurnPhase == PhaseStopped;
}

// The clock runs only online, in the draw or play phase of a running round.
bool URummyInt::MoveClockRunning() const {
    const TableState& s = state_;
    return s.OnlineMode && s.GameActive && s.DealState == RoundRunning &&
           (IsDrawPhase(s.TurnPhase) || IsPlayPhase(s.TurnPhase));
}

bool URummyInt::WaitingForDeck() const {
    // A joining program lays out an empty table until the host deals.
    return state_.DealState == DealtWaiting && state_.PileCount == 0 && state_.StockCount == 0;
}

void URummyInt::DealRound(bool continueSession) {
    Deal(continueSession, false);
}

// Online decks always count aces as 1. Every one of the 52 positions is checked before anything
// changes: a card number of 0, a repeated number, or a rank or points other than CardFromNumber
// gives rejects the whole deck.
bool URummyInt::ReceiveDeal(const DeckImage& deck, int acePoints) {
    const int aces = state_.OnlineMode ? 1 : acePoints;
    if (aces != 1 && aces != 11) {
        return false;
    }
    std::array<bool, 53> seen{};
    for (int i = 1; i <= 52; ++i) {
        const int n = CardNumberOf(deck.Cards[i]);
        // CardFromNumber is called only for a nonzero number; a 0 fails in the next test.
        const CardSlot expected = n ? CardFromNumber(n, aces) : CardSlot{};
        if (n == 0 || seen[n] || deck.Rank[i] != expected.Rank ||
            deck.Points[i] != expected.Points) {
            return false;
        }
        seen[n] = true;
    }

    // All 64 hand slots of each seat are cleared, not only the 11 a local deal clears.
    for (int seat = 1; seat <= 3; ++seat) {
        for (int i = 1; i <= 64; ++i) {
            SetHandSlot(state_, seat, i, CardSlot{});
        }
    }
    for (int i = 1; i <= 52; ++i) {
        state_.DeckCards[i] = deck.Cards[i];
        state_.DeckRank[i] = deck.Rank[i];
        state_.DeckPoints[i] = deck.Points[i];
    }
    // LAN: cards 1..7 go to role 2, 8..14 to role 3, 15..21 to the host;
    // online: to positions 1, 2 and 3.
    const std::array<int, 3> roles = state_.OnlineMode ? std::array<int, 3>{1, 2, 3}
                                                       : std::array<int, 3>{2, 3, 1};
    // Positions 1..7, 8..14 and 15..21 go to the role listed for that part, and LocalSeatOf turns
    // the role into a seat here.
    for (int part = 0; part < 3; ++part) {
        const int seat = LocalSeatOf(roles[part], OwnRole(state_));
        for (int i = 1; i <= 7; ++i) {
            SetHandSlot(state_, seat, i, DeckSlot(state_, 7 * part + i));
        }
        state_.HandCount[seat] = 7;
    }
    state_.AcePoints = static_cast<std::uint8_t>(aces);
    // An online deck continues the session except for the very first game; a LAN deck always
    // continues it.
    Deal(state_.OnlineMode ? state_.GameNo != 0 : true, true);
    return true;
}

// Deals here when playing locally or as LAN host; any other networked program waits for a deck
// unless received is set. A deal that does not continue the session clears the seat scores,
// penalties and session totals.
void URummyInt::Deal(bool continueSession, bool received) {
    TableState& s = state_;
    events_.ShowGameScreen();
    for (int seat = 1; seat <= 3; ++seat) {
        events_.ShowPlate(seat, PlateText::Clear, 0);
    }

    if (!continueSession) {
        s.PenaltyTotal.fill(0);
        s.SeatScore.fill(0);
        s.SessionGameNo = 0;
        s.SessionScore = 0;
        s.TotalScore = 0;
        s.ShowAllCards = false;
        if (s.PlayerSlot == 6) {
            s.GameNo = 0;
            s.StartScore = 0;
        }
    }

    // A LAN client counts each round once: the first when its session opens,
    // later ones when the host's deck arrives after a round has been played.
    const bool lanClient = s.NetMode && !s.OnlineMode && s.NetRole != 1;
    if (!(lanClient && received && s.DealState != 2)) {
        ++s.SessionGameNo;
        ++s.GameNo;
    }
    if (!Networked(s)) {
        s.SeatName[1] = "PC";
        s.SeatName[2] = "PC";
        s.SeatName[3] = s.PlayerName;
    }

    // An online program never deals; it waits for ReceiveDeal.
    const bool dealsHere = !Networked(s) || (s.NetMode && !s.OnlineMode && s.NetRole == 1);
    const bool waitingForDeck = !dealsHere && !received;
    if (dealsHere) {
        for (int seat = 1; seat <= 3; ++seat) {
            for (int i = 1; i <= 11; ++i) {
                SetHandSlot(s, seat, i, CardSlot{});
            }
        }
        if (rng_) {
            ShuffleDeck(s, *rng_);
        } else {
            ShuffleDeck(s);
        }
        // Positions 1..7 go to seat 1, 8..14 to seat 2 and 15..21 to seat 3. Position 22 opens the
        // pile and 23..52 form the stock: 21 + 1 + 30 = 52.
        for (int seat = 1; seat <= 3; ++seat) {
            for (int i = 1; i <= 7; ++i) {
                SetHandSlot(s, seat, i, DeckSlot(s, 7 * (seat - 1) + i));
            }
            s.HandCount[seat] = 7;
        }
    }

    s.SortOrder = 2;
    s.HasLaid.fill(0);
    // Pile and table are cleared in full on every deal, while any hand contents are kept.
    for (int i = 1; i <= 64; ++i) {
        SetPileSlot(s, i, CardSlot{});
        SetTableSlot(s, i, CardSlot{});
    }
    s.RoundOver = false;
    if (waitingForDeck) {
        // A joining program lays out an empty table until the host deals.
        s.PileCount = 0;
        s.StockCount = 0;
        s.StockNext = 0;
    } else {
        for (int seat = 1; seat <= 3; ++seat) {
            SortHand(s, seat);
        }
        s.PileCount = 1;
        SetPileSlot(s, 1, DeckSlot(s, 22));
        s.StockCount = 30;
        s.StockNext = 23;
    }

    // Locally the opener follows GameNo: 1 gives seat 1, 2 seat 2, and 3 (remainder 0) seat 3.
    // Networked, the role follows SessionGameNo and is turned into a seat, so all programs agree.
    if (!Networked(s)) {
        const int r = s.GameNo % 3;
        s.TurnPhase = static_cast<std::uint8_t>(r == 0 ? 3 : r);
    } else {
        static constexpr int OpenerRole[3] = {1, 2, 3};   // by SessionGameNo mod 3 = 0, 1, 2
        s.TurnPhase = static_cast<std::uint8_t>(
            LocalSeatOf(OpenerRole[s.SessionGameNo % 3], OwnRole(s)));
    }
    s.StartPhase = s.TurnPhase;
    // The round waits for a Begin move; BeginRound then sets it running.
    s.DealState = DealtWaiting;
    s.GameActive = true;

    events_.ControlsChanged();
    events_.RepaintCounter();
    events_.RepaintPlates();
    events_.RepaintTable();

    if (dealsHere && s.NetMode) {
        s.NetState = 3;
    }
    if (!waitingForDeck) {
        // Listeners get the deck only when there is one; dealsHere tells them whether it was dealt
        // here.
        Notify([&](GameListener& l) { l.RoundDealt(DeckOf(s), dealsHere); });
    }
    if (waitingForDeck) {
        // The opponents' areas show the wait for the host while the flag is up.
        events_.RepaintHand(1, false);
        events_.RepaintHand(2, false);
        s.AwaitingFirstDeal = false;
        return;
    }
    for (int seat = 1; seat <= 3; ++seat) {
        events_.RepaintHand(seat, seat == LocalSeat || s.ShowAllCards);
        events_.ShowPlate(seat, PlateText::Name, 0);
    }
    events_.RepaintDeckArea();
    events_.PlayEffect("WTasoKo", false);
    events_.ControlsChanged();
}

// Decides which program may send Begin. Online it may only when TurnPhase is 3, and locally it
// always may. On LAN it may when the start phase is 3, or on the host when the start phase is 2
// and NetClientTop is 0, the same condition under which MainTimerTick lets the host play seat 2.
bool URummyInt::OpensRound() const {
    const TableState& s = state_;
    if (s.OnlineMode) {
        return s.TurnPhase == 3;
    }
    if (s.NetMode) {
        return s.StartPhase == 3 || (s.NetRole == 1 && s.StartPhase == 2 && s.NetClientTop == 0);
    }
    return true;
}

// Ignored unless a dealt round waits in a draw phase. Online, the clock starts for the local seat
// when the Begin was made here, and for the seat in turn otherwise.
void URummyInt::BeginRound(bool send) {
    if (state_.DealState != DealtWaiting || !IsDrawPhase(state_.TurnPhase)) {
        return;
    }
    state_.DealState = RoundRunning;
    if (state_.OnlineMode) {
        RestartMoveClock(send ? LocalSeat : SeatOfPhase(state_.TurnPhase));
    }
    events_.ControlsChanged();
}

// Plays seats 1 and 2 in local play. A LAN host also plays seat 2 when NetClientTop is 0.
void URummyInt::MainTimerTick() {
    // A tick that comes while a move plays (its flights keep the event loop
    // running) waits for the next one.
    if (!state_.GameActive || state_.DealState != RoundRunning || busy_) {
        return;
    }
    const bool local = IsLocalPlay(state_);
    const bool hostRunsSeat2 = state_.NetMode && !state_.OnlineMode && state_.NetRole == 1 &&
                               state_.NetClientTop == 0;
    const int seat = SeatOfPhase(state_.TurnPhase);
    if ((seat == 1 && local) || (seat == 2 && (local || hostRunsSeat2))) {
        PlayComputerSeat(seat);
    }
}

// Takes one step per tick: a draw, or one play. The controller is asked once, and a refused move
// falls back to the other source or to a discard. busy_ is false here, so each ApplyMove plays at
// once.
void URummyInt::PlayComputerSeat(int seat) {
    SeatController* controller = controllers_[seat];
    if (controller == nullptr) {
        return;
    }
    if (state_.TurnPhase == DrawPhase(seat)) {
        const Move draw = controller->Decide(state_, seat);
        if (ApplyMove(seat, draw) != MoveCheck::Ok) {
            const DrawSource other =
                draw.Source == DrawSource::Pile ? DrawSource::Stock : DrawSource::Pile;
            ApplyMove(seat, Move::Take(other));
        }
        return;
    }
    if (state_.TurnPhase != PlayPhase(seat)) {
        return;
    }
    const Move play = controller->Decide(state_, seat);
    if (ApplyMove(seat, play) != MoveCheck::Ok) {
        // The seat must never stall the table: it discards the first card it
        // had chosen (or its first card) instead.
        const CardCode card = play.Cards.empty() ? state_.HandCards[seat][1] : play.Cards[0];
        if (ApplyMove(seat, Move::Discard(card)) != MoveCheck::Ok) {
            ApplyMove(seat, Move::Discard(state_.HandCards[seat][1]));
        }
    }
}

// UpdateAccountGame runs before the rating and history are written, and its result alone decides
// whether a rating cycle is submitted. Statistics are reported by one program per table: a local
// game, the LAN host, or online seat 1.
void URummyInt::LeaveTable() {
    if (!MayLeave()) {
        return;
    }
    TableState& s = state_;
    const GameMode mode = GameModeOf(s);
    const bool clubPlayer = s.AccountState <= 2 && !s.OnlineMode;

    events_.HideGameScreen();

    SessionSummary summary;
    summary.Mode = mode;
    // An online session always counts as one game.
    summary.SessionGames = s.OnlineMode ? 1 : s.SessionGameNo;
    summary.SessionScore = s.SessionScore;
    summary.GameNo = s.GameNo;
    summary.TotalScore = s.TotalScore;
    summary.CycleEnded = s.GameNo % CycleLength == 0;
    // A networked summary joins the seat names as 3/2/1.
    summary.PlayerName = Networked(s) ? s.SeatName[3] + "/" + s.SeatName[2] + "/" + s.SeatName[1]
                                      : s.PlayerName;

    bool ratingCycleClosed = false;
    if (recorder_ && mode == GameMode::Account) {
        ratingCycleClosed = recorder_->UpdateAccountGame(s);
    }
    if (recorder_) {
        summary.Rating = recorder_->NewRating(s);
        recorder_->WriteHistory(summary);
        const bool reports = !Networked(s) || (s.NetMode && !s.OnlineMode && s.NetRole == 1) ||
                             (s.OnlineMode && s.OnlineSeat == 1);
        if (reports) {
            recorder_->ReportStatistics(s, summary);
        }
    }
    // The session's sound plays only when the cycle has not ended; a score of 0 plays none.
    if (!summary.CycleEnded) {
        if (s.SessionScore > 0) {
            events_.PlayEffect("WKoGood", false);
        } else if (s.SessionScore < 0) {
            events_.PlayEffect("WKoBads", false);
        }
    }
    if (recorder_) {
        if (clubPlayer) {
            recorder_->StoreClubLine(s, summary);
        }
        if (s.NetMode) {
            recorder_->CloseLanSockets();
        }
        if (summary.CycleEnded && clubPlayer) {
            recorder_->ShowEndOfCycle(s, summary);
        }
        if (mode == GameMode::Account && ratingCycleClosed) {
            recorder_->SubmitRatingCycle(s, summary);
        }
    }

    if (s.AccountState == 3) {
        s.AccountState = 2;
    }
    s.GameActive = false;
    events_.ShowMenuScreen();
    events_.ControlsChanged();

    // Leaving an online table ends online mode and returns to the tournament lobby.
    if (s.OnlineMode) {
        s.OnlineMode = false;
        if (recorder_) {
            recorder_->ShowTournamentLobby();
        }
    }
}

// Each tick takes a second off the clock, never below 0, and repaints the plates for any seat.
// Only the local seat's clock sounds and can expire: a tick that leaves 8 seconds plays STimerA,
// and one that leaves 7 plays STimerB.
void URummyInt::MoveClockTick() {
    if (!MoveClockRunning() || busy_) {
        return;
    }
    state_.MoveClockSecs = std::max(0, state_.MoveClockSecs - 1);
    events_.RepaintPlates();
    if (state_.MoveClockSeat != LocalSeat) {
        return;
    }
    if (state_.MoveClockSecs > 0) {
        events_.PlayEffect(state_.MoveClockSecs > 7 ? "STimerA" : "STimerB", false);
        return;
    }
    // Expiry stops the round with no settlement, the same way StopRound does, but reports
    // TimedOut.
    Notify([](GameListener& l) { l.MoveClockExpired(); });
    events_.PlayEffect("WWrongs", false);
    state_.RoundOver = true;
    state_.TurnPhase = PhaseStopped;
    events_.ControlsChanged();
    events_.RoundEnded(RoundEnd::TimedOut);
}

// Works in any state, with no checks; the clock is zeroed so MoveClockTick has nothing left to
// count.
void URummyInt::StopRound() {
    state_.MoveClockSecs = 0;
    state_.RoundOver = true;
    state_.TurnPhase = PhaseStopped;
    events_.ControlsChanged();
    events_.RoundEnded(RoundEnd::Stopped);
}

// The player fields are set before DealRound(false), which resets the session scores. A networked
// start leaves NetMode and OnlineMode as they were.
void URummyInt::StartSession(const SessionStart& start) {
    state_.PlayerSlot = start.PlayerSlot;
    state_.PlayerName = start.PlayerName;
    state_.GameNo = start.GameNo;
    state_.StartScore = start.StartScore;
    if (!start.Networked) {
        state_.NetMode = false;
        state_.OnlineMode = false;
    }
    DealRound(false);
}

// Queued moves are dropped, and DealState NotDealt makes MayBegin, MaySort and CheckMove refuse
// every move until the next deal.
void URummyInt::AbandonSession() {
    if (state_.AccountState == 3) {
        state_.AccountState = 2;
    }
    pending_.clear();
    state_.GameActive = false;
    state_.DealState = NotDealt;
    events_.HideGameScreen();
    events_.ControlsChanged();
}

// Allowed only in a local game with nothing playing or queued. turnStart must be taken at the
// local seat's draw phase of the same deal, which means the same GameNo and deck.
bool URummyInt::MayRestoreTurn(const TableState& turnStart) const {
    const TableState& s = state_;
    if (GameModeOf(s) != GameMode::Local || s.NetMode || s.OnlineMode || busy_ || !pending_.empty() ||
        !s.GameActive || s.DealState != RoundRunning) {
        return false;
    }
    if (turnStart.TurnPhase != DrawPhase(LocalSeat) || turnStart.DealState != RoundRunning ||
        turnStart.GameNo != s.GameNo || turnStart.DeckCards != s.DeckCards) {
        return false;
    }
    // Between the local seat's draw and the first seat's move the table is in
    // the local play phase or seat 1 is still to draw; the computer hands are
    // those of the turn's start until one of them moves.
    if (s.TurnPhase != PlayPhase(LocalSeat) && s.TurnPhase != DrawPhase(1)) {
        return false;
    }
    for (int seat = 1; seat <= 2; ++seat) {
        if (s.HandCards[seat] != turnStart.HandCards[seat] || s.HandCount[seat] != turnStart.HandCount[seat]) {
            return false;
        }
    }
    return true;
}

// The whole state, scores included, is replaced by the snapshot; everything is then repainted and
// listeners are told.
bool URummyInt::RestoreTurn(const TableState& turnStart) {
    if (!MayRestoreTurn(turnStart)) {
        return false;
    }
    state_ = turnStart;
    for (int seat = 1; seat <= 3; ++seat) {
        events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
    }
    events_.RepaintDeckArea();
    events_.RepaintTable();
    events_.RepaintPlates();
    events_.ControlsChanged();
    Notify([](GameListener& l) { l.TurnRestored(); });
    return true;
}

// The local seat's name follows the new player name at once.
void URummyInt::RenamePlayer(const std::string& name, int playerSlot) {
    state_.PlayerSlot = static_cast<std::uint8_t>(playerSlot);
    state_.PlayerName = name;
    state_.SeatName[LocalSeat] = name;
}

// Checks run in order, and the first failure is returned. Begin needs a waiting, dealt round;
// every other move needs a running round and the mover's own phase.
MoveCheck URummyInt::CheckMove(int seat, const Move& move) const {
    const TableState& s = state_;
    if (seat < 1 || seat > 3) {
        return MoveCheck::NoMover;
    }
    if (move.Kind == MoveKind::Begin) {
        // A joiner's empty table waits for the host's deck: nothing to begin.
        return s.DealState == DealtWaiting && IsDrawPhase(s.TurnPhase) && !WaitingForDeck()
                   ? MoveCheck::Ok
                   : MoveCheck::WrongPhase;
    }
    if (s.DealState != RoundRunning) {
        return MoveCheck::WrongPhase;
    }
    if (move.Kind == MoveKind::Take) {
        if (s.TurnPhase != DrawPhase(seat)) {
            return MoveCheck::WrongPhase;
        }
        // Any source other than pile or stock is treated as empty.
        const bool available = move.Source == DrawSource::Pile    ? s.PileCount > 0
                               : move.Source == DrawSource::Stock ? s.StockCount > 0
                                                                  : false;
        return available ? MoveCheck::Ok : MoveCheck::SourceEmpty;
    }
    if (s.TurnPhase != PlayPhase(seat)) {
        return MoveCheck::WrongPhase;
    }
    // Every card must be held, each once.
    std::vector<int> slots;
    for (const CardCode& card : move.Cards) {
        const int slot = FindInHand(seat, card, HandSortSlots);
        // A card listed twice finds the same slot twice and is refused as not held.
        if (slot == 0 || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
            return MoveCheck::CardNotHeld;
        }
        slots.push_back(slot);
    }
    const int count = static_cast<int>(move.Cards.size());
    if (move.Kind == MoveKind::Discard) {
        return count == 1 ? MoveCheck::Ok : MoveCheck::BadSelection;
    }
    // A lay is one card (a lay-off) or three up to HandSortSlots cards (a new meld).
    if (count == 0 || count == 2 || count > HandSortSlots) {
        return MoveCheck::BadSelection;
    }
    if (count == 1) {
        if (!LayOffFits(s, move.Slot)) {
            return MoveCheck::DoesNotFit;
        }
        // An empty target means laying after the meld that ends at Slot - 1; a filled one means
        // laying before the meld there. For a meld at 5..7, a lay at 8 checks meld 5..7 and needs
        // LayOffTarget 8, while a lay at 5 needs LayOffTarget 5.
        const int aim = s.TableCards[move.Slot].IsEmpty() ? move.Slot - 1 : move.Slot;
        const auto meld = MeldAt(s, aim);
        const CardSlot card = HandSlot(s, seat, slots[0]);
        if (!meld || LayOffTarget(s, card, *meld) != move.Slot) {
            return MoveCheck::IllegalLayOff;
        }
        return MoveCheck::Ok;
    }
    // The meld as it would go to the table, the low ace moved to the front.
    Selection trial;
    trial.SelCount = static_cast<std::uint8_t>(count);
    trial.SelKind = static_cast<std::uint8_t>(move.SelKind);
    for (int k = 0; k < count; ++k) {
        trial.SelIndex[k + 1] = static_cast<std::uint8_t>(slots[k]);
    }
    std::vector<CardCode> meld;
    for (int slot : NewMeldOrder(s, trial, seat)) {
        meld.push_back(s.HandCards[seat][slot]);
    }
    // The declared SelKind must agree with what the cards form: Set when IsSetMeld holds, Run
    // otherwise.
    const bool kindMatches = move.SelKind == (IsSetMeld(meld) ? SelectionKind::Set : SelectionKind::Run);
    if (!IsValidMeld(meld) || !kindMatches) {
        return MoveCheck::IllegalMeld;
    }
    // A new meld may only start at NextMeldSlot, and must then fit within slot 30.
    if (move.Slot != NextMeldSlot(s)) {
        return MoveCheck::IllegalMeld;
    }
    return NewMeldFits(move.Slot, count) ? MoveCheck::Ok : MoveCheck::DoesNotFit;
}

}  // namespace engine
