/*
 * Builds the ServiceRequest body for each call the program makes to the game service. Each builder
 * uses one of the codec's encodings: PostFieldList percent-encodes names and values, and
 * PostFormText sends names raw and escapes only the bytes that would cut a value. Many field names
 * are built at run time from GameKey (Key), the game id (Gid) or a seat number (Cat). Four
 * builders wrap their request in Timed, and the client gives those the list read limit.
 */
#include "service_requests.h"

namespace servicecodec {

namespace {

// The game id as decimal text, built once during static initialisation.
const std::string Gid = std::to_string(GameId);

// GameKey in front of the name, used as it stands for the game record and rating fields.
std::string Key(std::string_view name) {
    return std::string(GameKey) + std::string(name);
}

// Field names glued from parts; appending keeps GCC 12's string
// concatenation warnings away in optimised builds.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) {
        out.append(p);
    }
    return out;
}

// Post applies ListReadLimitMs to requests with this flag set.
ServiceRequest Timed(ServiceRequest request) {
    request.ShortTimeLimit = true;
    return request;
}

}  // namespace

ServiceRequest CreateAccountRequest(const TQulUser& u) {
    // Values go through EscapeFormText, so spaces and code page 1251 letters go out unencoded; the
    // sex is sent as one character and R04 to R06 as decimals. PwC and Info are not sent.
    return PostFormText({{"nick", u.Nick},
                         {"pw", u.Pw},
                         {"city", u.City},
                         {"country1", u.Country1},
                         {"country2", u.Country2},
                         {"sex", std::string(1, u.Sex)},
                         {"email", u.EMail},
                         {"dater", u.DateR},
                         {"R01", u.R01},
                         {"R02", u.R02},
                         {"R03", u.R03},
                         {"R04", std::to_string(u.R04)},
                         {"R05", std::to_string(u.R05)},
                         {"R06", std::to_string(u.R06)}});
}

ServiceRequest LoginRequest(const std::string& nick, const std::string& pw) {
    // Login uses full percent-encoding, so a space in the password goes out as "%20".
    return PostFieldList({{"nick", nick}, {"pw", pw}, {"label0", "0"}});
}

ServiceRequest ClubSizeRequest() {
    return PostFormText({{"label1", "0"}});
}

ServiceRequest ReadInfoRequest(const std::string& nick) {
    return PostFieldList({{"nick", nick}, {"labelinforead", "0"}});
}

ServiceRequest SaveInfoRequest(const std::string& nick, const TInfo14& i) {
    // The fourteen page texts follow the nick and the switch field, in the same order
    // ReadInfoAnswer reads them.
    return PostFormText({{"nick", nick},
                         {"labelinfosave", "0"},
                         {"namei", i.Name1},
                         {"name2", i.Name2},
                         {"about", i.About},
                         {"telephone", i.Telephone},
                         {"emailo", i.EMailO},
                         {"website", i.WebSite},
                         {"skype", i.Skype},
                         {"ok", i.OK},
                         {"vk", i.VK},
                         {"telegram", i.Telegram},
                         {"facebook", i.FaceBook},
                         {"twitter", i.Twitter},
                         {"instagramm", i.Instagramm},
                         {"youtube", i.YouTube}});
}

ServiceRequest ReadGameRecordRequest(const std::string& nick, const std::string& pw) {
    return PostFieldList({{"nick", nick}, {"pw", pw}, {Key("best"), "0"}});
}

ServiceRequest SaveGameRecordRequest(const std::string& nick, const std::string& pw,
                                     const TQulGame& g) {
    // The rating goes through FormatReal, so 0.000001 is sent as "0"; PlayNow and Place are not
    // sent.
    return PostFormText({{"nick", nick},
                         {"pw", pw},
                         {Key("kon"), std::to_string(g.Kon)},
                         {Key("best"), std::to_string(g.Best)},
                         {Key("rating"), FormatReal(g.Rating)},
                         {Key("ses"), std::to_string(g.Sessions)},
                         {Key("konl"), std::to_string(g.KonL)},
                         {Key("score"), std::to_string(g.Score)},
                         {Key("R1"), std::to_string(g.R1)},
                         {Key("R2"), g.R2}});
}

ServiceRequest ReadRatingPlaceRequest(double rating) {
    return PostFormText({{Key("rating"), FormatReal(rating)}});
}

ServiceRequest ReadRatingTop10Request() {
    return PostFieldList({{Key("kon"), "0"}});
}

ServiceRequest ReadWorldRecordsRequest(long long gid) {
    return Timed(PostFieldList({{"gid", std::to_string(gid)}}));
}

ServiceRequest ReadRecordCountRequest(long long gid) {
    return PostFieldList({{"rgid", std::to_string(gid)}});
}

ServiceRequest ReadOwnRecordsRequest(long long gid, const std::string& nick,
                                     const std::string& city) {
    return Timed(PostFormText({{"gid", std::to_string(gid)}, {"nick", nick}, {"city", city}}));
}

ServiceRequest WriteWorldRecordRequest(long long gid, const std::string& nick,
                                       const std::string& city, const std::string& country,
                                       long long score, const std::string& r7,
                                       const std::string& r9, const std::string& r10) {
    // R8 is always the same text. R10 gets a "*", which EscapeFormText leaves as it is, like
    // TQulRecord's "#*" default.
    return PostFormText({{"gid", std::to_string(gid)},
                         {"nick", nick},
                         {"city", city},
                         {"country", country},
                         {"score", std::to_string(score)},
                         {"R7", r7},
                         {"R8", "5.7f"},
                         {"R9", r9},
                         {"R10", r10 + "*"}});
}

ServiceRequest ReadStatsRequest() {
    return Timed(PostFieldList({{"gid", Gid}}));
}

ServiceRequest ReportStartRequest(bool unique) {
    return PostFormText({{"gid", Gid}, {"stat1", "1"}, {"stat2", unique ? "1" : "0"}});
}

ServiceRequest ReportLikeRequest(const std::string& nick) {
    return PostFormText({{"gid", Gid}, {"stat3", "1"}, {"stat4", nick}});
}

ServiceRequest ReportSessionRequest(const std::array<long long, 13>& r) {
    // r[0] is not sent; r[1] to r[12] go out as R1 to R12 after gid.
    FieldList fields{{"gid", Gid}};
    for (int i = 1; i <= 12; ++i) {
        fields.emplace_back(Cat({"R", std::to_string(i)}), std::to_string(r[i]));
    }
    return PostFormText(fields);
}

ServiceRequest ReadTablesRequest() {
    return Timed(PostFieldList({{"readtable310", Gid}, {"gid", Gid}}));
}

ServiceRequest ReadServerInfoRequest() {
    return PostFieldList({{"serverinforead", "0"}, {"gid", Gid}});
}

ServiceRequest SetClientRequest(int seat, int table, int can, const TQulClient& c) {
    const std::string s = std::to_string(seat);
    // The seat number ends every per-seat name: seat 2 sends "client3on2" and "nick2" through
    // "ip2".
    return PostFormText({{Cat({"client3on", s}), "0"},
                         {"gid", Gid},
                         {"num", std::to_string(table)},
                         {"can", std::to_string(can)},
                         {Cat({"nick", s}), c.Nick},
                         {Cat({"score", s}), std::to_string(c.Score)},
                         {Cat({"kon", s}), std::to_string(c.Kon)},
                         {Cat({"rating", s}), std::to_string(c.Rating)},
                         {Cat({"country", s}), c.Country},
                         {Cat({"city", s}), c.City},
                         {Cat({"sex", s}), std::string(1, c.Sex)},
                         {Cat({"ip", s}), c.IP}});
}

ServiceRequest ReadClientRequest(int seat, int table) {
    return PostFieldList(
        {{Cat({"readclient", std::to_string(seat)}), "0"}, {"gid", Gid}, {"num", std::to_string(table)}});
}

ServiceRequest ReadTourRatingRequest(const std::string& nick) {
    return PostFormText({{Cat({"readrating", Gid}), "0"}, {"nick", nick}});
}

ServiceRequest ReadTourTop10Request(char letter) {
    // The letter and game id are joined after "top10"; the nick is always "z", and a letter
    // outside the unreserved set would be percent-encoded.
    return PostFieldList({{Cat({"top10", std::string(1, letter), Gid}), "0"}, {"nick", "z"}});
}

ServiceRequest ReadTourPlaceRequest(char letter, long long value) {
    // 's' picks the score field, 'r' the rating field, and any other letter "kon1"; the letter
    // also goes into the "place" name.
    const char* field = letter == 's' ? "score1" : letter == 'r' ? "rating1" : "kon1";
    return PostFormText(
        {{Cat({"place", std::string(1, letter), Gid}), "0"}, {field, std::to_string(value)}});
}

}  // namespace servicecodec
