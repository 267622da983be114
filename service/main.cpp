// morvane-service: the game service on one machine. HTTP on one port, the
// tournament tables on the ten ports after the table base, and an FTP server
// for photo uploads beside it.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "http_service.h"
#include "photo_ftp_script.h"
#include "storage.h"
#include "store_worker.h"
#include "table_server.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// A base port whose ten table ports after it are all free on the address.
// Bases are drawn below the kernel's ephemeral range first: inside it, the
// ports of client connections (and of their TIME-WAIT) come and go, and on a
// busy machine ten free ones in a row are rare.
quint16 FreeTableBase(const QHostAddress& address) {
    int ephemeralLow = 32768;
    if (FILE* range = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        int low = 0;
        int high = 0;
        if (std::fscanf(range, "%d %d", &low, &high) == 2 && low > 2000) {
            ephemeralLow = low;
        }
        std::fclose(range);
    }
    const auto tenFree = [&address](int base) {
        for (int t = 1; t <= 10; ++t) {
            QTcpServer s;
            if (!s.listen(address, static_cast<quint16>(base + t))) {
                return false;
            }
        }
        return true;
    };
    QRandomGenerator* random = QRandomGenerator::global();
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int base = random->bounded(1024, ephemeralLow - 11);
        if (tenFree(base)) {
            return static_cast<quint16>(base);
        }
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(address, 0)) {
            return 0;
        }
        const quint16 base = probe.serverPort();
        probe.close();
        if (base <= 65500 && tenFree(base)) {
            return base;
        }
    }
    return 0;
}

// Every connection is a descriptor; the soft limit of 1,024 would stop the
// service long before its connection caps do.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The port the child says it listens on ("ready PORT"), 0 when it does not
// within a few seconds. Asked, not probed: a probe connection needs a free
// ephemeral port, which a busy machine may not have.
quint16 WaitForReady(QProcess& child) {
    if (!child.waitForStarted(5000)) {
        return 0;
    }
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        said += child.readAllStandardOutput();
        const qsizetype at = said.indexOf("ready ");
        const qsizetype end = at < 0 ? -1 : said.indexOf('\n', at);
        if (end > at) {
            const int port = said.mid(at + 6, end - at - 6).trimmed().toInt();
            return port > 0 && port <= 65535 ? static_cast<quint16>(port) : 0;
        }
        if (child.state() == QProcess::NotRunning) {
            return 0;
        }
        child.waitForReadyRead(100);
    }
    return 0;
}

void Print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("morvane-service");
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The Morvane game service: accounts, ratings, world records, chat, statistics, the "
        "tournament lobby and table server, news, downloads, music and a test radio stream.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOpt("port", "HTTP port (0 picks a free one).", "port", "25661");
    const QCommandLineOption listenOpt("listen", "Address to listen on.", "address", "127.0.0.1");
    const QCommandLineOption dbOpt("db", "SQLite file, or a postgresql://user:pw@host:port/db address.",
                                   "path");
    const QCommandLineOption tableOpt("table-port",
                                      "Table base port: tables at base+1..base+10 (0 picks free "
                                      "ports, -1 runs no table server).",
                                      "port", "25661");
    const QCommandLineOption tableHostOpt("table-host", "Table server address given to the game.",
                                          "address", "127.0.0.1");
    const QCommandLineOption publicOpt("public-url", "The service address as the game reaches it.",
                                       "url");
    const QCommandLineOption dataOpt("data", "Folder of the database, photos, music and the radio "
                                     "loop.", "dir");
    const QCommandLineOption musicOpt("music", "Folder served as /musik/: the songs and "
                                      "_playlist.html (default: DATA/musik).", "dir");
    const QCommandLineOption radioOpt("radio-loop", "MP3 file repeated without end as the test "
                                      "radio stream (default: DATA/radio/loop.mp3).", "file");
    const QCommandLineOption downloadOpt("downloads", "Folder of the downloadable libraries.", "dir");
    const QCommandLineOption messageOpt("message", "Lobby message, words joined by '_'.", "text",
                                        "Welcome_to_the_Morvane_tournament!");
    const QCommandLineOption newsOpt("news", "News number of the news page.", "n", "1");
    const QCommandLineOption ftpOpt("ftp-port", "FTP port for photo uploads (0 picks a free one, "
                                    "-1 runs no FTP server).", "port", "25660");
    const QCommandLineOption ftpUserOpt("ftp-user", "FTP user name.", "name", "morvane");
    // Uploads need a fresh HTTP login from the same address anyway; this
    // account only keeps strangers' scanners out.
    const QCommandLineOption ftpPwOpt("ftp-password", "FTP password.", "password", "morvane");
    const QCommandLineOption seedOpt("seed", "Shuffle seed of the tables (tests).", "n");
    const QCommandLineOption seatTimeoutOpt("seat-timeout",
                                            "Seconds a seat taken over HTTP stays reserved "
                                            "without a table connection (0 keeps it for ever).",
                                            "seconds", "60");
    const QCommandLineOption closeOpt("close",
                                      "Tell the game that the world records (\"records\") or "
                                      "the chat (\"chat\") are closed; may be given twice.",
                                      "what");
    const QCommandLineOption quietOpt("quiet", "No request log.");
    const QCommandLineOption idleOpt("idle-timeout", "Seconds a kept-alive HTTP connection may "
                                     "wait for its next request.", "seconds", "15");
    const QCommandLineOption headTimeOpt("head-timeout", "Seconds a request head and a request "
                                         "body each have to arrive.", "seconds", "10");
    const QCommandLineOption maxConnOpt("max-connections", "HTTP connections open at once.", "n",
                                        "900");
    const QCommandLineOption perAddressOpt("max-per-address",
                                           "HTTP connections open at once from one address.", "n",
                                           "64");
    const QCommandLineOption proxyOpt("trusted-proxy",
                                      "Address of a reverse proxy whose X-Real-IP header names "
                                      "the player; may be given more than once.", "address");
    const QCommandLineOption checkpointOpt("checkpoint", "Seconds between truncating "
                                           "checkpoints of the SQLite log.", "seconds", "30");
    const QCommandLineOption playerListenOpt(
        "player-listen", "Address of the table server and the photo server (default: --listen).",
        "address");
    const QCommandLineOption ownTablesOpt(
        "own-tables", "The tables this process serves, FIRST-LAST (default 1-10); others of the "
        "same PostgreSQL database serve the rest.", "range");
    const QCommandLineOption otherTablesOpt(
        "other-tables", "FIRST-LAST=HOST:BASE: where the lobby sends players for tables another "
        "process serves; may be given more than once.", "tables");
    const QCommandLineOption addressFailuresOpt(
        "address-failures", "Wrong logins from one address before it has to wait.", "n", "20");
    const QCommandLineOption checkOpt("check", "Report the database's integrity and schema and "
                                      "the program's version, then exit (1: not healthy).");
    const QCommandLineOption backupOpt("backup", "Write a consistent copy of the database to a "
                                       "new file (SQLite) or a SQL dump (PostgreSQL), then exit.",
                                       "file");
    parser.addOptions({ownTablesOpt, otherTablesOpt, addressFailuresOpt, playerListenOpt, checkOpt, backupOpt, checkpointOpt, portOpt, listenOpt, dbOpt, tableOpt, tableHostOpt, publicOpt, dataOpt,
                       musicOpt, radioOpt, downloadOpt, messageOpt, newsOpt, ftpOpt, ftpUserOpt,
                       ftpPwOpt, seedOpt, seatTimeoutOpt, closeOpt, quietOpt, idleOpt,
                       headTimeOpt, maxConnOpt, perAddressOpt, proxyOpt});
    parser.process(app);
    RaiseDescriptorLimit();

    const QString exeDir = QCoreApplication::applicationDirPath();
    service::ServiceOptions options;
    options.ListenAddress = parser.value(listenOpt);
    const QHostAddress listenAddress(options.ListenAddress);
    // Behind a proxy HTTP stays on loopback while players reach the tables
    // and the photo server directly.
    const QString playerListen =
        parser.isSet(playerListenOpt) ? parser.value(playerListenOpt) : options.ListenAddress;
    const QHostAddress playerAddress(playerListen);
    if (playerAddress.isNull()) {
        std::fprintf(stderr, "morvane-service: bad --player-listen\n");
        return 2;
    }
    bool ok = false;
    const int port = parser.value(portOpt).toInt(&ok);
    if (!ok || port < 0 || port > 65535 || listenAddress.isNull()) {
        std::fprintf(stderr, "morvane-service: bad --port or --listen\n");
        return 2;
    }
    options.Port = static_cast<quint16>(port);
    options.DataDir = QDir(parser.isSet(dataOpt) ? parser.value(dataOpt) : exeDir + "/service");
    options.DownloadDir = QDir(parser.isSet(downloadOpt) ? parser.value(downloadOpt) : exeDir);
    options.DataDir.mkpath("photos");
    options.DataDir.mkpath("photo-staging");
    options.MusicDir = QDir(parser.isSet(musicOpt) ? parser.value(musicOpt)
                                                   : options.DataDir.filePath("musik"));
    options.RadioLoop = parser.isSet(radioOpt) ? parser.value(radioOpt)
                                               : options.DataDir.filePath("radio/loop.mp3");
    options.Database = parser.isSet(dbOpt) ? parser.value(dbOpt)
                                           : options.DataDir.filePath("morvane.sqlite");
    options.TableHost = parser.value(tableHostOpt);
    options.ServerMessage = parser.value(messageOpt);
    options.NewsNumber = parser.value(newsOpt).toInt();
    options.Quiet = parser.isSet(quietOpt);
    for (const QString& what : parser.values(closeOpt)) {
        if (what == "records") {
            options.WorldRecordsClosed = true;
        } else if (what == "chat") {
            options.ChatClosed = true;
        } else {
            std::fprintf(stderr, "morvane-service: --close takes \"records\" or \"chat\", not \"%s\"\n",
                         qPrintable(what));
            return 2;
        }
    }
    const auto seconds = [&parser](const QCommandLineOption& o) {
        bool good = false;
        const double v = parser.value(o).toDouble(&good);
        return good && v > 0 && v <= 3600 ? static_cast<int>(v * 1000) : -1;
    };
    const auto count = [&parser](const QCommandLineOption& o) {
        bool good = false;
        const int v = parser.value(o).toInt(&good);
        return good && v > 0 && v <= 1000000 ? v : -1;
    };
    const int checkpointMs = seconds(checkpointOpt);
    if (checkpointMs < 0) {
        std::fprintf(stderr, "morvane-service: bad --checkpoint\n");
        return 2;
    }
    options.Limits.IdleTimeoutMs = seconds(idleOpt);
    options.Limits.HeadTimeoutMs = seconds(headTimeOpt);
    options.Limits.BodyTimeoutMs = options.Limits.HeadTimeoutMs;
    options.Limits.MaxConnections = count(maxConnOpt);
    options.Limits.MaxPerAddress = count(perAddressOpt);
    options.Guard.AddressFreeFailures = count(addressFailuresOpt);
    if (options.Limits.IdleTimeoutMs < 0 || options.Limits.HeadTimeoutMs < 0 ||
        options.Limits.MaxConnections < 0 || options.Limits.MaxPerAddress < 0 ||
        options.Guard.AddressFreeFailures < 0) {
        std::fprintf(stderr, "morvane-service: bad --idle-timeout, --head-timeout, "
                             "--max-connections, --max-per-address or --address-failures\n");
        return 2;
    }
    for (const QString& proxy : parser.values(proxyOpt)) {
        const QHostAddress address(proxy);
        if (address.isNull()) {
            std::fprintf(stderr, "morvane-service: bad --trusted-proxy %s\n", qPrintable(proxy));
            return 2;
        }
        options.TrustedProxies << address;
    }
    const double seatTimeout = parser.value(seatTimeoutOpt).toDouble(&ok);
    if (!ok || seatTimeout < 0 || seatTimeout > 86400) {
        std::fprintf(stderr, "morvane-service: bad --seat-timeout\n");
        return 2;
    }

    int firstTable = 1;
    int lastTable = 10;
    static const QRegularExpression range("^([0-9]{1,2})-([0-9]{1,2})$");
    const auto tableRange = [](const QRegularExpressionMatch& m, int* first, int* last) {
        *first = m.captured(1).toInt();
        *last = m.captured(2).toInt();
        return m.hasMatch() && *first >= 1 && *first <= *last && *last <= 10;
    };
    if (parser.isSet(ownTablesOpt) &&
        !tableRange(range.match(parser.value(ownTablesOpt)), &firstTable, &lastTable)) {
        std::fprintf(stderr, "morvane-service: --own-tables takes FIRST-LAST within 1-10\n");
        return 2;
    }
    for (const QString& entry : parser.values(otherTablesOpt)) {
        // FIRST-LAST=HOST:BASE
        static const QRegularExpression other("^([0-9]{1,2}-[0-9]{1,2})=([^:=\\s]+):([0-9]{1,5})$");
        const auto m = other.match(entry);
        int first = 0;
        int last = 0;
        const int base = m.captured(3).toInt();
        if (!m.hasMatch() || !tableRange(range.match(m.captured(1)), &first, &last) || base < 1 ||
            base > 65535 - 10) {
            std::fprintf(stderr, "morvane-service: --other-tables takes FIRST-LAST=HOST:BASE\n");
            return 2;
        }
        for (int table = first; table <= last; ++table) {
            if (table < firstTable || table > lastTable) {
                options.OtherTables.insert(table, {m.captured(2), static_cast<quint16>(base)});
            }
        }
    }

    service::Storage storage(options.Database);
    QString error;
    if (parser.isSet(checkOpt)) {
        // A check reads; it neither creates a database nor changes its schema.
        if (!storage.IsPostgres() && !QFileInfo::exists(options.Database)) {
            std::fprintf(stderr, "morvane-service: no database at %s\n", qPrintable(options.Database));
            return 1;
        }
        if (!storage.Open(&error, false)) {
            std::fprintf(stderr, "morvane-service: cannot open the database: %s\n", qPrintable(error));
            return 1;
        }
        QStringList report;
        const bool healthy = storage.Check(&report);
        Print(QString("morvane-service %1").arg(QCoreApplication::applicationVersion()));
        Print(QString("database %1").arg(storage.IsPostgres() ? "postgresql" : "sqlite"));
        for (const QString& line : report) {
            Print(line);
        }
        return healthy ? 0 : 1;
    }
    if (!storage.Open(&error)) {
        std::fprintf(stderr, "morvane-service: cannot open the database: %s\n",
                     error.toUtf8().constData());
        return 1;
    }
    if (parser.isSet(backupOpt)) {
        if (!storage.Backup(parser.value(backupOpt), &error)) {
            std::fprintf(stderr, "morvane-service: backup failed: %s\n", qPrintable(error));
            return 1;
        }
        Print("backup " + parser.value(backupOpt));
        return 0;
    }

    const int tableArg = parser.value(tableOpt).toInt(&ok);
    if (!ok || tableArg < -1 || tableArg > 65535 - 10) {
        std::fprintf(stderr, "morvane-service: bad --table-port\n");
        return 2;
    }
    if (tableArg == 0) {
        options.TableBasePort = FreeTableBase(playerAddress);
        if (options.TableBasePort == 0) {
            std::fprintf(stderr, "morvane-service: no ten free table ports after one base on %s\n",
                         qPrintable(playerListen));
            return 1;
        }
    } else {
        options.TableBasePort = tableArg > 0 ? static_cast<quint16>(tableArg) : 0;
    }

    service::HttpService http(options, storage);
    QTimer busyPublisher;
    // The tables run on a thread of their own and store through their own
    // connection on another, so that neither HTTP requests nor the database
    // hold up a relayed move.
    service::StoreWorker tableStore;
    QThread tableThread;
    tableThread.setObjectName("tables");
    std::unique_ptr<service::TableServer, std::function<void(service::TableServer*)>> tables(
        nullptr, [&tableThread, &tableStore](service::TableServer* t) {
            // The store's last answers go to the server, so it goes after them.
            tableStore.Close();
            QMetaObject::invokeMethod(t, [t] { delete t; }, Qt::BlockingQueuedConnection);
            tableThread.quit();
            tableThread.wait();
        });
    if (options.TableBasePort != 0) {
        if (!tableStore.Start(options.Database, &error)) {
            std::fprintf(stderr, "morvane-service: cannot open the database for the tables: %s\n",
                         error.toUtf8().constData());
            return 1;
        }
        auto* server = new service::TableServer(tableStore, playerListen, options.TableBasePort);
        server->SetOwnedTables(firstTable, lastTable);
        if (parser.isSet(seedOpt)) {
            server->SetShuffleSeed(parser.value(seedOpt).toULongLong());
        }
        QObject::connect(server, &service::TableServer::Log, &http,
                         [&http](const QString& line) { http.Log(line); });
        server->moveToThread(&tableThread);
        tableThread.start();
        tables.reset(server);
        bool started = false;
        QMetaObject::invokeMethod(
            server, [&] { started = server->Start(&error); }, Qt::BlockingQueuedConnection);
        if (!started) {
            std::fprintf(stderr, "morvane-service: %s\n", error.toUtf8().constData());
            return 1;
        }
        // No game outlives the process, so a seat of its tables still held
        // from before a crash belongs to nobody.
        const int freed = storage.FreeSeatsOf(firstTable, lastTable);
        if (freed > 0) {
            http.Log(QString("%1 seats held from before freed").arg(freed));
        }
        service::TableServer* t = tables.get();
        http.SetTableState([t] { return t->Running(); },
                           [t, &storage](int table) {
                               return t->Owns(table) ? t->Busy(table) : storage.TableBusy(table);
                           });
        // The other processes of the database learn from here whether a game
        // of these tables runs.
        for (int table = firstTable; table <= lastTable; ++table) {
            storage.SetTableBusy(table, false);
        }
        busyPublisher.setInterval(200);
        QObject::connect(&busyPublisher, &QTimer::timeout, &app,
                         [t, &storage, firstTable, lastTable, told = QVector<bool>(11, false)]() mutable {
            for (int table = firstTable; table <= lastTable; ++table) {
                const bool busy = t->Busy(table);
                if (busy != told[table] && storage.SetTableBusy(table, busy)) {
                    told[table] = busy;
                }
            }
        });
        busyPublisher.start();
    }
    const quint16 httpPort = http.Listen();
    if (httpPort == 0) {
        std::fprintf(stderr, "morvane-service: cannot listen on %s:%d: %s\n",
                     options.ListenAddress.toUtf8().constData(), port,
                     http.ListenError().toUtf8().constData());
        return 1;
    }
    options.Port = httpPort;

    // The public address is only known now that the port is.
    const QString publicUrl = parser.isSet(publicOpt)
                                  ? parser.value(publicOpt)
                                  : QString("http://%1:%2/").arg(options.ListenAddress).arg(httpPort);
    http.SetPublicUrl(publicUrl);

    QProcess ftp;
    const int ftpArg = parser.value(ftpOpt).toInt();
    quint16 ftpPort = 0;
    if (ftpArg >= 0) {
        // Port 0 is left to the child: a port picked here could be taken
        // by someone else before the child binds it.
        ftpPort = static_cast<quint16>(ftpArg);
        if (options.Quiet) {
            ftp.setStandardErrorFile(QProcess::nullDevice());
        } else {
            ftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        // The photo server must not outlive the service, even one killed
        // with no chance to stop it.
        const pid_t self = ::getpid();
        ftp.setChildProcessModifier([self] {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != self) {
                ::_exit(1);
            }
        });
        ftp.start("/usr/bin/python3",
                  {"-c", QString::fromUtf8(service::PhotoFtpScript), "--listen",
                   playerListen, "--port", QString::number(ftpPort), "--folder",
                   options.DataDir.filePath("photo-staging"), "--grants",
                   options.DataDir.filePath("photo-grants"), "--user", parser.value(ftpUserOpt),
                   "--password", parser.value(ftpPwOpt), "--parent", QString::number(self)});
        const quint16 bound = WaitForReady(ftp);
        if (bound == 0 || (ftpPort != 0 && bound != ftpPort)) {
            std::fprintf(stderr, "morvane-service: the FTP server could not open port %d\n",
                         ftpPort);
            ftp.kill();
            ftp.waitForFinished(1000);
            return 1;
        }
        ftpPort = bound;
    }

    // Seats taken over HTTP whose player never reached the table are given
    // back, so that an abandoned reservation cannot block a table.
    QTimer seatSweep;
    if (seatTimeout > 0) {
        const auto timeoutMs = static_cast<qint64>(seatTimeout * 1000);
        seatSweep.setInterval(static_cast<int>(std::clamp<qint64>(timeoutMs / 4, 50, 5000)));
        const auto sweep = [&storage, &http, timeoutMs] {
            const qint64 cutoff = QDateTime::currentMSecsSinceEpoch() - timeoutMs;
            for (const service::FreedSeat& f : storage.FreeStaleSeats(cutoff)) {
                http.Log(QString("table %1: seat %2 of %3 freed, never connected")
                             .arg(f.Table)
                             .arg(f.Seat)
                             .arg(f.Nick));
            }
        };
        QObject::connect(&seatSweep, &QTimer::timeout, &app, sweep);
        sweep();
        seatSweep.start();
    }

    // Sessions nobody used for a day are dropped, and each account keeps
    // its newest few.
    QTimer sessionSweep;
    sessionSweep.setInterval(60 * 1000);
    const auto sweepSessions = [&storage] {
        storage.DropExpiredSessions(QDateTime::currentMSecsSinceEpoch());
    };
    QObject::connect(&sessionSweep, &QTimer::timeout, &app, sweepSessions);
    sweepSessions();
    sessionSweep.start();

    QTimer checkpoint;
    if (!storage.IsPostgres()) {
        checkpoint.setInterval(checkpointMs);
        QObject::connect(&checkpoint, &QTimer::timeout, &app, [&storage] { storage.Checkpoint(); });
        checkpoint.start();
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char c;
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        http.Log("stopping");
        QCoreApplication::quit();
    });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    Print(QString("http %1").arg(httpPort));
    Print(QString("tables %1").arg(options.TableBasePort));
    Print(QString("ftp %1").arg(ftpPort));
    Print(QString("database %1 schema %2").arg(storage.IsPostgres() ? "postgresql" : "sqlite")
              .arg(storage.SchemaVersion()));
    http.Log(QString("listening on %1:%2, tables %3, ftp %4")
                 .arg(options.ListenAddress)
                 .arg(httpPort)
                 .arg(options.TableBasePort)
                 .arg(ftpPort));

    const int rc = QCoreApplication::exec();
    if (ftp.state() != QProcess::NotRunning) {
        ftp.terminate();
        if (!ftp.waitForFinished(3000)) {
            ftp.kill();
            ftp.waitForFinished(1000);
        }
    }
    return rc;
}
