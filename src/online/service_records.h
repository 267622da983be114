// The records the game service exchanges with the program, with the empty
// values a routine sets before it reads an answer. Texts are code page 1251.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "service_codec.h"

namespace servicecodec {

struct TInfo14 {
    std::string Name1, Name2, About, Telephone, EMailO, Skype, WebSite, OK, VK, Telegram,
        FaceBook, Twitter, Instagramm, YouTube;
};

struct TQulUser {
    std::string Nick;
    std::string Pw;
    std::string City;
    std::string Country1 = "Russia";
    std::string Country2 = "1-001";
    char Sex = 'M';
    std::string EMail;
    std::string DateR = "00.00.0000";
    std::string R01 = "xxx", R02 = "xxx", R03 = "xxx";
    long long R04 = 0, R05 = 0, R06 = 0;
    std::string PwC;
    TInfo14 Info;
};

struct TQulGame {
    long long Kon = 0;
    long long Score = 0;
    long long Sessions = 0;
    double Rating = 0;
    char PlayNow = 'N';
    long long R1 = 0;
    std::string R2 = "#";
    long long Place = 0;
    long long Best = 0;
    long long KonL = 0;
};

struct TQulRecord {
    long long RID = 0;
    long long GID = 0;
    long long Score = 0;
    std::string Nick = "#", Country = "#", City = "#", R07 = "#", R08 = "#", R09 = "#";
    std::string R10 = "#*";
    long long Place = 0;
};

struct TQulTop10 {
    std::string Nick, City, Country;
    char Sex = 'M';
    double Rating = 0;
};

struct TQulClient {
    std::string Nick = "X";
    long long Score = 0;
    long long Kon = 0;
    long long Rating = 0;
    std::string Country = "X";
    std::string City = "X";
    char Sex = 'X';
    std::string IP = "X";
};

// A cleared seat; the connection-error path sends it with sex "M".
TQulClient ClearedClient(char sex = 'X');

struct TQulTable_3 {
    std::string IP = "0.0.0.0";
    long long Port = 0;
    std::string Free = "X";
    long long R1 = 0;
    std::string R2 = "X";
    std::array<TQulClient, 3> Seats{};   // seats 1..3 at 0..2; free seats hold "X"

    TQulTable_3();
};

struct TQulStat {
    long long GID = 0;
    long long Stat1 = 0, Stat2 = 0, Stat3 = 0;
    std::string Stat4;
    std::array<long long, 13> StatX{};   // [1..12]
    long long StatY = 0;
    std::string StatZ;
};

// Answer readers: each fills its record from an answer and tells success.
bool ReadLoginAnswer(std::string_view answer, TQulUser& user);
bool ReadInfoAnswer(std::string_view answer, TInfo14& info);
bool ReadGameAnswer(std::string_view answer, TQulGame& game);
// Always fills 10 entries; the entries beyond the answer keep their defaults.
std::array<TQulTop10, 10> ReadTop10Answer(std::string_view answer);
std::array<TQulRecord, 10> ReadWorldAnswer(std::string_view answer, long long gid);
std::array<TQulRecord, 10> ReadTourTop10Answer(std::string_view answer);
// Tables 1..10 at 0..9; the first record of the answer fills table 10.
std::array<TQulTable_3, 10> ReadTablesAnswer(std::string_view answer);
struct ServerInfo {
    char TableServerOn = 'X';
    std::string ServerMessage;
};
bool ReadServerInfoAnswer(std::string_view answer, ServerInfo& info);
bool ReadClientAnswer(std::string_view answer, TQulClient& client);
// ReadTourRating: the score, or -1 when no record comes; fills kon and rating.
long long ReadTourRatingAnswer(std::string_view answer, TQulClient& client);
bool ReadStatsAnswer(std::string_view answer, TQulStat& stat);
// Create: 0 done, 1 the nick is taken, 2 anything else.
int CreateAccountResult(std::string_view answer);
// SetClient: 2 when the answer holds "is", else 0 with "ok", else 1.
int SetClientResult(std::string_view answer);
// Statistics reports: the text after the last "$" up to "#" has "ok" at its
// second and third characters.
bool StatWriteSucceeded(std::string_view answer);

}  // namespace servicecodec
