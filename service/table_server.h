// The tournament table server: ten tables on TCP ports base + 1 .. base + 10,
// three positions each, 50-character records in code page 1251. When the
// three reserved seats of a table are connected it deals, then checks every
// action with the engine before relaying it to the other two positions.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <random>

#include "engine/rummy_game.h"
#include "engine/headless_events.h"
#include "net/table_records.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace service {

class Storage;

// One game at one table, from the first connection to the last.
class TableGame : public QObject {
    Q_OBJECT
public:
    enum class Phase { Waiting, Playing, Over };

    TableGame(int table, Storage& storage, std::mt19937_64& rng, QObject* parent);
    ~TableGame() override;

    int Table() const { return table_; }
    Phase State() const { return phase_; }
    bool PositionTaken(int position) const;
    // A sat-down connection joins at its position.
    void Join(int position, QTcpSocket* socket, const QString& nick,
              std::unique_ptr<netproto::RecordSplitter> splitter);
    bool Empty() const;

signals:
    void Log(const QString& line);

private:
    void Read(int position);
    void Lost(int position);
    void Handle(int position, const netproto::TableRecord& record);
    void Deal();
    bool ApplyAction(int position, const std::string& text);
    void SendTo(int position, const std::string& record);
    void SendOthers(int position, const std::string& record);
    void EndWith(const std::string& record, int except);
    void RecordResult();
    void FreeSeats();

    int table_;
    Storage& storage_;
    std::mt19937_64& rng_;
    Phase phase_ = Phase::Waiting;
    std::array<QPointer<QTcpSocket>, 4> sockets_{};
    std::array<QString, 4> nicks_{};
    std::array<std::unique_ptr<netproto::RecordSplitter>, 4> splitters_{};
    engine::HeadlessEvents events_{false};
    engine::URummyInt engine_{events_};
};

class TableServer : public QObject {
    Q_OBJECT
public:
    TableServer(Storage& storage, QString listenAddress, quint16 basePort,
                QObject* parent = nullptr);
    ~TableServer() override;

    bool Start(QString* error);
    bool Running() const { return running_; }
    // A table whose game is dealt and not over: its seats may not change.
    bool Busy(int table) const;
    quint16 BasePort() const { return basePort_; }
    void SetShuffleSeed(std::uint64_t seed) { rng_.seed(seed); }
    // Only these tables are served here (before Start); with one database
    // behind several processes each owns a fixed set.
    void SetOwnedTables(int first, int last) {
        firstTable_ = first;
        lastTable_ = last;
    }
    bool Owns(int table) const { return table >= firstTable_ && table <= lastTable_; }

signals:
    void Log(const QString& line);

private:
    void Accept(int table);
    void ReadPending(QTcpSocket* socket, int table);
    // Caps the connections that have not sat down yet, per address and in all.
    bool AdmitPending(QTcpSocket* socket);
    void ReleasePending(QObject* socket);
    TableGame* CurrentGame(int table);

    Storage& storage_;
    QString listenAddress_;
    quint16 basePort_;
    bool running_ = false;
    std::mt19937_64 rng_;
    QVector<QTcpServer*> servers_;
    std::array<QPointer<TableGame>, 11> games_{};
    QHash<QObject*, QString> pending_;   // socket -> its address
    int firstTable_ = 1;
    int lastTable_ = 10;
    QHash<QString, int> pendingPerAddress_;
};

}  // namespace service
