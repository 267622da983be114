// The LAN sessions on TCP: the host listens and carries each joined
// player's bytes to and from its LanHostLink; a joining program connects
// and does the same for its LanJoinLink. Every socket is non-blocking and
// runs on the thread of the table; nothing here waits for a peer. What a
// window shows (chat, the waiting state, a lost connection) leaves as
// signals; the window turns them into word-table texts.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>
#include <map>
#include <set>

#include "net/lan_link.h"

class QTcpServer;
class QTcpSocket;

namespace net {

// A peer's unread bytes the socket may hold, what may wait to be written
// to a peer that does not read, and how long a connection may take.
inline constexpr qint64 ReadBufferLimit = 64 * 1024;
inline constexpr qint64 ReadChunk = 4096;
inline constexpr qint64 OutgoingLimit = 64 * 1024;
inline constexpr int JoinTimeoutMs = 10'000;     // host: connected but no join request
inline constexpr int ConnectTimeoutMs = 10'000;  // joiner: no connection
inline constexpr int FlushTimeoutMs = 5'000;     // a closing connection's last bytes
// A connection that closes while this table plays a move (a card in flight
// turns the event loop in the middle of the move) is taken up once the move
// and those that arrived during it have played: the peer's last move may be
// among them and end the session, and the socket may be inside its own
// signal further up the stack.
inline constexpr int ClosedWhileBusyRetryMs = 20;

class LanHostSession : public QObject, public netproto::LanHostLink {
    Q_OBJECT
public:
    explicit LanHostSession(engine::URummyInt& game, QObject* parent = nullptr);
    ~LanHostSession() override;

    // Starts listening and waiting for players; the own name is the
    // player's (code page 1251). False with the reason when the port
    // cannot be opened.
    bool Listen(const QHostAddress& address, quint16 port, const QByteArray& ownName, QString* error);
    quint16 Port() const;
    // Cancel, leaving the table, the end of the session: every connection
    // and the listening socket close.
    void Close();
    // Set when a joined player's loss ended the game: the listening socket
    // closes on the next turn of the event loop, not inside its own event.
    bool HostCloseDue() const { return hostCloseDue_; }
    // Chat typed here ("s1" and the text to every joined player); the
    // window shows its own line itself, with kind 1.
    bool SendChatLine(const QByteArray& text) { return SendChat(text.toStdString()); }

signals:
    // kind is the sender's role (1 dark red, 2 dark blue, 3 dark green);
    // text is the chat text, code page 1251.
    void ChatLineArrived(int kind, const QByteArray& text);
    void PlayerSeated(int role, const QByteArray& name);
    void WaitingStateChanged(netproto::LanWaiting state);
    void ConnectionLost(netproto::LanLoss loss, const QString& reason);
    void LogLine(const QString& line);

private:
    void Accept();
    void Read(int peer);
    void PeerGone(int peer);
    void CloseServer();

    void WriteTo(int peer, const std::string& bytes) override;
    void ClosePeer(int peer, bool flush) override;
    void PlayerJoined(int role, const std::string& name) override;
    void WaitingChanged(netproto::LanWaiting state) override;
    void ChatReceived(int role, const std::string& text) override;
    void SessionLost(netproto::LanLoss loss, const std::string& reason) override;
    void Log(const std::string& line) override;

    QTcpServer* server_ = nullptr;
    std::map<int, QPointer<QTcpSocket>> sockets_;
    std::set<int> overflowing_;
    int nextPeer_ = 0;
    bool hostCloseDue_ = false;
};

class LanJoinSession : public QObject, public netproto::LanJoinLink {
    Q_OBJECT
public:
    explicit LanJoinSession(engine::URummyInt& game, QObject* parent = nullptr);
    ~LanJoinSession() override;

    // Connects to the host and asks for a seat once connected.
    void Join(const QString& host, quint16 port, const QByteArray& ownName);
    // Cancel or leaving the table: the connection closes, NetState 0.
    void Leave();
    bool SendChatLine(const QByteArray& text) { return SendChat(text.toStdString()); }

signals:
    // The seat assignment arrived. Connected directly: the session must
    // start inside this signal (DealRound(false)), before the host's deal
    // that may follow in the same read is handled.
    void SeatGiven(int role);
    void SeatNamesChanged();
    void WaitingStateChanged(netproto::LanWaiting state);
    void ChatLineArrived(int kind, const QByteArray& text);
    // The host left or stopped the game mid-session; NoGame while waiting:
    // no connection, or none that gave a seat ("There are no accessible games").
    void ConnectionLost(netproto::LanLoss loss, const QString& reason);
    // The host closed after the session's last round.
    void SessionEnded();
    void LogLine(const QString& line);

private:
    void Read();
    void Gone(const QString& reason);

    void WriteToHost(const std::string& bytes) override;
    void CloseConnection() override;
    void Seated(int role) override;
    void NamesChanged() override;
    void WaitingChanged(netproto::LanWaiting state) override;
    void ChatReceived(int role, const std::string& text) override;
    void SessionLost(netproto::LanLoss loss, const std::string& reason) override;
    void SessionClosed() override;
    void Log(const std::string& line) override;

    QPointer<QTcpSocket> socket_;
};

}  // namespace net
