// Password checks and account creation for the HTTP side. The slow key
// derivation runs on a small worker pool, so the event thread that answers
// reads and relays table moves never waits for it. Failed logins slow down
// and then lock their nick and their address for a while; an unknown nick
// costs the same derivation as a wrong password, so neither the answer nor
// its timing tells whether a nick exists. Account creation is paced per
// address.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "storage.h"

namespace service {

struct GuardLimits {
    int NickFreeFailures = 5;          // failures before a nick waits
    int AddressFreeFailures = 20;      // failures before an address waits
    int FirstLockMs = 1000;            // doubled by every further failure
    int MaxLockMs = 15 * 60 * 1000;
    int ForgetAfterMs = 60 * 60 * 1000;
    int CreateBurst = 10;              // accounts an address may open at once
    int CreateEveryMs = 60 * 1000;     // and then one more this often
    int MaxPendingHashes = 64;         // derivations queued in all
    int MaxPendingPerAddress = 4;
    int Workers = 0;                   // 0: one less than the cores, at least one
};

class AccountGuard : public QObject {
    Q_OBJECT
public:
    AccountGuard(Storage& storage, GuardLimits limits, QObject* parent = nullptr);
    ~AccountGuard() override;

    using Verified = std::function<void(std::optional<Account>)>;
    // `done` runs on this object's thread, possibly before Verify returns.
    void Verify(const QString& nick, const QString& password, const QString& client,
                Verified done);
    // 0 created, 1 nick taken, 2 failure or refused for pace.
    void Create(const Account& account, const QString& password, const QString& client,
                std::function<void(int)> done);

    bool Locked(const QString& nick, const QString& client);
    int Pending() const { return pending_; }

private:
    struct Failures {
        int Count = 0;
        qint64 LastMs = 0;
    };
    struct Bucket {
        double Tokens = 0;
        qint64 AtMs = 0;
    };
    bool LockedKey(const QString& key, int freeFailures);
    void Fail(const QString& nick, const QString& client);
    void Succeed(const QString& nick, const QString& client);
    bool Admit(const QString& client);
    void Release(const QString& client);
    void Prune();

    Storage& storage_;
    GuardLimits limits_;
    QThreadPool pool_;
    QElapsedTimer clock_;
    QHash<QString, Failures> failures_;
    QHash<QString, Bucket> creations_;
    QHash<QString, int> pendingPerAddress_;
    int pending_ = 0;
    QByteArray decoySalt_;
    qint64 lastPruneMs_ = 0;
};

}  // namespace service
