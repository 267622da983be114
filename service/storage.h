// Everything the service keeps: accounts with their game records and pages,
// the world record lists (the chat board is list 100), the statistics
// counters, the tournament seats and records. SQLite by default, PostgreSQL
// for a database shared by several service instances; prepared statements
// only. Texts are held in UTF-8.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace service {

struct Account {
    qint64 Id = 0;
    QString Nick, City, Country1, Country2, Sex, EMail, DateR, R01, R02, R03;
    qint64 R04 = 0, R05 = 0, R06 = 0;
};

// What a password check needs, read on the event thread; the slow hash
// itself runs elsewhere.
struct Credentials {
    Account Who;
    QString Hash;        // hex
    QByteArray Salt;
    int Iterations = 0;
};

struct GameRecord {
    qint64 Kon = 0, Best = 0, Sessions = 0, KonL = 0, Score = 0, R1 = 0;
    double Rating = 0;
    QString R2 = "#";
};

struct RatingEntry {
    QString Nick, City, Country1, Country2, Sex;
    double Rating = 0;
};

struct WorldRecord {
    qint64 Id = 0;
    qint64 Place = 0;
    qint64 Score = 0;
    QString Nick, Country, City, R07, R08, R09, R10;
};

struct StatCounters {
    qint64 Stat1 = 0, Stat2 = 0, Stat3 = 0;
    QString Stat4;
    qint64 X[13] = {};
};

struct SeatRecord {
    QString Nick = "X";
    qint64 Score = 0, Kon = 0, Rating = 0;
    QString Country = "X", City = "X", Sex = "X", Ip = "X";
    // The address the reservation came from; only a table connection from
    // there may sit down at the seat. Never shown to anyone.
    QString ReservedFrom;
    bool Free() const { return Nick == "X"; }
};

// A reservation given back because its player never reached the table.
struct FreedSeat {
    int Table = 0, Seat = 0;
    QString Nick;
};

struct TourRecord {
    QString Nick;
    qint64 Score = 0, Kon = 0, Rating = 0;
    QString City, Country2, Sex;
};

inline constexpr int TableCount = 10;
inline constexpr int SeatsPerTable = 3;

class Storage {
public:
    // `where` is a file path (SQLite) or a postgresql:// address.
    explicit Storage(QString where);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Opens the database and, with `migrate`, brings its schema to the
    // newest version.
    bool Open(QString* error, bool migrate = true);
    // The newest schema this program knows.
    static int NewestSchema();
    // Lines that describe the database's health; false when it is damaged
    // or its schema is not the newest.
    bool Check(QStringList* report);
    // A consistent copy taken while the service runs: a SQLite file, or a
    // plain SQL dump of PostgreSQL (made by pg_dump).
    bool Backup(const QString& file, QString* error);
    int SchemaVersion();
    bool IsPostgres() const { return postgres_; }

    // Accounts. CreateAccount: 0 created, 1 the nick is taken, 2 failure.
    int CreateAccount(const Account& account, const QString& password);
    std::optional<Account> Authenticate(const QString& nick, const QString& password);
    std::optional<Account> FindAccount(const QString& nick);
    // The pieces of CreateAccount and Authenticate, for callers that derive
    // the key off the event thread. InsertAccount answers as CreateAccount.
    std::optional<Credentials> ReadCredentials(const QString& nick);
    int InsertAccount(const Account& account, const QString& hash, const QByteArray& salt,
                      int iterations);
    // Whether this password was verified for this nick before (in memory only).
    bool VerifiedBefore(const QString& nick, const QString& password) const;
    void RememberVerified(const QString& nick, const QString& password);
    // Safe on any thread.
    static QString DeriveHash(const QString& password, const QByteArray& salt, int iterations);
    static QByteArray NewSalt();
    static int NewIterations();
    qint64 AccountCount();
    // Login sessions, named by the SHA-256 of their token: the account a
    // live one belongs to. DropExpiredSessions also keeps only each
    // account's newest few.
    bool CreateSession(qint64 accountId, const QByteArray& tokenHash, qint64 expiresAtMs);
    std::optional<Account> SessionAccount(const QByteArray& tokenHash, qint64 nowMs);
    // Moves a session's end to `expiresAtMs` when that is over an hour later.
    bool ExtendSession(const QByteArray& tokenHash, qint64 expiresAtMs);
    int DropExpiredSessions(qint64 nowMs);
    std::optional<QStringList> ReadPage(const QString& nick);    // 14 texts
    bool SavePage(const QString& nick, const QStringList& texts);

    std::optional<GameRecord> ReadGame(qint64 accountId);   // nullopt: none stored yet
    bool SaveGame(qint64 accountId, const GameRecord& record);
    qint64 RatingPlace(double rating);
    QVector<RatingEntry> RatingTop(int n);

    // World records: ordered by score, ties earlier first.
    QVector<WorldRecord> WorldTop(qint64 gid, int n);
    qint64 WorldCount(qint64 gid);
    QVector<WorldRecord> OwnRecords(qint64 gid, const QString& nick, const QString& city, int n);
    // Stores the record and answers its place. On list 100 (the chat board)
    // the message number is assigned here, one above the newest.
    std::optional<qint64> AddWorldRecord(qint64 gid, WorldRecord record);

    // Statistics.
    StatCounters ReadStats(qint64 gid);
    bool AddStats(qint64 gid, const StatCounters& delta, const QString& likeNick);

    // Tournament.
    SeatRecord ReadSeat(int table, int seat);
    QVector<SeatRecord> ReadSeats();   // table-major, 30 entries
    // A taken seat is reserved from now until its player connects to the
    // table (MarkSeatConnected); FreeStaleSeats frees reservations made
    // before `reservedBeforeMs` (milliseconds since the epoch).
    bool WriteSeat(int table, int seat, const SeatRecord& record);
    bool ClearSeat(int table, int seat);
    // Clears the seat only while `nick` holds it.
    bool ClearSeatOf(int table, int seat, const QString& nick);
    // Frees every seat of these tables; the number freed, -1 on failure. At
    // start-up no game of the process's own tables is running, so no seat
    // can be held by one.
    int FreeSeatsOf(int firstTable, int lastTable);
    // Whether a table's game runs, shared by the processes of one database.
    bool SetTableBusy(int table, bool busy);
    bool TableBusy(int table);
    // Moves the SQLite log into the database and cuts it to nothing; false
    // when a reader kept it from finishing (it is tried again later).
    bool Checkpoint();
    bool MarkSeatConnected(int table, int seat, const QString& nick);
    QVector<FreedSeat> FreeStaleSeats(qint64 reservedBeforeMs);
    std::optional<TourRecord> ReadTour(const QString& nick);
    // Adds one game and its score; false (and nothing stored) when the
    // record would leave its bounds.
    bool AddTourResult(const QString& nick, qint64 scoreDelta);
    QVector<TourRecord> TourTop(char letter, int n);
    qint64 TourPlace(char letter, qint64 value);

private:
    bool Migrate(QString* error);
    bool Exec(const QString& sql, QString* error);

    QString where_;
    QString connection_;
    bool postgres_ = false;
    QSqlDatabase db_;
    // Logins and game-record requests carry the password every time; after
    // one slow verification a keyed digest of the password is remembered so
    // that repeated requests cost microseconds. The key lives only in memory.
    QByteArray cacheKey_;
    QHash<QString, QByteArray> verified_;
};

}  // namespace service
