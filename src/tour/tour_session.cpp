/*
 * Binds TTourLink to a QTcpSocket and Qt timers. Open connects to the table server within a time
 * limit, socket reads feed Received, and the link's Write and CloseConnection act on the socket. A
 * one-second clock ticks the engine's move clock from each deal until the game ends or the socket
 * goes. Link events are re-emitted as Qt signals. socket_ points only at the live socket, and each
 * socket handler compares it with its own socket, so late signals from a replaced socket are
 * ignored.
 */
#include "tour/tour_session.h"

#include <QTcpSocket>

namespace tour {

TTourSession::TTourSession(engine::URummyInt& game, TTourState& state, QObject* parent)
    : QObject(parent), TTourLink(game, state) {
    // clock_ starts only in Dealt and stops on an end, a close or a disconnect.
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, &TTourSession::ClockTick);
    connectLimit_.setSingleShot(true);
    // If the time limit passes before the socket is connected, the session flags the error, closes
    // and reports the failure.
    connect(&connectLimit_, &QTimer::timeout, this, [this] {
        if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) {
            TTourLink::ConnectionError();
            Close();
            emit ConnectionFailed(QStringLiteral("no connection to the table server"));
        }
    });
}

TTourSession::~TTourSession() {
    if (socket_) {
        // The socket's signals are cut before the abort, so none of its handlers run on a
        // half-destroyed session.
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

void TTourSession::Open(const QString& host, quint16 port) {
    // Any earlier socket is closed first, and Close cuts its handlers.
    Close();
    auto* socket = new QTcpSocket(this);
    socket_ = socket;
    socket->setReadBufferSize(SessionReadLimit);
    connect(socket, &QTcpSocket::connected, this, [this] {
        connectLimit_.stop();
        ConnectionOpen();
    });
    connect(socket, &QTcpSocket::readyRead, this, &TTourSession::Read);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket_ != socket) {
            return;
        }
        clock_.stop();
        socket_ = nullptr;
        socket->deleteLater();
        Disconnected(inLobby_);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        if (socket_ != socket || error == QAbstractSocket::RemoteHostClosedError) {
            return;   // a close by the server comes as `disconnected`
        }
        const QString reason = socket->errorString();
        // The connection state is read before the abort, because only a connection that was live
        // can break a running game through Disconnected.
        const bool wasConnected = socket->state() == QAbstractSocket::ConnectedState;
        TTourLink::ConnectionError();
        clock_.stop();
        socket_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        // deleteLater, not delete, because this runs inside one of the socket's own signals.
        socket->deleteLater();
        if (wasConnected) {
            Disconnected(inLobby_);
        }
        emit ConnectionFailed(reason);
    });
    connectLimit_.start(SessionConnectMs);
    socket->connectToHost(host, port);
}

void TTourSession::Close() {
    clock_.stop();
    connectLimit_.stop();
    if (!socket_) {
        return;
    }
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    // A live connection is flushed and closed in order, so records already written still leave; a
    // socket that is still connecting is aborted. Deletion is deferred because Close can run
    // inside the socket's readyRead, through CloseConnection.
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->flush();
        socket->disconnectFromHost();
    } else {
        socket->abort();
    }
    socket->deleteLater();
}

bool TTourSession::IsOpen() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void TTourSession::ClockTick() {
    if (!Game().MoveClockRunning()) {
        return;
    }
    Game().MoveClockTick();
}

void TTourSession::Read() {
    QTcpSocket* socket = socket_;
    while (socket && socket->bytesAvailable() > 0) {
        // Reads at most 4096 bytes per pass and loops while bytes remain.
        const QByteArray bytes = socket->read(4096);
        Received(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        socket = socket_;   // the read may have ended the session
    }
}

void TTourSession::Write(const std::string& bytes) {
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Each record is flushed at once rather than left to the event loop.
        socket_->flush();
    }
}

void TTourSession::CloseConnection() {
    Close();
}

void TTourSession::FirstDeal() {
    emit FirstDealArrived();
}

void TTourSession::Dealt() {
    clock_.start();
    emit TableDealt();
}

void TTourSession::ChatArrived(int position, const std::string& text) {
    emit ChatLineArrived(position, QByteArray::fromStdString(text));
}

void TTourSession::GameEnded(TableEnd how, int position) {
    clock_.stop();
    emit TableEnded(how, position);
}

}  // namespace tour
