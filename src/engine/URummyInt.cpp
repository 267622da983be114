/*
 * Runs one rummy table: dealing, drawing, laying melds and lay-offs, discarding, settling a round
 * and leaving, across local, account, LAN and tournament modes. All of its state lives in state_
 * (TableState) and controls_ (button, timer and clock flags), and every change is announced
 * through events_ so the window can repaint, play sounds or send to the network. TurnPhase carries
 * the turn: 1..3 means that seat must draw, 11..13 that it must play or discard, 6 a finished
 * round and 4 a stopped one. DealState is 1 after a deal and 2 once BeginRound has run, which
 * moves require. Moves arrive from the window, from seat controllers through MainTimerTick, or
 * from the network through ApplyMoveText. Network moves are validated by CheckAction and then
 * replayed through the same methods with send false.
 */
#include "URummyInt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace engine {

namespace {

constexpr int MoveClockStart = 26;   // seconds a seat has for each move online
constexpr int RoundEndPauseMs = 3000;

// True for LAN and online tables.
bool Networked(const TableState& state) {
    return state.NetMode || state.OnlineMode;
}

// Seats follow 1, 2, 3, 1; 3 % 3 + 1 gives 1.
int NextSeat(int seat) {
    return seat % 3 + 1;
}

}  // namespace

// The shuffled numbers are read from index 1 to 52 and turned into code, rank and points with the
// table's AcePoints, so the deck scores aces the way the table does.
void ShuffleDeck(TableState& state, std::mt19937_64& rng) {
    const std::vector<int> order = ShuffledNumbers(rng);
    for (int p = 1; p <= 52; ++p) {
        const CardSlot card = CardFromNumber(order[p], state.AcePoints);
        state.DeckCards[p] = card.Code;
        state.DeckRank[p] = card.Rank;
        state.DeckPoints[p] = card.Points;
    }
}

// Without a seed the generator starts from the clock, so each deal differs.
void ShuffleDeck(TableState& state) {
    std::mt19937_64 rng(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    ShuffleDeck(state, rng);
}

URummyInt::URummyInt(TableEvents& events) : events_(events) {}

// Only seats 1 and 2 take a controller; any other seat is ignored.
void URummyInt::SetSeatController(int seat, SeatController* controller) {
    if (seat == 1 || seat == 2) {
        controllers_[seat] = controller;
    }
}

void URummyInt::SetRecorder(SessionRecorder* recorder) {
    recorder_ = recorder;
}

// Replacing the generator makes every later deal draw from this one sequence, so the same seed
// reproduces the same deals.
void URummyInt::SetShuffleSeed(std::uint64_t seed) {
    rng_.emplace(seed);
}

void URummyInt::SetTimer(bool on, int interval) {
    controls_.Timer1On = on;
    controls_.Timer1Interval = interval;
    events_.ControlsChanged();
}

// Moves replayed from the network come with send false, so they are never echoed back.
void URummyInt::Send(const GameAction& action, bool send) {
    if (send && Networked(state_)) {
        events_.SendMove(EncodeMoveText(action));
    }
}

// The clock restarts only online; no other table runs a move clock.
void URummyInt::RestartMoveClock(int seat) {
    if (state_.OnlineMode) {
        state_.MoveClockSeat = static_cast<std::uint8_t>(seat);
        state_.MoveClockSecs = MoveClockStart;
    }
}

// The local seat's card flies to its exact hand slot; other seats' cards fly to the centre of
// their area.
FlightEnd URummyInt::HandEnd(int seat, int slot) const {
    return seat == LocalSeat ? FlightEnd{Spot::HandCard, seat, slot}
                             : FlightEnd{Spot::HandCentre, seat, 0};
}

// Returns the first slot from 1 to lastSlot that holds the code, or 0 when none does.
int URummyInt::FindInHand(int seat, CardCode code, int lastSlot) const {
    for (int i = 1; i <= lastSlot; ++i) {
        if (state_.HandCards[seat][i] == code) {
            return i;
        }
    }
    return 0;
}

// Sorting after clearing closes the gap, so other cards may change slot. Callers therefore find
// cards by their code, not by a slot kept from earlier.
void URummyInt::RemoveFromHand(int seat, int slot) {
    SetHandSlot(state_, seat, slot, CardSlot{});
    SortHand(state_, seat);
    events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
}

bool URummyInt::TakeCard(int seat, int source, bool send) {
    // Source 1 is the pile and 2 the stock; any other source is never available. A draw is
    // possible only in the seat's draw phase, where TurnPhase equals the seat.
    const bool available = source == 1 ? state_.PileCount > 0 : source == 2 && state_.StockCount > 0;
    if (state_.TurnPhase != seat || !available) {
        return false;
    }
    Send(GameAction{ActionKind::Take, source, 0, 0, 0, {}}, send);
    RestartMoveClock(seat);

    CardSlot card;
    if (source == 1) {
        // The pile's top is slot PileCount, and the stock is read upward from deck position
        // StockNext. After a deal StockNext is 23 and StockCount 30, so draws take deck cards 23,
        // 24 and so on up to 52.
        card = PileSlot(state_, state_.PileCount);
        SetPileSlot(state_, state_.PileCount, CardSlot{});
        --state_.PileCount;
    } else {
        card = DeckSlot(state_, state_.StockNext);
        --state_.StockCount;
        ++state_.StockNext;
    }
    events_.RepaintDeckArea();

    // The card is placed after the last held card, the hand is sorted, and the card's new slot is
    // found for the flight.
    SetHandSlot(state_, seat, state_.HandCount[seat] + 1, card);
    ++state_.HandCount[seat];
    SortHand(state_, seat);
    const int slot = FindInHand(seat, card.Code, 11);

    if (state_.FlyCards) {
        // A pile card flies face up for everyone; a stock card flies face up only when the local
        // seat draws it.
        const bool faceUp = source == 1 || seat == LocalSeat;
        const FlightEnd from{source == 1 ? Spot::PileTop : Spot::StockTop, 0, 0};
        events_.FlyCard(FlightPath{from, HandEnd(seat, slot), faceUp}, card.Code);
    }
    events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
    events_.PlayEffect("WHodsDo", true);

    // Adding 10 turns the draw phase into the play phase, so 2 becomes 12. At 13 button 7 is
    // enabled, which ToggleSort requires.
    state_.TurnPhase = static_cast<std::uint8_t>(state_.TurnPhase + 10);
    if (state_.TurnPhase == 13) {
        controls_.Button7Enabled = true;
        events_.ControlsChanged();
    }
    return true;
}

// Action 2 discards the single selected card. Any other action lays cards: one selected card is a
// lay-off at slot, and three or more form a new meld starting at slot. No selection, or two cards,
// gives NoSelection.
PlayResult URummyInt::PlayCards(int seat, int action, int slot, bool send) {
    if (seat < 1 || seat > 3 || state_.TurnPhase != seat + 10) {
        return PlayResult::NotYourTurn;
    }
    if (action == 2) {
        if (state_.SelCount != 1) {
            return PlayResult::NoSelection;
        }
        Discard(seat, send);
        return PlayResult::Played;
    }
    if (state_.SelCount == 1) {
        return LayOff(seat, slot, send);
    }
    if (state_.SelCount >= 3) {
        return LayNewMeld(seat, slot, send);
    }
    return PlayResult::NoSelection;
}

// Only the slot is tested here. Whether the card suits the meld is tested by CheckAction for moves
// from the network.
PlayResult URummyInt::LayOff(int seat, int slot, bool send) {
    if (!LayOffFits(state_, slot)) {
        return PlayResult::DoesNotFit;
    }
    const int handSlot = state_.SelIndex[1];
    const CardSlot card = HandSlot(state_, seat, handSlot);
    Send(GameAction{ActionKind::Lay, 0, 1, state_.SelKind, slot, {card.Code}}, send);
    RestartMoveClock(seat);

    // A lay-off before the first card pushes the whole row right, gaps
    // included, so melds further along move too. Slot 30 is empty here.
    for (int i = TableSlots - 1; i >= slot; --i) {
        // Copying from the right end leftwards moves each card before it can be overwritten. A
        // lay-off at slot 5 moves slots 5..29 to 6..30.
        SetTableSlot(state_, i + 1, TableSlot(state_, i));
    }
    SetTableSlot(state_, slot, card);
    // The selection goes before the hand is repainted, so no played card is
    // ever shown as still selected.
    ResetSelection(state_);
    // Button 7 is off while the card moves and comes back on only when the local seat still holds
    // cards.
    if (seat == LocalSeat) {
        controls_.Button7Enabled = false;
        events_.ControlsChanged();
    }
    RemoveFromHand(seat, handSlot);
    if (state_.FlyCards) {
        events_.FlyCard(FlightPath{HandEnd(seat, handSlot), {Spot::TableSlot, 0, slot}, true},
                        card.Code);
    }
    events_.RepaintTable();
    if (seat == LocalSeat && state_.HandCount[seat] > 0) {
        controls_.Button7Enabled = true;
        events_.ControlsChanged();
    }
    events_.PlayEffect("WHodsDo", true);

    // HasLaid goes from 0 to 1 at the seat's first lay, and from 1 to 2 when the seat then
    // discards. CheckGoingOut counts a finish at 0 or 1 as Rummy, that is, everything laid in the
    // last turn.
    if (state_.HasLaid[seat] == 0) {
        state_.HasLaid[seat] = 1;
    }
    CheckGoingOut(seat);
    return PlayResult::Played;
}

PlayResult URummyInt::LayNewMeld(int seat, int slot, bool send) {
    const int count = state_.SelCount;
    if (!NewMeldFits(slot, count)) {
        return PlayResult::DoesNotFit;
    }
    // The cards are read in selection order for the message but placed on the table in
    // NewMeldOrder's order. That order is read before ResetSelection clears the selection it is
    // built from.
    std::vector<CardCode> selected;
    for (int k = 1; k <= count; ++k) {
        selected.push_back(state_.HandCards[seat][state_.SelIndex[k]]);
    }
    Send(GameAction{ActionKind::Lay, 0, count, state_.SelKind, slot, selected}, send);
    RestartMoveClock(seat);

    std::vector<CardCode> work;
    for (int handSlot : NewMeldOrder(state_, seat)) {
        work.push_back(state_.HandCards[seat][handSlot]);
    }
    ResetSelection(state_);
    if (seat == LocalSeat) {
        controls_.Button7Enabled = false;
        events_.ControlsChanged();
    }
    // Each removal re-sorts the hand, so every card is looked up by its code.
    for (int i = 0; i < count; ++i) {
        const int handSlot = FindInHand(seat, work[i], 11);
        // The meld fills count consecutive slots from slot: slot 10 with three cards takes 10, 11
        // and 12.
        const int tableSlot = slot + i;
        SetTableSlot(state_, tableSlot, HandSlot(state_, seat, handSlot));
        RemoveFromHand(seat, handSlot);
        if (state_.FlyCards) {
            events_.FlyCard(
                FlightPath{HandEnd(seat, handSlot), {Spot::TableSlot, 0, tableSlot}, true},
                work[i]);
        }
        events_.RepaintTable();
        events_.PlayEffect("WHodsDo", true);
    }
    if (seat == LocalSeat && state_.HandCount[seat] > 0) {
        controls_.Button7Enabled = true;
        events_.ControlsChanged();
    }

    if (state_.HasLaid[seat] == 0) {
        state_.HasLaid[seat] = 1;
    }
    CheckGoingOut(seat);
    return PlayResult::Played;
}

void URummyInt::Discard(int seat, bool send) {
    const int handSlot = state_.SelIndex[1];
    const CardSlot card = HandSlot(state_, seat, handSlot);
    Send(GameAction{ActionKind::Discard, 0, 0, 0, 0, {card.Code}}, send);
    // The clock goes to the next seat, whose turn follows the discard.
    RestartMoveClock(NextSeat(seat));

    // With the stock empty, a discard that would still leave the seat holding a card ends the
    // round as a dead heat, and the card stays in hand. With 3 cards held this is a dead heat;
    // with 1 card the discard empties the hand and CheckGoingOut settles a win.
    if (state_.StockCount == 0 && state_.HandCount[seat] >= 2) {
        ResetSelection(state_);
        EndDeadHeat();
        return;
    }

    ++state_.PileCount;
    SetPileSlot(state_, state_.PileCount, card);
    ResetSelection(state_);
    if (seat == LocalSeat) {
        controls_.Button7Enabled = false;
        events_.ControlsChanged();
    }
    RemoveFromHand(seat, handSlot);
    if (state_.FlyCards) {
        events_.FlyCard(FlightPath{HandEnd(seat, handSlot), {Spot::PileTop, 0, 0}, true},
                        card.Code);
    }
    events_.RepaintDeckArea();

    // The turn passes to the next seat's draw phase. CheckGoingOut below overrides this with 6
    // when the discard emptied the hand.
    state_.TurnPhase = static_cast<std::uint8_t>(NextSeat(seat));
    events_.RepaintPlates();
    events_.PlayEffect("WHodsDo", true);

    CheckGoingOut(seat);
    // HasLaid is raised only after CheckGoingOut, so a seat that laid this turn and goes out with
    // this discard still has 1 and scores Rummy.
    if (state_.HasLaid[seat] == 1) {
        state_.HasLaid[seat] = 2;
    }
}

bool URummyInt::CheckGoingOut(int seat) {
    if (state_.HandCount[seat] != 0) {
        return false;
    }
    // Phase 6 marks a finished round, which NextGame requires. SettleRound supplies each loser's
    // penalty for its plate, and a Rummy adds its own plate and sound.
    state_.TurnPhase = 6;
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
    // Seats 1 and 2 are repainted face up, so the opponents' hands are shown at the end.
    events_.RepaintHand(1, true);
    events_.RepaintHand(2, true);
    EndRound(RoundEnd::Won);
    return true;
}

void URummyInt::EndDeadHeat() {
    state_.TurnPhase = 6;
    events_.PlayEffect("WKoloNo", false);
    for (int seat = 1; seat <= 3; ++seat) {
        events_.ShowPlate(seat, PlateText::DeadHeat, 0);
    }
    events_.RepaintHand(1, true);
    events_.RepaintHand(2, true);
    // A dead heat has no settlement; only the totals are derived again.
    DeriveTotals(state_);
    EndRound(RoundEnd::DeadHeat);
}

void URummyInt::EndRound(RoundEnd how) {
    // Button 7 becomes "next game", and which buttons stay usable depends on the table's mode.
    controls_.Button7 = GameButton::NextGame;
    switch (GameModeOf(state_)) {
        case GameMode::Local:
            // The next game is allowed until GameNo reaches a multiple of CycleLength; after that
            // only leaving remains.
            controls_.Button7Enabled = state_.GameNo % CycleLength != 0;
            controls_.Button8Enabled = true;
            state_.RoundOver = true;
            break;
        case GameMode::Account: {
            // A rating session is SessionLength rounds: leaving is possible
            // only after its last one.
            const bool sessionDone = state_.GameNo % state_.SessionLength == 0;
            controls_.Button7Enabled = !sessionDone;
            controls_.Button8Enabled = sessionDone;
            state_.RoundOver = true;
            break;
        }
        case GameMode::Net: {
            // On a LAN table the host pauses after every round and the client after even ones.
            // Only the host may deal the next round, and only after an odd round; after an even
            // round both sides may leave. After round 3 the host deals round 4, and after round 4
            // either side may leave.
            const bool host = state_.NetRole == 1;
            const bool even = state_.GameNo % 2 == 0;
            if (host || even) {
                events_.Pause(RoundEndPauseMs);
            }
            controls_.Button7Enabled = host && !even;
            if (even) {
                state_.RoundOver = true;
                controls_.Button8Enabled = true;
            }
            break;
        }
        case GameMode::Tourney: {
            controls_.MoveClockRunning = false;
            state_.MoveClockSecs = 0;
            // Only online seat 1 sends the scores, as "o" and three fields at least five wide for
            // online positions 1, 2 and 3. Scores 12, -5 and 0 give "o   12   -5    0".
            if (state_.OnlineSeat == 1) {
                char text[32];
                std::snprintf(text, sizeof text, "o%5d%5d%5d",
                              state_.SeatScore[LocalSeatOf(1, 1)],
                              state_.SeatScore[LocalSeatOf(2, 1)],
                              state_.SeatScore[LocalSeatOf(3, 1)]);
                events_.SendMove(text);
            }
            events_.Pause(RoundEndPauseMs);
            controls_.Button7Enabled = false;
            controls_.Button8Enabled = true;
            state_.RoundOver = true;
            break;
        }
    }
    events_.ControlsChanged();
    events_.RoundEnded(how);
}

// Works only in phase 13 with button 7 enabled. It flips the sort order between 1 and 2 and
// re-sorts all three hands.
void URummyInt::ToggleSort() {
    if (state_.TurnPhase != 13 || !controls_.Button7Enabled) {
        return;
    }
    state_.SortOrder = state_.SortOrder == 1 ? 2 : 1;
    for (int seat = 1; seat <= 3; ++seat) {
        SortHand(state_, seat);
        events_.RepaintHand(seat, seat == LocalSeat || state_.ShowAllCards);
    }
}

// Works only after a finished round (phase 6) with button 7 enabled. The timer is stopped and a
// round is dealt in the same session.
void URummyInt::NextGame() {
    if (state_.TurnPhase != 6 || !controls_.Button7Enabled) {
        return;
    }
    SetTimer(false, controls_.Timer1Interval);
    DealRound(true);
}

void URummyInt::DealRound(bool continueSession) {
    Deal(continueSession, false);
}

bool URummyInt::ReceiveDeal(const DeckImage& deck, int acePoints) {
    // Online tables always score aces 1, and ace values other than 1 and 11 are refused.
    const int aces = state_.OnlineMode ? 1 : acePoints;
    if (aces != 1 && aces != 11) {
        return false;
    }
    std::array<bool, 53> seen{};
    // Every position must hold a distinct known card whose rank and points match CardFromNumber
    // for that ace value. Any mismatch rejects the whole deck before any state changes.
    for (int i = 1; i <= 52; ++i) {
        const int n = CardNumberOf(deck.Cards[i]);
        const CardSlot expected = n ? CardFromNumber(n, aces) : CardSlot{};
        if (n == 0 || seen[n] || deck.Rank[i] != expected.Rank ||
            deck.Points[i] != expected.Points) {
            return false;
        }
        seen[n] = true;
    }

    for (int seat = 1; seat <= 3; ++seat) {
        // All 64 slots of every hand are cleared before the received cards go in.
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
    for (int part = 0; part < 3; ++part) {
        // LocalSeatOf turns each role into the seat it has on this program's table.
        const int seat = LocalSeatOf(roles[part], OwnRole(state_));
        for (int i = 1; i <= 7; ++i) {
            SetHandSlot(state_, seat, i, DeckSlot(state_, 7 * part + i));
        }
        state_.HandCount[seat] = 7;
    }
    state_.AcePoints = static_cast<std::uint8_t>(aces);
    // A LAN client always continues the session. Online, the first deal (GameNo 0) starts a new
    // session.
    Deal(state_.OnlineMode ? state_.GameNo != 0 : true, true);
    return true;
}

// Shared by this program's own deals and received ones; received means the deck and hands are
// already in place.
void URummyInt::Deal(bool continueSession, bool received) {
    TableState& s = state_;
    events_.ShowGameScreen();
    for (int seat = 1; seat <= 3; ++seat) {
        events_.ShowPlate(seat, PlateText::Clear, 0);
    }

    // A new session resets all totals. GameNo and StartScore are reset as well, but only when
    // PlayerSlot is 6.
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
    // A LAN client counts round 1 when it opens its session (received false). It does not count
    // again when the host's deck for that round arrives (DealState still 1). It counts round 2
    // when the next deck arrives after round 1 was played (DealState 2).
    if (!(lanClient && received && s.DealState != 2)) {
        ++s.SessionGameNo;
        ++s.GameNo;
    }
    if (!Networked(s)) {
        s.SeatName[1] = "PC";
        s.SeatName[2] = "PC";
        s.SeatName[3] = s.PlayerName;
    }

    // Cards are dealt here offline and by a LAN host. A LAN client or an online program gets its
    // deck from ReceiveDeal and shows an empty table until the deck arrives.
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
        // Deck positions 1 to 7 go to seat 1, 8 to 14 to seat 2 and 15 to 21 to seat 3. With the
        // pile card at 22 and 30 stock cards from 23, all 52 cards are used.
        for (int seat = 1; seat <= 3; ++seat) {
            for (int i = 1; i <= 7; ++i) {
                SetHandSlot(s, seat, i, DeckSlot(s, 7 * (seat - 1) + i));
            }
            s.HandCount[seat] = 7;
        }
    }

    s.SortOrder = 2;
    s.HasLaid.fill(0);
    // All 64 pile and table slots are cleared for every deal, received or not.
    for (int i = 1; i <= 64; ++i) {
        SetPileSlot(s, i, CardSlot{});
        SetTableSlot(s, i, CardSlot{});
    }
    ResetSelection(s);
    s.RoundOver = false;
    if (waitingForDeck) {
        // A joining program lays out an empty table until the host deals.
        s.PileCount = 0;
        s.StockCount = 0;
        s.StockNext = 0;
    } else {
        // This layout also applies to received decks: sorted hands, deck card 22 on the pile, and
        // the stock from 23 to 52.
        for (int seat = 1; seat <= 3; ++seat) {
            SortHand(s, seat);
        }
        s.PileCount = 1;
        SetPileSlot(s, 1, DeckSlot(s, 22));
        s.StockCount = 30;
        s.StockNext = 23;
    }

    if (!Networked(s)) {
        // Offline the opener rotates with GameNo: round 1 opens with seat 1, round 2 with seat 2,
        // round 3 with seat 3 (remainder 0), and round 4 with seat 1 again.
        const int r = s.GameNo % 3;
        s.TurnPhase = static_cast<std::uint8_t>(r == 0 ? 3 : r);
    } else {
        // On a networked table the opener is chosen by role from SessionGameNo: remainder 0 gives
        // role 1, 1 gives role 2 and 2 gives role 3, so a session's first round opens with role 2.
        static constexpr int OpenerRole[3] = {1, 2, 3};   // by SessionGameNo mod 3 = 0, 1, 2
        s.TurnPhase = static_cast<std::uint8_t>(
            LocalSeatOf(OpenerRole[s.SessionGameNo % 3], OwnRole(s)));
    }
    s.StartPhase = s.TurnPhase;
    s.DealState = 1;
    s.GameActive = true;

    // Button 7 starts the round, and it is usable only when this program opens the round and its
    // cards are there.
    controls_.Button7 = s.SessionGameNo == 1 ? GameButton::ToBegin : GameButton::ToBeginOfRound;
    controls_.Button7Enabled = !waitingForDeck && OpensRound();
    controls_.Button8Enabled = false;
    events_.RepaintCounter();
    events_.RepaintPlates();
    events_.RepaintTable();

    // The LAN host sends its deck to the client once it is laid out.
    if (dealsHere && s.NetMode) {
        s.NetState = 3;
        events_.SendDeal();
    }
    if (waitingForDeck) {
        // The opponents' areas show the wait for the host while the flag is up.
        events_.RepaintHand(1, false);
        events_.RepaintHand(2, false);
        s.AwaitingFirstDeal = false;
        // The timer stays off, so nothing is driven until BeginRound turns it on.
        SetTimer(false, 200);
        return;
    }
    for (int seat = 1; seat <= 3; ++seat) {
        events_.RepaintHand(seat, seat == LocalSeat || s.ShowAllCards);
        events_.ShowPlate(seat, PlateText::Name, 0);
    }
    events_.RepaintDeckArea();
    events_.PlayEffect("WTasoKo", false);
    SetTimer(false, 200);
}

// Online, this program opens when seat 3 is to draw. On a LAN table it opens when seat 3 starts
// the round, or as host when seat 2 starts and NetClientTop is 0, which is the case in which
// MainTimerTick plays seat 2 on the host. Offline it always opens.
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

// Runs only right after a deal (DealState 1) with a seat to draw. DealState 2 is what
// MainTimerTick and CheckAction require for moves. Button 7 becomes the sort button, disabled
// until TakeCard re-enables it at phase 13.
void URummyInt::BeginRound(bool send) {
    if (state_.DealState != 1 || state_.TurnPhase < 1 || state_.TurnPhase > 3) {
        return;
    }
    state_.DealState = 2;
    controls_.Button7 = GameButton::Sort;
    controls_.Button7Enabled = false;
    Send(GameAction{ActionKind::Begin, 0, 0, 0, 0, {}}, send);
    if (state_.OnlineMode) {
        // Online, a begin made here starts the local seat's clock, and a received begin starts the
        // clock of the seat to draw.
        RestartMoveClock(send ? LocalSeat : SeatOfPhase(state_.TurnPhase));
        controls_.MoveClockRunning = true;
    }
    SetTimer(true, 200);
}

void URummyInt::MainTimerTick() {
    // Nothing runs outside an active round that has begun.
    if (!state_.GameActive || state_.DealState != 2) {
        return;
    }
    const bool local = IsLocalPlay(state_);
    // A LAN host with NetClientTop 0 plays seat 2 itself.
    const bool hostRunsSeat2 = state_.NetMode && !state_.OnlineMode && state_.NetRole == 1 &&
                               state_.NetClientTop == 0;
    const int seat = SeatOfPhase(state_.TurnPhase);
    // Seat 1 is played only in local play. Seat 2 is also played by such a host, with send true so
    // its moves reach the client (Send does nothing offline). Seat 3 is never played here.
    if (seat == 1 && local) {
        PlayComputerSeat(1, false);
    } else if (seat == 2 && (local || hostRunsSeat2)) {
        PlayComputerSeat(2, true);
    }
}

// Takes one step per call. In the draw phase the controller names a source (1 pile, 2 stock), and
// the other source is tried when it cannot be taken. In the play phase the controller names a
// slot, 0 meaning discard, and PlayCards acts on the current selection.
void URummyInt::PlayComputerSeat(int seat, bool send) {
    SeatController* controller = controllers_[seat];
    if (controller == nullptr) {
        return;
    }
    if (state_.TurnPhase == seat) {
        const int source = controller->Decide(state_, seat, 1);
        if (!TakeCard(seat, source, send)) {
            TakeCard(seat, source == 1 ? 2 : 1, send);
        }
        return;
    }
    if (state_.TurnPhase != seat + 10) {
        return;
    }
    const int slot = controller->Decide(state_, seat, 2);
    const PlayResult result =
        slot == 0 ? PlayCards(seat, 2, 0, send) : PlayCards(seat, 1, slot, send);
    if (result != PlayResult::Played) {
        // The seat must never stall the table: it discards the first card it
        // had chosen (or its first card) instead.
        const int card = state_.SelCount >= 1 ? state_.SelIndex[1] : 1;
        // Leaving only that card selected makes PlayCards discard exactly it.
        ResetSelection(state_);
        state_.SelIndex[1] = static_cast<std::uint8_t>(card);
        state_.SelCount = 1;
        PlayCards(seat, 2, 0, send);
    }
}

void URummyInt::LeaveTable() {
    // Runs only after the round is over with leaving enabled.
    if (!state_.RoundOver || !controls_.Button8Enabled) {
        return;
    }
    TableState& s = state_;
    const GameMode mode = GameModeOf(s);
    const bool clubPlayer = s.AccountState <= 2 && !s.OnlineMode;

    events_.HideGameScreen();
    SetTimer(false, 20);

    SessionSummary summary;
    summary.Mode = mode;
    // An online session counts as one game. A networked summary names the three seats from seat 3
    // down to seat 1.
    summary.SessionGames = s.OnlineMode ? 1 : s.SessionGameNo;
    summary.SessionScore = s.SessionScore;
    summary.GameNo = s.GameNo;
    summary.TotalScore = s.TotalScore;
    summary.CycleEnded = s.GameNo % CycleLength == 0;
    summary.PlayerName = Networked(s) ? s.SeatName[3] + "/" + s.SeatName[2] + "/" + s.SeatName[1]
                                      : s.PlayerName;

    bool ratingCycleClosed = false;
    // The account game is updated before the history is written, and its answer decides whether
    // the rating cycle is submitted at the end.
    if (recorder_ && mode == GameMode::Account) {
        ratingCycleClosed = recorder_->UpdateAccountGame(s);
    }
    if (recorder_) {
        summary.Rating = recorder_->NewRating(s);
        recorder_->WriteHistory(summary);
        // Of a networked table, only the LAN host or online seat 1 reports statistics, so each
        // table reports once. Offline tables always report.
        const bool reports = !Networked(s) || (s.NetMode && !s.OnlineMode && s.NetRole == 1) ||
                             (s.OnlineMode && s.OnlineSeat == 1);
        if (reports) {
            recorder_->ReportStatistics(s, summary);
        }
    }
    // The session sound plays only when the cycle has not just ended, and there is none for a
    // score of 0.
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

    // AccountState 3 drops back to 2 when the table is left.
    if (s.AccountState == 3) {
        s.AccountState = 2;
    }
    controls_.Button7Enabled = false;
    controls_.Button8Enabled = false;
    controls_.MoveClockRunning = false;
    s.GameActive = false;
    events_.ShowMenuScreen();
    SetTimer(true, 20);

    // Leaving an online table ends online mode and returns to the tournament lobby.
    if (s.OnlineMode) {
        s.OnlineMode = false;
        if (recorder_) {
            recorder_->ShowTournamentLobby();
        }
    }
}

void URummyInt::MoveClockTick() {
    if (!controls_.MoveClockRunning) {
        return;
    }
    // Each call removes one second, never going below 0, and the plates are repainted for every
    // seat. Only the local seat's clock sounds: "STimerA" above 7 seconds and "STimerB" from 7
    // down to 1.
    state_.MoveClockSecs = std::max(0, state_.MoveClockSecs - 1);
    events_.RepaintPlates();
    if (state_.MoveClockSeat != LocalSeat) {
        return;
    }
    if (state_.MoveClockSecs > 0) {
        events_.PlayEffect(state_.MoveClockSecs > 7 ? "STimerA" : "STimerB", false);
        return;
    }
    // At 0 the local seat loses the round: "TOut" is sent and the round ends in phase 4 with only
    // leaving allowed.
    events_.SendMove("TOut");
    controls_.MoveClockRunning = false;
    events_.PlayEffect("WWrongs", false);
    state_.RoundOver = true;
    state_.TurnPhase = 4;
    controls_.Button7Enabled = false;
    controls_.Button8Enabled = true;
    events_.ControlsChanged();
    events_.RoundEnded(RoundEnd::TimedOut);
}

// Ends the round as a time-out does, but sends nothing and reports Stopped.
void URummyInt::StopRound() {
    controls_.MoveClockRunning = false;
    state_.MoveClockSecs = 0;
    state_.RoundOver = true;
    state_.TurnPhase = 4;
    controls_.Button7Enabled = false;
    controls_.Button8Enabled = true;
    events_.ControlsChanged();
    events_.RoundEnded(RoundEnd::Stopped);
}

// Checks a move without changing anything, in this order: seat, phase, cards held, selection size,
// then fit and legality.
MoveCheck URummyInt::CheckAction(int seat, const GameAction& action) const {
    const TableState& s = state_;
    if (seat < 1 || seat > 3) {
        return MoveCheck::NoMover;
    }
    if (action.Kind == ActionKind::Begin) {
        // Begin is accepted from any seat while a deal waits to be begun.
        return s.DealState == 1 ? MoveCheck::Ok : MoveCheck::WrongPhase;
    }
    if (s.DealState != 2) {
        return MoveCheck::WrongPhase;
    }
    if (action.Kind == ActionKind::Take) {
        if (s.TurnPhase != seat) {
            return MoveCheck::WrongPhase;
        }
        // Any source other than 1 is checked against the stock.
        const bool available = action.Source == 1 ? s.PileCount > 0 : s.StockCount > 0;
        return available ? MoveCheck::Ok : MoveCheck::SourceEmpty;
    }
    if (s.TurnPhase != seat + 10) {
        return MoveCheck::WrongPhase;
    }
    // Every card must be held, each once.
    std::vector<int> slots;
    for (const CardCode& card : action.Cards) {
        // The hand is searched up to HandSortSlots, and a card named twice fails as not held.
        const int slot = FindInHand(seat, card, HandSortSlots);
        if (slot == 0 || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
            return MoveCheck::CardNotHeld;
        }
        slots.push_back(slot);
    }
    const int count = static_cast<int>(action.Cards.size());
    if (action.Kind == ActionKind::Discard) {
        return count == 1 ? MoveCheck::Ok : MoveCheck::BadSelection;
    }
    // A lay needs a stated count equal to the number of cards, and either one card or three or
    // more.
    if (action.SelCount != count || count == 0 || count == 2) {
        return MoveCheck::BadSelection;
    }
    if (count == 1) {
        if (!LayOffFits(s, action.Slot)) {
            return MoveCheck::DoesNotFit;
        }
        // An empty slot means the card goes after the meld ending just before it; a filled slot
        // means it goes in front of the meld there. LayOffTarget must then name exactly the
        // requested slot.
        const int aim = s.TableCards[action.Slot].IsEmpty() ? action.Slot - 1 : action.Slot;
        const auto meld = MeldAt(s, aim);
        const CardSlot card = HandSlot(s, seat, slots[0]);
        if (!meld || LayOffTarget(s, card, *meld) != action.Slot) {
            return MoveCheck::IllegalLayOff;
        }
        return MoveCheck::Ok;
    }
    // The meld as it would go to the table, the low ace moved to the front.
    TableState trial = s;
    trial.SelCount = static_cast<std::uint8_t>(count);
    trial.SelKind = static_cast<std::uint8_t>(action.SelKind);
    for (int k = 0; k < count; ++k) {
        trial.SelIndex[k + 1] = static_cast<std::uint8_t>(slots[k]);
    }
    std::vector<CardCode> meld;
    for (int slot : NewMeldOrder(trial, seat)) {
        meld.push_back(s.HandCards[seat][slot]);
    }
    // SelKind 2 must be a set and 3 a run, as IsSetMeld decides.
    const bool kindMatches = action.SelKind == (IsSetMeld(meld) ? 2 : 3);
    if (!IsValidMeld(meld) || !kindMatches) {
        return MoveCheck::IllegalMeld;
    }
    // A new meld must start at NextMeldSlot and still fit in the row.
    if (action.Slot != NextMeldSlot(s)) {
        return MoveCheck::IllegalMeld;
    }
    return NewMeldFits(action.Slot, count) ? MoveCheck::Ok : MoveCheck::DoesNotFit;
}

// Decodes a received move, validates it with CheckAction and replays it through the same methods
// with send false, so it is not echoed.
MoveCheck URummyInt::ApplyMoveText(std::string_view text) {
    const auto action = DecodeMoveText(text);
    if (!action) {
        return MoveCheck::Malformed;
    }
    if (action->Kind == ActionKind::Begin) {
        if (state_.DealState != 1) {
            return MoveCheck::WrongPhase;
        }
        BeginRound(false);
        return MoveCheck::Ok;
    }
    const int phase = state_.TurnPhase;
    // Only seats 1 and 2 can move from the network: phases 1 and 11 give seat 1, phases 2 and 12
    // give seat 2, and any other phase gives NoMover.
    const int mover = phase == 1 || phase == 11 ? 1 : phase == 2 || phase == 12 ? 2 : 0;
    if (mover == 0) {
        return MoveCheck::NoMover;
    }
    const MoveCheck check = CheckAction(mover, *action);
    if (check != MoveCheck::Ok) {
        return check;
    }
    if (action->Kind == ActionKind::Take) {
        TakeCard(mover, action->Source, false);
        return MoveCheck::Ok;
    }
    ResetSelection(state_);
    for (const CardCode& card : action->Cards) {
        // The selection is rebuilt from the card codes, each found in this program's sorted hand.
        state_.SelIndex[++state_.SelCount] =
            static_cast<std::uint8_t>(FindInHand(mover, card, HandSortSlots));
    }
    if (action->Kind == ActionKind::Discard) {
        PlayCards(mover, 2, 0, false);
    } else {
        // A single card is always a lay-off of kind 1; larger lays keep the kind that was sent.
        state_.SelKind = static_cast<std::uint8_t>(action->Cards.size() == 1 ? 1 : action->SelKind);
        PlayCards(mover, 1, action->Slot, false);
    }
    return MoveCheck::Ok;
}

}  // namespace engine
