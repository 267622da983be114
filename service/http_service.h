// The HTTP side of the game service: the request scripts of accounts,
// records, statistics and the tournament lobby, and the files the game
// downloads. Answers are code page 1251 text.
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <functional>

#include "form.h"
#include "storage.h"

class QTcpSocket;

namespace service {

struct ServiceOptions {
    QString ListenAddress = "127.0.0.1";
    quint16 Port = 25661;
    QString Database;
    quint16 TableBasePort = 25661;    // tables at base + 1 .. base + 10; 0 = no table server
    QString TableHost = "127.0.0.1";  // the address the lobby gives the game for the tables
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
};

// Whether the table server is accepting players (the lobby's server lamp).
using TablesOpen = std::function<bool()>;
// Whether a table has a game running, so that its seats may not change.
using TableBusy = std::function<bool(int table)>;

class HttpService : public QAbstractHttpServer {
    Q_OBJECT
public:
    HttpService(const ServiceOptions& options, Storage& storage, QObject* parent = nullptr);

    void SetTableState(TablesOpen open, TableBusy busy);
    void SetPublicUrl(const QString& url) { options_.PublicUrl = url; }
    quint16 Listen();
    void Log(const QString& line) const;

    // Answers of the scripts, also used by tests directly.
    QByteArray Accounts(const Form& form);
    QByteArray WorldRecords(const Form& form);
    QByteArray Statistics(const Form& form);
    QByteArray Tournament(const Form& form);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    QByteArray ConfigText() const;
    QByteArray NewsPage() const;
    QByteArray Playlist() const;
    QByteArray StationList() const;
    void StartRadio(QTcpSocket* socket);

    ServiceOptions options_;
    Storage& storage_;
    TablesOpen tablesOpen_;
    TableBusy tableBusy_;
    // The top of a world list is read far more often than written; it is
    // kept for one second, and dropped at once by a write of this instance.
    struct CachedList {
        QByteArray Answer;
        qint64 At = 0;
    };
    QHash<qint64, CachedList> worldCache_;
    QElapsedTimer clock_;
};

}  // namespace service
