/*
 * Runs both ends of a LAN table over abstract transport hooks. On the host, each connection has a
 * Peer with its own splitter, fault count and chat budget: PeerOpened admits it, Join gives it
 * role 2 or 3 through NetClientTop and joined_, and Handle checks that chats and moves carry the
 * sender's role before playing or relaying them. Lost and DropPeer take a peer down, and a loss
 * during a session ends it for everyone. The joiner queues the host's messages in held_, TakeHeld
 * handles them one by one while no move plays, and Handle checks each against NetState. Both ends
 * end the link after more than LanFaultLimit faults.
 */
#include "lan_link.h"

#include "deal_message.h"
#include "identity/identity.h"
#include "move_text.h"

namespace netproto {

using engine::LocalSeatOf;
using engine::MoveCheck;
using engine::TableState;

namespace {

// Names for log lines only; a value outside the listed cases shows as "?".
const char* CheckName(MoveCheck why) {
    switch (why) {
        case MoveCheck::Ok: return "ok";
        case MoveCheck::Malformed: return "malformed";
        case MoveCheck::NoMover: return "no seat may act";
        case MoveCheck::WrongPhase: return "wrong phase";
        case MoveCheck::SourceEmpty: return "source empty";
        case MoveCheck::CardNotHeld: return "card not held";
        case MoveCheck::BadSelection: return "bad selection";
        case MoveCheck::IllegalMeld: return "illegal meld";
        case MoveCheck::IllegalLayOff: return "illegal lay-off";
        case MoveCheck::DoesNotFit: return "does not fit";
        case MoveCheck::Deferred: return "deferred";
    }
    return "?";
}

// Deferred counts as accepted, so a move the engine holds back is not a fault.
bool Accepted(MoveCheck why) {
    return why == MoveCheck::Ok || why == MoveCheck::Deferred;
}

// A session is under way from the first deal (or the joiner's empty table)
// until the round that ends it; a loss in between breaks it.
bool SessionRunning(const TableState& s) {
    return s.GameActive && !s.RoundOver;
}

// At most 40 bytes, with control bytes and DEL shown as '.', so a peer's text cannot split or
// garble a log line; bytes from 0x80 up are kept.
std::string Printable(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        const auto b = static_cast<unsigned char>(c);
        shown += b < 0x20 || b == 0x7F ? '.' : c;
    }
    return shown;
}

// Logs the role rather than the local seat, so both ends name the same player alike.
std::string RefusalLine(int seat, int ownRole, const engine::Move& move, MoveCheck why) {
    return "a waiting move of role " + std::to_string(RoleOfSeat(seat, ownRole)) + " refused (" +
           CheckName(why) + "): " + EncodeMoveText(move);
}

}  // namespace

// Example with ownRole 1: seat 1 gives (1+1)%3 = 2, seat 2 gives 0 and so role 3, seat 3 gives
// role 1. With ownRole 2: seat 1 is role 3, seat 2 role 1, seat 3 role 2.
int RoleOfSeat(int seat, int ownRole) {
    const int role = (seat + ownRole) % 3;
    return role == 0 ? 3 : role;
}

// A token bucket. A zero refilled_ marks the first call. Each full ChatRefill since refilled_ adds
// one token, up to ChatBurst. Example: five lines at t=0 empty it; at t=2.5s the loop adds two
// tokens and moves refilled_ to 2s, and one of them is taken.
bool ChatBudget::Take(std::chrono::steady_clock::time_point now) {
    if (refilled_ == std::chrono::steady_clock::time_point{}) {
        refilled_ = now;
    }
    while (tokens_ < ChatBurst && now - refilled_ >= ChatRefill) {
        ++tokens_;
        refilled_ += ChatRefill;
    }
    // A full bucket restarts the clock, so idle time is not stored up beyond the burst.
    if (tokens_ == ChatBurst) {
        refilled_ = now;
    }
    if (tokens_ == 0) {
        return false;
    }
    --tokens_;
    return true;
}

// ---- host ----

LanHostLink::LanHostLink(engine::URummyInt& game) : TableLink(game) {}

// Seats 1 and 2 hold the computer name until someone joins. The host's own name goes to seat 3
// because role 1 is seat 3 as seen from role 1.
void LanHostLink::StartWaiting(std::string_view ownName) {
    TableState& s = Game().State();
    ownName_ = std::string(ownName);
    s.NetMode = true;
    s.OnlineMode = false;
    s.NetRole = 1;
    s.NetState = 1;
    s.NetClientTop = -1;
    s.AwaitingFirstDeal = false;
    s.SeatName[1] = ComputerNameField;
    s.SeatName[2] = ComputerNameField;
    s.SeatName[3] = NameField(ownName_);
    WaitingChanged(LanWaiting::ExpectingPlayers);
}

// ClosePeer never calls PeerClosed, so the loop over peers_ is not disturbed; flush lets queued
// bytes such as an abort go out first.
void LanHostLink::CloseAll() {
    for (const auto& [peer, state] : peers_) {
        ClosePeer(peer, true);
    }
    peers_.clear();
    joined_ = {-1, -1};
    Game().State().NetState = 0;
}

bool LanHostLink::PeerOpened(int peer) {
    const TableState& s = Game().State();
    // Counts connections that have not yet been given a role.
    int pending = 0;
    for (const auto& [id, state] : peers_) {
        pending += state.Role == 0 ? 1 : 0;
    }
    const char* refusal = s.NetState != 1 ? "the session has started"
                          : Joined() >= 2 ? "the table is full"
                          : pending >= MaxPending ? "too many connections wait to join"
                                                  : nullptr;
    if (refusal) {
        Log("connection " + std::to_string(peer) + " refused: " + refusal);
        return false;
    }
    // Creates the Peer with Role 0, which marks it as not joined until Join accepts it.
    peers_[peer];
    return true;
}

void LanHostLink::PeerBytes(int peer, std::string_view bytes) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    // Each peer has its own splitter, so a message cut across reads is finished by the next call.
    const LanStreamSplitter::Result read = it->second.Splitter.Feed(bytes);
    if (read.Dropped > 0) {
        Log("connection " + std::to_string(peer) + ": " + std::to_string(read.Dropped) +
            " bytes that start no message dropped");
    }
    for (const LanMessage& message : read.Messages) {
        // Handling a message can drop this peer (Fault, then DropPeer, then Lost erase it), so the
        // map is checked again before each message and `it` is looked up anew afterwards.
        if (peers_.count(peer) == 0) {
            return;   // dropped while handling an earlier message
        }
        Handle(peer, message);
    }
    it = peers_.find(peer);
    // A broken stream is dropped only after its complete messages have been handled.
    if (it != peers_.end() && it->second.Splitter.Broken()) {
        DropPeer(peer, "it sends what no player sends");
    }
}

void LanHostLink::Handle(int peer, const LanMessage& message) {
    Peer& from = peers_.at(peer);
    switch (message.Kind) {
        case LanMessageKind::JoinRequest:
            Join(peer, message.Text);
            return;
        case LanMessageKind::Abort:
            return;   // only the host stops a game
        case LanMessageKind::Chat: {
            const auto chat = DecodeChat(message.Text);
            // A peer with no role, or a chat claiming another role, is a fault; this stops one
            // joiner from speaking for the other.
            if (from.Role == 0 || chat->Role != from.Role) {
                Fault(peer, "chat in the name of role " + std::to_string(chat->Role));
                return;
            }
            // Lines over the rate are dropped without counting as a fault.
            if (!from.Chat.Take(std::chrono::steady_clock::now())) {
                Log("role " + std::to_string(from.Role) + ": chat line over the rate dropped");
                return;
            }
            // Sent to the other joined role but not back to its sender, then shown here.
            SendToRoles(message.Text, from.Role);
            ChatReceived(chat->Role, chat->Text);
            return;
        }
        case LanMessageKind::Move: {
            const auto move = DecodeLanMove(message.Text);
            if (from.Role == 0 || move->Role != from.Role) {
                Fault(peer, "a move in the name of role " + std::to_string(move->Role));
                return;
            }
            // Played for the sender's seat; the engine refuses it when that
            // seat is not in turn. RelayMove passes it on once it plays.
            const MoveCheck why = ReceiveMoveText(move->MoveText, LocalSeatOf(move->Role, 1));
            if (!Accepted(why)) {
                Fault(peer, "move refused (" + std::string(CheckName(why)) + "): " + move->MoveText);
            }
            return;
        }
        // Messages only a host sends are faults when a joiner sends them.
        case LanMessageKind::Deal:
        case LanMessageKind::SeatAssignment:
        case LanMessageKind::ThirdPlayer:
            Fault(peer, "a host's message: " + Printable(message.Text));
            return;
    }
}

// A request needs a peer that is not yet seated, a session still waiting and a free place.
void LanHostLink::Join(int peer, const std::string& text) {
    TableState& s = Game().State();
    Peer& from = peers_.at(peer);
    const auto request = DecodeJoinRequest(text);
    if (from.Role != 0 || s.NetState != 1 || Joined() >= 2) {
        Fault(peer, "join request out of place");
        return;
    }
    // Not a fault: the connection stays unseated until PeerTimedOut drops it.
    if (request->GameId != identity::GameId) {
        // Another game's program: no answer, it goes on waiting.
        Log("connection " + std::to_string(peer) + ": join request of game " +
            std::to_string(request->GameId) + " ignored");
        return;
    }
    // NetClientTop goes from -1 to 0 for the first joiner (role 2) and from 0 to 1 for the second
    // (role 3); joined_ holds the connection at the same index.
    const int index = ++s.NetClientTop;
    joined_[static_cast<std::size_t>(index)] = peer;
    from.Role = index + 2;
    // The host's seats 1, 2, 3 are roles 2, 3, 1.
    s.SeatName[2] = ComputerNameField;
    s.SeatName[index == 0 ? 1 : 2] = request->Name;
    s.SeatName[3] = NameField(ownName_);
    Log("role " + std::to_string(from.Role) + " joined: " + Printable(request->Name));
    // The new joiner gets its role and all three names in role order; when role 3 joins, role 2 is
    // sent the third player's names as well.
    WriteTo(peer, EncodeSeatAssignment(from.Role, RoleNames()));
    if (index == 1 && joined_[0] >= 0) {
        WriteTo(joined_[0], EncodeThirdPlayer(RoleNames()));
    }
    PlayerJoined(from.Role, request->Name);
    WaitingChanged(index == 0 ? LanWaiting::SecondConnected : LanWaiting::ThirdConnected);
}

// Names in role order 1, 2, 3, which are the host's seats 3, 1, 2.
NameFields LanHostLink::RoleNames() const {
    const TableState& s = Game().State();
    return {s.SeatName[3], s.SeatName[1], s.SeatName[2]};
}

void LanHostLink::Fault(int peer, const std::string& what) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    Log("connection " + std::to_string(peer) + ": " + what);
    // The peer is dropped on its fault after the limit, the 33rd with a limit of 32.
    if (++it->second.Faults > LanFaultLimit) {
        DropPeer(peer, "too many faulty messages");
    }
}

void LanHostLink::PeerClosed(int peer) {
    Lost(peer, "the connection closed");
}

// Only a connection that never joined is timed out; a seated player stays.
void LanHostLink::PeerTimedOut(int peer) {
    auto it = peers_.find(peer);
    if (it != peers_.end() && it->second.Role == 0) {
        DropPeer(peer, "no join request in time");
    }
}

// The guard makes a second drop of the same peer do nothing. ClosePeer comes first without
// flushing, then Lost removes the peer and frees its role.
void LanHostLink::DropPeer(int peer, const std::string& reason) {
    if (peers_.count(peer) == 0) {
        return;
    }
    Log("connection " + std::to_string(peer) + " dropped: " + reason);
    ClosePeer(peer, false);
    Lost(peer, reason);
}

void LanHostLink::Lost(int peer, const std::string& reason) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) {
        return;
    }
    const int role = it->second.Role;
    peers_.erase(it);
    // A connection that never joined leaves no seat behind.
    if (role == 0) {
        return;
    }
    // Role 2 frees slot 0 and role 3 frees slot 1.
    joined_[static_cast<std::size_t>(role - 2)] = -1;
    TableState& s = Game().State();
    const std::string who = "role " + std::to_string(role) + " (" +
                            Printable(s.SeatName[LocalSeatOf(role, 1)]) + ")";
    // Before any play the roles are handed out again from scratch: the remaining joiner is sent an
    // abort and closed, and the next joiner will be role 2.
    if (s.NetState == 1 && !s.GameActive) {
        // Nobody has played yet: the seats are given anew. The other joiner
        // was told of this one, so it is sent away too.
        Log(who + " left while waiting: " + reason);
        const int other = joined_[0] >= 0 ? joined_[0] : joined_[1];
        if (other >= 0) {
            WriteTo(other, std::string(AbortText));
            ClosePeer(other, true);
            peers_.erase(other);
        }
        joined_ = {-1, -1};
        s.NetClientTop = -1;
        s.SeatName[1] = ComputerNameField;
        s.SeatName[2] = ComputerNameField;
        WaitingChanged(LanWaiting::ExpectingPlayers);
        return;
    }
    // After the session's last round a departure ends nothing.
    if (!SessionRunning(s)) {
        Log(who + " left after the session: " + reason);
        return;
    }
    // During a session every remaining joiner is sent an abort and closed, then the round stops
    // and the window is told.
    for (int other : joined_) {
        if (other >= 0) {
            WriteTo(other, std::string(AbortText));
            ClosePeer(other, true);
            peers_.erase(other);
        }
    }
    joined_ = {-1, -1};
    Game().StopRound();
    s.GameActive = false;
    SessionLost(LanLoss::PlayerLeft, who + ": " + reason);
}

// Gives -1 for role 1, which is this program, and for a role nobody holds.
int LanHostLink::PeerOfRole(int role) const {
    return role == 2 || role == 3 ? joined_[static_cast<std::size_t>(role - 2)] : -1;
}

// exceptRole keeps a message from going back to the role that sent it; role 1 has no connection,
// so passing 1 reaches both joiners.
void LanHostLink::SendToRoles(const std::string& bytes, int exceptRole) {
    for (int role : {2, 3}) {
        const int peer = PeerOfRole(role);
        if (role != exceptRole && peer >= 0) {
            WriteTo(peer, bytes);
        }
    }
}

bool LanHostLink::SendChat(std::string_view text) {
    const std::string line = EncodeChat(1, text);
    // An empty encoding means there is no chat line to send.
    if (line.empty() || Joined() == 0) {
        return false;
    }
    SendToRoles(line, 1);
    return true;
}

// Labels the move with the role of the seat that made it and sends it to every joiner except that
// role, so a joiner's own relayed move is not echoed back.
void LanHostLink::SendMove(int seat, const std::string& moveText) {
    const int role = RoleOfSeat(seat, 1);
    SendToRoles(EncodeLanMove(moveText, role), role);
}

// A joiner's move goes on to the other joiner only after the engine has played it.
void LanHostLink::RelayMove(int seat, const std::string& moveText) {
    SendMove(seat, moveText);
}

void LanHostLink::MoveRefused(int seat, const engine::Move& move, engine::MoveOrigin /*origin*/,
                              MoveCheck why) {
    Log(RefusalLine(seat, 1, move, why));
}

// Both joiners get the 315-character LAN form, which carries the ace rule.
void LanHostLink::SendDeal(const engine::DeckImage& deck, int acePoints) {
    SendToRoles(EncodeLanDeal(deck, acePoints), 1);
}

// ---- joining program ----

LanJoinLink::LanJoinLink(engine::URummyInt& game) : TableLink(game) {}

// Clears the splitter, queue and fault count of any earlier session; open_ stays false until
// Connected.
void LanJoinLink::StartJoining(std::string_view ownName) {
    TableState& s = Game().State();
    ownName_ = std::string(ownName);
    s.NetMode = true;
    s.OnlineMode = false;
    s.NetRole = 2;
    s.NetState = 1;
    s.NetClientTop = 0;
    s.AwaitingFirstDeal = true;
    splitter_ = LanStreamSplitter{};
    held_.clear();
    faults_ = 0;
    open_ = false;
    WaitingChanged(LanWaiting::ExpectingGame);
}

void LanJoinLink::Connected() {
    open_ = true;
    // The join request goes out only while the session is still waiting for its seat.
    if (Game().State().NetState == 1) {
        WriteToHost(EncodeJoinRequest(identity::GameId, ownName_));
    }
}

void LanJoinLink::Bytes(std::string_view bytes) {
    // After End closes the link, late bytes are ignored.
    if (!open_) {
        return;
    }
    const LanStreamSplitter::Result read = splitter_.Feed(bytes);
    if (read.Dropped > 0) {
        Log("host: " + std::to_string(read.Dropped) + " bytes that start no message dropped");
    }
    held_.insert(held_.end(), read.Messages.begin(), read.Messages.end());
    TakeHeld();
    // open_ is checked again because handling a message can end the link.
    if (open_ && splitter_.Broken()) {
        End(Game().State().NetState == 1 ? LanLoss::NoGame : LanLoss::HostLeft,
            "the host sends what no host sends");
    }
}

// draining_ stops re-entry when a handled message leads to TableIdle; the outer loop keeps going.
// The loop pauses while a move plays, and TableIdle resumes it.
void LanJoinLink::TakeHeld() {
    // Messages are taken one at a time and in order: what arrives while one
    // is handled (a deal's or a move's cards in flight) waits behind it.
    if (draining_) {
        return;
    }
    draining_ = true;
    while (open_ && !held_.empty() && !Game().MoveInProgress()) {
        const LanMessage message = std::move(held_.front());
        held_.pop_front();
        Handle(message);
    }
    draining_ = false;
    // Once the link has ended, the messages still queued are thrown away.
    if (!open_) {
        held_.clear();
    }
}

void LanJoinLink::TableIdle() {
    TakeHeld();
}

void LanJoinLink::Handle(const LanMessage& message) {
    TableState& s = Game().State();
    switch (message.Kind) {
        case LanMessageKind::SeatAssignment: {
            // A seat assignment is taken only while waiting; it moves NetState to 2, so a second
            // one is a fault.
            if (s.NetState != 1) {
                Fault("seat assignment out of place");
                return;
            }
            const auto seat = DecodeSeatAssignment(message.Text);
            const NameFields& n = seat->Names;
            s.NetState = 2;
            s.NetRole = static_cast<std::uint8_t>(seat->Role);
            // Names arrive in role order. For role 2 the roles 1, 2, 3 sit at seats 2, 3, 1, and
            // only one player has joined; for role 3 the seats are 1, 2, 3 and both have joined.
            if (seat->Role == 2) {
                s.SeatName[2] = n[0];
                s.SeatName[3] = n[1];
                s.SeatName[1] = n[2];
                s.NetClientTop = 0;
            } else {
                s.SeatName[1] = n[0];
                s.SeatName[2] = n[1];
                s.SeatName[3] = n[2];
                s.NetClientTop = 1;
            }
            Log("seated as role " + std::to_string(seat->Role));
            Seated(seat->Role);
            return;
        }
        case LanMessageKind::ThirdPlayer: {
            // Only role 2 hears of the third player, after it has been seated; the seats are laid
            // out as for role 2's seat assignment.
            if (s.NetState < 2 || s.NetRole != 2) {
                Fault("third player message out of place");
                return;
            }
            const auto n = DecodeThirdPlayer(message.Text);
            s.NetClientTop = 1;
            s.SeatName[2] = (*n)[0];
            s.SeatName[3] = (*n)[1];
            s.SeatName[1] = (*n)[2];
            NamesChanged();
            return;
        }
        // An abort is taken in any state, even before a seat is given.
        case LanMessageKind::Abort:
            End(LanLoss::Aborted, "the host stopped the game");
            return;
        default:
            // Chat, deals and moves need a seat first.
            if (s.NetState < 2) {
                Fault("a game message before the seat assignment");
                return;
            }
            Receive(message);
    }
}

// The first deal finds a table with empty pile and stock; later deals come only after a round that
// is over but has not ended the session.
bool LanJoinLink::DealExpected() const {
    const TableState& s = Game().State();
    // The empty table of the first deal, or a round played to its end that
    // did not end the session.
    const bool firstDeal = s.DealState == engine::DealtWaiting && s.PileCount == 0 && s.StockCount == 0;
    return s.GameActive && !s.RoundOver && (firstDeal || s.TurnPhase == engine::PhaseOver);
}

void LanJoinLink::Receive(const LanMessage& message) {
    const int own = Game().State().NetRole;
    switch (message.Kind) {
        case LanMessageKind::Chat: {
            const auto chat = DecodeChat(message.Text);
            if (chat->Role == own) {
                Fault("chat in this program's name");
                return;
            }
            ChatReceived(chat->Role, chat->Text);
            return;
        }
        case LanMessageKind::Deal: {
            const auto deal = DecodeDeal(message.Text);
            if (!DealExpected()) {
                Fault("a deal in the middle of a round");
                return;
            }
            // ReceiveDeal's refusal of a deck counts as a fault, and the table is left as it was.
            if (!Game().ReceiveDeal(deal->Deck, deal->AcePoints)) {
                Fault("a deal that is not one deck");
            }
            return;
        }
        case LanMessageKind::Move: {
            const auto move = DecodeLanMove(message.Text);
            if (move->Role == own) {
                Fault("a move in this program's name");
                return;
            }
            const MoveCheck why = ReceiveMoveText(move->MoveText, LocalSeatOf(move->Role, own));
            if (!Accepted(why)) {
                Fault("move of role " + std::to_string(move->Role) + " refused (" + CheckName(why) +
                      "): " + move->MoveText);
            }
            return;
        }
        // This is only reached by a message a host never sends, such as a join request.
        default:
            Fault("a message only a joiner sends: " + Printable(message.Text));
    }
}

void LanJoinLink::Fault(const std::string& what) {
    Log("host: " + what);
    if (++faults_ > LanFaultLimit) {
        // A faulty host ends the link as NoGame while waiting and as HostLeft once seated.
        End(Game().State().NetState == 1 ? LanLoss::NoGame : LanLoss::HostLeft,
            "too many faulty messages from the host");
    }
}

void LanJoinLink::Closed(const std::string& reason) {
    if (!open_ && Game().State().NetState != 1) {
        return;   // already ended here
    }
    const TableState& s = Game().State();
    // Closed before a seat: no game. Closed during a session: the session is lost. Closed after
    // the last round: only the link ends.
    if (s.NetState == 1) {
        End(LanLoss::NoGame, reason);
    } else if (SessionRunning(s)) {
        End(LanLoss::HostLeft, reason);
    } else {
        open_ = false;
        Log("the host closed the session");
        SessionClosed();
    }
}

// CloseConnection is called only while the link is still open. A NoGame end leaves the table and
// NetState as they were.
void LanJoinLink::End(LanLoss loss, const std::string& reason) {
    TableState& s = Game().State();
    const bool wasOpen = open_;
    open_ = false;
    if (wasOpen) {
        CloseConnection();
    }
    if (loss != LanLoss::NoGame && SessionRunning(s)) {
        Game().StopRound();
        s.GameActive = false;
    }
    if (loss != LanLoss::NoGame) {
        s.NetState = 0;
    }
    Log("session lost: " + reason);
    SessionLost(loss, reason);
}

bool LanJoinLink::SendChat(std::string_view text) {
    const TableState& s = Game().State();
    const std::string line = EncodeChat(s.NetRole, text);
    // Chat needs an open link and an assigned seat.
    if (line.empty() || !open_ || s.NetState < 2) {
        return false;
    }
    WriteToHost(line);
    return true;
}

void LanJoinLink::MoveRefused(int seat, const engine::Move& move, engine::MoveOrigin /*origin*/,
                              MoveCheck why) {
    Log(RefusalLine(seat, Game().State().NetRole, move, why));
}

void LanJoinLink::SendMove(int seat, const std::string& moveText) {
    if (open_) {
        // The role is worked out from this program's own role, so it matches what the host expects
        // from this sender.
        WriteToHost(EncodeLanMove(moveText, RoleOfSeat(seat, Game().State().NetRole)));
    }
}

}  // namespace netproto
