/*
 * Serves HTTP/1.0 and 1.1 requests. HttpFront accepts sockets within a total cap and a per-address
 * cap and gives each one an HttpConnection. The connection parses one request at a time, hands it
 * to the handler with an HttpReply carrying its serial, and resumes reading only after the answer
 * has been written; replies bearing an older serial are ignored. A single deadline_ timer is
 * re-armed for each phase (idle, head, body, send, linger), and when it fires the socket is
 * aborted and the connection deleted. ~HttpConnection calls HttpFront::Closed, keeping the
 * connection counters balanced.
 */
#include "http_front.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>
#include <sys/socket.h>

namespace service {

namespace {

// An answer is put on the socket only while less than this waits there, so
// a client that does not read holds at most this much of our memory.
constexpr qint64 SendWindow = 64 * 1024;
// Size of each read from a file being sent.
constexpr qint64 FilePiece = 32 * 1024;
// What a refused request may still send before the connection is cut.
constexpr qint64 LingerBytes = 1024 * 1024;
constexpr int LingerMs = 2000;

const char* Reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

QHostAddress Plain(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4) : address;
}

// Digits only: no sign, no spaces inside, at most 18 of them.
std::optional<qint64> ContentLength(const QByteArray& value) {
    // With at most 18 digits, n stays below 10^18 and cannot overflow qint64. Example: "  42 "
    // gives 42, while "+42" and "4 2" give nullopt.
    const QByteArray v = value.trimmed();
    if (v.isEmpty() || v.size() > 18) {
        return std::nullopt;
    }
    qint64 n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

// One client connection: reads one request at a time, hands it to the
// handler, and reads the next only when the answer has gone out.
class HttpConnection : public QObject {
public:
    HttpConnection(HttpFront* front, QTcpSocket* socket);
    ~HttpConnection() override;

    void Send(quint64 serial, int status, const QByteArray& type, const QByteArray& body,
              const QByteArray& headers = {});
    void SendFile(quint64 serial, const QString& path, const QByteArray& type);
    QTcpSocket* TakeSocket(quint64 serial);
    // A reply acts only while the handler is awaited and its serial is the latest one dispatched.
    bool Current(quint64 serial) const { return state_ == State::Busy && serial == serial_; }

private:
    // Head reads headers, Body reads the body, Busy waits for the handler, Sending streams a file,
    // Closing follows a close or refusal, and Taken means the socket was handed out.
    enum class State { Head, Body, Busy, Sending, Closing, Taken };

    void Process();
    bool ParseHead(const QByteArray& head);
    void Dispatch();
    void Refuse(int status);
    void WriteHead(int status, const QByteArray& type, qint64 length, bool close,
                   const QByteArray& headers = {});
    void Feed();
    void Finish();
    void Arm(int ms);
    void Linger();

    HttpFront* front_;
    QTcpSocket* socket_;
    QHostAddress peer_;
    // A trusted peer is exempt from the per-address cap and may set Client through X-Real-IP.
    bool trusted_ = false;
    State state_ = State::Head;
    QByteArray buffer_;
    bool started_ = false;     // a byte of the current request has arrived
    HttpRequest request_;
    qint64 bodyWanted_ = 0;
    bool keepAlive_ = true;
    int served_ = 0;
    // Incremented by each Dispatch.
    quint64 serial_ = 0;
    QTimer deadline_;
    std::unique_ptr<QFile> file_;
    qint64 fileLeft_ = 0;
    QElapsedTimer clock_;
    int status_ = 0;
    qint64 bytes_ = 0;
    // Bytes still allowed to be read and dropped after a refusal.
    qint64 discardLeft_ = 0;
    // Set once the write side has been shut.
    bool shut_ = false;
};

HttpReply::HttpReply(HttpConnection* connection, quint64 serial)
    : connection_(connection), serial_(serial) {}

void HttpReply::Send(int status, const QByteArray& type, const QByteArray& body,
                     const QByteArray& headers) {
    // A null connection makes the call a no-op.
    if (connection_) {
        connection_->Send(serial_, status, type, body, headers);
    }
}

void HttpReply::SendFile(const QString& path, const QByteArray& type) {
    if (connection_) {
        connection_->SendFile(serial_, path, type);
    }
}

QTcpSocket* HttpReply::TakeSocket() {
    return connection_ ? connection_->TakeSocket(serial_) : nullptr;
}

HttpConnection::HttpConnection(HttpFront* front, QTcpSocket* socket)
    : QObject(front), front_(front), socket_(socket), peer_(Plain(socket->peerAddress())) {
    // Reparenting makes the socket die with its connection.
    socket_->setParent(this);
    trusted_ = front_->trusted_.contains(peer_);
    const HttpLimits& l = front_->limits_;
    // Qt stops taking bytes from the kernel beyond this, so a sender that
    // outruns us waits in TCP instead of growing our memory.
    socket_->setReadBufferSize(l.MaxHeadBytes + std::min<qint64>(l.MaxBodyBytes, 256 * 1024) + 1024);
    deadline_.setSingleShot(true);
    // Expiry aborts the socket and deletes the connection, whatever the state.
    connect(&deadline_, &QTimer::timeout, this, [this] {
        socket_->abort();
        deleteLater();
    });
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::Process);
    // After a refusal has flushed, this shuts the write side and drains. While a file is sent, it
    // restarts the send timeout and refills the socket. In Head, it resumes reading that the send
    // window had paused.
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (state_ == State::Closing && discardLeft_ > 0 && !shut_ && socket_->bytesToWrite() == 0) {
            Linger();
        } else if (state_ == State::Sending) {
            Arm(front_->limits_.SendTimeoutMs);
            Feed();
        } else if (state_ == State::Head && socket_->bytesToWrite() < SendWindow) {
            Process();
        }
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        deadline_.stop();
        // Closing keeps anything else from starting before deletion.
        state_ = State::Closing;
        deleteLater();
    });
    // A connection that sends nothing closes after IdleTimeoutMs.
    Arm(l.IdleTimeoutMs);
}

HttpConnection::~HttpConnection() {
    front_->Closed(peer_);
}

void HttpConnection::Arm(int ms) {
    deadline_.start(ms);
}

void HttpConnection::Process() {
    const HttpLimits& l = front_->limits_;
    // Draining after a refusal: at most discardLeft_ bytes are read and dropped, and the socket is
    // aborted once that budget is spent.
    if (state_ == State::Closing && discardLeft_ > 0) {
        const QByteArray dropped = socket_->read(discardLeft_);
        discardLeft_ -= dropped.size();
        if (discardLeft_ <= 0) {
            socket_->abort();
        }
        return;
    }
    while (state_ == State::Head || state_ == State::Body) {
        if (state_ == State::Head) {
            // Pausing here keeps pipelined requests from piling up answers the client has not
            // read.
            if (socket_->bytesToWrite() >= SendWindow) {
                return;   // the client has not taken the last answer yet
            }
            // The buffer may grow to MaxHeadBytes + 4, so a terminator ending right at the limit
            // still fits; with MaxHeadBytes 8192 that is 8196 bytes.
            const qint64 room = l.MaxHeadBytes + 4 - buffer_.size();
            if (room > 0 && socket_->bytesAvailable() > 0) {
                buffer_ += socket_->read(room);
            }
            // The head timeout and the request clock start at the first byte, not when the
            // connection opens, so idle keep-alive time is not counted.
            if (!buffer_.isEmpty() && !started_) {
                started_ = true;
                clock_.start();
                Arm(l.HeadTimeoutMs);
            }
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0) {
                // With no terminator yet, the head is refused only once it exceeds the limit;
                // otherwise the loop waits for more bytes.
                if (buffer_.size() > l.MaxHeadBytes) {
                    Refuse(431);
                }
                return;
            }
            if (end > l.MaxHeadBytes) {
                Refuse(431);
                return;
            }
            // Bytes after the blank line stay in buffer_ as the start of the body or of the next
            // request.
            const QByteArray head = buffer_.left(end);
            buffer_.remove(0, end + 4);
            if (!ParseHead(head)) {
                return;
            }
            state_ = State::Body;
            Arm(l.BodyTimeoutMs);
        }
        if (state_ == State::Body) {
            // The body is taken first from buffered bytes, then from the socket. The read asks
            // only for stillMissing, so the next request's bytes stay unread.
            const qint64 missing = bodyWanted_ - request_.Body.size();
            if (missing > 0 && !buffer_.isEmpty()) {
                const qint64 take = std::min<qint64>(missing, buffer_.size());
                request_.Body += buffer_.left(take);
                buffer_.remove(0, take);
            }
            const qint64 stillMissing = bodyWanted_ - request_.Body.size();
            if (stillMissing > 0) {
                if (socket_->bytesAvailable() <= 0) {
                    return;
                }
                request_.Body += socket_->read(stillMissing);
                if (request_.Body.size() < bodyWanted_) {
                    return;
                }
            }
            // Dispatch sets Busy, which ends the loop; the next request is read after Finish.
            Dispatch();
        }
    }
}

bool HttpConnection::ParseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    // Lines are split on '\n' with any '\r' chopped, so bare LF line endings are accepted too.
    QByteArray requestLine = lines.value(0);
    if (requestLine.endsWith('\r')) {
        requestLine.chop(1);
    }
    const QList<QByteArray> parts = requestLine.split(' ');
    // Exactly three space-separated parts are needed, so a doubled space fails. The target must
    // start with '/', which refuses absolute URLs and "*".
    if (parts.size() != 3 || !parts[1].startsWith('/')) {
        Refuse(400);
        return false;
    }
    const QByteArray& version = parts[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        Refuse(505);
        return false;
    }
    request_ = HttpRequest{};
    request_.Method = parts[0];
    request_.Peer = peer_;
    request_.Client = peer_.toString();
    const QUrl url = QUrl::fromEncoded(parts[1]);
    if (!url.isValid()) {
        Refuse(400);
        return false;
    }
    request_.Path = url.path();
    // HTTP/1.0 defaults to close and 1.1 to keep-alive; a Connection header may then override
    // either.
    keepAlive_ = version == "HTTP/1.1";
    bodyWanted_ = 0;
    bool sawLength = false;
    bool expectContinue = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            Refuse(400);
            return false;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const auto n = ContentLength(value);
            // A repeated Content-Length is accepted only with the same value: 10 and 10 pass, 10
            // and 12 get 400.
            if (!n || (sawLength && *n != bodyWanted_)) {
                Refuse(400);
                return false;
            }
            sawLength = true;
            bodyWanted_ = *n;
        } else if (name == "transfer-encoding") {
            // Any Transfer-Encoding is refused, so bodies are only ever delimited by length.
            Refuse(501);
            return false;
        } else if (name == "connection") {
            const QByteArray v = value.toLower();
            // Because of contains, a "close" anywhere in the value wins over "keep-alive".
            if (v.contains("close")) {
                keepAlive_ = false;
            } else if (v.contains("keep-alive")) {
                keepAlive_ = true;
            }
        } else if (name == "cookie") {
            // Several Cookie lines are one list.
            request_.Cookies += (request_.Cookies.isEmpty() ? "" : "; ") + value;
        } else if (name == "expect") {
            // Only the last Expect line counts.
            expectContinue = value.toLower() == "100-continue";
        } else if (name == "x-real-ip" && trusted_) {
            // Honoured only from trusted peers; a value that does not parse as an address leaves
            // the socket's address in place.
            const QHostAddress real(QString::fromLatin1(value));
            if (!real.isNull()) {
                request_.Client = Plain(real).toString();
            }
        }
    }
    // Checked after all headers and before any body byte is read.
    if (bodyWanted_ > front_->limits_.MaxBodyBytes) {
        Refuse(413);
        return false;
    }
    if (expectContinue && bodyWanted_ > 0) {
        // Sent only once the length has passed the limit, so a client whose body would be refused
        // never gets Continue.
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    }
    return true;
}

void HttpConnection::Dispatch() {
    // Stopping the deadline lets a slow handler finish. The new serial invalidates replies to
    // earlier requests.
    state_ = State::Busy;
    deadline_.stop();
    ++serial_;
    status_ = 0;
    bytes_ = 0;
    // Only GET and POST reach the handler; the 405 goes out through Send, so keep-alive still
    // holds.
    if (request_.Method != "GET" && request_.Method != "POST") {
        Send(serial_, 405, "text/plain", "method not allowed");
        return;
    }
    if (!front_->handler_) {
        Send(serial_, 503, "text/plain", "not ready");
        return;
    }
    front_->handler_(request_, HttpReply(this, serial_));
}

void HttpConnection::Refuse(int status) {
    // The rest of the request is never read: the answer goes out and the
    // connection closes.
    keepAlive_ = false;
    status_ = status;
    const QByteArray body = Reason(status);
    WriteHead(status, "text/plain", body.size(), true);
    socket_->write(body);
    bytes_ = body.size();
    if (front_->logger_ && started_) {
        request_.Peer = peer_;
        front_->logger_(request_, status, bytes_, static_cast<double>(clock_.nsecsElapsed()) / 1e6);
    }
    state_ = State::Closing;
    // The drain may then read up to LingerBytes and last up to LingerMs.
    discardLeft_ = LingerBytes;
    Arm(LingerMs);
    // If the refusal is still unwritten, Linger returns at once; the bytesWritten handler calls it
    // again once everything has flushed.
    Linger();
}

void HttpConnection::Linger() {
    // Closing with unread bytes would reset the connection and could take
    // the refusal with it, so our side is shut first and what still comes is
    // read and dropped, within a small budget of bytes and time.
    buffer_.clear();
    if (socket_->bytesToWrite() > 0 || shut_) {
        return;
    }
    shut_ = true;
    ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
    // Drains whatever has already arrived, under the Closing branch of Process.
    Process();
}

void HttpConnection::WriteHead(int status, const QByteArray& type, qint64 length, bool close,
                               const QByteArray& headers) {
    // Extra headers are appended verbatim, so each one must end with "\r\n".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) +
                      "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                      QByteArray::number(length) + "\r\n" + headers;
    if (close) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";
    socket_->write(head);
}

void HttpConnection::Send(quint64 serial, int status, const QByteArray& type,
                          const QByteArray& body, const QByteArray& headers) {
    if (!Current(serial)) {
        return;
    }
    // The answer to the last allowed request carries Connection: close. With a limit of 100,
    // served_ 99 gives 100 >= 100.
    if (served_ + 1 >= front_->limits_.MaxRequestsPerConnection) {
        keepAlive_ = false;
    }
    status_ = status;
    bytes_ = body.size();
    WriteHead(status, type, body.size(), !keepAlive_, headers);
    socket_->write(body);
    Finish();
}

void HttpConnection::SendFile(quint64 serial, const QString& path, const QByteArray& type) {
    if (!Current(serial)) {
        return;
    }
    auto file = std::make_unique<QFile>(path);
    // A missing or unreadable file becomes a 404 on the same serial.
    if (!file->open(QIODevice::ReadOnly) || !file->isReadable()) {
        Send(serial, 404, "text/plain", "not found");
        return;
    }
    if (served_ + 1 >= front_->limits_.MaxRequestsPerConnection) {
        keepAlive_ = false;
    }
    file_ = std::move(file);
    // Content-Length is fixed from the size at open.
    fileLeft_ = file_->size();
    status_ = 200;
    bytes_ = fileLeft_;
    WriteHead(200, type, fileLeft_, !keepAlive_);
    state_ = State::Sending;
    Arm(front_->limits_.SendTimeoutMs);
    Feed();
}

void HttpConnection::Feed() {
    // The socket is filled in 32 KiB pieces up to the send window; bytesWritten sends the rest.
    while (fileLeft_ > 0 && socket_->bytesToWrite() < SendWindow) {
        const QByteArray piece = file_->read(std::min(FilePiece, fileLeft_));
        if (piece.isEmpty()) {
            socket_->abort();   // the file shrank under us; the length already went out
            return;
        }
        fileLeft_ -= piece.size();
        socket_->write(piece);
    }
    if (fileLeft_ == 0) {
        file_.reset();
        Finish();
    }
}

QTcpSocket* HttpConnection::TakeSocket(quint64 serial) {
    if (!Current(serial)) {
        return nullptr;
    }
    // From here the connection neither reads nor times out: readyRead is disconnected and the read
    // buffer shrinks to 1 KiB. The exchange is logged as 200 with -1 bytes.
    state_ = State::Taken;
    deadline_.stop();
    socket_->setReadBufferSize(1024);
    disconnect(socket_, &QTcpSocket::readyRead, this, nullptr);
    if (front_->logger_) {
        front_->logger_(request_, 200, -1, static_cast<double>(clock_.nsecsElapsed()) / 1e6);
    }
    return socket_;
}

void HttpConnection::Finish() {
    // served_ counts completed answers toward the per-connection limit.
    ++served_;
    if (front_->logger_) {
        front_->logger_(request_, status_, bytes_, static_cast<double>(clock_.nsecsElapsed()) / 1e6);
    }
    request_.Body.clear();
    // Resetting started_ lets the next request's first byte restart the clock and the head
    // timeout.
    started_ = false;
    if (!keepAlive_) {
        state_ = State::Closing;
        // disconnectFromHost lets pending bytes flush first, and the send timeout bounds how long
        // that may take.
        Arm(front_->limits_.SendTimeoutMs);
        socket_->disconnectFromHost();
        return;
    }
    state_ = State::Head;
    Arm(front_->limits_.IdleTimeoutMs);
    // A request sent behind this one is read on the next turn of the loop,
    // not from inside the handler that answered.
    QMetaObject::invokeMethod(this, &HttpConnection::Process, Qt::QueuedConnection);
}

HttpFront::HttpFront(HttpLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), server_(new QTcpServer(this)) {
    server_->setListenBacklogSize(1024);
    connect(server_, &QTcpServer::newConnection, this, &HttpFront::Accept);
}

HttpFront::~HttpFront() {
    // Connections are children; they report their end to this object.
    const auto children = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
    for (HttpConnection* c : children) {
        // Dropping signal connections first means no socket handler runs during deletion;
        // ~HttpConnection still calls Closed on this object, which is still alive.
        c->disconnect();
        delete c;
    }
}

quint16 HttpFront::Listen(const QHostAddress& address, quint16 port) {
    // Returns the bound port, which is meaningful when port 0 is asked for, or 0 on failure.
    return server_->listen(address, port) ? server_->serverPort() : 0;
}

QString HttpFront::ErrorString() const {
    return server_->errorString();
}

void HttpFront::Accept() {
    // Takes every pending connection on each signal.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QHostAddress peer = Plain(socket->peerAddress());
        // operator[] inserts a zero entry; it is removed when a refused address had no
        // connections, so refusals leave nothing behind.
        int& count = perAddress_[peer];
        // Trusted peers bypass only the per-address cap, not the total.
        if (open_ >= limits_.MaxConnections ||
            (count >= limits_.MaxPerAddress && !trusted_.contains(peer))) {
            if (count == 0) {
                perAddress_.remove(peer);
            }
            // A refused socket is aborted without any HTTP answer.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++count;
        ++open_;
        // Disables Nagle's algorithm so small answers go out without delay.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        new HttpConnection(this, socket);
    }
}

void HttpFront::Closed(const QHostAddress& peer) {
    // Counterpart of the increments in Accept.
    --open_;
    const auto it = perAddress_.find(peer);
    if (it != perAddress_.end() && --*it <= 0) {
        perAddress_.erase(it);
    }
}

}  // namespace service
