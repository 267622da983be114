/*
 * Builds the service addresses, applies the remote configuration and runs the account and
 * world-record requests. Each request goes through Post to one address and is read by a
 * servicecodec parser; a routine reports failure when no answer comes or the parser rejects it.
 * TAccount keeps the logged-in user and the game record in memory: Login reads the record and its
 * place, and a rated session is OpenRatedSession followed by FinalSave, which relies on the round
 * count that the first leaves in memory.
 */
#include "online/service_account.h"

#include "online/service_requests.h"
#include "settings/service_address.h"

namespace online {

namespace sc = servicecodec;

namespace {

bool IsWebAddress(const std::string& text) {
    // rfind with position 0 tests only the prefix.
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

TServiceAddresses AddressesFor(std::string base) {
    // An empty base stays empty, so every address becomes a bare file name.
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    TServiceAddresses a;
    a.Base = base;
    a.Account = base + "acc.php";
    a.WorldRecords = base + "wtg.php";
    a.Stats = base + "stat.php";
    a.Tour = base + "tour.php";
    a.Config = base + "config.txt";
    a.News = base + "news.html";
    a.Photos = base + "photos/";
    // The photo server listens on port 25660 of the service's host.
    std::string host = base;
    if (const auto scheme = host.find("://"); scheme != std::string::npos) {
        host = host.substr(scheme + 3);
    }
    host = host.substr(0, host.find('/'));
    // The port is cut at the last colon only when the host has no "]".
    if (const auto colon = host.rfind(':'); colon != std::string::npos && host.find(']') == std::string::npos) {
        host = host.substr(0, colon);
    }
    a.PhotoUpload = "ftp://" + host + ":25660/";
    return a;
}

std::string PhotoAddress(const TServiceAddresses& addresses, const std::string& nick) {
    // Only ASCII capitals are lowered and other bytes go unchanged into the percent encoding, so
    // "Ivan" gives an address ending in "ivan.jpg".
    std::string lower = nick;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return addresses.Photos + sc::PercentEncode(lower) + ".jpg";
}

void ApplyRemoteConfig(std::string_view text, TServiceAddresses& a) {
    const auto address = [text](std::string_view key, std::string& target) {
        const auto value = sc::ConfigValue(text, key);
        if (!value) {
            return;
        }
        const auto plain = settings::DecipherAddress(*value);
        if (plain && IsWebAddress(*plain)) {
            target = *plain;
        }
    };
    // "WTGamesPause" is asked before "WTGamesPatt"; the key "WTGamesPath"
    // exists too but is never asked for.
    if (sc::ConfigValue(text, "WTGamesPause")) {
        // The pause keys act by being present, whatever their value, and nothing here sets the
        // flags back to true. The configuration can replace only the world record, stats and
        // account addresses.
        a.WorldTopOpen = false;
    }
    address("WTGamesPatt", a.WorldRecords);
    if (sc::ConfigValue(text, "CTGamesPause")) {
        a.ChatOpen = false;
    }
    address("StatPath", a.Stats);
    address("AccPath", a.Account);
}

bool FetchRemoteConfig(TServiceAddresses& addresses) {
    // One download serves every key: the text is the same each time.
    const TServiceAnswer answer = GetFile(addresses.Config, 64 * 1024);
    // On failure the addresses stay as they were; the answer may be at most 64 KiB.
    if (!answer.Ok) {
        return false;
    }
    ApplyRemoteConfig(answer.Body, addresses);
    return true;
}

int TAccount::Create(const TQulUser& typed, const std::string& today) {
    // The registration date and the fixed placeholder fields are set on a copy, so a failed
    // creation does not put them into User.
    TQulUser u = typed;
    u.DateR = today;
    u.R01 = u.R02 = u.R03 = "xxx";
    u.R04 = u.R05 = u.R06 = 0;
    const TServiceAnswer answer = Post(Address, sc::CreateAccountRequest(u));
    // No answer counts as 2, failed.
    const int result = answer.Ok ? sc::CreateAccountResult(answer.Body) : 2;
    if (result != 0) {
        AccountState = 1;
        // Only the date of User is reset here; its other fields keep their earlier values.
        User.DateR = "00.00.0000";
        return result;
    }
    User = u;
    AccountState = 2;
    ReadClubSize();
    // Logging in fetches the account as the service stored it, with its
    // game record and place.
    Login(u.Nick, u.Pw);
    // The result of Login is not checked: 0 is returned once the creation itself has succeeded.
    return 0;
}

bool TAccount::Login(const std::string& nick, const std::string& pw) {
    const TServiceAnswer answer = Post(Address, sc::LoginRequest(nick, pw));
    // The answer is read into a copy so that a failed read leaves User untouched; the nick and
    // password come from the arguments, not from the answer.
    TQulUser user = User;
    if (!answer.Ok || !sc::ReadLoginAnswer(answer.Body, user)) {
        return false;
    }
    user.Nick = nick;
    user.Pw = pw;
    User = user;
    AccountState = 2;
    // The place is asked for only when the record was read, because it is looked up by the
    // record's rating.
    if (ReadGameRecord()) {
        ReadRatingPlace();
    }
    return true;
}

void TAccount::SignOut() {
    AccountState = 1;
    // User keeps its nick and password; only the counters and the game record are cleared.
    User.R04 = User.R05 = User.R06 = 0;
    GameRecordRead = false;
    RatedSessionOpen = false;
    Game = TQulGame{};
}

bool TAccount::ReadGameRecord() {
    const TServiceAnswer answer = Post(Address, sc::ReadGameRecordRequest(User.Nick, User.Pw));
    TQulGame game;
    GameRecordRead = answer.Ok && sc::ReadGameAnswer(answer.Body, game);
    if (GameRecordRead) {
        // The place is not part of the record's answer, so it is carried over from the last
        // ReadRatingPlace.
        game.Place = Game.Place;
        Game = game;
    }
    return GameRecordRead;
}

bool TAccount::SaveGameRecord(const TQulGame& game) {
    const TServiceAnswer answer = Post(Address, sc::SaveGameRecordRequest(User.Nick, User.Pw, game));
    return answer.Ok && sc::HasMarker(answer.Body, "ok");
}

long long TAccount::ReadRatingPlace() {
    const TServiceAnswer answer = Post(Address, sc::ReadRatingPlaceRequest(Game.Rating));
    const auto place = answer.Ok ? sc::ReadLastNumber(answer.Body) : std::nullopt;
    Game.Place = place ? *place : -1;
    return Game.Place;
}

bool TAccount::ReadRatingTop10() {
    const TServiceAnswer answer = Post(Address, sc::ReadRatingTop10Request());
    RatingTopRead = answer.Ok;
    // Top is replaced even on failure, with what the parser makes of an empty text.
    Top = sc::ReadTop10Answer(answer.Ok ? answer.Body : std::string());
    return RatingTopRead;
}

long long TAccount::ReadClubSize() {
    const TServiceAnswer answer = Post(Address, sc::ClubSizeRequest());
    const auto size = answer.Ok ? sc::ReadLastNumber(answer.Body) : std::nullopt;
    ClubSize = size ? *size : -1;
    return ClubSize;
}

std::optional<TInfo14> TAccount::ReadInfo(const std::string& nick) {
    const TServiceAnswer answer = Post(Address, sc::ReadInfoRequest(nick));
    TInfo14 info;
    if (!answer.Ok || !sc::ReadInfoAnswer(answer.Body, info)) {
        return std::nullopt;
    }
    return info;
}

bool TAccount::SaveInfo(TInfo14 info) {
    // info is taken by value, so the caller's copy keeps its "$" and "~"; User.Info changes only
    // after the service answers "ok".
    for (std::string* field : {&info.Name1, &info.Name2, &info.About, &info.Telephone, &info.EMailO, &info.Skype,
                               &info.WebSite, &info.OK, &info.VK, &info.Telegram, &info.FaceBook, &info.Twitter,
                               &info.Instagramm, &info.YouTube}) {
        for (char& c : *field) {
            if (c == '$' || c == '~') {
                c = ' ';
            }
        }
    }
    const TServiceAnswer answer = Post(Address, sc::SaveInfoRequest(User.Nick, info));
    if (!answer.Ok || !sc::HasMarker(answer.Body, "ok")) {
        return false;
    }
    User.Info = info;
    return true;
}

bool TAccount::OpenRatedSession(const std::function<void(int)>& afterFailure) {
    // A failed first read returns false without calling afterFailure or trying any save.
    RatedSessionOpen = false;
    if (!ReadGameRecord()) {
        return false;
    }
    const TQulGame before = Game;
    TQulGame provisional = Game;
    // The provisional record counts the session's rounds as played and zeroes the round count and
    // score of the current cycle.
    provisional.Kon = before.Kon + sc::RatedSessionLength;
    provisional.Rating = sc::ProvisionalRating(provisional.Kon, sc::RatedSessionLength, before.Rating);
    provisional.KonL = 0;
    provisional.Score = 0;
    // afterFailure runs after every failed save, the third included; the loop stops at the first
    // success.
    for (int attempt = 1; attempt <= 3 && !RatedSessionOpen; ++attempt) {
        RatedSessionOpen = SaveGameRecord(provisional);
        if (!RatedSessionOpen && afterFailure) {
            afterFailure(attempt);
        }
    }
    // The service holds the provisional record, the program the one before.
    Game = before;
    konBefore_ = before.KonL;
    return RatedSessionOpen;
}

bool TAccount::FinalSave(long long s, long long t, bool& cycleClosed) {
    cycleClosed = false;
    // k is the round count of the cycle held in memory from before the session. The record read
    // back from the service carries the provisional count 0, so k is used in its place and is put
    // back on failure.
    const long long k = Game.KonL;
    if (!ReadGameRecord()) {
        Game.KonL = k;
        return false;
    }
    const TQulGame copy = Game;
    TQulGame game = Game;
    game.Rating = sc::FinalRating(game.Kon, s, game.Rating);
    // The cycle closes when the rounds reach 20: with a session length of 5, k = 15 closes it,
    // while k = 10 leaves KonL at 15 and stores t as the score.
    const bool closes = k + sc::RatedSessionLength >= 20;
    if (closes) {
        if (t > game.Best) {
            game.Best = t;
        }
        game.Sessions += 1;
        game.KonL = 0;
        game.Score = 0;
    } else {
        game.KonL = k + sc::RatedSessionLength;
        game.Score = t;
    }
    if (!SaveGameRecord(game)) {
        // After a failed save, memory holds the record read from the service with k restored, and
        // RatedSessionOpen is left unchanged.
        Game = copy;
        Game.KonL = k;
        return false;
    }
    Game = game;
    RatedSessionOpen = false;
    cycleClosed = closes;
    return true;
}

std::optional<std::array<TQulRecord, 10>> ReadWorldRecords(const std::string& address, long long gid) {
    const TServiceAnswer answer = Post(address, sc::ReadWorldRecordsRequest(gid));
    if (!answer.Ok) {
        return std::nullopt;
    }
    // An answer that arrives is always handed to ReadWorldAnswer, which decides whether it yields
    // records.
    return sc::ReadWorldAnswer(answer.Body, gid);
}

std::optional<long long> ReadRecordCount(const std::string& address, long long gid) {
    const TServiceAnswer answer = Post(address, sc::ReadRecordCountRequest(gid));
    return answer.Ok ? sc::ReadLastNumber(answer.Body) : std::nullopt;
}

std::optional<std::array<TQulRecord, 10>> ReadOwnRecords(const std::string& address, long long gid,
                                                          const std::string& nick, const std::string& city) {
    const TServiceAnswer answer = Post(address, sc::ReadOwnRecordsRequest(gid, nick, city));
    if (!answer.Ok) {
        return std::nullopt;
    }
    return sc::ReadWorldAnswer(answer.Body, gid);
}

long long WriteWorldRecord(const std::string& address, long long gid, const std::string& nick,
                           const std::string& city, const std::string& country, long long score,
                           const std::string& sex) {
    // The last two fields are always "#"; the place is the last number in the answer.
    const TServiceAnswer answer =
        Post(address, sc::WriteWorldRecordRequest(gid, nick, city, country, score, sex, "#", "#"));
    const auto place = answer.Ok ? sc::ReadLastNumber(answer.Body) : std::nullopt;
    return place ? *place : -1;
}

}  // namespace online
