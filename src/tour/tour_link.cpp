/*
 * Runs the program's side of one online tournament table on top of TableLink. Incoming bytes are
 * split into records and queued in held_, and the queue is handled only while no move is in
 * progress, so deals, other positions' moves, chat and end records reach the engine between moves.
 * OnlineState in the shared TTourState gates the work: 1 allows the "connect" record, 2 allows
 * sending moves and accepting deals and actions, and 10 blocks any further end. Each early end
 * passes through End, which stops a running round, reports it through GameEnded and may close the
 * connection.
 */
#include "tour/tour_link.h"

#include "net/deal_message.h"

namespace tour {

using engine::TableState;

namespace {

// Maps the characters '1' to '3' to positions 1 to 3; any other character gives 0, meaning no
// position.
int Digit(char c) {
    return c >= '1' && c <= '3' ? c - '0' : 0;
}

}  // namespace

TTourLink::TTourLink(engine::URummyInt& game, TTourState& state) : TableLink(game), state_(state) {}

void TTourLink::ConnectionOpen() {
    if (state_.OnlineState != 1) {
        return;
    }
    // Seat 2, for example, sends "connect2". GameNo is set to 0 so that the next deal counts as
    // the first and FirstDeal fires.
    SendTableMessage("connect" + std::to_string(state_.OnlineSeat));
    state_.OnlineState = 2;
    Game().State().GameNo = 0;
}

void TTourLink::SendTableMessage(std::string_view text) {
    Write(netproto::PadTableRecord(text, state_.OnlineSeat));
}

void TTourLink::SendChat(std::string_view text) {
    // The text is cut at its first '#' and then to TableTextLength-1 characters, so that "s" plus
    // the text fits a record. For example, "hi#x" is sent as "shi".
    const std::string_view cut = text.substr(0, text.find('#'));
    SendTableMessage("s" + std::string(cut.substr(0, netproto::TableTextLength - 1)));
}

void TTourLink::SendMove(int /*seat*/, const std::string& moveText) {
    if (state_.OnlineState == 2) {
        SendTableMessage(moveText);
    }
}

void TTourLink::SendRoundResult(const std::string& resultText) {
    if (state_.OnlineState == 2) {
        SendTableMessage(resultText);
    }
}

void TTourLink::SendTimeOut(const std::string& text) {
    if (state_.OnlineState == 2) {
        SendTableMessage(text);
    }
}

void TTourLink::MoveClockExpired() {
    if (state_.OnlineState != 2) {
        return;
    }
    // The base class sends its time-out record while OnlineState is still 2; SendTimeOut would
    // drop it once the state is 10.
    TableLink::MoveClockExpired();   // "TOut"
    // The engine shows the time-out on the table itself; the link closes.
    lastEnd_ = TableEnd::OwnTimeOut;
    state_.OnlineState = 10;
    GameEnded(TableEnd::OwnTimeOut, state_.OnlineSeat);
    CloseConnection();
}

void TTourLink::RoundScored(const std::array<std::int32_t, 4>& seatScores, engine::RoundEnd how) {
    TableLink::RoundScored(seatScores, how);
    // RoundFinished runs only for an online round while seated, and only after the base class has
    // scored the round.
    if (Game().State().OnlineMode && state_.OnlineState == 2) {
        RoundFinished();
    }
}

void TTourLink::Received(std::string_view bytes) {
    splitter_.Append(bytes);
    for (std::string& message : splitter_.TakeMessages()) {
        held_.push_back(std::move(message));
    }
    TakeHeld();
}

void TTourLink::TakeHeld() {
    // A handler can lead the engine back into TableIdle. Without this guard a nested loop would
    // start and take records out of order.
    if (draining_) {
        return;
    }
    draining_ = true;
    // Stops as soon as a handled record starts a move; the remaining records wait until TableIdle
    // drains again.
    while (!held_.empty() && !Game().MoveInProgress()) {
        // The record is taken off the queue before Handle runs, so records that arrive during
        // handling are appended behind it.
        const std::string message = std::move(held_.front());
        held_.pop_front();
        Handle(message);
    }
    draining_ = false;
}

void TTourLink::TableIdle() {
    TakeHeld();
}

void TTourLink::Handle(const std::string& message) {
    switch (message[0]) {
        case 'b':
            Deal(message);
            return;
        case 'h':
            Action(message);
            return;
        case 's': {
            const std::size_t end = message.find('#', 1);
            // The sender's position digit sits at index TableTextLength, after the padded text.
            // The chat runs from index 1 to the first '#', or TableTextLength-1 characters when
            // there is none.
            ChatArrived(Digit(message[netproto::TableTextLength]),
                        message.substr(1, end == std::string::npos ? netproto::TableTextLength - 1 : end - 1));
            return;
        }
        case 'e':
            // After the game is over (state 10), end records are ignored, so only the first end is
            // reported.
            if (state_.OnlineState != 10) {
                End(TableEnd::ServerEnded, 0, false);
            }
            return;
        case 'a':
            if (state_.OnlineState != 10) {
                End(TableEnd::PlayerLeft, Digit(message[5]), true);
            }
            return;
        case 'T':
            if (state_.OnlineState != 10) {
                End(TableEnd::PlayerTimedOut, Digit(message[netproto::TableTextLength]), true);
            }
            return;
        default:
            return;   // records of other kinds are not the program's
    }
}

void TTourLink::Deal(const std::string& message) {
    if (state_.OnlineState != 2) {
        return;   // not sat down here, or the game is over
    }
    TableState& s = Game().State();
    const auto deal = netproto::DecodeDeal(message);
    s.OnlineMode = true;
    s.OnlineSeat = state_.OnlineSeat;
    s.PlayerSlot = engine::OnlineSlot;
    // A deal means the player is seated, so the lobby's waiting seat is forgotten.
    state_.WaitTable = 0;
    state_.WaitSeat = 0;
    if (s.GameNo == 0) {
        FirstDeal();
    }
    // A record that does not decode, or a deck the engine rejects, ends the game as Broken and
    // closes the connection.
    if (!deal || !Game().ReceiveDeal(deal->Deck, 1)) {
        End(TableEnd::Broken, 0, true);
        return;
    }
    Dealt();
}

void TTourLink::Action(const std::string& record) {
    const TableState& s = Game().State();
    if (state_.OnlineState != 2 || !s.OnlineMode) {
        return;
    }
    ActionReceived(record);
    const int sender = Digit(record[netproto::TableTextLength]);
    // A digit of another position is mapped to its local seat; the player's own digit or a missing
    // digit plays the move as the seat in turn.
    const int seat = sender != 0 && sender != state_.OnlineSeat ? engine::LocalSeatOf(sender, state_.OnlineSeat)
                                                                 : engine::URummyInt::SeatInTurn;
    const engine::MoveCheck why = ReceiveMoveText(record, seat);
    // Deferred counts as accepted, like Ok.
    if (why != engine::MoveCheck::Ok && why != engine::MoveCheck::Deferred) {
        // The three tables no longer agree: playing on would be a game of
        // different cards.
        End(TableEnd::Broken, 0, true);
    }
}

bool TTourLink::Disconnected(bool inLobby) {
    // A close while in the lobby, or after the game has ended, breaks nothing.
    if (inLobby || state_.OnlineState == 10) {
        return false;
    }
    if (!Game().State().OnlineMode) {
        return false;
    }
    if (Game().State().TurnPhase == engine::PhaseOver) {
        // The round was played to its end: nothing is broken off.
        state_.OnlineState = 10;
        return false;
    }
    End(TableEnd::ConnectionLost, 0, true);
    return true;
}

void TTourLink::End(TableEnd how, int position, bool close) {
    lastEnd_ = how;
    state_.OnlineState = 10;
    const TableState& s = Game().State();
    // StopRound runs only while a round is actually running; a round that is over or already
    // stopped is left as it is.
    if (s.GameActive && s.TurnPhase != engine::PhaseOver && s.TurnPhase != engine::PhaseStopped) {
        Game().StopRound();
    }
    GameEnded(how, position);
    // Only the "e" end passes false here, so that end does not close the connection from this
    // side.
    if (close) {
        CloseConnection();
    }
}

}  // namespace tour
