/*
 * Checks passwords and creates accounts, with pacing. Verify and Create first consult in-memory
 * counters on the guard's own thread, then run the slow derivation on pool_ and post the result
 * back to that thread through a queued call, where the pending counts are released and the outcome
 * is recorded. failures_ drives a lock that doubles with each further failure, creations_ holds a
 * token bucket per address, and pending_ with pendingPerAddress_ caps how many derivations are
 * queued. Each successful Admit is paired with a Release in the posted callback. Prune drops stale
 * entries at most every ten seconds.
 */
#include "account_guard.h"

#include <QPointer>
#include <QThread>
#include <algorithm>

namespace service {

namespace {

// Nicks are lower-cased, so failures for "Ann" and "ann" count together; the "n:" and "a:"
// prefixes keep nick and address keys apart in the one failures_ hash.
QString NickKey(const QString& nick) {
    return "n:" + nick.toLower();
}

QString AddressKey(const QString& client) {
    return "a:" + client;
}

bool SameText(const QString& a, const QString& b) {
    // Both are hex digests of one length; compared without an early exit.
    if (a.size() != b.size()) {
        return false;
    }
    // Each character pair's XOR is ORed in, so any differing character leaves a bit set; ushort
    // holds a whole UTF-16 unit.
    ushort diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= a[i].unicode() ^ b[i].unicode();
    }
    return diff == 0;
}

}  // namespace

AccountGuard::AccountGuard(Storage& storage, GuardLimits limits, QObject* parent)
    : QObject(parent), storage_(storage), limits_(limits), decoySalt_(Storage::NewSalt()) {
    // Workers of zero or below means one less than the ideal thread count, but at least one: 8
    // cores give 7 workers, 1 core gives 1.
    const int workers = limits_.Workers > 0 ? limits_.Workers
                                            : std::max(1, QThread::idealThreadCount() - 1);
    pool_.setMaxThreadCount(workers);
    clock_.start();
}

// Blocks until every queued derivation has finished, so no pool thread is still running when the
// members go away.
AccountGuard::~AccountGuard() {
    pool_.waitForDone();
}

bool AccountGuard::LockedKey(const QString& key, int freeFailures) {
    const auto it = failures_.constFind(key);
    if (it == failures_.constEnd() || it->Count < freeFailures) {
        return false;
    }
    // Example with freeFailures 5 and FirstLockMs 1000: Count 5 gives a 1 s lock, Count 7 gives 4
    // s, and the result is capped at MaxLockMs. Capping doublings at 20 keeps the shift in range.
    // The lock runs from the last failure.
    const int doublings = std::min(it->Count - freeFailures, 20);
    const qint64 lock = std::min<qint64>(qint64{limits_.FirstLockMs} << doublings, limits_.MaxLockMs);
    return clock_.elapsed() - it->LastMs < lock;
}

bool AccountGuard::Locked(const QString& nick, const QString& client) {
    return LockedKey(NickKey(nick), limits_.NickFreeFailures) ||
           LockedKey(AddressKey(client), limits_.AddressFreeFailures);
}

void AccountGuard::Fail(const QString& nick, const QString& client) {
    const qint64 now = clock_.elapsed();
    // Each failure counts against both the nick and the address.
    for (const QString& key : {NickKey(nick), AddressKey(client)}) {
        Failures& f = failures_[key];
        ++f.Count;
        f.LastMs = now;
    }
    Prune();
}

void AccountGuard::Succeed(const QString& nick, const QString& client) {
    // A success clears both counters entirely rather than decrementing them.
    failures_.remove(NickKey(nick));
    failures_.remove(AddressKey(client));
}

void AccountGuard::Prune() {
    const qint64 now = clock_.elapsed();
    // Prune is called only from Fail and does work at most once per 10 s of clock_ time.
    if (now - lastPruneMs_ < 10000) {
        return;
    }
    lastPruneMs_ = now;
    for (auto it = failures_.begin(); it != failures_.end();) {
        // Dropping an entry older than ForgetAfterMs also ends any lock it held.
        it = now - it->LastMs > limits_.ForgetAfterMs ? failures_.erase(it) : std::next(it);
    }
    for (auto it = creations_.begin(); it != creations_.end();) {
        // A bucket idle for CreateEveryMs × CreateBurst (10 minutes by default) would have
        // refilled fully anyway, so dropping it is the same as starting a fresh, full bucket.
        it = now - it->AtMs > qint64{limits_.CreateEveryMs} * limits_.CreateBurst
                 ? creations_.erase(it)
                 : std::next(it);
    }
}

bool AccountGuard::Admit(const QString& client) {
    // operator[] inserts a zero entry here; on refusal it is removed again, so refused addresses
    // leave nothing behind.
    int& mine = pendingPerAddress_[client];
    if (pending_ >= limits_.MaxPendingHashes || mine >= limits_.MaxPendingPerAddress) {
        if (mine == 0) {
            pendingPerAddress_.remove(client);
        }
        return false;
    }
    ++mine;
    ++pending_;
    return true;
}

// Counterpart of Admit; the address entry disappears once its count reaches zero.
void AccountGuard::Release(const QString& client) {
    --pending_;
    const auto it = pendingPerAddress_.find(client);
    if (it != pendingPerAddress_.end() && --*it <= 0) {
        pendingPerAddress_.erase(it);
    }
}

void AccountGuard::Verify(const QString& nick, const QString& password, const QString& client,
                          Verified done) {
    // A locked nick or address gets nullopt at once, with no derivation and no further failure
    // counted.
    if (Locked(nick, client)) {
        done(std::nullopt);
        return;
    }
    // A pair already remembered through RememberVerified skips the derivation; failures are
    // cleared only if the account is still found.
    if (storage_.VerifiedBefore(nick, password)) {
        const auto account = storage_.FindAccount(nick);
        if (account) {
            Succeed(nick, client);
        }
        done(account);
        return;
    }
    if (!Admit(client)) {
        done(std::nullopt);
        return;
    }
    // An unknown nick is checked against a decoy of the same cost.
    const auto credentials = storage_.ReadCredentials(nick);
    // For an unknown nick, credentials is empty, so the callback's check always fails and counts
    // as a failure.
    const QByteArray salt = credentials ? credentials->Salt : decoySalt_;
    const int iterations = credentials ? credentials->Iterations : Storage::NewIterations();
    // The QPointer lets the worker see whether the guard is gone and, if so, skip posting back.
    QPointer<AccountGuard> self(this);
    pool_.start([self, nick, password, client, salt, iterations, credentials,
                 done = std::move(done)]() mutable {
        const QString hash = Storage::DeriveHash(password, salt, iterations);
        if (!self) {
            return;
        }
        // The result is applied on the guard's thread, so failures_, the pending counts and
        // storage_ are touched only there, and done runs there too.
        QMetaObject::invokeMethod(
            self.data(),
            [self, nick, password, client, hash, credentials, done = std::move(done)] {
                self->Release(client);
                const bool ok = credentials && SameText(hash, credentials->Hash);
                if (!ok) {
                    self->Fail(nick, client);
                    done(std::nullopt);
                    return;
                }
                // Remembering the pair lets the next Verify with the same password take the fast
                // path.
                self->storage_.RememberVerified(nick, password);
                self->Succeed(nick, client);
                done(credentials->Who);
            },
            Qt::QueuedConnection);
    });
}

void AccountGuard::Create(const Account& account, const QString& password, const QString& client,
                          std::function<void(int)> done) {
    const qint64 now = clock_.elapsed();
    Bucket& b = creations_[AddressKey(client)];
    // A new bucket (both fields zero) starts full. Otherwise one token is regained per
    // CreateEveryMs, up to CreateBurst. Example: 30 s after a bucket held 2 tokens, with
    // CreateEveryMs 60000, it holds 2.5. max(1, …) avoids division by zero.
    if (b.AtMs == 0 && b.Tokens == 0) {
        b.Tokens = limits_.CreateBurst;
    } else {
        b.Tokens = std::min<double>(limits_.CreateBurst,
                                    b.Tokens + static_cast<double>(now - b.AtMs) /
                                                   std::max(1, limits_.CreateEveryMs));
    }
    b.AtMs = now;
    if (b.Tokens < 1) {
        done(2);
        return;
    }
    // The token is spent before the taken-nick check, so asking for a taken nick also counts
    // against the pace.
    b.Tokens -= 1;
    if (storage_.FindAccount(account.Nick)) {
        done(1);
        return;
    }
    if (!Admit(client)) {
        done(2);
        return;
    }
    const QByteArray salt = Storage::NewSalt();
    const int iterations = Storage::NewIterations();
    QPointer<AccountGuard> self(this);
    pool_.start([self, account, password, client, salt, iterations, done = std::move(done)]() mutable {
        const QString hash = Storage::DeriveHash(password, salt, iterations);
        if (!self) {
            return;
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, account, client, hash, salt, iterations, done = std::move(done)] {
                self->Release(client);
                // InsertAccount's result is passed to done unchanged.
                done(self->storage_.InsertAccount(account, hash, salt, iterations));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace service
