/*
 * Carries LAN traffic between Qt TCP sockets and the protocol links. The host session accepts
 * connections and gives each one a peer number that is never reused. It passes that peer's
 * incoming bytes to its LanHostLink, carries out the link's writes and closes on the matching
 * socket, and forwards the link's events as signals. The join session does the same with one
 * socket to the host for its LanJoinLink. Both sessions put off handling a closed connection while
 * a move is playing. Both read what was left before dropping a socket, and both use deleteLater
 * because the socket may still be inside one of its own signals.
 */
#include "lan_session.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace net {

namespace {

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Ends a connection after its last bytes are out, or at once when they do
// not go out in time.
void CloseAfterFlush(QTcpSocket* socket) {
    // The socket is its own timer context, so once it is deleted the abort timer never fires; if
    // the flush finishes in time, disconnected deletes it.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(FlushTimeoutMs, socket, [socket] { socket->abort(); });
    socket->disconnectFromHost();
    // disconnectFromHost can finish at once when nothing is left to write, and then the
    // disconnected connection made above may not come into play, so the socket is deleted here.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    }
}

}  // namespace

// ---- host ----

LanHostSession::LanHostSession(engine::URummyInt& game, QObject* parent)
    : QObject(parent), LanHostLink(game) {}

LanHostSession::~LanHostSession() {
    for (auto& [peer, socket] : sockets_) {
        if (socket) {
            // Cutting the socket's signals first keeps PeerGone from running against a session
            // that is being destroyed.
            socket->disconnect(this);
            socket->abort();
        }
    }
}

bool LanHostSession::Listen(const QHostAddress& address, quint16 port, const QByteArray& ownName,
                            QString* error) {
    if (!server_) {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &LanHostSession::Accept);
    }
    // Clears a close that SessionLost put off, so that it does not shut the server opened by this
    // call.
    hostCloseDue_ = false;
    if (!server_->listen(address, port)) {
        *error = server_->errorString();
        return false;
    }
    StartWaiting(ownName.toStdString());
    return true;
}

quint16 LanHostSession::Port() const {
    return server_ ? server_->serverPort() : 0;
}

void LanHostSession::Close() {
    CloseAll();
    CloseServer();
}

void LanHostSession::CloseServer() {
    if (server_) {
        server_->close();
    }
}

void LanHostSession::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Peer numbers only increase, so a late timer or signal for a closed peer never reaches a
        // newer connection.
        const int peer = nextPeer_++;
        if (!PeerOpened(peer)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        sockets_[peer] = socket;
        socket->setReadBufferSize(ReadBufferLimit);
        // Every message is a move somebody waits for: no coalescing delay.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, peer] { Read(peer); });
        connect(socket, &QTcpSocket::disconnected, this, [this, peer] { PeerGone(peer); });
        // Runs whether or not the peer joined; PeerTimedOut in the link decides what a timeout
        // means for that peer.
        QTimer::singleShot(JoinTimeoutMs, this, [this, peer] { PeerTimedOut(peer); });
    }
}

void LanHostSession::Read(int peer) {
    for (;;) {
        // The peer is looked up again on each pass because PeerBytes may close it, and ClosePeer
        // erases its entry.
        const auto it = sockets_.find(peer);
        if (it == sockets_.end() || !it->second || it->second->bytesAvailable() <= 0) {
            return;
        }
        const QByteArray bytes = it->second->read(ReadChunk);
        PeerBytes(peer, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void LanHostSession::PeerGone(int peer) {
    const auto it = sockets_.find(peer);
    if (it == sockets_.end()) {
        return;
    }
    if (Game().MoveInProgress()) {
        QTimer::singleShot(ClosedWhileBusyRetryMs, this, [this, peer] { PeerGone(peer); });
        return;
    }
    // Read may itself close the peer, so the entry is searched for again before it is removed.
    Read(peer);   // what it said before it went
    const auto again = sockets_.find(peer);
    if (again == sockets_.end()) {
        return;
    }
    if (again->second) {
        // deleteLater, not delete: this runs from the socket's disconnected signal or its retry.
        again->second->deleteLater();
    }
    sockets_.erase(again);
    overflowing_.erase(peer);
    // The link learns of the loss only after the peer's last bytes have been handled.
    PeerClosed(peer);
}

void LanHostSession::WriteTo(int peer, const std::string& bytes) {
    const auto it = sockets_.find(peer);
    // Once a peer is marked as overflowing, every further write to it is dropped until DropPeer
    // removes it.
    if (it == sockets_.end() || !it->second || overflowing_.count(peer)) {
        return;
    }
    QTcpSocket* socket = it->second;
    // With 65,530 bytes still queued, a 37-byte move would exceed OutgoingLimit (65,536), so that
    // peer is dropped.
    if (socket->bytesToWrite() + static_cast<qint64>(bytes.size()) > OutgoingLimit) {
        // A peer that does not read is dropped; not here, inside the link's
        // own handling, but on the next turn of the event loop.
        overflowing_.insert(peer);
        QTimer::singleShot(0, this, [this, peer] { DropPeer(peer, "it does not read what is sent"); });
        return;
    }
    socket->write(Bytes(bytes));
}

void LanHostSession::ClosePeer(int peer, bool flush) {
    const auto it = sockets_.find(peer);
    if (it == sockets_.end()) {
        return;
    }
    QPointer<QTcpSocket> socket = it->second;
    // The entry is erased first, so that a disconnected signal arriving later finds nothing; the
    // QPointer is empty if the socket is already gone.
    sockets_.erase(it);
    overflowing_.erase(peer);
    if (!socket) {
        return;
    }
    // Cutting the signals keeps PeerGone from reporting this close back to the link.
    socket->disconnect(this);
    if (flush) {
        CloseAfterFlush(socket);
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

void LanHostSession::PlayerJoined(int role, const std::string& name) {
    emit PlayerSeated(role, Bytes(name));
}

void LanHostSession::WaitingChanged(netproto::LanWaiting state) {
    emit WaitingStateChanged(state);
}

void LanHostSession::ChatReceived(int role, const std::string& text) {
    emit ChatLineArrived(role, Bytes(text));
}

void LanHostSession::SessionLost(netproto::LanLoss loss, const std::string& reason) {
    // The flag is checked when the deferred close runs, so a Listen in between cancels it.
    hostCloseDue_ = true;
    QTimer::singleShot(0, this, [this] {
        if (hostCloseDue_) {
            CloseServer();
        }
    });
    emit ConnectionLost(loss, QString::fromStdString(reason));
}

void LanHostSession::Log(const std::string& line) {
    emit LogLine(QString::fromStdString(line));
}

// ---- joining program ----

LanJoinSession::LanJoinSession(engine::URummyInt& game, QObject* parent)
    : QObject(parent), LanJoinLink(game) {}

LanJoinSession::~LanJoinSession() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void LanJoinSession::Join(const QString& host, quint16 port, const QByteArray& ownName) {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    // The link starts its joining state before the socket exists; Connected() tells it when the
    // connection is up.
    StartJoining(ownName.toStdString());
    QTcpSocket* socket = new QTcpSocket(this);
    socket_ = socket;
    socket->setReadBufferSize(ReadBufferLimit);
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Connected();
    });
    connect(socket, &QTcpSocket::readyRead, this, &LanJoinSession::Read);
    connect(socket, &QTcpSocket::disconnected, this, [this] { Gone("the connection closed"); });
    // Errors on a socket that is already connected are not handled here; the disconnected
    // connection covers that socket closing.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            Gone(socket->errorString());
        }
    });
    // The timer's context is this socket, so replacing it through a new Join also cancels its
    // timeout.
    QTimer::singleShot(ConnectTimeoutMs, socket, [this, socket] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            Gone("no connection in time");
        }
    });
    socket->connectToHost(host, port);
}

void LanJoinSession::Leave() {
    CloseConnection();
    // NetState is cleared after the link has closed the connection.
    Game().State().NetState = 0;
}

void LanJoinSession::Read() {
    // Bytes may close the connection and clear socket_, which ends the loop.
    while (socket_ && socket_->bytesAvailable() > 0) {
        const QByteArray bytes = socket_->read(ReadChunk);
        Bytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void LanJoinSession::Gone(const QString& reason) {
    if (!socket_) {
        return;
    }
    if (Game().MoveInProgress()) {
        QTimer::singleShot(ClosedWhileBusyRetryMs, this, [this, reason] { Gone(reason); });
        return;
    }
    // Read may itself close the connection, so socket_ is checked again before the socket is
    // dropped without a flush and the link is told.
    Read();   // what the host said before it went
    if (!socket_) {
        return;
    }
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    Closed(reason.toStdString());
}

void LanJoinSession::WriteToHost(const std::string& bytes) {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (socket_->bytesToWrite() + static_cast<qint64>(bytes.size()) > OutgoingLimit) {
        // The loss is reported on the next turn of the event loop, and only if this socket is
        // still the current one; a new Join in between replaces it.
        QPointer<QTcpSocket> socket = socket_;
        QTimer::singleShot(0, this, [this, socket] {
            if (socket && socket == socket_) {
                Gone("the host does not read what is sent");
            }
        });
        return;
    }
    socket_->write(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void LanJoinSession::CloseConnection() {
    if (!socket_) {
        return;
    }
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    // Unlike Gone, this closes quietly with a flush and does not call Closed.
    CloseAfterFlush(socket);
}

void LanJoinSession::Seated(int role) {
    emit SeatGiven(role);
}

void LanJoinSession::NamesChanged() {
    emit SeatNamesChanged();
}

void LanJoinSession::WaitingChanged(netproto::LanWaiting state) {
    emit WaitingStateChanged(state);
}

void LanJoinSession::ChatReceived(int role, const std::string& text) {
    emit ChatLineArrived(role, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void LanJoinSession::SessionLost(netproto::LanLoss loss, const std::string& reason) {
    emit ConnectionLost(loss, QString::fromStdString(reason));
}

void LanJoinSession::SessionClosed() {
    emit SessionEnded();
}

void LanJoinSession::Log(const std::string& line) {
    emit LogLine(QString::fromStdString(line));
}

}  // namespace net
