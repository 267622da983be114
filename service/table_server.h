// The tournament table server: ten tables on TCP ports base + 1 .. base + 10,
// three positions each, 50-character records in code page 1251. When the
// three reserved seats of a table are connected it deals, then checks every
// action with the engine before relaying it to the other two positions. It
// runs on a thread of its own, away from the HTTP requests, and stores
// through a StoreWorker, so that no relayed move waits for a login, a lobby
// read or the database.
#pragma once

#include <atomic>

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

class StoreWorker;
struct SeatRecord;

// One game at one table, from the first connection to the last.
class TableGame : public QObject {
    Q_OBJECT
public:
    enum class Phase { Waiting, Playing, Over };

    TableGame(int table, StoreWorker& store, std::mt19937_64& rng, QObject* parent);
    ~TableGame() override;

    int Table() const { return table_; }
    Phase State() const { return phase_; }
    bool PositionTaken(int position) const;
    // Whether a live connection sits at the position for this nick.
    bool HeldBy(int position, const QString& nick) const;
    // A sat-down connection joins at its position.
    void Join(int position, QTcpSocket* socket, const QString& nick,
              std::unique_ptr<netproto::RecordSplitter> splitter);
    bool Empty() const;

signals:
    void Log(const QString& line);
    void PhaseChanged(int table, bool playing);

private:
    void Read(int position);
    void Lost(int position);
    void Handle(int position, const netproto::TableRecord& record);
    // Checks that the three still hold their seats, then deals.
    void CheckSeatsAndDeal();
    void Deal(const QVector<SeatRecord>& seats);
    void SetPhase(Phase phase);
    // The move in the layout every program reads, or empty when refused.
    std::string ApplyAction(int position, const std::string& text);
    void SendTo(int position, const std::string& record);
    void SendOthers(int position, const std::string& record);
    void EndWith(const std::string& record, int except);
    void RecordResult();
    // A game that a position lost by leaving, by its time or by a refused
    // move: it is charged twice the points in its hand and each of the two
    // others wins those points, as each of them was told "You won!".
    void RecordForfeit(int position);
    void StoreScores(const std::array<qint64, 4>& byPosition);
    void FreeSeats();

    int table_;
    StoreWorker& store_;
    std::mt19937_64& rng_;
    Phase phase_ = Phase::Waiting;
    bool dealing_ = false;
    std::array<QPointer<QTcpSocket>, 4> sockets_{};
    std::array<QString, 4> nicks_{};
    std::array<std::unique_ptr<netproto::RecordSplitter>, 4> splitters_{};
    engine::HeadlessEvents events_{false};
    engine::URummyInt engine_{events_};
};

class TableServer : public QObject {
    Q_OBJECT
public:
    TableServer(StoreWorker& store, QString listenAddress, quint16 basePort,
                QObject* parent = nullptr);
    ~TableServer() override;

    // On the thread the server lives on.
    bool Start(QString* error);
    // Safe on any thread.
    bool Running() const { return running_; }
    // A table whose game is dealt and not over: its seats may not change.
    // Safe on any thread.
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
    // The reservation read for a sit-down at `table`: seated or refused.
    void SitDown(QTcpSocket* socket, int table, int position, const SeatRecord& seat);
    TableGame* CurrentGame(int table);

    StoreWorker& store_;
    QString listenAddress_;
    quint16 basePort_;
    std::atomic<bool> running_{false};
    std::array<std::atomic<bool>, 11> busy_{};
    std::mt19937_64 rng_;
    QVector<QTcpServer*> servers_;
    std::array<QPointer<TableGame>, 11> games_{};
    QHash<QObject*, QString> pending_;   // socket -> its address
    int firstTable_ = 1;
    int lastTable_ = 10;
    QHash<QString, int> pendingPerAddress_;
};

}  // namespace service
