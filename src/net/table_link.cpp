/*
 * Connects one table to the other programs by listening to it. Moves, deals, round results and
 * clock expiry become calls to the subclass's send hooks, filtered by the table's net and online
 * modes. ReceiveMoveText decodes incoming text and hands the move to the table's ApplyMove.
 */
#include "table_link.h"

#include "deal_message.h"
#include "move_text.h"
#include "table_records.h"

namespace netproto {

using engine::MoveCheck;
using engine::TableState;

namespace {

bool Networked(const TableState& s) {
    return s.NetMode || s.OnlineMode;
}

}  // namespace

// Registers as listener for the link's lifetime and the destructor removes it, so the game must
// outlive the link.
TableLink::TableLink(engine::URummyInt& game) : game_(game) {
    game_.AddListener(this);
}

TableLink::~TableLink() {
    game_.RemoveListener(this);
}

MoveCheck TableLink::ReceiveMoveText(std::string_view text, int seat) {
    MoveCheck why = MoveCheck::Ok;
    // A text that does not decode is refused before the seat is looked at.
    const auto received = MoveOfText(text, why);
    if (!received) {
        return why;
    }
    // The bottom seat is always this program's own.
    if (seat == engine::LocalSeat) {
        return MoveCheck::NoMover;
    }
    // Origin Remote makes MovePlayed pass the move to RelayMove rather than SendMove when the
    // table reports it.
    return game_.ApplyMove(seat, *received, engine::MoveOrigin::Remote);
}

void TableLink::MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin origin) {
    if (!Networked(game_.State())) {
        return;
    }
    if (origin == engine::MoveOrigin::Here) {
        SendMove(seat, EncodeMoveText(move));
    } else {
        RelayMove(seat, EncodeMoveText(move));
    }
}

void TableLink::RoundDealt(const engine::DeckImage& deck, bool dealtHere) {
    const TableState& s = game_.State();
    // Only the LAN host's own shuffle goes out; online deals are never sent from here.
    if (dealtHere && s.NetMode && !s.OnlineMode) {
        SendDeal(deck, s.AcePoints);
    }
}

void TableLink::RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd /*how*/) {
    const TableState& s = game_.State();
    if (!s.OnlineMode || s.OnlineSeat != 1) {
        return;
    }
    // Seen from position 1, position p sits at LocalSeatOf(p, 1).
    SendRoundResult(RoundResultText(seatScores[engine::LocalSeatOf(1, 1)],
                                    seatScores[engine::LocalSeatOf(2, 1)],
                                    seatScores[engine::LocalSeatOf(3, 1)]));
}

void TableLink::MoveClockExpired() {
    // No mode check: every expiry the table reports is sent.
    SendTimeOut(TimeOutText);
}

void OutboxLink::SendDeal(const engine::DeckImage& deck, int acePoints) {
    Deals.push_back(EncodeLanDeal(deck, acePoints));
}

}  // namespace netproto
