// The two ends of a LAN table without their sockets: the host, which deals,
// runs the computer player when only one person joined and passes every
// message of one joined player to the other, and the joining program. Bytes
// come in through PeerBytes/Bytes and leave through the transport hooks, so
// whole sessions run in tests with no socket at all; the Qt sessions carry
// the bytes over TCP.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <deque>
#include <string>
#include <string_view>

#include "lan_messages.h"
#include "lan_stream.h"
#include "table_link.h"

namespace netproto {

// Why a LAN session ended before its last round was over, or never began.
enum class LanLoss {
    PlayerLeft,   // host: a joined player's connection closed or was dropped mid-session
    HostLeft,     // joiner: the host's connection closed mid-session
    Aborted,      // joiner: the host stopped the game ("abort")
    NoGame,       // joiner: no connection, or closed before a seat was given
};

// Where the waiting for a session stands, for the waiting dialog.
enum class LanWaiting {
    ExpectingPlayers,    // host, nobody joined
    SecondConnected,     // host, role 2 joined: the session may start
    ThirdConnected,      // host, roles 2 and 3 joined
    ExpectingGame,       // joiner, connecting or waiting for its seat
};

// How much a peer may get wrong before it is dropped: refused or misplaced
// messages (a program of ours sends none), and chat lines per burst.
inline constexpr int LanFaultLimit = 32;
inline constexpr int ChatBurst = 5;
inline constexpr std::chrono::milliseconds ChatRefill{1000};   // one more line a second

// The role of `seat` seen from `ownRole`; the inverse of LocalSeatOf.
int RoleOfSeat(int seat, int ownRole);

// Keeps a peer's chat to a few lines at once and one a second after that.
class ChatBudget {
public:
    bool Take(std::chrono::steady_clock::time_point now);

private:
    int tokens_ = ChatBurst;
    std::chrono::steady_clock::time_point refilled_{};
};

class LanHostLink : public TableLink {
public:
    explicit LanHostLink(engine::URummyInt& game);

    // The session opens for joining: NetMode on, this program role 1,
    // NetState 1, nobody joined, own name at seat 3.
    void StartWaiting(std::string_view ownName);
    // Closes every connection (the transport closes the listening socket).
    void CloseAll();

    // A new connection; false when it is refused (the transport closes it
    // with nothing said): the table is full, the session has started, or
    // too many connections have not yet asked to join.
    bool PeerOpened(int peer);
    void PeerBytes(int peer, std::string_view bytes);
    // The peer's connection closed by itself.
    void PeerClosed(int peer);
    // A connection that has not asked to join in time.
    void PeerTimedOut(int peer);

    // Chat typed here: "s1" and the text to every joined player. False when
    // there is nothing to send or nobody to send it to.
    bool SendChat(std::string_view text);

    int Joined() const { return Game().State().NetClientTop + 1; }
    bool MayStart() const { return Game().State().NetState == 1 && Joined() > 0; }
    static constexpr int MaxPending = 4;

protected:
    // Transport. WriteTo never blocks; ClosePeer ends the connection, after
    // what was written when `flush`, and never calls PeerClosed.
    virtual void WriteTo(int peer, const std::string& bytes) = 0;
    virtual void ClosePeer(int peer, bool flush) = 0;

    // What the window shows.
    virtual void PlayerJoined(int /*role*/, const std::string& /*name*/) {}
    virtual void WaitingChanged(LanWaiting /*state*/) {}
    virtual void ChatReceived(int /*role*/, const std::string& /*text*/) {}
    virtual void SessionLost(LanLoss /*loss*/, const std::string& /*reason*/) {}
    virtual void Log(const std::string& /*line*/) {}

    // The transport drops a peer that does not take what is sent to it.
    void DropPeer(int peer, const std::string& reason);

private:
    struct Peer {
        LanStreamSplitter Splitter;
        int Role = 0;   // 0 until its join is accepted
        int Faults = 0;
        ChatBudget Chat;
    };

    void SendMove(int seat, const std::string& moveText) override;
    void RelayMove(int seat, const std::string& moveText) override;
    void MoveRefused(int seat, const engine::Move& move, engine::MoveOrigin origin,
                     engine::MoveCheck why) override;
    void SendDeal(const engine::DeckImage& deck, int acePoints) override;
    // An online table's records; a LAN has none.
    void SendRoundResult(const std::string& /*resultText*/) override {}
    void SendTimeOut(const std::string& /*text*/) override {}

    void Handle(int peer, const LanMessage& message);
    void Join(int peer, const std::string& text);
    void Fault(int peer, const std::string& what);
    void Lost(int peer, const std::string& reason);
    void SendToRoles(const std::string& bytes, int exceptRole);
    int PeerOfRole(int role) const;
    NameFields RoleNames() const;

    std::map<int, Peer> peers_;
    std::array<int, 2> joined_{-1, -1};   // connections 0 and 1: roles 2 and 3
    std::string ownName_;
};

class LanJoinLink : public TableLink {
public:
    explicit LanJoinLink(engine::URummyInt& game);

    // Connecting begins: NetMode on, role 2 until the host says 3, NetState 1,
    // AwaitingFirstDeal set.
    void StartJoining(std::string_view ownName);
    // The connection opened: the join request goes out.
    void Connected();
    void Bytes(std::string_view bytes);
    // The connection closed or could not be made.
    void Closed(const std::string& reason);
    // Chat typed here: "s", the own role and the text to the host.
    bool SendChat(std::string_view text);

protected:
    virtual void WriteToHost(const std::string& bytes) = 0;
    virtual void CloseConnection() = 0;

    // The seat assignment arrived: the session starts now, inside this call
    // (DealRound(false) lays out the table that waits for the host's deal).
    virtual void Seated(int /*role*/) {}
    virtual void NamesChanged() {}
    virtual void WaitingChanged(LanWaiting /*state*/) {}
    virtual void ChatReceived(int /*role*/, const std::string& /*text*/) {}
    virtual void SessionLost(LanLoss /*loss*/, const std::string& /*reason*/) {}
    // The host closed after the session's last round.
    virtual void SessionClosed() {}
    virtual void Log(const std::string& /*line*/) {}

private:
    void SendMove(int seat, const std::string& moveText) override;
    void SendDeal(const engine::DeckImage& /*deck*/, int /*acePoints*/) override {}   // the host deals
    void MoveRefused(int seat, const engine::Move& move, engine::MoveOrigin origin,
                     engine::MoveCheck why) override;
    void SendRoundResult(const std::string& /*resultText*/) override {}
    void SendTimeOut(const std::string& /*text*/) override {}

    void Handle(const LanMessage& message);
    void Receive(const LanMessage& message);
    void TableIdle() override;
    void TakeHeld();
    bool DealExpected() const;
    void Fault(const std::string& what);
    void End(LanLoss loss, const std::string& reason);

    LanStreamSplitter splitter_;
    std::string ownName_;
    int faults_ = 0;
    // What the host sent while this table played a move (its cards in
    // flight): taken in order once the move is over, so a deal never meets
    // the last move of the round still playing.
    std::deque<LanMessage> held_;
    bool draining_ = false;
    bool open_ = false;
};

}  // namespace netproto
