/*
 * Answers the game's HTTP requests on top of HttpFront. Handle routes each request by path either
 * to a form handler (accounts, world records, statistics, tournament seats) or to a file, a
 * generated text or the endless radio stream. Form handlers read the POSTed body as a Form, check
 * every field's range and characters before Storage is touched, and return the "$"-cut text the
 * game reads; a null answer becomes a 400. Writes that belong to one account need the session
 * cookie made at login: OpenSession stores only the token's hash, and SessionOf looks it up and
 * extends it. Login also grants the client's address a photo upload window, which PublishPhoto
 * checks when the page is saved.
 */
#include "http_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "identity/identity.h"
#include "online/service_codec.h"
#include "settings/service_address.h"

namespace service {

namespace {

// Given to Form::Parse as its value limit for every POSTed body; a body that fails to parse is
// answered 400 by Handle.
constexpr int MaxValue = 512;
// How long, by the steady clock_, a list's top-ten answer is reused before Storage is asked again;
// a new record drops that list's entry at once.
constexpr qint64 ListCacheMs = 1000;
// The chat board's list id, one of the four WorldLists.
constexpr qint64 ChatGid = identity::ChatListId;
// The game id as decimal text, appended to tournament field names such as readrating and top10s.
const QString Gid = QString::number(servicecodec::GameId);
// Prefix of the game's own account field names; K joins it to a name and gives Latin-1 bytes, so
// K("kon") is Key followed by kon.
const QString Key = QString::fromLatin1(servicecodec::GameKey.data(),
                                        static_cast<int>(servicecodec::GameKey.size()));

QByteArray K(const QString& name) {
    return (Key + name).toLatin1();
}

// The characters allowed in nicks, passwords, e-mail addresses and Latin city names: ASCII
// letters, digits and the eight marks in the string.
bool IsLatinMark(QChar c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QStringLiteral("!(),-.@_").contains(c);
}

// Russian letters: U+0410 to U+044F covers the capital and small alphabet, and the two letters
// with diaeresis lie outside that range, so they are tested apart.
bool IsCyrillic(QChar c) {
    return (c.unicode() >= 0x0410 && c.unicode() <= 0x044F) || c.unicode() == 0x0401 ||
           c.unicode() == 0x0451;
}

// Length counts UTF-16 units and both bounds are inclusive, so an empty string passes only when
// min is 0, as for Country1. Each character must be a Latin mark, or Cyrillic when cyrillic is
// set.
bool NameOk(const QString& s, int min, int max, bool cyrillic) {
    if (s.size() < min || s.size() > max) {
        return false;
    }
    for (QChar c : s) {
        if (!IsLatinMark(c) && !(cyrillic && IsCyrillic(c))) {
            return false;
        }
    }
    return true;
}

// Free text of a record: printable, at most `max` characters.
bool TextOk(const QString& s, int max) {
    // Only control characters below 0x20 are refused; an empty string passes, so callers that need
    // a value test isEmpty themselves.
    if (s.size() > max) {
        return false;
    }
    for (QChar c : s) {
        if (c.unicode() < 0x20) {
            return false;
        }
    }
    return true;
}

// Trims blanks, parses base 10 and keeps the value only within -limit..limit. With limit 100, " 42
// " gives 42, while "101", "4x" and an empty or absent field give nullopt.
std::optional<qint64> Integer(const QString& s, qint64 limit) {
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    if (!ok || v < -limit || v > limit) {
        return std::nullopt;
    }
    return v;
}

// One token of a "$" record: the characters that cut records and tokens
// cannot appear inside it.
QString Tok(QString s) {
    // Each cutting character becomes '_' in place, so the length stays the same: "New York"
    // becomes "New_York", and "a$b*c" becomes "a_b_c".
    for (QChar& c : s) {
        if (c == ' ' || c == '$' || c == '*' || c == '~' || c.unicode() < 0x20) {
            c = '_';
        }
    }
    return s;
}

// Answers that the game refuses when they contain "no" anywhere: inside
// data the "o" becomes the Cyrillic letter that looks the same.
QString WithoutNo(QString s) {
    // The match is case-sensitive and covers every occurrence: "Snow" becomes "Sn", Cyrillic o,
    // "w", while "NO" is left as it is. Apply it after Tok, over the whole answer.
    return s.replace(QStringLiteral("no"), QString("n") + QChar(0x043E));
}

// First undoes WithoutNo, so a page is kept with plain "no". Then it turns '$', '~' and control
// characters into spaces, since a page answer joins its fields with '~' and closes them with '$'.
// It is used both when a page is saved and when it is read.
QString PageField(QString s) {
    s.replace(QString("n") + QChar(0x043E), QStringLiteral("no"));
    for (QChar& c : s) {
        if (c == '$' || c == '~' || c.unicode() < 0x20) {
            c = ' ';
        }
    }
    return s;
}

QString Real(double x) {
    return QString::fromStdString(servicecodec::FormatReal(x));
}

// The refusal body for bad input. Handle sends it with status 200, unlike a null answer, which
// becomes a 400.
const QByteArray Bad = "error";

// The largest count or score a game record may hold, and the largest
// rating either way: far beyond any real play, small enough for every sum.
constexpr qint64 MaxCount = 100000000;
constexpr double MaxRating = 1000000;

// How long after a login its address may upload the player's photo.
constexpr qint64 PhotoGrantSeconds = 30 * 60;
// A session lives this long after its last use; the cookie, which the game
// keeps only while it runs, at most a week.
constexpr qint64 SessionIdleMs = 24LL * 60 * 60 * 1000;
constexpr int SessionCookieSeconds = 7 * 24 * 60 * 60;
// 32 random bytes: 256 bits, far beyond guessing.
constexpr int SessionTokenBytes = 32;

// Storage receives only this SHA-256 digest of a session token, as 64 lowercase hex digits, and
// never the token itself.
QByteArray TokenHash(const QByteArray& token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

// The session token of a Cookie header: 64 hexadecimal digits, or empty.
QByteArray SessionToken(const QByteArray& cookies) {
    // Items are cut at ';' and trimmed. An item with no '=' or with nothing before it is skipped.
    // The first item named SessionCookie whose value is exactly 64 lowercase hex digits wins.
    // Uppercase hex is refused, and toHex writes only lowercase.
    for (const QByteArray& part : cookies.split(';')) {
        const QByteArray item = part.trimmed();
        const qsizetype eq = item.indexOf('=');
        if (eq <= 0 || item.left(eq).trimmed() != SessionCookie) {
            continue;
        }
        const QByteArray value = item.mid(eq + 1).trimmed();
        if (value.size() != 2 * SessionTokenBytes) {
            continue;
        }
        bool hex = true;
        for (char c : value) {
            hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
        }
        if (hex) {
            return value;
        }
    }
    return {};
}

// The refusal of a write that needs the account's session: the game reads
// "no" as refused.
const QByteArray NotYours = "no";

// A world record's score either way.
constexpr qint64 MaxRecordScore = 10000000;

// The lists the game reads and writes: its own, its Android edition's, the
// account cycles, and the chat board. Nothing else is kept, so no request
// can open new lists (or new entries of the read cache).
const QSet<qint64> WorldLists{servicecodec::GameId, servicecodec::GameId + 100,
                              servicecodec::GameId + 300, ChatGid};

// What one session report may add to each counter: rounds of a session,
// one finished cycle, points won and lost against the computer, LAN rounds,
// one online game; the last six are not fed by the game.
constexpr qint64 SessionLimits[13] = {0, 1000, 1, 10000, 10000, 1000, 1, 0, 0, 0, 0, 0, 0};
// No counter grows beyond this.
constexpr qint64 MaxCounter = 1000000000000LL;

// The pattern takes an optional minus, 1 to 12 integer digits, and optionally '.' or ',' with 1 to
// 20 fraction digits, so "1,5" passes and "+1" or "1e3" fail. "2000000" fits the pattern but is
// refused by the MaxRating bound.
std::optional<double> Rating(const QString& text) {
    static const QRegularExpression realPattern("^-?[0-9]{1,12}([.,][0-9]{1,20})?$");
    if (!realPattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    const double v = servicecodec::ParseReal(text.toStdString());
    if (!std::isfinite(v) || std::fabs(v) > MaxRating) {
        return std::nullopt;
    }
    return v;
}

// The game compares a seat's address only with its own, to keep two players
// behind one address from one table, and shows it nowhere. So a seat's
// address is told only to a player who has that address; everyone else
// reads the "unknown" mark.
QString SeatIp(const QString& stored, const QString& client) {
    // An empty stored address never matches, even for an empty client.
    return !stored.isEmpty() && stored == client ? Tok(stored) : QString("X");
}

// The station identifier of the service's own test stream.
constexpr char TestStationId[] = "MRVTEST";
// StartRadio's pacing: 32000 bytes is two seconds of the 16 000 byte-per-second loop, and 4000
// bytes every 250 ms keeps that rate.
constexpr qsizetype RadioBurstBytes = 32000;
constexpr qsizetype RadioTickBytes = 4000;
constexpr int RadioTickMs = 250;
// Compared with the socket's unsent bytes before each tick; above it, that tick is skipped rather
// than queued.
constexpr qint64 RadioMaxAheadBytes = 64 * 1024;

// The only files of the download folder that are offered.
const QStringList DownloadNames{"QulCards06A.dll", "QulCards06B.dll", "QulCards06C.dll",
                                "QulBackG03.dll",  "QulCalendar01.dll", "QulRadio.rad",
                                "QulRadio02.dll",  "QulCVoice3.dll",  "QulCGraph1.dll"};

}  // namespace

// The front's handler and logger lambdas capture this and call back into Handle and Log; the
// limits for every connection come from options.Limits.
HttpService::HttpService(const ServiceOptions& options, Storage& storage, QObject* parent)
    : QObject(parent),
      options_(options),
      storage_(storage),
      front_(options.Limits),
      guard_(storage, options.Guard) {
    // Until SetTableState is called, serverinforead reports the tables closed ("N") and no table
    // counts as busy for seat changes.
    tablesOpen_ = [] { return false; };
    tableBusy_ = [](int) { return false; };
    clock_.start();
    front_.SetTrustedProxies(options_.TrustedProxies);
    front_.SetHandler([this](const HttpRequest& request, HttpReply reply) {
        Handle(request, std::move(reply));
    });
    // One line per answer: client, method, path, status, and the byte count, or "stream" when
    // bytes is negative, then the time with two decimals. An empty method or path prints as "-".
    front_.SetLogger([this](const HttpRequest& r, int status, qint64 bytes, double ms) {
        Log(QString("%1 %2 %3 %4 %5 %6 ms")
                .arg(r.Client, r.Method.isEmpty() ? QString("-") : QString::fromLatin1(r.Method),
                     r.Path.isEmpty() ? QString("-") : r.Path)
                .arg(status)
                .arg(bytes < 0 ? QString("stream") : QString("%1 bytes").arg(bytes))
                .arg(ms, 0, 'f', 2));
    });
}

void HttpService::SetTableState(TablesOpen open, TableBusy busy) {
    tablesOpen_ = std::move(open);
    tableBusy_ = std::move(busy);
}

quint16 HttpService::Listen() {
    return front_.Listen(QHostAddress(options_.ListenAddress), options_.Port);
}

// Quiet drops every line; otherwise it writes a local ISO timestamp with milliseconds and the
// line, as UTF-8, to stderr in one fwrite.
void HttpService::Log(const QString& line) const {
    if (options_.Quiet) {
        return;
    }
    const QByteArray text =
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + " " + line + "\n").toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
}

// The action is chosen by which fields are present, tested in this order, and the first match
// wins: a form with K("best"), pw and K("kon") skips the record read and reaches the record save.
// Every branch ends by calling answer, directly or from guard_'s callback, and the null answer at
// the end becomes a 400 in Handle.
void HttpService::Accounts(const Form& f, const QString& client, const QByteArray& cookies,
                           Answer answer) {
    // Login: on success it grants the photo window, opens a session and answers twelve profile
    // tokens joined by spaces inside "$...$", with the Set-Cookie line as extra headers.
    if (f.Has("label0")) {
        guard_.Verify(f.Text("nick"), f.Text("pw"), client,
                      [this, answer, client](const std::optional<Account>& a) {
            if (!a) {
                answer("no");
                return;
            }
            GrantPhoto(a->Nick, client);
            // Empty when Storage refuses the session; the login still answers, only without a
            // cookie.
            const QByteArray session = OpenSession(*a);
            const QStringList t{a->City, a->Country1, a->Country2, a->Sex, a->EMail, a->DateR,
                                a->R01,  a->R02,      a->R03,      QString::number(a->R04),
                                QString::number(a->R05), QString::number(a->R06)};
            QStringList tokens;
            for (const QString& s : t) {
                tokens << Tok(s);
            }
            answer(ToAnswer(WithoutNo("$" + tokens.join(' ') + "$")), session);
        });
        return;
    }
    if (f.Has("label1")) {
        // The number of accounts, as "$N#".
        answer(ToAnswer("$" + QString::number(storage_.AccountCount()) + "#"));
        return;
    }
    if (f.Has("labelinforead")) {
        // An unknown nick yields no page and the answer "no"; fields come back joined by '~'.
        const auto page = storage_.ReadPage(f.Text("nick"));
        if (!page) {
            answer("no");
            return;
        }
        QStringList tokens;
        for (const QString& s : *page) {
            tokens << PageField(s);
        }
        answer(ToAnswer(WithoutNo("$" + tokens.join('~') + "$")));
        return;
    }
    if (f.Has("labelinfosave")) {
        // Field names and their length limits pair by index; both arrays have 14 entries, matching
        // the loop bound.
        static const char* names[] = {"namei",    "name2",    "about",   "telephone", "emailo",
                                      "website",  "skype",    "ok",      "vk",        "telegram",
                                      "facebook", "twitter",  "instagramm", "youtube"};
        static const int limits[] = {20, 20, 50, 20, 50, 50, 50, 50, 50, 50, 60, 50, 50, 50};
        QStringList texts;
        for (int i = 0; i < 14; ++i) {
            // PageField runs before TextOk, so '$', '~' and control characters are turned into
            // spaces rather than refused; TextOk then refuses only lengths over the limit.
            const QString t = PageField(f.Text(names[i]));
            if (!TextOk(t, limits[i])) {
                answer(Bad);
                return;
            }
            texts << t;
        }
        // Only the account's own session writes its page, and only then is
        // the photo its player uploaded put up.
        const QString nick = f.Text("nick");
        // Every field is checked before the session lookup, so a bad page is refused with "error"
        // even without a session.
        if (!SessionHolds(cookies, nick)) {
            answer(NotYours);
            return;
        }
        if (!storage_.SavePage(nick, texts)) {
            answer(Bad);
            return;
        }
        // The page save answers "ok" whether or not a staged photo was put up.
        PublishPhoto(nick, client);
        answer("ok");
        return;
    }
    // Reading the player's game record: K("best") and pw are present without K("kon"); the
    // password is checked before Storage is read.
    if (f.Has(K("best")) && f.Has("pw") && !f.Has(K("kon"))) {
        guard_.Verify(f.Text("nick"), f.Text("pw"), client,
                      [this, answer](const std::optional<Account>& a) {
            if (!a) {
                answer("no");
                return;
            }
            // An account without a stored record is answered with the fields of a default
            // GameRecord.
            const GameRecord g = storage_.ReadGame(a->Id).value_or(GameRecord{});
            answer(ToAnswer(QString("$%1 %2 %3 %4 %5 %6 %7 %8$")
                                .arg(g.Kon)
                                .arg(g.Best)
                                .arg(Real(g.Rating))
                                .arg(g.Sessions)
                                .arg(g.KonL)
                                .arg(g.Score)
                                .arg(g.R1)
                                .arg(Tok(g.R2))));
        });
        return;
    }
    if (f.Has(K("kon")) && f.Has("nick")) {
        // The record is checked before the password, so a bad record costs
        // no key derivation.
        GameRecord g;
        const auto kon = Integer(f.Text(K("kon")), MaxCount);
        const auto best = Integer(f.Text(K("best")), MaxCount);
        const auto ses = Integer(f.Text(K("ses")), MaxCount);
        const auto konl = Integer(f.Text(K("konl")), MaxCount);
        const auto score = Integer(f.Text(K("score")), MaxCount);
        const auto r1 = Integer(f.Text(K("R1")), MaxCount);
        const QString rating = f.Text(K("rating"));
        const QString r2 = f.Text(K("R2"));
        const auto ratingValue = Rating(rating);
        // Kon, KonL and Sessions must not be negative, while Best, Score and R1 may be negative
        // within MaxCount. R2 must be non-empty and at most 20 characters.
        if (!kon || !best || !ses || !konl || !score || !r1 || *kon < 0 || *konl < 0 ||
            *ses < 0 || !ratingValue || !TextOk(r2, 20) || r2.isEmpty()) {
            answer(Bad);
            return;
        }
        g.Kon = *kon;
        g.Best = *best;
        g.Sessions = *ses;
        g.KonL = *konl;
        g.Score = *score;
        g.R1 = *r1;
        g.Rating = *ratingValue;
        g.R2 = r2;
        guard_.Verify(f.Text("nick"), f.Text("pw"), client,
                      [this, answer, g](const std::optional<Account>& a) {
            if (!a) {
                answer("no");
                return;
            }
            answer(storage_.SaveGame(a->Id, g) ? "ok" : Bad);
        });
        return;
    }
    // A form holding K("rating") and nothing else asks the place a rating would take, answered as
    // "$N#".
    if (f.HasOnly({K("rating").constData()})) {
        const auto rating = Rating(f.Text(K("rating")));
        if (!rating) {
            answer(Bad);
            return;
        }
        answer(ToAnswer("$" + QString::number(storage_.RatingPlace(*rating)) + "#"));
        return;
    }
    // A form holding K("kon") alone asks for the top ten by rating; each entry is "$place nick
    // city country1 country2 sex rating*".
    if (f.HasOnly({K("kon").constData()})) {
        QString text;
        int place = 0;
        for (const RatingEntry& e : storage_.RatingTop(10)) {
            text += QString("$%1 %2 %3 %4 %5 %6 %7*")
                        .arg(++place)
                        .arg(Tok(e.Nick), Tok(e.City), Tok(e.Country1), Tok(e.Country2),
                             Tok(e.Sex), Real(e.Rating));
        }
        answer(ToAnswer(text));
        return;
    }
    // Registration. Nick has 2 to 12 Latin marks, password 4 to 12, city 2 to 15 and may be
    // Cyrillic, Country1 up to 20 and may be empty. Country2 looks like "3-045", Sex is any one
    // character, and R04 to R06 are integers within a billion either way.
    if (f.Has("email") && f.Has("pw") && f.Has("nick")) {
        Account a;
        a.Nick = f.Text("nick");
        a.City = f.Text("city");
        a.Country1 = f.Text("country1");
        a.Country2 = f.Text("country2");
        a.Sex = f.Text("sex");
        a.EMail = f.Text("email");
        a.DateR = f.Text("dater");
        a.R01 = f.Text("R01");
        a.R02 = f.Text("R02");
        a.R03 = f.Text("R03");
        const QString pw = f.Text("pw");
        const auto r04 = Integer(f.Text("R04"), 1000000000);
        const auto r05 = Integer(f.Text("R05"), 1000000000);
        const auto r06 = Integer(f.Text("R06"), 1000000000);
        static const QRegularExpression country2("^[1-6]-[0-9]{3}$");
        // The first '@': at < 1 refuses a missing sign (-1) or a leading one, and at >= size - 1
        // refuses a trailing one. For "a@b", at is 1 and size is 3, so it passes.
        const int at = a.EMail.indexOf('@');
        if (!NameOk(a.Nick, 2, 12, false) || !NameOk(pw, 4, 12, false) ||
            !NameOk(a.City, 2, 15, true) || !NameOk(a.Country1, 0, 20, false) ||
            !country2.match(a.Country2).hasMatch() || a.Sex.size() != 1 ||
            !NameOk(a.EMail, 3, 30, false) || at < 1 || at >= a.EMail.size() - 1 ||
            !TextOk(a.DateR, 10) || !TextOk(a.R01, 20) || !TextOk(a.R02, 20) ||
            !TextOk(a.R03, 20) || !r04 || !r05 || !r06) {
            answer(Bad);
            return;
        }
        a.R04 = *r04;
        a.R05 = *r05;
        a.R06 = *r06;
        guard_.Create(a, pw, client, [answer](int result) {
            answer(result == 0 ? QByteArray("ok") : result == 1 ? QByteArray("is") : Bad);
        });
        return;
    }
    // No branch matched: the null answer makes Handle send 400.
    answer({});
}

// A null return makes Handle send 400, while Bad is sent with 200. The branches are the count of a
// list, its top ten, a player's own records, and a new record.
QByteArray HttpService::WorldRecords(const Form& f, const QByteArray& cookies) {
    // Each record is ten space-cut fields between '$' and '*'; text fields go through Tok so they
    // cannot cut the answer.
    const auto listAnswer = [](const QVector<WorldRecord>& list) {
        QString answer;
        for (const WorldRecord& r : list) {
            answer += QString("$%1 %2 %3 %4 %5 %6 %7 %8 %9 %10*")
                          .arg(r.Place)
                          .arg(r.Id)
                          .arg(r.Score)
                          .arg(Tok(r.Nick), Tok(r.Country), Tok(r.City), Tok(r.R07), Tok(r.R08),
                               Tok(r.R09), Tok(r.R10));
        }
        return ToAnswer(answer);
    };
    // Asking for a count with an id outside WorldLists answers "error", while an unknown gid in
    // the other forms answers null, which becomes a 400.
    if (f.HasOnly({"rgid"})) {
        const auto gid = Integer(f.Text("rgid"), 1000000);
        if (!gid || !WorldLists.contains(*gid)) {
            return Bad;
        }
        return ToAnswer("$" + QString::number(storage_.WorldCount(*gid)) + "#");
    }
    const auto gid = Integer(f.Text("gid"), 1000000);
    if (!gid || !WorldLists.contains(*gid)) {
        return {};
    }
    // Only WorldLists ids reach the cache, so it holds at most four entries. An answer stored at
    // 5000 ms is reused for a request at 5999 ms and rebuilt at 6000 ms.
    if (f.HasOnly({"gid"})) {
        const qint64 now = clock_.elapsed();
        const auto cached = worldCache_.constFind(*gid);
        if (cached != worldCache_.constEnd() && now - cached->At < ListCacheMs) {
            return cached->Answer;
        }
        const QByteArray answer = listAnswer(storage_.WorldTop(*gid, 10));
        worldCache_.insert(*gid, {answer, now});
        return answer;
    }
    // Reading a player's own records needs no session.
    if (f.HasOnly({"gid", "nick", "city"})) {
        return listAnswer(storage_.OwnRecords(*gid, f.Text("nick"), f.Text("city"), 10));
    }
    if (f.Has("score") && f.Has("nick") && f.Has("R10")) {
        WorldRecord r;
        r.Nick = f.Text("nick");
        r.City = f.Text("city");
        r.Country = f.Text("country");
        r.R07 = f.Text("R7");
        r.R08 = f.Text("R8");
        r.R09 = f.Text("R9");
        r.R10 = f.Text("R10");
        // R10 is checked after the cut, so a 101-character value ending in '*' passes TextOk.
        if (r.R10.endsWith('*')) {
            r.R10.chop(1);
        }
        const auto score = Integer(f.Text("score"), MaxRecordScore);
        // The nick takes only TextOk, not NameOk, so passport names with spaces are kept; "#"
        // alone is refused.
        if (!score || r.Nick.isEmpty() || r.Nick == "#" || !TextOk(r.Nick, 20) ||
            !TextOk(r.City, 30) || !TextOk(r.Country, 20) || !TextOk(r.R07, 4) ||
            !TextOk(r.R08, 10) || !TextOk(r.R09, 60) || !TextOk(r.R10, 100)) {
            return Bad;
        }
        r.Score = *score;
        // The account list takes results of accounts only, each from its own
        // session; on the other lists a name that is an account's is that
        // account's, and the rest are passport names anyone may use.
        if (*gid == servicecodec::GameId + 300 || storage_.FindAccount(r.Nick)) {
            if (!SessionHolds(cookies, r.Nick)) {
                return NotYours;
            }
        }
        const auto place = storage_.AddWorldRecord(*gid, r);
        // The list's cached top ten is dropped whatever AddWorldRecord returned, so the next read
        // goes to Storage.
        worldCache_.remove(*gid);
        return place ? ToAnswer("$" + QString::number(*place) + "#") : Bad;
    }
    return {};
}

// Only the game's own id is served. A gid-only form reads the counters; otherwise one kind of
// increment is taken, tested in the order stat1, stat3, R1, and added only if no counter would
// pass MaxCounter.
QByteArray HttpService::Statistics(const Form& f) {
    const auto gid = Integer(f.Text("gid"), 1000000);
    if (!gid || *gid != servicecodec::GameId) {
        return {};
    }
    const QByteArray done = "$ ok#";
    const QByteArray refused = "$ er#";
    if (f.HasOnly({"gid"})) {
        const StatCounters c = storage_.ReadStats(*gid);
        // Stat1 to Stat3, the Stat4 token and X[1] to X[12], then the fixed " 0 -*" that closes
        // the record.
        QString answer = QString("$%1 %2 %3 %4").arg(c.Stat1).arg(c.Stat2).arg(c.Stat3).arg(Tok(c.Stat4));
        for (int i = 1; i <= 12; ++i) {
            answer += " " + QString::number(c.X[i]);
        }
        return ToAnswer(answer + " 0 -*");
    }
    StatCounters d;
    QString likeNick;
    if (f.Has("stat1")) {
        // Each of stat1 and stat2 must be 0 or 1: the limit is 1 and negatives are refused.
        const auto s1 = Integer(f.Text("stat1"), 1);
        const auto s2 = Integer(f.Text("stat2"), 1);
        if (!s1 || !s2 || *s1 < 0 || *s2 < 0) {
            return refused;
        }
        d.Stat1 = *s1;
        d.Stat2 = *s2;
    } else if (f.Has("stat3")) {
        // stat3 is 0 or 1, and stat4, a non-empty name of up to 12 characters, is handed to
        // AddStats.
        const auto s3 = Integer(f.Text("stat3"), 1);
        likeNick = f.Text("stat4");
        if (!s3 || *s3 < 0 || likeNick.isEmpty() || !TextOk(likeNick, 12)) {
            return refused;
        }
        d.Stat3 = *s3;
    } else if (f.Has("R1")) {
        // All twelve fields R1 to R12 must be present, each between 0 and SessionLimits[i]. A
        // limit of 0 admits only "0", so R7 to R12 must be zero, and R2 = 2 is refused because its
        // limit is 1. SessionLimits[0] is never read.
        for (int i = 1; i <= 12; ++i) {
            const auto r = Integer(f.Text(QByteArray("R" + QByteArray::number(i)).constData()),
                                   SessionLimits[i]);
            if (!r || *r < 0) {
                return refused;
            }
            d.X[i] = *r;
        }
    } else {
        return {};
    }
    // The check reads the current counters and compares each sum: with Stat1 already at
    // MaxCounter, an increment of 1 answers "$ er#".
    const StatCounters now = storage_.ReadStats(*gid);
    bool fits = now.Stat1 + d.Stat1 <= MaxCounter && now.Stat2 + d.Stat2 <= MaxCounter &&
                now.Stat3 + d.Stat3 <= MaxCounter;
    for (int i = 1; i <= 12; ++i) {
        fits = fits && now.X[i] + d.X[i] <= MaxCounter;
    }
    if (!fits) {
        return refused;
    }
    return storage_.AddStats(*gid, d, likeNick) ? done : refused;
}

// The action is chosen by field names: readtable310, serverinforead, the per-seat client3on and
// readclient fields, readrating, and the top10 and place fields, in that order.
QByteArray HttpService::Tournament(const Form& f, const QString& client,
                                   const QByteArray& cookies) {
    const QByteArray gidName = Gid.toLatin1();
    if (f.Has("readtable310")) {
        const QVector<SeatRecord> seats = storage_.ReadSeats();
        QString answer;
        // Tables are listed from TableCount down to 1. A table in OtherTables gives its own host
        // and base port; any other uses TableHost and TableBasePort, and the port adds the table
        // number, so base 5000 and table 3 give 5003. The seat indexing expects ReadSeats to
        // return TableCount × SeatsPerTable records, table by table.
        for (int t = TableCount; t >= 1; --t) {
            const auto other = options_.OtherTables.constFind(t);
            const bool here = other == options_.OtherTables.constEnd();
            answer += QString("$%1 %2 %3 X 0 X")
                          .arg(t)
                          .arg(Tok(here ? options_.TableHost : other->first))
                          .arg((here ? options_.TableBasePort : other->second) + t);
            for (int s = 1; s <= SeatsPerTable; ++s) {
                const SeatRecord& r = seats[(t - 1) * SeatsPerTable + (s - 1)];
                answer += QString(" %1 %2 %3 %4 %5 %6 %7 %8")
                              .arg(Tok(r.Nick))
                              .arg(r.Score)
                              .arg(r.Kon)
                              .arg(r.Rating)
                              .arg(Tok(r.Country), Tok(r.City), Tok(r.Sex),
                                   SeatIp(r.Ip, client));
            }
            answer += "*";
        }
        return ToAnswer(answer);
    }
    if (f.Has("serverinforead")) {
        return ToAnswer(QString("$%1 %2$").arg(tablesOpen_() ? "Y" : "N",
                                               Tok(options_.ServerMessage)));
    }
    // Parsed once for every seat field; a missing or bad num leaves it empty, and the branches
    // below refuse that.
    const auto table = Integer(f.Text("num"), 1000);
    // The first seat number whose client3on or readclient field is present decides; later seat
    // fields are ignored.
    for (int s = 1; s <= SeatsPerTable; ++s) {
        const QByteArray n = QByteArray::number(s);
        if (f.Has(("client3on" + n).constData())) {
            // can 0 or 2 gives a seat up, 1 takes it, and any other value within ±10 is refused
            // below.
            const auto can = Integer(f.Text("can"), 10);
            if (!table || *table < 1 || *table > TableCount || !can) {
                return Bad;
            }
            // A busy table refuses both giving up and taking a seat.
            if (tableBusy_(static_cast<int>(*table))) {
                return Bad;
            }
            const QVector<SeatRecord> seats = storage_.ReadSeats();
            const int base = static_cast<int>(*table - 1) * SeatsPerTable;
            if (*can == 0 || *can == 2) {
                // A free seat needs nothing. A held one is given up by its
                // own player only, and the seats after it go with it, since
                // seats fill in order (the game clears the next seat itself
                // and then finds it free).
                const SeatRecord& held = seats[base + s - 1];
                if (held.Free()) {
                    return "ok";
                }
                if (!SessionHolds(cookies, held.Nick)) {
                    return NotYours;
                }
                // With three seats per table, a player leaving seat 1 clears every held seat from
                // 1 to 3, each through ClearSeatOf with the nick it held.
                for (int k = s; k <= SeatsPerTable; ++k) {
                    if (!seats[base + k - 1].Free() &&
                        !storage_.ClearSeatOf(static_cast<int>(*table), k, seats[base + k - 1].Nick)) {
                        return Bad;
                    }
                }
                return "ok";
            }
            if (*can != 1) {
                return Bad;
            }
            // Taking a seat needs a live session whose account nick equals the form's nick,
            // ignoring case.
            const QString nick = f.Text(("nick" + n).constData());
            const auto account = SessionOf(cookies);
            if (!account || account->Nick.compare(nick, Qt::CaseInsensitive) != 0) {
                return NotYours;
            }
            if (!seats[base + s - 1].Free()) {
                return "is";
            }
            // Seat s can be taken only when every earlier seat of the table is held.
            for (int k = 1; k < s; ++k) {
                if (seats[base + k - 1].Free()) {
                    return Bad;   // seats fill in order 1, 2, 3
                }
            }
            // The search covers the seats of every table, not only this one.
            for (const SeatRecord& r : seats) {
                if (r.Nick.compare(account->Nick, Qt::CaseInsensitive) == 0) {
                    return "is";   // one seat a player
                }
            }
            SeatRecord r;
            r.Nick = account->Nick;
            // Tournament score, games and rating are copied when the player has them; otherwise
            // the seat keeps SeatRecord's defaults.
            if (const auto tour = storage_.ReadTour(account->Nick)) {
                r.Score = tour->Score;
                r.Kon = tour->Kon;
                r.Rating = tour->Rating;
            }
            r.Country = Tok(account->Country1);
            r.City = Tok(account->City);
            // An account without a sex shows "M"; otherwise only its first character is kept.
            r.Sex = account->Sex.isEmpty() ? "M" : account->Sex.left(1);
            const QString ip = f.Text(("ip" + n).constData());
            // The address the game reports for itself is kept when non-empty and at most 45
            // characters, the longest textual IPv6 form; otherwise the unknown mark "X".
            r.Ip = TextOk(ip, 45) && !ip.isEmpty() ? Tok(ip) : "X";
            // The HTTP client address is recorded apart from the address the game reported.
            r.ReservedFrom = client;
            return storage_.WriteSeat(static_cast<int>(*table), s, r) ? "ok" : Bad;
        }
        if (f.Has(("readclient" + n).constData())) {
            if (!table || *table < 1 || *table > TableCount) {
                return Bad;
            }
            // Reading one seat; a bad table number answers "error".
            const SeatRecord r = storage_.ReadSeat(static_cast<int>(*table), s);
            return ToAnswer(QString("$%1 %2 %3 %4 %5 %6 %7 %8$")
                                .arg(Tok(r.Nick))
                                .arg(r.Score)
                                .arg(r.Kon)
                                .arg(r.Rating)
                                .arg(Tok(r.Country), Tok(r.City), Tok(r.Sex),
                                     SeatIp(r.Ip, client)));
        }
    }
    if (f.Has(("readrating" + gidName).constData())) {
        const QString nick = f.Text("nick");
        if (const auto tour = storage_.ReadTour(nick)) {
            return ToAnswer(QString("$%1 %2 %3$").arg(tour->Score).arg(tour->Kon).arg(tour->Rating));
        }
        // An account with no tournament record reads as zeros, and a nick that is not an account
        // answers "no".
        return storage_.FindAccount(nick) ? QByteArray("$0 0 0$") : QByteArray("no");
    }
    // The letters are s for score, r for rating and k for games; each field name ends in the Gid
    // text, as in "top10s" followed by the game id.
    for (char letter : {'s', 'r', 'k'}) {
        const QByteArray l(1, letter);
        if (f.Has(("top10" + l + gidName).constData())) {
            QString answer;
            int place = 0;
            for (const TourRecord& r : storage_.TourTop(letter, 10)) {
                const qint64 value = letter == 's' ? r.Score : letter == 'r' ? r.Rating : r.Kon;
                answer += QString("$%1 %2 %3 %4 %5 %6*")
                              .arg(++place)
                              .arg(Tok(r.Nick), Tok(r.City), Tok(r.Country2), Tok(r.Sex))
                              .arg(value);
            }
            return ToAnswer(answer);
        }
        if (f.Has(("place" + l + gidName).constData())) {
            const char* field = letter == 's' ? "score1" : letter == 'r' ? "rating1" : "kon1";
            // The value to place comes from score1, rating1 or kon1 to match the letter, within a
            // billion either way.
            const auto value = Integer(f.Text(field), 1000000000);
            if (!value) {
                return Bad;
            }
            return ToAnswer("$" + QString::number(storage_.TourPlace(letter, *value)) + "#");
        }
    }
    return {};
}

// 32 bytes from the system generator become 64 lowercase hex digits, which SessionToken accepts.
// Storage keeps the hash with an expiry 24 hours ahead, while the cookie lasts seven days, with
// Secure only for an https PublicUrl. The result is a whole header line ending in CRLF, the form
// Send takes as extra headers, or empty when Storage refuses.
QByteArray HttpService::OpenSession(const Account& account) {
    QByteArray raw(SessionTokenBytes, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& c : raw) {
        c = static_cast<char>(random->bounded(256));
    }
    const QByteArray token = raw.toHex();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!storage_.CreateSession(account.Id, TokenHash(token), now + SessionIdleMs)) {
        return {};
    }
    // Every script of the service reads it; scripts in pages cannot.
    QByteArray line = QByteArray(SessionCookie) + "=" + token + "; Path=/; Max-Age=" +
                      QByteArray::number(SessionCookieSeconds) + "; HttpOnly; SameSite=Strict";
    if (options_.PublicUrl.startsWith("https://")) {
        line += "; Secure";
    }
    return "Set-Cookie: " + line + "\r\n";
}

// Each successful lookup moves the expiry to 24 hours after now, so a session stays alive while it
// is used; a failed lookup extends nothing.
std::optional<Account> HttpService::SessionOf(const QByteArray& cookies) {
    const QByteArray token = SessionToken(cookies);
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray hash = TokenHash(token);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto account = storage_.SessionAccount(hash, now);
    if (account) {
        storage_.ExtendSession(hash, now + SessionIdleMs);
    }
    return account;
}

bool HttpService::SessionHolds(const QByteArray& cookies, const QString& nick) {
    const auto account = SessionOf(cookies);
    return account && account->Nick.compare(nick, Qt::CaseInsensitive) == 0;
}

// Both staged files must exist. The ".from" file must hold exactly two space-cut words: an address
// equal to client and a second count that is still fresh while count + PhotoGrantSeconds is ahead
// of now. A count of 1000 passes at 2500 and fails at 2800. split always yields at least one
// element, so said[0] exists even when the size test fails.
bool HttpService::PublishPhoto(const QString& nick, const QString& client) {
    // The upload server leaves "<nick>.jpg" and "<nick>.from" (the address
    // that sent it) in its staging folder.
    const QString key = nick.toLower();
    QDir staging(options_.DataDir.filePath("photo-staging"));
    const QString photo = staging.filePath(key + ".jpg");
    QFile from(staging.filePath(key + ".from"));
    if (!QFile::exists(photo) || !from.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> said = from.readAll().trimmed().split(' ');
    from.close();
    const bool fresh = said.size() == 2 &&
                       said[1].toLongLong() + PhotoGrantSeconds > QDateTime::currentSecsSinceEpoch();
    if (!fresh || QString::fromLatin1(said[0]) != client) {
        return false;
    }
    const QString target = options_.DataDir.filePath("photos/" + key + ".jpg");
    // The ".from" file is removed whether or not the move worked, so a failed move leaves the
    // photo staged without its sender, and it cannot be published until the upload server stages
    // both again.
    const bool moved = std::rename(QFile::encodeName(photo).constData(),
                                   QFile::encodeName(target).constData()) == 0;
    QFile::remove(from.fileName());
    if (moved) {
        Log(QString("photo of %1 put up").arg(nick));
    }
    return moved;
}

// photoGrants_ maps the lower-case nick to the client and the time of the last write. A grant
// written at 1000 with the same address is skipped at 1899 and rewritten at 1900. The file is
// written as ".new" and renamed, so on POSIX a reader finds either the previous grant or the
// complete new one.
void HttpService::GrantPhoto(const QString& nick, const QString& client) {
    // The photo server lets this address store this nick's photo for a
    // while; the file name is the lower-case nick, which account rules keep
    // to plain letters, digits and marks. Logins come often, so a grant is
    // written again only when it is half spent or the address changed; it
    // is not worth a sync to disk.
    const QString key = nick.toLower();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto known = photoGrants_.constFind(key);
    if (known != photoGrants_.constEnd() && known->first == client &&
        now - known->second < PhotoGrantSeconds / 2) {
        return;
    }
    QDir grants(options_.DataDir.filePath("photo-grants"));
    if (!grants.exists() && !options_.DataDir.mkpath("photo-grants")) {
        return;
    }
    const QString path = grants.filePath(key);
    QFile file(path + ".new");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return;
    }
    file.write(QString("%1 %2\n").arg(client).arg(now + PhotoGrantSeconds).toLatin1());
    file.close();
    if (std::rename(QFile::encodeName(path + ".new").constData(),
                    QFile::encodeName(path).constData()) == 0) {
        // Past 100000 entries the whole cache is cleared, which keeps memory bounded and costs
        // only extra rewrites.
        if (photoGrants_.size() > 100000) {
            photoGrants_.clear();
        }
        // The cache changes only after a successful rename, so a failed write is tried again on
        // the next login.
        photoGrants_.insert(key, {client, now});
    }
}

// The three script addresses are PublicUrl followed by the script name, so PublicUrl must end in
// '/'. Each address is enciphered separately, and each line ends in "#".
QByteArray HttpService::ConfigText() const {
    // Addresses travel enciphered, the way the game deciphers its own.
    const QString base = options_.PublicUrl;
    const auto enc = [](const QString& url) {
        return QString::fromStdString(settings::EncipherAddress(url.toStdString()));
    };
    QString text = "Morvane service configuration\n"
                   "WTGamesPatt=" + enc(base + "wtg.php") + "#\n"
                   "StatPath=" + enc(base + "stat.php") + "#\n"
                   "AccPath=" + enc(base + "acc.php") + "#\n";
    // The game only asks whether these keys are present.
    if (options_.WorldRecordsClosed) {
        text += "WTGamesPause=1#\n";
    }
    if (options_.ChatClosed) {
        text += "CTGamesPause=1#\n";
    }
    return text.toUtf8();
}

// A news.html in DataDir is sent as it is. Otherwise a built page carries NewsNumber zero-padded
// to five digits, so 42 appears as QulNews00042.
QByteArray HttpService::NewsPage() const {
    QFile custom(options_.DataDir.filePath("news.html"));
    if (custom.open(QIODevice::ReadOnly)) {
        return custom.readAll();
    }
    return QString("<html><head><meta charset=\"utf-8\"><title>Morvane news</title></head>"
                   "<body><h1>Morvane news</h1><p>The tournament tables are open.</p>"
                   "<!-- QulNews%1 --></body></html>\n")
        .arg(options_.NewsNumber, 5, 10, QChar('0'))
        .toUtf8();
}

// Empty when the playlist file cannot be opened; Handle then answers 404.
QByteArray HttpService::Playlist() const {
    QFile list(options_.MusicDir.filePath("_playlist.html"));
    return list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
}

// The station list from the download folder, or a one-line header when it is absent. The test
// station is added unless its id appears between '#' marks, with a CRLF first when the existing
// text does not end in a line break.
QByteArray HttpService::StationList() const {
    QByteArray list;
    QFile file(options_.DownloadDir.filePath("QulRadio.rad"));
    if (file.open(QIODevice::ReadOnly)) {
        list = file.readAll();
    } else {
        list = "# Morvane station list\r\n";
    }
    // The service's own stream is always on the list, so that the radio has
    // a station that plays without the internet.
    if (!list.contains("#" + QByteArray(TestStationId) + "#")) {
        if (!list.isEmpty() && !list.endsWith('\n')) {
            list += "\r\n";
        }
        list += ToAnswer(QString("RUS#%1#Morvane Test Radio#Russian Federation#%2radio/stream.mp3#"
                                 "RRADIO_LOGO_RADIOUN\r\n")
                             .arg(QLatin1String(TestStationId), options_.PublicUrl));
    }
    return list;
}

// The whole loop file is read into memory. A missing or empty file answers 404 and closes.
// Otherwise an HTTP/1.0 head is sent, then the two-second burst, and a timer sends the rest.
void HttpService::StartRadio(QTcpSocket* socket) {
    QFile song(options_.RadioLoop);
    const QByteArray data = song.open(QIODevice::ReadOnly) ? song.readAll() : QByteArray();
    if (data.isEmpty()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Morvane Test Radio\r\n"
                  "Cache-Control: no-cache\r\nConnection: close\r\n\r\n");
    // The loop is a 128 kbit/s constant-bitrate file of whole frames: 16 000
    // bytes make a second. Two seconds go at once for the player's buffer,
    // then a quarter second every 250 ms, the song over and over. A listener
    // who reads slower than that is not sent more than 64 KiB ahead.
    auto offset = std::make_shared<qsizetype>(0);
    // offset is shared through a shared_ptr because send is copied into the timer's lambda, and
    // the burst and every tick must continue from one position in the loop.
    const auto send = [socket, data, offset](qsizetype bytes) {
        QByteArray chunk;
        chunk.reserve(bytes);
        // The chunk wraps around the loop: with a 10000-byte file at offset 9000 and 4000 bytes
        // asked, it takes 1000 bytes, returns to 0, then takes 3000 and leaves offset at 3000.
        while (chunk.size() < bytes) {
            const qsizetype n = std::min<qsizetype>(bytes - chunk.size(), data.size() - *offset);
            chunk += data.mid(*offset, n);
            *offset = (*offset + n) % data.size();
        }
        socket->write(chunk);
    };
    send(RadioBurstBytes);
    // The timer is a child of the socket and its lambda has the socket as context, so it stops
    // when the socket is destroyed.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, send] {
        if (socket->bytesToWrite() <= RadioMaxAheadBytes) {
            send(RadioTickBytes);
        }
    });
    timer->start(RadioTickMs);
}

// Routes by exact path and method. The form scripts need POST (405 otherwise) and a body that
// parses (400 otherwise). Every other route needs GET, and anything unmatched gets 404, so a POST
// to /config.txt gets 404, not 405.
void HttpService::Handle(const HttpRequest& request, HttpReply reply) {
    const QString& path = request.Path;
    const bool post = request.Method == "POST";
    const bool get = request.Method == "GET";
    const QByteArray html = "text/html; charset=windows-1251";
    const auto notFound = [&reply] { reply.Send(404, "text/plain", "not found"); };

    // The lambda sends the refusal itself, so callers go on only when a Form comes back.
    const auto form = [&]() -> std::optional<Form> {
        if (!post) {
            reply.Send(405, html, "error");
            return std::nullopt;
        }
        auto parsed = Form::Parse(request.Body, MaxValue);
        if (!parsed) {
            reply.Send(400, html, "error");
        }
        return parsed;
    };
    // Only a null body becomes 400; any other body, including an empty one or "error", is sent
    // with 200.
    const auto send = [&reply, html](const QByteArray& body) {
        if (body.isNull()) {
            reply.Send(400, html, "error");
        } else {
            reply.Send(200, html, body);
        }
    };
    // One folder entry of 1 to 64 characters: the pattern has no '/', and a leading '.' is refused
    // separately below.
    static const QRegularExpression fileName("^[A-Za-z0-9!(),.@_-]{1,64}$");

    if (path == "/acc.php") {
        if (const auto f = form()) {
            Accounts(*f, request.Client, request.Cookies,
                     Answer([reply, html](const QByteArray& body, const QByteArray& headers) mutable {
                if (body.isNull()) {
                    reply.Send(400, html, "error");
                } else {
                    reply.Send(200, html, body, headers);
                }
            }));
        }
    } else if (path == "/wtg.php") {
        if (const auto f = form()) {
            send(WorldRecords(*f, request.Cookies));
        }
    } else if (path == "/stat.php") {
        if (const auto f = form()) {
            send(Statistics(*f));
        }
    } else if (path == "/tour.php") {
        if (const auto f = form()) {
            send(Tournament(*f, request.Client, request.Cookies));
        }
    } else if (path == "/config.txt" && get) {
        reply.Send(200, "text/plain; charset=utf-8", ConfigText());
    } else if (path == "/news.html" && get) {
        reply.Send(200, "text/html; charset=utf-8", NewsPage());
    } else if (path == "/get_ip.php" && get) {
        reply.Send(200, "text/plain; charset=utf-8", request.Client.toUtf8());
    } else if (path == "/health" && get) {
        reply.Send(200, "text/plain", "ok\n");
    } else if (path.startsWith("/photos/") && path.endsWith(".jpg") && get) {
        // mid(8) drops "/photos/".
        const QString name = path.mid(8);
        if (fileName.match(name).hasMatch() && !name.startsWith('.')) {
            reply.SendFile(options_.DataDir.filePath("photos/" + name), "image/jpeg");
        } else {
            notFound();
        }
    } else if (path.startsWith("/downloads/progr/cards/") && get) {
        // mid(23) drops "/downloads/progr/cards/". The station list is built rather than sent as a
        // file, and any other name is served only if DownloadNames lists it.
        const QString name = path.mid(23);
        if (name == "QulRadio.rad") {
            reply.Send(200, "text/plain; charset=windows-1251", StationList());
        } else if (DownloadNames.contains(name)) {
            reply.SendFile(options_.DownloadDir.filePath(name), "application/octet-stream");
        } else {
            notFound();
        }
    } else if (path == "/musik/_playlist.html" && get) {
        const QByteArray list = Playlist();
        if (list.isEmpty()) {
            reply.Send(404, "text/html; charset=utf-8", list);
        } else {
            reply.Send(200, "text/html; charset=utf-8", list);
        }
    } else if (path.startsWith("/musik/") && get) {
        // A song's address is the folder and its playlist line, "artist~title.mp3".
        static const QRegularExpression songName("^[A-Za-z0-9!(),.@_~-]{1,128}\\.mp3$");
        // mid(7) drops "/musik/"; the playlist was matched by the branch above, and its name would
        // fail the .mp3 pattern anyway.
        const QString name = path.mid(7);
        if (songName.match(name).hasMatch() && !name.startsWith('.')) {
            reply.SendFile(options_.MusicDir.filePath(name), "audio/mpeg");
        } else {
            notFound();
        }
    } else if (path == "/radio/stream.mp3" && get) {
        // Only a socket actually handed over starts the stream; from then on the layer no longer
        // counts or times it.
        if (QTcpSocket* socket = reply.TakeSocket()) {
            StartRadio(socket);
        }
    } else {
        notFound();
    }
}

}  // namespace service
