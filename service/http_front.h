// The service's own HTTP/1.1 layer on a plain TCP listener. Every byte is
// counted before it is kept: a request head longer than the head limit or a
// body announced longer than the body limit is refused without reading it,
// heads and bodies must arrive within their time, idle kept-alive connections
// are closed, and connections are capped per address and in all. Files are
// sent in pieces as the client takes them, never read whole.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace service {

struct HttpLimits {
    int MaxHeadBytes = 8 * 1024;       // request line and headers together
    qint64 MaxBodyBytes = 16 * 1024;
    int HeadTimeoutMs = 10000;         // from the first byte of a request to its blank line
    int BodyTimeoutMs = 10000;         // from the blank line to the last body byte
    int IdleTimeoutMs = 15000;         // a kept-alive connection between requests
    int SendTimeoutMs = 30000;         // an answer the client stops taking
    int MaxConnections = 900;
    int MaxPerAddress = 64;
    int MaxRequestsPerConnection = 1000;
};

struct HttpRequest {
    QByteArray Method;
    QString Path;                      // decoded path, without the query
    QByteArray Body;
    QHostAddress Peer;                 // the TCP peer
    QString Client;                    // the player's address: the peer, or what a trusted proxy says
    QByteArray Cookies;                // the Cookie header, as sent
    bool Head = false;                 // HEAD: the answer goes without its body
};

class HttpConnection;

// The way back to one request's connection. It may be kept and used later
// (after work done elsewhere); if the client has gone meanwhile, the answer
// is dropped.
class HttpReply {
public:
    HttpReply() = default;
    explicit HttpReply(HttpConnection* connection, quint64 serial);

    // `headers`: further header lines, each ending in CRLF.
    void Send(int status, const QByteArray& type, const QByteArray& body,
              const QByteArray& headers = {});
    // Streams the file; 404 when it cannot be opened.
    void SendFile(const QString& path, const QByteArray& type);
    // Hands the socket over for an endless answer; the layer forgets it.
    QTcpSocket* TakeSocket();

private:
    QPointer<HttpConnection> connection_;
    quint64 serial_ = 0;
};

using HttpHandler = std::function<void(const HttpRequest&, HttpReply)>;
using HttpLogger = std::function<void(const HttpRequest&, int status, qint64 bytes, double ms)>;

class HttpFront : public QObject {
    Q_OBJECT
public:
    explicit HttpFront(HttpLimits limits, QObject* parent = nullptr);
    ~HttpFront() override;

    void SetHandler(HttpHandler handler) { handler_ = std::move(handler); }
    void SetLogger(HttpLogger logger) { logger_ = std::move(logger); }
    // Peers whose X-Real-IP header names the player (the reverse proxy).
    void SetTrustedProxies(QList<QHostAddress> proxies) { trusted_ = std::move(proxies); }
    // 0 when the address cannot be listened on.
    quint16 Listen(const QHostAddress& address, quint16 port);
    QString ErrorString() const;
    const HttpLimits& Limits() const { return limits_; }
    int OpenConnections() const { return open_; }

private:
    friend class HttpConnection;
    void Accept();
    void Closed(const QHostAddress& peer);

    HttpLimits limits_;
    QTcpServer* server_ = nullptr;
    HttpHandler handler_;
    HttpLogger logger_;
    QList<QHostAddress> trusted_;
    QHash<QHostAddress, int> perAddress_;
    int open_ = 0;
};

}  // namespace service
