// The online table session on its TCP connection (`CS`): the link of
// tour_link.h with a socket on the thread of the table, and `TimerTimer`,
// the one-second move clock. Nothing here waits for the server; what a
// window shows leaves as signals.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "tour/tour_link.h"

class QTcpSocket;

namespace tour {

// What the server may leave unread in our buffer before the connection is
// dropped as hostile, and how long connecting may take.
inline constexpr qint64 SessionReadLimit = 64 * 1024;
inline constexpr int SessionConnectMs = 10'000;

class TTourSession : public QObject, public TTourLink {
    Q_OBJECT
public:
    TTourSession(engine::URummyInt& game, TTourState& state, QObject* parent = nullptr);
    ~TTourSession() override;

    // Opens `CS`; the sit-down follows when it is open.
    void Open(const QString& host, quint16 port);
    // Closes `CS` at once (after the bytes already written); the clock stops.
    void Close();
    bool IsOpen() const;
    // The window's MenuShown: a break while the player is in the lobby or
    // the menu is no broken game.
    void SetInLobby(bool inLobby) { inLobby_ = inLobby; }
    // One tick of `TimerTimer` (tests drive it without waiting).
    void ClockTick();
    QTimer& ClockTimer() { return clock_; }

signals:
    void FirstDealArrived();
    void TableDealt();
    void ChatLineArrived(int position, const QByteArray& text);
    void RoundPlayed();
    void TableEnded(tour::TableEnd how, int position);
    // CSError: swallowed here; the lobby's Timer2 reads NoGameFlag.
    void ConnectionFailed(const QString& reason);

protected:
    void Write(const std::string& bytes) override;
    void CloseConnection() override;
    void FirstDeal() override;
    void Dealt() override;
    void ChatArrived(int position, const std::string& text) override;
    void GameEnded(TableEnd how, int position) override;
    void RoundFinished() override { emit RoundPlayed(); }

private:
    void Read();

    QPointer<QTcpSocket> socket_;
    QTimer clock_;
    QTimer connectLimit_;
    bool inLobby_ = true;
};

}  // namespace tour
