/*
 * Keeps the service's lasting state in SQLite or PostgreSQL: accounts and password hashes, profile
 * pages, game records and ratings, world records and chat, statistics, tournament seats and
 * scores, table busy flags and login sessions. Each Storage object owns one named Qt SQL
 * connection, and every method builds a fresh query on it; Qt lets a connection be used only from
 * the thread that opened it, so each thread needs its own Storage. Open connects and, unless told
 * not to, runs the numbered migrations that are still missing, then makes sure every seat has a
 * row. A free seat is stored with nick 'X'. Password checks derive PBKDF2 hashes and remember a
 * keyed MAC of each password already verified.
 */
#include "storage.h"
#include "identity/identity.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <cmath>

namespace service {

namespace {

// PBKDF2 rounds for new accounts; each account stores its own count in pw_iter, so existing hashes
// keep the count they were made with.
constexpr int PasswordIterations = 20000;
// Sessions one account keeps at once (one a machine it plays on).
constexpr int MaxSessionsPerAccount = 8;
// The largest tournament score either way and the most games: far beyond
// any real play, small enough for every sum.
constexpr qint64 MaxTourScore = 100000000;
// AddTourResult refuses any result that would take a score past plus or minus MaxTourScore or the
// game count past MaxTourGames.
constexpr qint64 MaxTourGames = 100000000;
constexpr int ChatGid = identity::ChatListId;
// 16 MiB, passed to SQLite as journal_size_limit in Open.
constexpr qint64 WalSizeLimit = 16 * 1024 * 1024;
// Any fixed number; it names the schema migration among advisory locks.
constexpr qint64 MigrationLockKey = 0x4d6f7276;

// Atomic so that Storage objects made on different threads still get distinct connection names,
// which QSqlDatabase requires.
std::atomic<int> connectionCounter{0};

// Fills each byte from the operating system's random source.
QByteArray RandomBytes(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    return bytes;
}

// Every nick_key column holds this lowercase form, so nicks that differ only in case name one
// account or one tournament entry.
QString Key(const QString& nick) {
    return nick.toLower();
}

// score / kon + kon / 20, rounded to the nearest integer with halves away from zero. For example,
// score 300 over 10 games gives 30 + 0.5 = 30.5, which rounds to 31. Zero or negative kon gives 0.
qint64 TourRating(qint64 score, qint64 kon) {
    if (kon <= 0) {
        return 0;
    }
    return std::llround(static_cast<double>(score) / static_cast<double>(kon) +
                        static_cast<double>(kon) / 20.0);
}

// Versioned schema steps; each runs once, in order, in one transaction.
struct Migration {
    // Compared with MAX(version) in schema_version; a step runs only when its version is higher.
    int Version;
    QStringList Sqlite;
    QStringList Postgres;
};

// Steps are listed in ascending version and NewestSchema takes the last one, so a new step goes at
// the end with a higher number. Changing a step that has already run does nothing to databases
// past it. The %1 slots receive the engine's id type (AUTOINCREMENT or BIGSERIAL) and the floating
// type of games.rating (REAL or DOUBLE PRECISION).
QVector<Migration> Migrations() {
    const QString accounts =
        "CREATE TABLE accounts (id %1, nick_key TEXT NOT NULL UNIQUE, nick TEXT NOT NULL, "
        "pw_hash TEXT NOT NULL, pw_salt TEXT NOT NULL, pw_iter INTEGER NOT NULL, "
        "city TEXT NOT NULL, country1 TEXT NOT NULL, country2 TEXT NOT NULL, sex TEXT NOT NULL, "
        "email TEXT NOT NULL, dater TEXT NOT NULL, r01 TEXT NOT NULL, r02 TEXT NOT NULL, "
        "r03 TEXT NOT NULL, r04 BIGINT NOT NULL, r05 BIGINT NOT NULL, r06 BIGINT NOT NULL)";
    const QString pages =
        "CREATE TABLE pages (account_id BIGINT PRIMARY KEY, t1 TEXT, t2 TEXT, t3 TEXT, t4 TEXT, "
        "t5 TEXT, t6 TEXT, t7 TEXT, t8 TEXT, t9 TEXT, t10 TEXT, t11 TEXT, t12 TEXT, t13 TEXT, "
        "t14 TEXT)";
    const QString games =
        "CREATE TABLE games (account_id BIGINT PRIMARY KEY, kon BIGINT NOT NULL, "
        "best BIGINT NOT NULL, rating %1 NOT NULL, ses BIGINT NOT NULL, konl BIGINT NOT NULL, "
        "score BIGINT NOT NULL, r1 BIGINT NOT NULL, r2 TEXT NOT NULL)";
    const QString world =
        "CREATE TABLE world (id %1, gid BIGINT NOT NULL, score BIGINT NOT NULL, nick TEXT NOT NULL, "
        "country TEXT NOT NULL, city TEXT NOT NULL, r07 TEXT NOT NULL, r08 TEXT NOT NULL, "
        "r09 TEXT NOT NULL, r10 TEXT NOT NULL)";
    const QString worldIndex = "CREATE INDEX world_rank ON world (gid, score DESC, id)";
    const QString stats =
        "CREATE TABLE stats (gid BIGINT PRIMARY KEY, s1 BIGINT NOT NULL DEFAULT 0, "
        "s2 BIGINT NOT NULL DEFAULT 0, s3 BIGINT NOT NULL DEFAULT 0, s4 TEXT NOT NULL DEFAULT '', "
        "x1 BIGINT NOT NULL DEFAULT 0, x2 BIGINT NOT NULL DEFAULT 0, x3 BIGINT NOT NULL DEFAULT 0, "
        "x4 BIGINT NOT NULL DEFAULT 0, x5 BIGINT NOT NULL DEFAULT 0, x6 BIGINT NOT NULL DEFAULT 0, "
        "x7 BIGINT NOT NULL DEFAULT 0, x8 BIGINT NOT NULL DEFAULT 0, x9 BIGINT NOT NULL DEFAULT 0, "
        "x10 BIGINT NOT NULL DEFAULT 0, x11 BIGINT NOT NULL DEFAULT 0, "
        "x12 BIGINT NOT NULL DEFAULT 0)";
    const QString seats =
        "CREATE TABLE seats (tbl INTEGER NOT NULL, seat INTEGER NOT NULL, nick TEXT NOT NULL, "
        "score BIGINT NOT NULL, kon BIGINT NOT NULL, rating BIGINT NOT NULL, country TEXT NOT NULL, "
        "city TEXT NOT NULL, sex TEXT NOT NULL, ip TEXT NOT NULL, PRIMARY KEY (tbl, seat))";
    const QString tour =
        "CREATE TABLE tour (id %1, nick_key TEXT NOT NULL UNIQUE, nick TEXT NOT NULL, "
        "score BIGINT NOT NULL, kon BIGINT NOT NULL, rating BIGINT NOT NULL)";
    const QString reservedAt = "ALTER TABLE seats ADD COLUMN reserved_at BIGINT NOT NULL DEFAULT 0";
    // Seats that were occupied when this step runs get reserved_at 1, as early as possible, so the
    // first sweep of FreeStaleSeats frees them.
    const QString reservedBefore = "UPDATE seats SET reserved_at = 1 WHERE nick <> 'X'";
    const QString tableBusy =
        "CREATE TABLE IF NOT EXISTS table_busy (tbl INTEGER PRIMARY KEY, busy INTEGER NOT NULL)";
    const QString sessions =
        "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, account_id BIGINT NOT NULL, "
        "expires_at BIGINT NOT NULL)";
    const QString sessionIndex = "CREATE INDEX sessions_account ON sessions (account_id, expires_at)";
    const QString reservedFrom = "ALTER TABLE seats ADD COLUMN reserved_from TEXT NOT NULL DEFAULT ''";
    // SQLite's AUTOINCREMENT never reuses an id, so id order is insertion order, which the
    // tie-breaks of the world and tour rankings rely on.
    const QString sqliteId = "INTEGER PRIMARY KEY AUTOINCREMENT";
    const QString pgId = "BIGSERIAL PRIMARY KEY";
    return {
        {1,
         {accounts.arg(sqliteId), pages, games.arg("REAL"), world.arg(sqliteId), worldIndex,
          stats, seats, tour.arg(sqliteId)},
         {accounts.arg(pgId), pages, games.arg("DOUBLE PRECISION"), world.arg(pgId), worldIndex,
          stats, seats, tour.arg(pgId)}},
        // When a seat was reserved (0: free or connected). Seats held from
        // before count as reserved long ago.
        {2, {reservedAt, reservedBefore}, {reservedAt, reservedBefore}},
        // Whether a table's game is running, told by the process that owns
        // the table to the others that share the database.
        {3, {tableBusy}, {tableBusy}},
        // Login sessions shared by every process of the database, and the
        // address each seat reservation came from.
        {4, {sessions, sessionIndex, reservedFrom}, {sessions, sessionIndex, reservedFrom}},
    };
}

}  // namespace

// Connects nothing yet. The URL scheme alone decides the engine. cacheKey_ is random for each
// object, so password cache entries mean nothing to another object or after a restart.
Storage::Storage(QString where)
    : where_(std::move(where)),
      connection_(QString("morvane-%1").arg(connectionCounter.fetch_add(1))),
      postgres_(where_.startsWith("postgresql://") || where_.startsWith("postgres://")),
      cacheKey_(RandomBytes(32)) {}

// The member handle is released before removeDatabase, because Qt keeps a connection registered
// while a QSqlDatabase copy still refers to it.
Storage::~Storage() {
    if (db_.isValid()) {
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

bool Storage::Open(QString* error, bool migrate) {
    if (postgres_) {
        const QUrl url(where_);
        db_ = QSqlDatabase::addDatabase("QPSQL", connection_);
        db_.setHostName(url.host().isEmpty() ? "127.0.0.1" : url.host());
        db_.setPort(url.port(5432));
        db_.setUserName(url.userName());
        db_.setPassword(url.password());
        db_.setDatabaseName(url.path().mid(1));
    } else {
        db_ = QSqlDatabase::addDatabase("QSQLITE", connection_);
        db_.setDatabaseName(where_);
        db_.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    }
    if (!db_.open()) {
        *error = db_.lastError().text();
        return false;
    }
    if (!postgres_) {
        QSqlQuery q(db_);
        // WAL lets readers go on while another connection writes, which the table thread's
        // separate store connection relies on; NORMAL sync is the usual pairing with WAL.
        q.exec("PRAGMA journal_mode=WAL");
        q.exec("PRAGMA synchronous=NORMAL");
        q.exec("PRAGMA foreign_keys=ON");
        // After a checkpoint the log is cut back to this size instead of
        // staying as large as it once grew.
        q.exec("PRAGMA journal_size_limit=" + QString::number(WalSizeLimit));
    }
    return !migrate || Migrate(error);
}

int Storage::NewestSchema() {
    return Migrations().back().Version;
}

// For PostgreSQL only the server version is queried, and a failure there counts as unknown
// integrity. For SQLite, integrity_check returns the single row "ok" when the file is sound, and
// anything else is listed. The database is healthy only if the schema is also exactly the newest.
// An account count of -1 means that query failed, and it is reported without affecting health.
bool Storage::Check(QStringList* report) {
    bool healthy = true;
    QSqlQuery q(db_);
    if (postgres_) {
        if (q.exec("SELECT version()") && q.next()) {
            *report << "server " + q.value(0).toString();
        } else {
            *report << "integrity unknown: " + q.lastError().text();
            healthy = false;
        }
    } else {
        QStringList problems;
        if (q.exec("PRAGMA integrity_check")) {
            while (q.next()) {
                problems << q.value(0).toString();
            }
        }
        if (problems != QStringList{"ok"}) {
            healthy = false;
            *report << "integrity damaged: " + (problems.isEmpty() ? q.lastError().text()
                                                                   : problems.join("; "));
        } else {
            *report << "integrity ok";
        }
    }
    const int version = SchemaVersion();
    *report << QString("schema %1 of %2").arg(version).arg(NewestSchema());
    if (version != NewestSchema()) {
        healthy = false;
    }
    *report << QString("accounts %1").arg(AccountCount());
    return healthy;
}

// Refuses to overwrite an existing file. SQLite writes the copy with VACUUM INTO, with single
// quotes in the path doubled because the path is part of the SQL text. PostgreSQL runs pg_dump
// with the URL's connection settings and the password in PGPASSWORD, not on the command line, and
// allows it ten minutes.
bool Storage::Backup(const QString& file, QString* error) {
    if (QFileInfo::exists(file)) {
        *error = file + " exists already";
        return false;
    }
    if (!postgres_) {
        QSqlQuery q(db_);
        QString quoted = file;
        quoted.replace('\'', "''");
        if (!q.exec("VACUUM INTO '" + quoted + "'")) {
            *error = q.lastError().text();
            return false;
        }
        return true;
    }
    const QUrl url(where_);
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", url.password());
    dump.setProcessEnvironment(env);
    dump.start("pg_dump", {"--no-owner", "--file", file, "--host",
                           url.host().isEmpty() ? "127.0.0.1" : url.host(), "--port",
                           QString::number(url.port(5432)), "--username", url.userName(),
                           url.path().mid(1)});
    if (!dump.waitForFinished(600000) || dump.exitStatus() != QProcess::NormalExit ||
        dump.exitCode() != 0) {
        *error = "pg_dump failed: " + QString::fromLocal8Bit(dump.readAllStandardError()).trimmed() +
                 dump.errorString();
        return false;
    }
    return true;
}

// Returns the driver's error together with the statement, so a failed migration shows which SQL
// failed.
bool Storage::Exec(const QString& sql, QString* error) {
    QSqlQuery q(db_);
    if (!q.exec(sql)) {
        *error = q.lastError().text() + " in " + sql;
        return false;
    }
    return true;
}

// 0 when schema_version is missing or empty, because MAX over no rows is NULL and reads as 0, so
// every migration runs on a new database.
int Storage::SchemaVersion() {
    QSqlQuery q(db_);
    if (q.exec("SELECT MAX(version) FROM schema_version") && q.next()) {
        return q.value(0).toInt();
    }
    return 0;
}

// Creates schema_version if needed, then applies each newer step in its own transaction together
// with its version row. A failed step is rolled back alone; earlier steps stay applied and
// recorded, and the next Open resumes there.
bool Storage::Migrate(QString* error) {
    // Processes started together on one new PostgreSQL database would each
    // create the tables; one migrates while the others wait, then find it done.
    struct MigrationLock {
        QSqlDatabase& Db;
        bool Held = false;
        ~MigrationLock() {
            if (Held) {
                QSqlQuery(Db).exec("SELECT pg_advisory_unlock(" + QString::number(MigrationLockKey) + ")");
            }
        }
    } lock{db_};
    if (postgres_) {
        if (!Exec("SELECT pg_advisory_lock(" + QString::number(MigrationLockKey) + ")", error)) {
            return false;
        }
        lock.Held = true;
    }
    if (!Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY)", error)) {
        return false;
    }
    const int current = SchemaVersion();
    for (const Migration& m : Migrations()) {
        if (m.Version <= current) {
            continue;
        }
        // Both engines run CREATE and ALTER TABLE inside transactions, so the rollback also undoes
        // a half-applied step.
        db_.transaction();
        for (const QString& sql : postgres_ ? m.Postgres : m.Sqlite) {
            if (!Exec(sql, error)) {
                db_.rollback();
                return false;
            }
        }
        QSqlQuery q(db_);
        q.prepare("INSERT INTO schema_version (version) VALUES (?)");
        q.addBindValue(m.Version);
        if (!q.exec()) {
            *error = q.lastError().text();
            db_.rollback();
            return false;
        }
        db_.commit();
    }
    // The seat list has one row per seat from the start, so seat changes
    // are plain updates.
    QSqlQuery count(db_);
    // Runs on every migrating Open. ON CONFLICT DO NOTHING keeps existing rows and adds only
    // missing seats as free 'X' rows, so WriteSeat can always update. Results of the single
    // inserts are not checked.
    if (count.exec("SELECT COUNT(*) FROM seats") && count.next() &&
        count.value(0).toInt() < TableCount * SeatsPerTable) {
        for (int t = 1; t <= TableCount; ++t) {
            for (int s = 1; s <= SeatsPerTable; ++s) {
                QSqlQuery q(db_);
                q.prepare(
                    "INSERT INTO seats (tbl, seat, nick, score, kon, rating, country, city, sex, ip) "
                    "VALUES (?, ?, 'X', 0, 0, 0, 'X', 'X', 'X', 'X') ON CONFLICT (tbl, seat) DO NOTHING");
                q.addBindValue(t);
                q.addBindValue(s);
                q.exec();
            }
        }
    }
    return true;
}

// PBKDF2 with HMAC-SHA256 and a 32-byte key, stored as 64 hex characters; Authenticate compares in
// this same form.
QString Storage::DeriveHash(const QString& password, const QByteArray& salt, int iterations) {
    return QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                  password.toUtf8(), salt,
                                                                  iterations, 32)
                                   .toHex());
}

QByteArray Storage::NewSalt() {
    return RandomBytes(16);
}

int Storage::NewIterations() {
    return PasswordIterations;
}

// Returns 0 when created, 1 when the nick is taken in any letter case, and 2 for another insert
// failure. A new random salt is drawn for every account.
int Storage::CreateAccount(const Account& a, const QString& password) {
    if (FindAccount(a.Nick)) {
        return 1;
    }
    const QByteArray salt = NewSalt();
    return InsertAccount(a, DeriveHash(password, salt, PasswordIterations), salt,
                         PasswordIterations);
}

// Stores a hash, salt and count as given, with the salt in hex. It checks again for the nick
// because it can also be called on its own.
int Storage::InsertAccount(const Account& a, const QString& hash, const QByteArray& salt,
                           int iterations) {
    if (FindAccount(a.Nick)) {
        return 1;
    }
    QSqlQuery q(db_);
    q.prepare(
        "INSERT INTO accounts (nick_key, nick, pw_hash, pw_salt, pw_iter, city, country1, "
        "country2, sex, email, dater, r01, r02, r03, r04, r05, r06) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.addBindValue(Key(a.Nick));
    q.addBindValue(a.Nick);
    q.addBindValue(hash);
    q.addBindValue(QString::fromLatin1(salt.toHex()));
    q.addBindValue(iterations);
    // The order follows the column list city through r03; the three numeric fields follow
    // separately.
    for (const QString* text : {&a.City, &a.Country1, &a.Country2, &a.Sex, &a.EMail, &a.DateR,
                                &a.R01, &a.R02, &a.R03}) {
        q.addBindValue(*text);
    }
    q.addBindValue(a.R04);
    q.addBindValue(a.R05);
    q.addBindValue(a.R06);
    if (!q.exec()) {
        // A nick taken by another instance between the check and the insert.
        return FindAccount(a.Nick) ? 1 : 2;
    }
    return 0;
}

// Looks the nick up by its lowercase key but returns the nick as it was stored. Returns nullopt
// both when no account exists and when the query fails.
std::optional<Account> Storage::FindAccount(const QString& nick) {
    QSqlQuery q(db_);
    q.prepare(
        "SELECT id, nick, city, country1, country2, sex, email, dater, r01, r02, r03, r04, r05, "
        "r06 FROM accounts WHERE nick_key = ?");
    q.addBindValue(Key(nick));
    if (!q.exec() || !q.next()) {
        return std::nullopt;
    }
    Account a;
    a.Id = q.value(0).toLongLong();
    a.Nick = q.value(1).toString();
    // Columns 2 to 10 are these nine texts in column order, and 11 to 13 are the three numbers
    // read below.
    QString* texts[] = {&a.City, &a.Country1, &a.Country2, &a.Sex, &a.EMail,
                        &a.DateR, &a.R01, &a.R02, &a.R03};
    for (int i = 0; i < 9; ++i) {
        *texts[i] = q.value(2 + i).toString();
    }
    a.R04 = q.value(11).toLongLong();
    a.R05 = q.value(12).toLongLong();
    a.R06 = q.value(13).toLongLong();
    return a;
}

// A cache hit still reads the account again so the fields are current. A miss runs the full
// derivation, with as many rounds as the account stores, and on success remembers the password so
// later logins skip it.
std::optional<Account> Storage::Authenticate(const QString& nick, const QString& password) {
    if (VerifiedBefore(nick, password)) {
        return FindAccount(nick);
    }
    const auto c = ReadCredentials(nick);
    if (!c || DeriveHash(password, c->Salt, c->Iterations) != c->Hash) {
        return std::nullopt;
    }
    RememberVerified(nick, password);
    return c->Who;
}

// Two queries: the account by nick, then its hash, salt and count by id. The salt is decoded from
// hex back to bytes for DeriveHash.
std::optional<Credentials> Storage::ReadCredentials(const QString& nick) {
    const auto account = FindAccount(nick);
    if (!account) {
        return std::nullopt;
    }
    QSqlQuery q(db_);
    q.prepare("SELECT pw_hash, pw_salt, pw_iter FROM accounts WHERE id = ?");
    q.addBindValue(account->Id);
    if (!q.exec() || !q.next()) {
        return std::nullopt;
    }
    Credentials c;
    c.Who = *account;
    c.Hash = q.value(0).toString();
    c.Salt = QByteArray::fromHex(q.value(1).toString().toLatin1());
    c.Iterations = q.value(2).toInt();
    return c;
}

// Holds only an HMAC of the password under this object's random key, not the password. A nick that
// was never verified misses. A different password gives a different MAC and falls back to the full
// check.
bool Storage::VerifiedBefore(const QString& nick, const QString& password) const {
    const auto cached = verified_.constFind(Key(nick));
    return cached != verified_.constEnd() &&
           *cached == QMessageAuthenticationCode::hash(password.toUtf8(), cacheKey_,
                                                        QCryptographicHash::Sha256);
}

// Replaces any earlier entry for the same nick, so the cache holds one entry for each distinct
// nick verified.
void Storage::RememberVerified(const QString& nick, const QString& password) {
    verified_.insert(Key(nick), QMessageAuthenticationCode::hash(password.toUtf8(), cacheKey_,
                                                                 QCryptographicHash::Sha256));
}

qint64 Storage::AccountCount() {
    QSqlQuery q(db_);
    if (q.exec("SELECT COUNT(*) FROM accounts") && q.next()) {
        return q.value(0).toLongLong();
    }
    return -1;
}

// nullopt only when the account is missing. An account with no page row, or a failed query, yields
// 14 empty strings.
std::optional<QStringList> Storage::ReadPage(const QString& nick) {
    const auto account = FindAccount(nick);
    if (!account) {
        return std::nullopt;
    }
    QSqlQuery q(db_);
    q.prepare("SELECT t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14 FROM pages "
              "WHERE account_id = ?");
    q.addBindValue(account->Id);
    QStringList texts;
    const bool found = q.exec() && q.next();
    for (int i = 0; i < 14; ++i) {
        texts << (found ? q.value(i).toString() : QString());
    }
    return texts;
}

// Needs exactly 14 texts, bound as t1 to t14 in order. The upsert creates the row on first save
// and replaces all 14 fields afterwards.
bool Storage::SavePage(const QString& nick, const QStringList& texts) {
    const auto account = FindAccount(nick);
    if (!account || texts.size() != 14) {
        return false;
    }
    QSqlQuery q(db_);
    q.prepare(
        "INSERT INTO pages (account_id, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, "
        "t14) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (account_id) DO "
        "UPDATE SET t1 = excluded.t1, t2 = excluded.t2, t3 = excluded.t3, t4 = excluded.t4, "
        "t5 = excluded.t5, t6 = excluded.t6, t7 = excluded.t7, t8 = excluded.t8, "
        "t9 = excluded.t9, t10 = excluded.t10, t11 = excluded.t11, t12 = excluded.t12, "
        "t13 = excluded.t13, t14 = excluded.t14");
    q.addBindValue(account->Id);
    for (const QString& t : texts) {
        q.addBindValue(t);
    }
    return q.exec();
}

// nullopt when the account has no games row yet, or when the query fails.
std::optional<GameRecord> Storage::ReadGame(qint64 accountId) {
    QSqlQuery q(db_);
    q.prepare("SELECT kon, best, rating, ses, konl, score, r1, r2 FROM games WHERE account_id = ?");
    q.addBindValue(accountId);
    if (!q.exec() || !q.next()) {
        return std::nullopt;
    }
    GameRecord g;
    g.Kon = q.value(0).toLongLong();
    g.Best = q.value(1).toLongLong();
    g.Rating = q.value(2).toDouble();
    g.Sessions = q.value(3).toLongLong();
    g.KonL = q.value(4).toLongLong();
    g.Score = q.value(5).toLongLong();
    g.R1 = q.value(6).toLongLong();
    g.R2 = q.value(7).toString();
    return g;
}

bool Storage::SaveGame(qint64 accountId, const GameRecord& g) {
    QSqlQuery q(db_);
    q.prepare(
        "INSERT INTO games (account_id, kon, best, rating, ses, konl, score, r1, r2) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (account_id) DO UPDATE SET kon = excluded.kon, "
        "best = excluded.best, rating = excluded.rating, ses = excluded.ses, "
        "konl = excluded.konl, score = excluded.score, r1 = excluded.r1, r2 = excluded.r2");
    q.addBindValue(accountId);
    q.addBindValue(g.Kon);
    q.addBindValue(g.Best);
    q.addBindValue(g.Rating);
    q.addBindValue(g.Sessions);
    q.addBindValue(g.KonL);
    q.addBindValue(g.Score);
    q.addBindValue(g.R1);
    q.addBindValue(g.R2);
    return q.exec();
}

// One more than the number of players with at least one game and a strictly higher rating, so
// equal ratings share a place. For example, with ratings 90, 80 and 80, asking for 80 gives 2.
qint64 Storage::RatingPlace(double rating) {
    QSqlQuery q(db_);
    q.prepare("SELECT COUNT(*) FROM games WHERE kon > 0 AND rating > ?");
    q.addBindValue(rating);
    if (!q.exec() || !q.next()) {
        return -1;
    }
    return q.value(0).toLongLong() + 1;
}

// Only players with at least one game; equal ratings go to the older account (lower id).
QVector<RatingEntry> Storage::RatingTop(int n) {
    QSqlQuery q(db_);
    q.prepare(
        "SELECT a.nick, a.city, a.country1, a.country2, a.sex, g.rating FROM games g "
        "JOIN accounts a ON a.id = g.account_id WHERE g.kon > 0 "
        "ORDER BY g.rating DESC, a.id LIMIT ?");
    q.addBindValue(n);
    QVector<RatingEntry> list;
    if (q.exec()) {
        while (q.next()) {
            list.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toDouble()});
        }
    }
    return list;
}

namespace {

WorldRecord WorldFrom(QSqlQuery& q) {
    WorldRecord r;
    r.Id = q.value(0).toLongLong();
    r.Score = q.value(1).toLongLong();
    r.Nick = q.value(2).toString();
    r.Country = q.value(3).toString();
    r.City = q.value(4).toString();
    r.R07 = q.value(5).toString();
    r.R08 = q.value(6).toString();
    r.R09 = q.value(7).toString();
    r.R10 = q.value(8).toString();
    return r;
}

}  // namespace

// Place is simply the row position, 1 to n. Equal scores are ordered by id, so the earlier record
// ranks higher.
QVector<WorldRecord> Storage::WorldTop(qint64 gid, int n) {
    QSqlQuery q(db_);
    q.prepare("SELECT id, score, nick, country, city, r07, r08, r09, r10 FROM world "
              "WHERE gid = ? ORDER BY score DESC, id LIMIT ?");
    q.addBindValue(gid);
    q.addBindValue(n);
    QVector<WorldRecord> list;
    if (q.exec()) {
        while (q.next()) {
            WorldRecord r = WorldFrom(q);
            r.Place = list.size() + 1;
            list.push_back(r);
        }
    }
    return list;
}

qint64 Storage::WorldCount(qint64 gid) {
    QSqlQuery q(db_);
    q.prepare("SELECT COUNT(*) FROM world WHERE gid = ?");
    q.addBindValue(gid);
    if (!q.exec() || !q.next()) {
        return -1;
    }
    return q.value(0).toLongLong();
}

// Place comes from counting the records of the same gid ranked ahead: a higher score, or the same
// score with a lower id. This matches WorldTop's order. For example, scores 500, 400 (id 7) and
// 400 (id 9): the record with id 9 has 2 ahead and gets place 3.
QVector<WorldRecord> Storage::OwnRecords(qint64 gid, const QString& nick, const QString& city,
                                         int n) {
    QSqlQuery q(db_);
    q.prepare(
        "SELECT w.id, w.score, w.nick, w.country, w.city, w.r07, w.r08, w.r09, w.r10, "
        "(SELECT COUNT(*) FROM world o WHERE o.gid = w.gid AND (o.score > w.score OR "
        "(o.score = w.score AND o.id < w.id))) FROM world w "
        "WHERE w.gid = ? AND w.nick = ? AND w.city = ? ORDER BY w.score DESC, w.id LIMIT ?");
    q.addBindValue(gid);
    q.addBindValue(nick);
    q.addBindValue(city);
    q.addBindValue(n);
    QVector<WorldRecord> list;
    if (q.exec()) {
        while (q.next()) {
            WorldRecord r = WorldFrom(q);
            r.Place = q.value(9).toLongLong() + 1;
            list.push_back(r);
        }
    }
    return list;
}

// For the chat list the caller's score is ignored and set to the highest stored value plus one,
// which turns score into a running message number. On PostgreSQL a transaction-scoped advisory
// lock, released at commit or rollback, keeps two processes from taking the same number. The
// result is the place: the count of records with a score at least as high, itself included. For
// example, with 500, 400 and 400 stored, a new 400 gets place 4.
std::optional<qint64> Storage::AddWorldRecord(qint64 gid, WorldRecord r) {
    db_.transaction();
    if (gid == ChatGid) {
        if (postgres_) {
            // Processes sharing the database number messages one at a time.
            QSqlQuery lock(db_);
            lock.prepare("SELECT pg_advisory_xact_lock(?)");
            lock.addBindValue(qint64{ChatGid});
            if (!lock.exec()) {
                db_.rollback();
                return std::nullopt;
            }
            // Closes the lock query's result before the next statement on the same connection.
            lock.finish();
        }
        QSqlQuery newest(db_);
        newest.prepare("SELECT COALESCE(MAX(score), 0) FROM world WHERE gid = ?");
        newest.addBindValue(gid);
        if (!newest.exec() || !newest.next()) {
            db_.rollback();
            return std::nullopt;
        }
        r.Score = newest.value(0).toLongLong() + 1;
        newest.finish();
    }
    QSqlQuery q(db_);
    q.prepare("INSERT INTO world (gid, score, nick, country, city, r07, r08, r09, r10) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.addBindValue(gid);
    q.addBindValue(r.Score);
    for (const QString* t : {&r.Nick, &r.Country, &r.City, &r.R07, &r.R08, &r.R09, &r.R10}) {
        q.addBindValue(*t);
    }
    if (!q.exec()) {
        db_.rollback();
        return std::nullopt;
    }
    // Ties go to the earlier result, so the new one follows every equal score.
    QSqlQuery place(db_);
    place.prepare("SELECT COUNT(*) FROM world WHERE gid = ? AND score >= ?");
    place.addBindValue(gid);
    place.addBindValue(r.Score);
    if (!place.exec() || !place.next()) {
        db_.rollback();
        return std::nullopt;
    }
    const qint64 result = place.value(0).toLongLong();
    // A statement still open at commit keeps its read snapshot, and no
    // checkpoint can pass it: the log would only grow.
    place.finish();
    db_.commit();
    return result;
}

// A gid with no row, or a failed query, returns the default counters.
StatCounters Storage::ReadStats(qint64 gid) {
    StatCounters c;
    QSqlQuery q(db_);
    q.prepare("SELECT s1, s2, s3, s4, x1, x2, x3, x4, x5, x6, x7, x8, x9, x10, x11, x12 "
              "FROM stats WHERE gid = ?");
    q.addBindValue(gid);
    if (q.exec() && q.next()) {
        c.Stat1 = q.value(0).toLongLong();
        c.Stat2 = q.value(1).toLongLong();
        c.Stat3 = q.value(2).toLongLong();
        c.Stat4 = q.value(3).toString();
        for (int i = 1; i <= 12; ++i) {
            c.X[i] = q.value(3 + i).toLongLong();
        }
    }
    return c;
}

// First makes sure a row exists, with every counter at its column default of 0, then adds each
// delta. s4 is replaced only when likeNick is non-empty and is kept otherwise. Returns false if
// either statement fails.
bool Storage::AddStats(qint64 gid, const StatCounters& d, const QString& likeNick) {
    QSqlQuery ensure(db_);
    ensure.prepare("INSERT INTO stats (gid) VALUES (?) ON CONFLICT (gid) DO NOTHING");
    ensure.addBindValue(gid);
    if (!ensure.exec()) {
        return false;
    }
    QSqlQuery q(db_);
    q.prepare(
        "UPDATE stats SET s1 = s1 + ?, s2 = s2 + ?, s3 = s3 + ?, "
        "s4 = CASE WHEN ? THEN ? ELSE s4 END, x1 = x1 + ?, x2 = x2 + ?, x3 = x3 + ?, "
        "x4 = x4 + ?, x5 = x5 + ?, x6 = x6 + ?, x7 = x7 + ?, x8 = x8 + ?, x9 = x9 + ?, "
        "x10 = x10 + ?, x11 = x11 + ?, x12 = x12 + ? WHERE gid = ?");
    q.addBindValue(d.Stat1);
    q.addBindValue(d.Stat2);
    q.addBindValue(d.Stat3);
    q.addBindValue(!likeNick.isEmpty());
    q.addBindValue(likeNick);
    for (int i = 1; i <= 12; ++i) {
        q.addBindValue(d.X[i]);
    }
    q.addBindValue(gid);
    return q.exec();
}

// A missing row or failed query returns a default record.
SeatRecord Storage::ReadSeat(int table, int seat) {
    QSqlQuery q(db_);
    q.prepare("SELECT nick, score, kon, rating, country, city, sex, ip, reserved_from FROM seats "
              "WHERE tbl = ? AND seat = ?");
    q.addBindValue(table);
    q.addBindValue(seat);
    SeatRecord s;
    if (q.exec() && q.next()) {
        s.Nick = q.value(0).toString();
        s.Score = q.value(1).toLongLong();
        s.Kon = q.value(2).toLongLong();
        s.Rating = q.value(3).toLongLong();
        s.Country = q.value(4).toString();
        s.City = q.value(5).toString();
        s.Sex = q.value(6).toString();
        s.Ip = q.value(7).toString();
        s.ReservedFrom = q.value(8).toString();
    }
    return s;
}

// The result has one slot for each seat, at (table - 1) * SeatsPerTable + (seat - 1); table 2,
// seat 3 is at SeatsPerTable + 2. Rows outside the ranges are skipped, and seats without a row
// keep the default record. reserved_from is not read here.
QVector<SeatRecord> Storage::ReadSeats() {
    QVector<SeatRecord> seats(TableCount * SeatsPerTable);
    QSqlQuery q(db_);
    if (q.exec("SELECT tbl, seat, nick, score, kon, rating, country, city, sex, ip FROM seats")) {
        while (q.next()) {
            const int t = q.value(0).toInt();
            const int s = q.value(1).toInt();
            if (t < 1 || t > TableCount || s < 1 || s > SeatsPerTable) {
                continue;
            }
            SeatRecord& r = seats[(t - 1) * SeatsPerTable + (s - 1)];
            r.Nick = q.value(2).toString();
            r.Score = q.value(3).toLongLong();
            r.Kon = q.value(4).toLongLong();
            r.Rating = q.value(5).toLongLong();
            r.Country = q.value(6).toString();
            r.City = q.value(7).toString();
            r.Sex = q.value(8).toString();
            r.Ip = q.value(9).toString();
        }
    }
    return seats;
}

// An occupied record is stamped with the current time as reserved_at, which starts the
// seat-timeout clock, and keeps its origin address. A free one gets 0 and an empty origin. True
// only if exactly one row matched, so a seat number with no row fails.
bool Storage::WriteSeat(int table, int seat, const SeatRecord& r) {
    QSqlQuery q(db_);
    q.prepare("UPDATE seats SET nick = ?, score = ?, kon = ?, rating = ?, country = ?, city = ?, "
              "sex = ?, ip = ?, reserved_at = ?, reserved_from = ? WHERE tbl = ? AND seat = ?");
    q.addBindValue(r.Nick);
    q.addBindValue(r.Score);
    q.addBindValue(r.Kon);
    q.addBindValue(r.Rating);
    q.addBindValue(r.Country);
    q.addBindValue(r.City);
    q.addBindValue(r.Sex);
    q.addBindValue(r.Ip);
    // Free() decides which case applies; the stamp uses the clock of this process.
    q.addBindValue(r.Free() ? qint64{0} : QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(r.Free() ? QString() : r.ReservedFrom);
    q.addBindValue(table);
    q.addBindValue(seat);
    return q.exec() && q.numRowsAffected() == 1;
}

// Resets every occupied seat of the tables from firstTable to lastTable and returns how many
// changed, or -1 on failure. Seats of other tables are left as they are.
int Storage::FreeSeatsOf(int firstTable, int lastTable) {
    QSqlQuery q(db_);
    q.prepare("UPDATE seats SET nick = 'X', score = 0, kon = 0, rating = 0, country = 'X', "
              "city = 'X', sex = 'X', ip = 'X', reserved_at = 0 "
              "WHERE nick <> 'X' AND tbl >= ? AND tbl <= ?");
    q.addBindValue(firstTable);
    q.addBindValue(lastTable);
    if (!q.exec()) {
        return -1;
    }
    return q.numRowsAffected();
}

// The upsert creates the row the first time a table is reported and then changes only the flag.
bool Storage::SetTableBusy(int table, bool busy) {
    QSqlQuery q(db_);
    q.prepare("INSERT INTO table_busy (tbl, busy) VALUES (?, ?) "
              "ON CONFLICT (tbl) DO UPDATE SET busy = excluded.busy");
    q.addBindValue(table);
    q.addBindValue(busy ? 1 : 0);
    return q.exec();
}

// No row, or a failed query, reads as not busy.
bool Storage::TableBusy(int table) {
    QSqlQuery q(db_);
    q.prepare("SELECT busy FROM table_busy WHERE tbl = ?");
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() != 0;
}

// TRUNCATE also shrinks the log file to zero. The first result column is 0 only when the
// checkpoint ran to completion; it is non-zero when a reader or writer blocked it. PostgreSQL has
// nothing to do here and always reports success.
bool Storage::Checkpoint() {
    if (postgres_) {
        return true;
    }
    QSqlQuery q(db_);
    return q.exec("PRAGMA wal_checkpoint(TRUNCATE)") && q.next() && q.value(0).toInt() == 0;
}

// Writes a default record through WriteSeat, so it follows the same rules for reserved_at and one
// matching row.
bool Storage::ClearSeat(int table, int seat) {
    return WriteSeat(table, seat, SeatRecord{});
}

// Frees the seat only while it is still held by this nick, compared in lowercase. Returns false
// when someone else holds it or it is already free.
bool Storage::ClearSeatOf(int table, int seat, const QString& nick) {
    QSqlQuery q(db_);
    q.prepare("UPDATE seats SET nick = 'X', score = 0, kon = 0, rating = 0, country = 'X', "
              "city = 'X', sex = 'X', ip = 'X', reserved_at = 0, reserved_from = '' "
              "WHERE tbl = ? AND seat = ? AND lower(nick) = ?");
    q.addBindValue(table);
    q.addBindValue(seat);
    q.addBindValue(Key(nick));
    return q.exec() && q.numRowsAffected() == 1;
}

// Stores the token hash as Latin-1 text; the token itself is never passed in. Expiry is in
// milliseconds since the epoch.
bool Storage::CreateSession(qint64 accountId, const QByteArray& tokenHash, qint64 expiresAtMs) {
    // Only an insert: a delete on every login leaves PostgreSQL an index
    // full of dead rows to wade through. The sweep trims (DropExpiredSessions).
    QSqlQuery q(db_);
    q.prepare("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES (?, ?, ?)");
    q.addBindValue(QString::fromLatin1(tokenHash));
    q.addBindValue(accountId);
    q.addBindValue(expiresAtMs);
    return q.exec();
}

// A session counts only if its expiry is strictly after nowMs. The query is finished before
// FindAccount runs on the same connection.
std::optional<Account> Storage::SessionAccount(const QByteArray& tokenHash, qint64 nowMs) {
    QSqlQuery q(db_);
    q.prepare("SELECT a.nick FROM sessions s JOIN accounts a ON a.id = s.account_id "
              "WHERE s.token_hash = ? AND s.expires_at > ?");
    q.addBindValue(QString::fromLatin1(tokenHash));
    q.addBindValue(nowMs);
    if (!q.exec() || !q.next()) {
        return std::nullopt;
    }
    const QString nick = q.value(0).toString();
    q.finish();
    return FindAccount(nick);
}

// Changes the row only when the stored expiry is more than an hour short of the new one. For a new
// expiry T, a row expiring at T minus 30 minutes stays, and one at T minus 2 hours moves to T.
// Returns whether the statement ran, not whether a row changed.
bool Storage::ExtendSession(const QByteArray& tokenHash, qint64 expiresAtMs) {
    // Written at most once an hour a session: each write leaves PostgreSQL
    // a dead row.
    constexpr qint64 SlackMs = 60 * 60 * 1000;
    QSqlQuery q(db_);
    q.prepare("UPDATE sessions SET expires_at = ? WHERE token_hash = ? AND expires_at < ?");
    q.addBindValue(expiresAtMs);
    q.addBindValue(QString::fromLatin1(tokenHash));
    q.addBindValue(expiresAtMs - SlackMs);
    return q.exec();
}

// Deletes expired sessions first, then every session beyond the newest eight of each account,
// ranked by expiry. Returns the number removed, or -1 if the first delete fails; a failed trim
// only adds nothing to the count.
int Storage::DropExpiredSessions(qint64 nowMs) {
    QSqlQuery q(db_);
    q.prepare("DELETE FROM sessions WHERE expires_at < ?");
    q.addBindValue(nowMs);
    if (!q.exec()) {
        return -1;
    }
    int dropped = q.numRowsAffected();
    // Each account keeps its newest few.
    QSqlQuery trim(db_);
    trim.prepare("DELETE FROM sessions WHERE token_hash IN (SELECT token_hash FROM (SELECT "
                 "token_hash, ROW_NUMBER() OVER (PARTITION BY account_id ORDER BY expires_at DESC) "
                 "AS newest FROM sessions) ranked WHERE newest > ?)");
    trim.addBindValue(MaxSessionsPerAccount);
    if (trim.exec()) {
        dropped += trim.numRowsAffected();
    }
    return dropped;
}

// reserved_at 0 marks the seat as connected, so FreeStaleSeats no longer sees it. The nick must
// match exactly, letter case included.
bool Storage::MarkSeatConnected(int table, int seat, const QString& nick) {
    QSqlQuery q(db_);
    q.prepare("UPDATE seats SET reserved_at = 0 WHERE tbl = ? AND seat = ? AND nick = ?");
    q.addBindValue(table);
    q.addBindValue(seat);
    q.addBindValue(nick);
    return q.exec() && q.numRowsAffected() == 1;
}

// Works in two passes. First it collects the seats reserved before the cutoff and not yet
// connected. Then it frees each one only if the nick and reserved_at still match what was read, so
// a seat that connected (reserved_at 0) or was reserved again (a new stamp) meanwhile stays.
// Returns only the seats actually freed.
QVector<FreedSeat> Storage::FreeStaleSeats(qint64 reservedBeforeMs) {
    QVector<FreedSeat> freed;
    QSqlQuery stale(db_);
    stale.prepare("SELECT tbl, seat, nick, reserved_at FROM seats "
                  "WHERE nick <> 'X' AND reserved_at > 0 AND reserved_at < ?");
    stale.addBindValue(reservedBeforeMs);
    if (!stale.exec()) {
        return freed;
    }
    struct Row {
        FreedSeat Seat;
        qint64 ReservedAt;
    };
    QVector<Row> rows;
    while (stale.next()) {
        rows.push_back({{stale.value(0).toInt(), stale.value(1).toInt(), stale.value(2).toString()},
                        stale.value(3).toLongLong()});
    }
    // The select has been read to its end before any update runs on the same connection.
    for (const Row& row : rows) {
        // Only the reservation that was seen: a seat connected or taken again
        // since then stays as it is.
        QSqlQuery q(db_);
        q.prepare("UPDATE seats SET nick = 'X', score = 0, kon = 0, rating = 0, country = 'X', "
                  "city = 'X', sex = 'X', ip = 'X', reserved_at = 0 "
                  "WHERE tbl = ? AND seat = ? AND nick = ? AND reserved_at = ?");
        q.addBindValue(row.Seat.Table);
        q.addBindValue(row.Seat.Seat);
        q.addBindValue(row.Seat.Nick);
        q.addBindValue(row.ReservedAt);
        if (q.exec() && q.numRowsAffected() == 1) {
            freed.push_back(row.Seat);
        }
    }
    return freed;
}

// Looks up by lowercase key and returns the nick as it was first stored.
std::optional<TourRecord> Storage::ReadTour(const QString& nick) {
    QSqlQuery q(db_);
    q.prepare("SELECT nick, score, kon, rating FROM tour WHERE nick_key = ?");
    q.addBindValue(Key(nick));
    if (!q.exec() || !q.next()) {
        return std::nullopt;
    }
    TourRecord r;
    r.Nick = q.value(0).toString();
    r.Score = q.value(1).toLongLong();
    r.Kon = q.value(2).toLongLong();
    r.Rating = q.value(3).toLongLong();
    return r;
}

// Reads the old totals, adds the delta and one game, and writes them back with a newly computed
// rating. For example, 100 over 4 games plus 20 gives 120 over 5 and a rating of round(24 + 0.25)
// = 24. A result beyond the bounds is refused and the row stays as it was. The upsert keeps the
// stored nick of an existing row.
bool Storage::AddTourResult(const QString& nick, qint64 scoreDelta) {
    const auto old = ReadTour(nick);
    const qint64 score = (old ? old->Score : 0) + scoreDelta;
    const qint64 kon = (old ? old->Kon : 0) + 1;
    if (score > MaxTourScore || score < -MaxTourScore || kon > MaxTourGames) {
        return false;
    }
    QSqlQuery q(db_);
    q.prepare("INSERT INTO tour (nick_key, nick, score, kon, rating) VALUES (?, ?, ?, ?, ?) "
              "ON CONFLICT (nick_key) DO UPDATE SET score = excluded.score, kon = excluded.kon, "
              "rating = excluded.rating");
    q.addBindValue(Key(nick));
    q.addBindValue(nick);
    q.addBindValue(score);
    q.addBindValue(kon);
    q.addBindValue(TourRating(score, kon));
    return q.exec();
}

namespace {

// 'r' selects rating, 'k' selects kon, and any other letter selects score; this is spliced into
// the SQL, which can only ever receive these three fixed names.
QString TourColumn(char letter) {
    return letter == 'r' ? "rating" : letter == 'k' ? "kon" : "score";
}

}  // namespace

// The LEFT JOIN keeps tour players who have no account; they get an empty city and country and sex
// 'M'. Equal values go to the earlier entry (lower id).
QVector<TourRecord> Storage::TourTop(char letter, int n) {
    const QString column = TourColumn(letter);
    QSqlQuery q(db_);
    q.prepare("SELECT t.nick, t.score, t.kon, t.rating, COALESCE(a.city, ''), "
              "COALESCE(a.country2, ''), COALESCE(a.sex, 'M') FROM tour t "
              "LEFT JOIN accounts a ON a.nick_key = t.nick_key ORDER BY t." + column +
              " DESC, t.id LIMIT ?");
    q.addBindValue(n);
    QVector<TourRecord> list;
    if (q.exec()) {
        while (q.next()) {
            TourRecord r;
            r.Nick = q.value(0).toString();
            r.Score = q.value(1).toLongLong();
            r.Kon = q.value(2).toLongLong();
            r.Rating = q.value(3).toLongLong();
            r.City = q.value(4).toString();
            r.Country2 = q.value(5).toString();
            r.Sex = q.value(6).toString();
            list.push_back(r);
        }
    }
    return list;
}

// One more than the number of entries with a strictly higher value in the chosen column, so equal
// values share a place; -1 when the query fails.
qint64 Storage::TourPlace(char letter, qint64 value) {
    QSqlQuery q(db_);
    q.prepare("SELECT COUNT(*) FROM tour WHERE " + TourColumn(letter) + " > ?");
    q.addBindValue(value);
    if (!q.exec() || !q.next()) {
        return -1;
    }
    return q.value(0).toLongLong() + 1;
}

}  // namespace service
