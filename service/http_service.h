// The HTTP side of the game service: the request scripts of accounts,
// records, statistics and the tournament lobby, and the files the game
// downloads. Answers are code page 1251 text.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <functional>

#include "account_guard.h"
#include "form.h"
#include "http_front.h"
#include "storage.h"

class QTcpSocket;

namespace service {

struct ServiceOptions {
    QString ListenAddress = "127.0.0.1";
    quint16 Port = 25661;
    QString Database;
    quint16 TableBasePort = 25661;    // tables at base + 1 .. base + 10; 0 = no table server
    QString TableHost = "127.0.0.1";  // the address the lobby gives the game for the tables
    // Tables served by other processes of the same database: table -> the
    // host and base port the lobby names for it. Others use the two above.
    QHash<int, QPair<QString, quint16>> OtherTables;
    QString PublicUrl;                // the service's own address as the game reaches it
    QDir DataDir;                     // photos/
    QDir MusicDir;                    // served as /musik/: songs and _playlist.html
    QString RadioLoop;                // repeated without end as /radio/stream.mp3
    QDir DownloadDir;                 // the optional libraries and the station list
    QString ServerMessage = "Welcome_to_the_Morvane_tournament!";
    int NewsNumber = 1;
    quint16 FtpPort = 0;              // 0: no FTP server
    // The remote configuration tells the game that these are closed for now.
    bool WorldRecordsClosed = false;
    bool ChatClosed = false;
    bool Quiet = false;
    HttpLimits Limits;
    GuardLimits Guard;
    QList<QHostAddress> TrustedProxies;   // whose X-Real-IP names the player
};

// Whether the table server is accepting players (the lobby's server lamp).
using TablesOpen = std::function<bool()>;
// Whether a table has a game running, so that its seats may not change.
using TableBusy = std::function<bool(int table)>;

// An answer that may come later, after work off the event thread, with
// header lines of its own (a session cookie).
class Answer {
public:
    explicit Answer(std::function<void(const QByteArray&, const QByteArray&)> send)
        : send_(std::move(send)) {}
    void operator()(const QByteArray& body, const QByteArray& headers = {}) const {
        send_(body, headers);
    }

private:
    std::function<void(const QByteArray&, const QByteArray&)> send_;
};

// The name of the session cookie a login sets.
inline constexpr char SessionCookie[] = "MorvaneSession";

class HttpService : public QObject {
    Q_OBJECT
public:
    HttpService(const ServiceOptions& options, Storage& storage, QObject* parent = nullptr);

    void SetTableState(TablesOpen open, TableBusy busy);
    void SetPublicUrl(const QString& url) { options_.PublicUrl = url; }
    // 0 when the port cannot be opened; ListenError() says why.
    quint16 Listen();
    QString ListenError() const { return front_.ErrorString(); }
    void Log(const QString& line) const;

    // Answers of the scripts. `client` is the player's address, `cookies`
    // the Cookie header of the request.
    void Accounts(const Form& form, const QString& client, const QByteArray& cookies,
                  Answer answer);
    QByteArray WorldRecords(const Form& form, const QByteArray& cookies);
    QByteArray Statistics(const Form& form);
    QByteArray Tournament(const Form& form, const QString& client, const QByteArray& cookies);

private:
    void Handle(const HttpRequest& request, HttpReply reply);
    QByteArray ConfigText() const;
    QByteArray NewsPage() const;
    QByteArray Playlist() const;
    QByteArray StationList() const;
    void StartRadio(QTcpSocket* socket);
    void GrantPhoto(const QString& nick, const QString& client);
    // Moves the photo this nick's player uploaded from this address into
    // the photo folder; false when there is none.
    bool PublishPhoto(const QString& nick, const QString& client);
    // A new session for the account: the Set-Cookie line, empty on failure.
    QByteArray OpenSession(const Account& account);
    // The account whose live session the request's cookies name.
    std::optional<Account> SessionOf(const QByteArray& cookies);
    // Whether the cookies name a live session of this nick's account.
    bool SessionHolds(const QByteArray& cookies, const QString& nick);

    ServiceOptions options_;
    Storage& storage_;
    HttpFront front_;
    AccountGuard guard_;
    TablesOpen tablesOpen_;
    TableBusy tableBusy_;
    // The top of a world list is read far more often than written; it is
    // kept for one second, and dropped at once by a write of this instance.
    struct CachedList {
        QByteArray Answer;
        qint64 At = 0;
    };
    QHash<qint64, CachedList> worldCache_;
    // The photo grants last written: nick key -> (address, seconds since the epoch).
    QHash<QString, std::pair<QString, qint64>> photoGrants_;
    QElapsedTimer clock_;
};

}  // namespace service
