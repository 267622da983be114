/*
 * Turns service answers into the record structs, and the create, set-client and statistics replies
 * into codes, through the codec's ReadRecord, ReadRecords and HasMarker. Single-record readers
 * take the first "$"-record up to the next "$" and split it at spaces, or at "~" for the personal
 * page; list readers take up to ten records, each ended by "*". Tokens are counted from 1 after
 * the empty lead. Tok and Num turn a missing token into "" or 0, whereas SetIfPresent keeps the
 * field's default.
 */
#include "service_records.h"

namespace servicecodec {

namespace {

// The fallback has static lifetime, so the reference TokenAt returns stays valid.
const std::string Empty;

std::string Tok(const std::vector<std::string>& t, std::size_t i) {
    return TokenAt(t, i, Empty);
}

long long Num(const std::vector<std::string>& t, std::size_t i) {
    return ParseInteger(TokenAt(t, i, Empty));
}

// The field is kept only when the record is too short; an empty token that is present still
// overwrites it.
void SetIfPresent(std::string& field, const std::vector<std::string>& t, std::size_t i) {
    if (i < t.size()) {
        field = t[i];
    }
}

}  // namespace

// TQulClient's "X" texts and zero numbers stay; only the sex changes, and with no argument it
// stays 'X'.
TQulClient ClearedClient(char sex) {
    TQulClient c;
    c.Sex = sex;
    return c;
}

// Seats get sex 'M' and keep the other "X" defaults, so tables with no record in ReadTablesAnswer
// show free seats.
TQulTable_3::TQulTable_3() {
    for (TQulClient& seat : Seats) {
        seat.Sex = 'M';
    }
}

bool ReadLoginAnswer(std::string_view answer, TQulUser& user) {
    // A "no" anywhere rejects the answer before any field is touched.
    if (HasMarker(answer, "no")) {
        return false;
    }
    const auto t = ReadRecord(answer, '$', ' ');
    if (!t) {
        return false;
    }
    // Every field is overwritten, so a short record turns defaults such as "Russia" into empty
    // text and numbers into 0; Nick, Pw, PwC and Info are untouched.
    user.City = Tok(*t, 1);
    user.Country1 = Tok(*t, 2);
    user.Country2 = Tok(*t, 3);
    user.Sex = Tok(*t, 4).empty() ? 'M' : Tok(*t, 4)[0];
    user.EMail = Tok(*t, 5);
    user.DateR = Tok(*t, 6);
    user.R01 = Tok(*t, 7);
    user.R02 = Tok(*t, 8);
    user.R03 = Tok(*t, 9);
    user.R04 = Num(*t, 10);
    user.R05 = Num(*t, 11);
    user.R06 = Num(*t, 12);
    return true;
}

bool ReadInfoAnswer(std::string_view answer, TInfo14& info) {
    if (HasMarker(answer, "no")) {
        return false;
    }
    const auto t = ReadRecord(answer, '$', '~');
    if (!t) {
        return false;
    }
    // The order follows the answer's tokens, not the struct: WebSite comes before Skype.
    std::string* fields[] = {&info.Name1,    &info.Name2,    &info.About,      &info.Telephone,
                             &info.EMailO,   &info.WebSite,  &info.Skype,      &info.OK,
                             &info.VK,       &info.Telegram, &info.FaceBook,   &info.Twitter,
                             &info.Instagramm, &info.YouTube};
    for (std::size_t i = 0; i < 14; ++i) {
        *fields[i] = Tok(*t, i + 1);
    }
    return true;
}

bool ReadGameAnswer(std::string_view answer, TQulGame& game) {
    // The game is reset first, so a failed read leaves a default game; there is no "no" check, and
    // PlayNow and Place are never read.
    game = TQulGame{};
    const auto t = ReadRecord(answer, '$', ' ');
    if (!t) {
        return false;
    }
    game.Kon = Num(*t, 1);
    game.Best = Num(*t, 2);
    game.Rating = ParseReal(Tok(*t, 3));
    game.Sessions = Num(*t, 4);
    game.KonL = Num(*t, 5);
    game.Score = Num(*t, 6);
    game.R1 = Num(*t, 7);
    // R2 keeps "#" when token 8 is missing.
    SetIfPresent(game.R2, *t, 8);
    return true;
}

std::array<TQulTop10, 10> ReadTop10Answer(std::string_view answer) {
    std::array<TQulTop10, 10> top{};
    const auto records = ReadRecords(answer, 10);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& t = records[i];
        TQulTop10& e = top[i];
        // Token 1 is skipped. A token 5, when present, replaces the country from token 4, and the
        // sex stays 'M' when token 6 is empty.
        e.Nick = Tok(t, 2);
        e.City = Tok(t, 3);
        e.Country = Tok(t, 4);
        SetIfPresent(e.Country, t, 5);
        if (!Tok(t, 6).empty()) {
            e.Sex = Tok(t, 6)[0];
        }
        e.Rating = ParseReal(Tok(t, 7));
    }
    return top;
}

std::array<TQulRecord, 10> ReadWorldAnswer(std::string_view answer, long long gid) {
    std::array<TQulRecord, 10> list{};
    // Every entry carries the requested gid, including those with no record.
    for (TQulRecord& r : list) {
        r.GID = gid;
    }
    const auto records = ReadRecords(answer, 10);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& t = records[i];
        TQulRecord& r = list[i];
        // Token 2 is skipped; text fields keep "#" (R10 keeps "#*") when their token is absent.
        r.Place = Num(t, 1);
        r.Score = Num(t, 3);
        SetIfPresent(r.Nick, t, 4);
        SetIfPresent(r.Country, t, 5);
        SetIfPresent(r.City, t, 6);
        SetIfPresent(r.R07, t, 7);
        SetIfPresent(r.R08, t, 8);
        SetIfPresent(r.R09, t, 9);
        SetIfPresent(r.R10, t, 10);
    }
    return list;
}

std::array<TQulRecord, 10> ReadTourTop10Answer(std::string_view answer) {
    std::array<TQulRecord, 10> list{};
    for (TQulRecord& r : list) {
        r.GID = GameId;
    }
    const auto records = ReadRecords(answer, 10);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& t = records[i];
        TQulRecord& r = list[i];
        // Nick, city, country and R07 take tokens 2 to 5 and the score token 6, a layout other
        // than the world list's.
        r.Place = Num(t, 1);
        SetIfPresent(r.Nick, t, 2);
        SetIfPresent(r.City, t, 3);
        SetIfPresent(r.Country, t, 4);
        SetIfPresent(r.R07, t, 5);
        r.Score = Num(t, 6);
    }
    return list;
}

std::array<TQulTable_3, 10> ReadTablesAnswer(std::string_view answer) {
    std::array<TQulTable_3, 10> tables{};
    const auto records = ReadRecords(answer, 10);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& t = records[i];
        // Records fill the array from the end: with three records, indices 9, 8 and 7 are filled
        // and 0 to 6 stay as constructed.
        TQulTable_3& table = tables[9 - i];
        table.IP = Tok(t, 2);
        table.Port = Num(t, 3);
        table.Free = Tok(t, 4);
        table.R1 = Num(t, 5);
        table.R2 = Tok(t, 6);
        for (std::size_t k = 0; k < 3; ++k) {
            // Seat k reads eight tokens from 7 + 8k, so seat 2 uses 23 to 30; a missing sex gives
            // 'M'.
            const std::size_t b = 7 + 8 * k;
            TQulClient& c = table.Seats[k];
            c.Nick = Tok(t, b);
            c.Score = Num(t, b + 1);
            c.Kon = Num(t, b + 2);
            c.Rating = Num(t, b + 3);
            c.Country = Tok(t, b + 4);
            c.City = Tok(t, b + 5);
            c.Sex = Tok(t, b + 6).empty() ? 'M' : Tok(t, b + 6)[0];
            c.IP = Tok(t, b + 7);
        }
    }
    return tables;
}

bool ReadServerInfoAnswer(std::string_view answer, ServerInfo& info) {
    info = ServerInfo{};
    const auto t = ReadRecord(answer, '$', ' ');
    if (!t) {
        return false;
    }
    if (!Tok(*t, 1).empty()) {
        info.TableServerOn = Tok(*t, 1)[0];
    }
    // The message is token 2 alone, so it never contains a space.
    info.ServerMessage = Tok(*t, 2);
    return true;
}

bool ReadClientAnswer(std::string_view answer, TQulClient& client) {
    // Only these fields are cleared, so Score, Kon and IP keep their earlier values when the
    // answer has no "$".
    client.Nick.clear();
    client.Country.clear();
    client.City.clear();
    client.Rating = 0;
    client.Sex = 'M';
    const auto t = ReadRecord(answer, '$', ' ');
    if (!t) {
        return false;
    }
    client.Nick = Tok(*t, 1);
    client.Score = Num(*t, 2);
    client.Kon = Num(*t, 3);
    client.Rating = Num(*t, 4);
    client.Country = Tok(*t, 5);
    client.City = Tok(*t, 6);
    client.Sex = Tok(*t, 7).empty() ? 'M' : Tok(*t, 7)[0];
    client.IP = Tok(*t, 8);
    return true;
}

long long ReadTourRatingAnswer(std::string_view answer, TQulClient& client) {
    const auto t = ReadRecord(answer, '$', ' ');
    // A record with no space, such as "$5$", gives two tokens and -1, and the client is left
    // unchanged; a missing rating token reads as 0.
    if (!t || t->size() < 3) {
        return -1;
    }
    client.Score = Num(*t, 1);
    client.Kon = Num(*t, 2);
    client.Rating = Num(*t, 3);
    return client.Score;
}

bool ReadStatsAnswer(std::string_view answer, TQulStat& stat) {
    // GID is set after the reset, so a failed read still carries this game's id.
    stat = TQulStat{};
    stat.GID = GameId;
    const auto records = ReadRecords(answer, 1);
    if (records.empty()) {
        return false;
    }
    const auto& t = records[0];
    stat.Stat1 = Num(t, 1);
    stat.Stat2 = Num(t, 2);
    stat.Stat3 = Num(t, 3);
    stat.Stat4 = Tok(t, 4);
    // Tokens 5 to 16 fill StatX[1..12]; StatX[0] stays 0.
    for (std::size_t i = 1; i <= 12; ++i) {
        stat.StatX[i] = Num(t, 4 + i);
    }
    stat.StatY = Num(t, 17);
    stat.StatZ = Tok(t, 18);
    return true;
}

int CreateAccountResult(std::string_view answer) {
    // "is" is tested first, so an answer holding both markers counts as a taken nick.
    if (HasMarker(answer, "is")) {
        return 1;
    }
    return HasMarker(answer, "ok") ? 0 : 2;
}

int SetClientResult(std::string_view answer) {
    if (HasMarker(answer, "is")) {
        return 2;
    }
    return HasMarker(answer, "ok") ? 0 : 1;
}

bool StatWriteSucceeded(std::string_view answer) {
    const std::size_t dollar = answer.rfind('$');
    if (dollar == std::string_view::npos) {
        return false;
    }
    std::string_view rest = answer.substr(dollar + 1);
    rest = rest.substr(0, rest.find('#'));
    // "$ ok#" passes; "$ok#" fails, because the text before "#" has only two characters. With no
    // "#", the text runs to the answer's end.
    return rest.size() >= 3 && rest.substr(1, 2) == "ok";
}

}  // namespace servicecodec
