/*
 * Drives one seat of a service table from a test. Its own moves come from the computer player, and
 * the others' moves are read from the socket into its own engine. Outgoing texts collect in
 * link_.Sent, and Flush sends only the entries past flushed_. SitDownAndTakeDeal must come before
 * PlayRound, which switches between OwnOperation and ReceiveAction by the local seat's phase and
 * logs every action with a time. CheckSameRound compares the logs of several bots afterwards.
 */
#include "table_bot.h"

#include "computer/move_policy.h"
#include "engine/rules.h"
#include "net/deal_message.h"
#include "net/table_records.h"

namespace harness {

namespace {

// Actions are logged and compared by the first 36 characters of their record.
constexpr std::size_t ActionLength = 36;
constexpr int DrawPhase = 3;    // the local seat's phases
constexpr int PlayPhase = 13;

}  // namespace

// OnlineSeat is stored in a byte, which the positions 1 to 3 fit.
TableBot::TableBot(int position, int port) : position_(position), socket_(port), table_(events_) {
    engine::TableState& s = table_.State();
    s.OnlineMode = true;
    s.OnlineSeat = static_cast<std::uint8_t>(position);
    s.PlayerSlot = engine::OnlineSlot;
    s.FlyCards = false;
}

bool TableBot::Send(const std::string& text) {
    return socket_.Send(netproto::PadTableRecord(text, position_));
}

std::string TableBot::Next(int timeoutMs) {
    // The first byte decides the length: 'b' starts a deal, and anything else is a table record.
    // An empty head means time-out or close, and the result is empty.
    std::string head = socket_.Read(1, timeoutMs);
    if (head.empty()) {
        return {};
    }
    const std::size_t length =
        head[0] == 'b' ? netproto::OnlineDealLength : netproto::TableRecordLength;
    return head + socket_.Read(length - 1, timeoutMs);
}

bool TableBot::SitDownAndTakeDeal(std::string* error, int timeoutMs) {
    if (!socket_.Connected() || !Send("connect" + std::to_string(position_))) {
        *error = "position " + std::to_string(position_) + " cannot connect";
        return false;
    }
    // The first message after connect must be the deal. Anything shorter, or a deal that does not
    // decode or that the engine refuses, fails the check.
    deal_ = Next(timeoutMs);
    const auto decoded = netproto::DecodeDeal(deal_);
    if (deal_.size() != netproto::OnlineDealLength || !decoded ||
        !table_.ReceiveDeal(decoded->Deck, decoded->AcePoints)) {
        *error = "position " + std::to_string(position_) + " got no valid deal: " + deal_.substr(0, 60);
        return false;
    }
    return true;
}

bool TableBot::Flush() {
    // Sent only grows, and flushed_ marks how far it has gone out, so repeated calls send only
    // what the engine added. An entry whose send fails is still counted as flushed.
    while (flushed_ < link_.Sent.size()) {
        const std::string& text = link_.Sent[flushed_++];
        std::string sent = text;
        // Only actions, which start with 'h', are rewritten, and only in their first 36
        // characters. The log keeps the original text, so the logs of the bots agree only if the
        // server relays the usual layout.
        if (hashFillers_ && !sent.empty() && sent[0] == 'h') {
            for (std::size_t i = 0; i < ActionLength && i < sent.size(); ++i) {
                sent[i] = sent[i] == ' ' ? '#' : sent[i];
            }
        }
        // The time is taken before the send, so the log shows when the action left.
        const auto at = std::chrono::steady_clock::now();
        if (!Send(sent)) {
            return false;
        }
        // Only actions are logged and counted. Other texts are sent but not logged.
        if (!text.empty() && text[0] == 'h') {
            seenAt_.push_back(at);
            seen_.push_back({position_, text.substr(0, ActionLength)});
            ++sent_;
        }
    }
    return true;
}

bool TableBot::OwnOperation(std::string* error) {
    const engine::TableState& s = table_.State();
    const int seat = engine::LocalSeat;
    // A dealt round that is waiting to start is begun by this seat. The result of Begin is not
    // checked.
    if (s.DealState == engine::DealtWaiting) {
        table_.ApplyMove(seat, engine::Move::Begin());
        return Flush();
    }
    const engine::Move move = computer::ComputerMove(s, seat);
    // If the chosen source is refused, the other one is tried, for example Stock after Pile. The
    // bot gives up only when both fail.
    if (s.TurnPhase == DrawPhase) {
        const engine::DrawSource other =
            move.Source == engine::DrawSource::Pile ? engine::DrawSource::Stock : engine::DrawSource::Pile;
        if (table_.ApplyMove(seat, move) != engine::MoveCheck::Ok &&
            table_.ApplyMove(seat, engine::Move::Take(other)) != engine::MoveCheck::Ok) {
            *error = "position " + std::to_string(position_) + " cannot draw";
            return false;
        }
        return Flush();
    }
    if (table_.ApplyMove(seat, move) != engine::MoveCheck::Ok) {
        // The table never stalls: the chosen card is discarded instead.
        const engine::CardCode card = move.Cards.empty() ? s.HandCards[seat][1] : move.Cards[0];
        if (table_.ApplyMove(seat, engine::Move::Discard(card)) != engine::MoveCheck::Ok) {
            *error = "position " + std::to_string(position_) + " cannot discard";
            return false;
        }
    }
    return Flush();
}

bool TableBot::ReceiveAction(std::string* error, int timeoutMs) {
    const std::string record = Next(timeoutMs);
    const auto arrived = std::chrono::steady_clock::now();
    const std::string where = "position " + std::to_string(position_) + ": ";
    if (record.size() != netproto::TableRecordLength) {
        *error = where + "no action within the time (got \"" + record + "\")";
        return false;
    }
    if (record[0] != 'h') {
        *error = where + "unexpected record \"" + record + "\"";
        return false;
    }
    // The sender's digit is the last byte of the 50-character record. Positions run from 1 to 3,
    // and a bot never receives its own action back.
    const int sender = record[49] - '0';
    if (sender < 1 || sender > 3 || sender == position_) {
        *error = where + "action with a wrong sender \"" + record + "\"";
        return false;
    }
    // The sender is mapped to this bot's local seat, so the engine applies the move as that seat's
    // move.
    if (link_.ReceiveMoveText(record, engine::LocalSeatOf(sender, position_)) != engine::MoveCheck::Ok) {
        *error = where + "the relayed action does not fit the table: \"" + record + "\"";
        return false;
    }
    seenAt_.push_back(arrived);
    seen_.push_back({sender, record.substr(0, ActionLength)});
    ++received_;
    return true;
}

bool TableBot::PlayRound(std::string* error, int timeoutMs) {
    engine::TableState& s = table_.State();
    // A round of three hands ends long before this many actions.
    for (int operations = 0; operations < 2000; ++operations) {
        // The final Flush sends whatever the engine produced when the round ended.
        if (s.TurnPhase == engine::PhaseOver) {
            return Flush();
        }
        // The draw and play phases are this seat's turn. Every other phase waits for an action
        // from the socket.
        const bool ownTurn = s.TurnPhase == DrawPhase || s.TurnPhase == PlayPhase;
        if (!(ownTurn ? OwnOperation(error) : ReceiveAction(error, timeoutMs))) {
            return false;
        }
    }
    *error = "position " + std::to_string(position_) + ": the round did not end";
    return false;
}

// Each log must equal the first bot's, entry by entry in both position and text. Then the own
// entries must match what that bot sent, and the rest what it received. For example, sent 5 and
// received 10 passes with 15 entries, 5 of them its own.
std::string CheckSameRound(const std::vector<const TableBot*>& bots) {
    if (bots.empty()) {
        return "no bots";
    }
    const std::vector<SeenAction>& first = bots.front()->Seen();
    for (const TableBot* bot : bots) {
        const std::string who = "position " + std::to_string(bot->Position());
        if (bot->Seen() != first) {
            return who + " saw " + std::to_string(bot->Seen().size()) + " actions, position " +
                   std::to_string(bots.front()->Position()) + " " + std::to_string(first.size()) +
                   ", or in another order";
        }
        std::size_t own = 0;
        for (const SeenAction& a : bot->Seen()) {
            own += a.Position == bot->Position() ? 1 : 0;
        }
        if (own != bot->SentActions() || bot->Seen().size() != own + bot->ReceivedActions()) {
            return who + " sent " + std::to_string(bot->SentActions()) + " actions but " +
                   std::to_string(own) + " are logged as its own";
        }
    }
    return {};
}

}  // namespace harness
