/*
 * Runs the tournament tables. TableServer listens on one port per owned table and holds each new
 * connection as pending until its first record is a sit-down. That record's reservation is read
 * through the StoreWorker and must match the seat and the peer address; the socket is then handed
 * to that table's TableGame. A TableGame waits for three positions, re-reads the seats, deals, and
 * checks each action with the engine before relaying it. It ends the game on a finished round, a
 * refused move, a timeout or a departure. Store answers come back queued to the server object,
 * where QPointer checks drop answers for sockets or games that are gone.
 */
#include "table_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>

#include "engine/rules.h"
#include "net/deal_message.h"
#include "net/move_text.h"
#include "storage.h"
#include "store_worker.h"

namespace service {

namespace {

// The server keeps the table as position 1 sees it; every position's seat
// in that view is LocalSeatOf(position, 1).
constexpr int ViewPosition = 1;
// A connection that has not sat down 30 seconds after it was accepted is aborted by the timer set
// in Accept.
constexpr int SitDownTimeoutMs = 30000;
// Connections that have not sat down yet, per address and in all. Players
// behind one shared address (a club, a LAN party) sit down within
// milliseconds of connecting, so a few dozen at once is plenty.
constexpr int MaxPendingPerAddress = 32;
constexpr int MaxPending = 256;
// 64 KiB queued and unsent on one socket; SendTo drops the player past this instead of queuing
// more.
constexpr qint64 MaxUnsentBytes = 64 * 1024;
// Records are 50 bytes; Qt keeps no more than this unread per connection.
constexpr qint64 ReadBufferBytes = 4096;

// Maps a table position to the engine seat it has in position 1's view, which is the only view
// engine_ keeps.
int SeatOf(int position) {
    return engine::LocalSeatOf(position, ViewPosition);
}

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The address as the HTTP side writes it: IPv4 without its IPv6 wrapping.
QString PlainAddress(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : address.toString();
}

bool SameNick(const QString& a, const QString& b) {
    // Nicks match ignoring case, so "Ann" and "ANN" hold the same seat.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

TableGame::TableGame(int table, StoreWorker& store, std::mt19937_64& rng, QObject* parent)
    : QObject(parent), table_(table), store_(store), rng_(rng) {
    // The engine is set up once, for online play seen from position 1; all positions' moves are
    // applied to this one state.
    engine::TableState& s = engine_.State();
    s.OnlineMode = true;
    s.OnlineSeat = ViewPosition;
    s.PlayerSlot = engine::OnlineSlot;
    s.GameNo = 0;
    s.FlyCards = false;
}

TableGame::~TableGame() {
    for (auto& socket : sockets_) {
        if (socket) {
            // Detached first, so a socket closing later can no longer call Read or Lost on a game
            // being destroyed.
            socket->disconnect(this);
            socket->deleteLater();
        }
    }
}

bool TableGame::PositionTaken(int position) const {
    return !sockets_[position].isNull();
}

bool TableGame::HeldBy(int position, const QString& nick) const {
    // A socket that is still held but no longer connected does not count, so SitDown lets a new
    // connection for the same nick replace it through Join.
    return sockets_[position] && sockets_[position]->state() == QAbstractSocket::ConnectedState &&
           SameNick(nicks_[position], nick);
}

bool TableGame::Empty() const {
    // Index 0 is unused; positions are 1 to 3.
    return !sockets_[1] && !sockets_[2] && !sockets_[3];
}

void TableGame::Join(int position, QTcpSocket* socket, const QString& nick,
                     std::unique_ptr<netproto::RecordSplitter> splitter) {
    if (sockets_[position]) {
        // A connection left from a player who gave the seat up is replaced
        // by the one who holds it now (the server never replaces the
        // connection of the seat's own player: see TableServer::SitDown).
        QTcpSocket* old = sockets_[position];
        // Disconnected before abort, so the old socket's disconnected signal cannot run Lost and
        // clear the position the new socket now holds.
        old->disconnect(this);
        old->abort();
        old->deleteLater();
        emit Log(QString("table %1: position %2 taken over by %3").arg(table_).arg(position).arg(nick));
    }
    sockets_[position] = socket;
    nicks_[position] = nick;
    splitters_[position] = std::move(splitter);
    connect(socket, &QTcpSocket::readyRead, this, [this, position] { Read(position); });
    connect(socket, &QTcpSocket::disconnected, this, [this, position] { Lost(position); });
    emit Log(QString("table %1: %2 sits at position %3").arg(table_).arg(nick).arg(position));
    // Only the third connection starts the seat check; the deal itself comes later, when the store
    // answers.
    if (sockets_[1] && sockets_[2] && sockets_[3]) {
        CheckSeatsAndDeal();
    }
    // ReadPending read no further than the sit-down record, so bytes sent after it are still
    // waiting in the socket. They raise no new readyRead, so they are read here unless the join
    // has already lost the socket.
    if (sockets_[position] == socket) {
        Read(position);
    }
}

void TableGame::CheckSeatsAndDeal() {
    // dealing_ stops a second seat read while one is in flight; a game that is already playing or
    // over never deals again.
    if (dealing_ || phase_ != Phase::Waiting) {
        return;
    }
    dealing_ = true;
    // The answer goes to the server, which outlives the store's jobs; this
    // game may be gone by then, which is checked on the tables' thread.
    QObject* server = parent();
    // The QPointer turns null if the game is deleted before the store answers, and the answer is
    // then dropped.
    QPointer<TableGame> self(this);
    const int table = table_;
    store_.Post([server, self, table](Storage& storage) {
        QVector<SeatRecord> seats;
        for (int p = 1; p <= 3; ++p) {
            seats.push_back(storage.ReadSeat(table, p));
        }
        QMetaObject::invokeMethod(
            server,
            [self, seats] {
                if (self) {
                    // Cleared before Deal, so a deal that returns early can be tried again when a
                    // later join fills the table.
                    self->dealing_ = false;
                    self->Deal(seats);
                }
            },
            Qt::QueuedConnection);
    });
}

void TableGame::SetPhase(Phase phase) {
    phase_ = phase;
    emit PhaseChanged(table_, phase == Phase::Playing);
}

void TableGame::Deal(const QVector<SeatRecord>& seats) {
    // Someone may have left while the seats were read.
    if (phase_ != Phase::Waiting || !sockets_[1] || !sockets_[2] || !sockets_[3]) {
        return;
    }
    for (int p = 1; p <= 3; ++p) {
        // seats holds positions 1 to 3 at indexes 0 to 2. Aborting the stale position runs Lost,
        // which frees its seat while the game is still Waiting.
        if (!SameNick(seats[p - 1].Nick, nicks_[p])) {
            emit Log(QString("table %1: position %2 no longer holds the seat").arg(table_).arg(p));
            sockets_[p]->abort();
            return;
        }
    }
    // The shuffle uses a separate throwaway state, so engine_ changes only through ReceiveDeal,
    // and the same deck image is sent to all three.
    engine::TableState deckState;
    deckState.AcePoints = 1;
    engine::ShuffleDeck(deckState, rng_);
    const engine::DeckImage deck = engine::DeckOf(deckState);
    // If the engine refuses the deck, the phase stays Waiting and no one is sent a deal.
    if (!engine_.ReceiveDeal(deck, 1)) {
        emit Log(QString("table %1: the engine refused the deck").arg(table_));
        return;
    }
    SetPhase(Phase::Playing);
    const std::string deal = netproto::EncodeOnlineDeal(deck);
    for (int p = 1; p <= 3; ++p) {
        SendTo(p, deal);
    }
    emit Log(QString("table %1: dealt to %2, %3, %4")
                 .arg(table_)
                 .arg(nicks_[1], nicks_[2], nicks_[3]));
}

void TableGame::Read(int position) {
    // Held as a QPointer because Handle can abort the socket, and that can clear or delete it
    // during the loop.
    QPointer<QTcpSocket> socket = sockets_[position];
    if (!socket) {
        return;
    }
    // At most ReadBufferBytes wait unread, so one call takes in at most a few dozen 50-byte
    // records.
    const QByteArray bytes = socket->readAll();
    splitters_[position]->Append(std::string_view(bytes.constData(), bytes.size()));
    for (const std::string& text : splitters_[position]->TakeRecords()) {
        const auto record = netproto::ParseClientRecord(text);
        // A record claiming another position, or one that does not parse, ends this connection;
        // any records after it in the batch are discarded.
        if (!record || record->Position != position || record->Kind == netproto::RecordKind::Unknown) {
            emit Log(QString("table %1: position %2 sent junk; dropped").arg(table_).arg(position));
            socket->abort();
            return;
        }
        Handle(position, *record);
        // Handle may have closed or replaced this position's socket (by Leave, a failed send or
        // the end of the game), so the remaining records are not for this game any more.
        if (!socket || sockets_[position] != socket) {
            return;
        }
    }
}

void TableGame::Handle(int position, const netproto::TableRecord& r) {
    using netproto::RecordKind;
    switch (r.Kind) {
        case RecordKind::SitDown:
            // A repeated sit-down from a seated connection is ignored.
            return;
        case RecordKind::Chat:
            SendOthers(position, netproto::ServerChatRecord(r.ChatText, position));
            return;
        case RecordKind::Leave:
            if (sockets_[position]) {
                // A graceful close; Lost runs when the disconnected signal arrives.
                sockets_[position]->disconnectFromHost();
            }
            return;
        case RecordKind::Action: {
            if (phase_ != Phase::Playing) {
                return;
            }
            // Only the first MoveTextLength characters of the body are a move; the rest is
            // ignored.
            const std::string received = r.Body.substr(0, netproto::MoveTextLength);
            const std::string text = ApplyAction(position, received);
            if (text.empty()) {
                emit Log(QString("table %1: refused move of position %2: %3")
                             .arg(table_)
                             .arg(position)
                             .arg(QString::fromLatin1(Bytes(received))));
                // except is 0, so all three, the mover included, get the end record, and then the
                // mover is charged the forfeit.
                EndWith(netproto::ServerEndRecord(), 0);
                RecordForfeit(position);
                return;
            }
            // Relayed in the layout every program reads, whatever fillers
            // the sender used.
            SendOthers(position, netproto::ServerActionRecord(text, position));
            // The move that finished the round: the scores are stored and the seats freed. Both
            // are posted to the store and run in that order.
            if (engine_.State().TurnPhase == engine::PhaseOver) {
                SetPhase(Phase::Over);
                RecordResult();
                FreeSeats();
            }
            return;
        }
        case RecordKind::TimeOut: {
            const engine::TableState& s = engine_.State();
            // Only a timeout reported for the position whose turn it is counts; that position gets
            // no record, and the other two are told it timed out.
            if (phase_ == Phase::Playing && engine::SeatOfPhase(s.TurnPhase) == SeatOf(position)) {
                emit Log(QString("table %1: position %2 ran out of time").arg(table_).arg(position));
                EndWith(netproto::ServerTimeOutRecord(position), position);
                RecordForfeit(position);
            }
            return;
        }
        case RecordKind::RoundResult: {
            const engine::TableState& s = engine_.State();
            // The client's three scores are compared with the engine's in position order. The
            // result is only logged; what is stored comes from the engine.
            const bool agrees = s.TurnPhase == engine::PhaseOver && r.Scores[0] == s.SeatScore[SeatOf(1)] &&
                                r.Scores[1] == s.SeatScore[SeatOf(2)] &&
                                r.Scores[2] == s.SeatScore[SeatOf(3)];
            emit Log(QString("table %1: round result from position %2 %3")
                         .arg(table_)
                         .arg(position)
                         .arg(agrees ? "agrees" : "differs from the table; ignored"));
            return;
        }
        case RecordKind::Unknown:
            return;
    }
}

std::string TableGame::ApplyAction(int position, const std::string& text) {
    engine::MoveCheck why = engine::MoveCheck::Ok;
    const auto move = netproto::MoveOfText(text, why);
    if (!move) {
        return {};
    }
    // A position moves only in its own turn, the start click included.
    const engine::TableState& s = engine_.State();
    const int seat = SeatOf(position);
    // Three gates in turn: the text must parse, it must be this seat's turn, and the engine must
    // accept the move. The returned text is re-encoded from the parsed move.
    if (s.TurnPhase == engine::PhaseBeforeDeal || engine::SeatOfPhase(s.TurnPhase) != seat) {
        return {};
    }
    if (engine_.ApplyMove(seat, *move, engine::MoveOrigin::Remote) != engine::MoveCheck::Ok) {
        return {};
    }
    return netproto::EncodeMoveText(*move);
}

void TableGame::SendTo(int position, const std::string& record) {
    QTcpSocket* socket = sockets_[position];
    if (!socket) {
        return;
    }
    // A player who stops reading is not buffered for without end.
    if (socket->bytesToWrite() > MaxUnsentBytes) {
        emit Log(QString("table %1: position %2 stopped reading; dropped").arg(table_).arg(position));
        socket->abort();
        return;
    }
    socket->write(Bytes(record));
    // Out now, before whatever the caller stores next: a relayed move never
    // waits for the database.
    socket->flush();
}

void TableGame::SendOthers(int position, const std::string& record) {
    for (int p = 1; p <= 3; ++p) {
        if (p != position) {
            SendTo(p, record);
        }
    }
}

// except names a position that gets no record; 0 sends the record to all three.
void TableGame::EndWith(const std::string& record, int except) {
    SetPhase(Phase::Over);
    for (int p = 1; p <= 3; ++p) {
        if (p != except) {
            SendTo(p, record);
        }
    }
    FreeSeats();
}

void TableGame::RecordResult() {
    const engine::TableState& s = engine_.State();
    // Index 0 stays zero and unused; scores are indexed by position.
    std::array<qint64, 4> scores{};
    for (int p = 1; p <= 3; ++p) {
        scores[p] = s.SeatScore[SeatOf(p)];
    }
    StoreScores(scores);
    emit Log(QString("table %1: round over, scores %2 %3 %4")
                 .arg(table_)
                 .arg(scores[1])
                 .arg(scores[2])
                 .arg(scores[3]));
}

void TableGame::RecordForfeit(int position) {
    // For example, a hand penalty of 30 charges the loser -60 and credits each other position +30,
    // so the three scores add up to zero.
    const qint64 points = engine::HandPenalty(engine_.State(), SeatOf(position));
    std::array<qint64, 4> scores{};
    for (int p = 1; p <= 3; ++p) {
        scores[p] = p == position ? -2 * points : points;
    }
    StoreScores(scores);
    emit Log(QString("table %1: position %2 lost the game, scores %3 %4 %5")
                 .arg(table_)
                 .arg(position)
                 .arg(scores[1])
                 .arg(scores[2])
                 .arg(scores[3]));
}

void TableGame::StoreScores(const std::array<qint64, 4>& scores) {
    // The nicks are copied because the job runs later on the store thread. A nick cleared when its
    // player left while Waiting is empty and is skipped.
    const std::array<QString, 4> nicks = nicks_;
    store_.Post([nicks, scores](Storage& storage) {
        for (int p = 1; p <= 3; ++p) {
            if (!nicks[p].isEmpty()) {
                storage.AddTourResult(nicks[p], scores[p]);
            }
        }
    });
}

void TableGame::FreeSeats() {
    const std::array<QString, 4> nicks = nicks_;
    const int table = table_;
    store_.Post([nicks, table](Storage& storage) {
        for (int p = 1; p <= 3; ++p) {
            if (!nicks[p].isEmpty()) {
                storage.ClearSeatOf(table, p, nicks[p]);
            }
        }
    });
}

void TableGame::Lost(int position) {
    QTcpSocket* socket = sockets_[position];
    // Cleared before EndWith, so no send reaches the departed socket and Empty sees the position
    // as free.
    sockets_[position] = nullptr;
    if (socket) {
        socket->deleteLater();
    }
    emit Log(QString("table %1: position %2 left").arg(table_).arg(position));
    if (phase_ == Phase::Playing) {
        EndWith(netproto::ServerLeftRecord(position), position);
        RecordForfeit(position);
    } else if (phase_ == Phase::Waiting) {
        const QString nick = nicks_[position];
        const int table = table_;
        store_.Post([table, position, nick](Storage& storage) {
            storage.ClearSeatOf(table, position, nick);
        });
        nicks_[position].clear();
    }
    // The game deletes itself once the last position leaves; games_ then holds a null QPointer,
    // and CurrentGame creates a new game.
    if (Empty()) {
        deleteLater();
    }
}

// The shuffle generator is seeded from the clock; SetShuffleSeed can replace the seed.
TableServer::TableServer(StoreWorker& store, QString listenAddress, quint16 basePort,
                         QObject* parent)
    : QObject(parent),
      store_(store),
      listenAddress_(std::move(listenAddress)),
      basePort_(basePort),
      rng_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

TableServer::~TableServer() {
    for (auto& game : games_) {
        // A game that has already deleted itself reads as null here, and deleting null does
        // nothing.
        delete game.data();
    }
}

bool TableServer::Start(QString* error) {
    // servers_ gets exactly one entry per table 1 to 10, with null for tables this process does
    // not own, so Accept can index it with table - 1. A failed listen returns before running_ is
    // set.
    for (int t = 1; t <= 10; ++t) {
        if (t < firstTable_ || t > lastTable_) {
            servers_.push_back(nullptr);   // another process's table
            continue;
        }
        auto* server = new QTcpServer(this);
        // Table t listens on basePort + t; with base 7000, table 3 is on port 7003.
        if (!server->listen(QHostAddress(listenAddress_), static_cast<quint16>(basePort_ + t))) {
            *error = QString("table %1 port %2: %3").arg(t).arg(basePort_ + t).arg(server->errorString());
            return false;
        }
        connect(server, &QTcpServer::newConnection, this, [this, t] { Accept(t); });
        servers_.push_back(server);
    }
    running_ = true;
    return true;
}

bool TableServer::Busy(int table) const {
    // Out-of-range tables are not busy; busy_ index 0 is never set.
    return table >= 1 && table <= 10 && busy_[table].load();
}

TableGame* TableServer::CurrentGame(int table) {
    TableGame* game = games_[table].data();
    // A finished game is replaced by a new one. The old game lives on until its last socket
    // leaves.
    if (!game || game->State() == TableGame::Phase::Over) {
        game = new TableGame(table, store_, rng_, this);
        connect(game, &TableGame::Log, this, &TableServer::Log);
        connect(game, &TableGame::PhaseChanged, this,
                [this](int t, bool playing) { busy_[t].store(playing); });
        games_[table] = game;
    }
    return game;
}

void TableServer::Accept(int table) {
    QTcpServer* server = servers_[table - 1];
    // One newConnection signal may cover several connections, so the loop takes all of them.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (!AdmitPending(socket)) {
            continue;
        }
        // Every record is a move someone waits for: no coalescing delay.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setReadBufferSize(ReadBufferBytes);
        // The pending splitter is deleted when the socket is destroyed; after the sit-down, Join
        // gets a new splitter.
        auto* splitter = new netproto::RecordSplitter;
        socket->setProperty("pending", true);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket, table] { ReadPending(socket, table); });
        connect(socket, &QTcpSocket::disconnected, socket, [socket] {
            // Only while pending; once seated, the game's Lost handles the disconnect and deletes
            // the socket.
            if (socket->property("pending").toBool()) {
                socket->deleteLater();
            }
        });
        connect(socket, &QObject::destroyed, [splitter] { delete splitter; });
        socket->setProperty("splitter", QVariant::fromValue(static_cast<void*>(splitter)));
        QTimer::singleShot(SitDownTimeoutMs, socket, [socket] {
            if (socket->property("pending").toBool()) {
                socket->abort();
            }
        });
    }
}

bool TableServer::AdmitPending(QTcpSocket* socket) {
    bool v4 = false;
    const quint32 ip4 = socket->peerAddress().toIPv4Address(&v4);
    // The same normalization as PlainAddress, so a client counts once whether it connects over
    // IPv4 or IPv4-mapped IPv6.
    const QString peer = v4 ? QHostAddress(ip4).toString() : socket->peerAddress().toString();
    // operator[] inserts 0 for a new address; a refused new address is removed again, so refusals
    // leave no entries behind.
    int& mine = pendingPerAddress_[peer];
    if (mine >= MaxPendingPerAddress || pending_.size() >= MaxPending) {
        if (mine == 0) {
            pendingPerAddress_.remove(peer);
        }
        socket->abort();
        socket->deleteLater();
        return false;
    }
    ++mine;
    pending_.insert(socket, peer);
    // Runs even after a successful sit-down; by then ReleasePending finds nothing and returns.
    connect(socket, &QObject::destroyed, this, [this](QObject* gone) { ReleasePending(gone); });
    return true;
}

void TableServer::ReleasePending(QObject* socket) {
    const auto it = pending_.find(socket);
    if (it == pending_.end()) {
        return;
    }
    const auto count = pendingPerAddress_.find(*it);
    // Counts at zero are erased, so pendingPerAddress_ holds only addresses that still have
    // pending connections.
    if (count != pendingPerAddress_.end() && --*count <= 0) {
        pendingPerAddress_.erase(count);
    }
    pending_.erase(it);
}

void TableServer::ReadPending(QTcpSocket* socket, int table) {
    auto* splitter = static_cast<netproto::RecordSplitter*>(socket->property("splitter").value<void*>());
    // While the reservation is being looked up, readyRead is ignored, and the bytes stay in the
    // socket.
    if (!splitter || !socket->property("pending").toBool() || socket->property("checking").toBool()) {
        return;
    }
    // Reads only what completes one record: with 20 bytes already in the splitter it reads 30,
    // leaving anything later for the game's Read.
    const QByteArray bytes = socket->read(netproto::TableRecordLength - splitter->Pending());
    splitter->Append(std::string_view(bytes.constData(), bytes.size()));
    const auto records = splitter->TakeRecords();
    if (records.empty()) {
        return;
    }
    const auto record = netproto::ParseClientRecord(records.front());
    // The first record must be a sit-down with a nonzero position that equals its seat digit.
    if (!record || record->Kind != netproto::RecordKind::SitDown || record->Position == 0 ||
        record->SeatDigit != record->Position) {
        emit Log(QString("table %1: connection refused: no sit-down record").arg(table));
        socket->abort();
        return;
    }
    // Nothing more is read until the reservation has been looked up.
    socket->setProperty("checking", true);
    const int position = record->Position;
    QPointer<QTcpSocket> asking(socket);
    store_.Post([this, asking, table, position](Storage& storage) {
        const SeatRecord seat = storage.ReadSeat(table, position);
        QMetaObject::invokeMethod(
            this,
            [this, asking, table, position, seat] {
                if (asking) {
                    SitDown(asking, table, position, seat);
                }
            },
            Qt::QueuedConnection);
    });
}

void TableServer::SitDown(QTcpSocket* socket, int table, int position, const SeatRecord& seat) {
    const auto refuse = [&](const QString& why) {
        emit Log(QString("table %1: connection refused: %2").arg(table).arg(why));
        socket->abort();
    };
    // The connection may have closed while the reservation was being read.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (seat.Free()) {
        refuse(QString("seat %1 is not reserved").arg(position));
        return;
    }
    // Only the player who reserved the seat sits down at it: the table
    // connection must come from the address the reservation came from.
    if (seat.ReservedFrom.isEmpty() || PlainAddress(socket->peerAddress()) != seat.ReservedFrom) {
        refuse(QString("seat %1 was reserved from another address").arg(position));
        return;
    }
    TableGame* game = CurrentGame(table);
    // A new connection is refused at any table whose current game has already been dealt.
    if (game->State() != TableGame::Phase::Waiting) {
        refuse("a game is running");
        return;
    }
    // The seat's player is there already; a second connection never
    // replaces a live one.
    if (game->HeldBy(position, seat.Nick)) {
        refuse(QString("seat %1 is connected already").arg(position));
        return;
    }
    const QString nick = seat.Nick;
    // Posted before Join. Store jobs run in order, so the seat is marked connected before any seat
    // read for the deal.
    store_.Post([table, position, nick](Storage& storage) {
        storage.MarkSeatConnected(table, position, nick);
    });
    // Cleared first, so the pending timer and disconnect handlers do nothing from now on.
    // Releasing frees the cap slot, and disconnect(this) drops ReadPending and the release
    // handler.
    socket->setProperty("pending", false);
    ReleasePending(socket);
    socket->disconnect(this);
    auto owned = std::make_unique<netproto::RecordSplitter>();
    game->Join(position, socket, seat.Nick, std::move(owned));
}

}  // namespace service
