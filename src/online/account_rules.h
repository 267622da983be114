// The account's arithmetic and checks, without a window or a network: the
// field checks of the account and passport windows, the rating formulas of
// rated play, the rating's display form, the configuration text of the
// service and the remembered login.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace servicecodec {

// Kinds of TextCheck and PassportCheck.
enum TextKind { AnyText = 0, NickText = 1, CityText = 2, PasswordText = 3, EMailText = 4 };

// 1 invalid, 2 valid with Cyrillic letters, 3 valid in Latin letters. Texts
// are code page 1251 bytes. Nick, password and e-mail take Latin letters
// only; the e-mail needs an at sign that is neither its first nor its last
// character.
int TextCheck(std::string_view text, int kind);
// The passport's check: the same characters, lengths for kinds 0..2 only,
// and Cyrillic letters are allowed everywhere.
int PassportCheck(std::string_view text, int kind);
// Whether one typed byte may stand in a passport field.
bool PassportCharAllowed(unsigned char c);

// A provisional record takes this many points away until the final save.
inline constexpr int RatingPenalty = 100;
// Rounds a rated session counts for.
inline constexpr int RatedSessionLength = 2;

// K games (already raised by L), L starting now, rating R before them.
double ProvisionalRating(long long k, long long l, double r);
// K games, session score s, provisional rating r.
double FinalRating(long long k, long long s, double r);
// Three decimals with a comma: 7.25 -> "7,250".
std::string FormatRating(double x);

// The value of `key` in the configuration text: from one character after
// the key up to the next "#"; nullopt when the key is absent.
std::optional<std::string> ConfigValue(std::string_view text, std::string_view key);

// The remembered login "QulUser.qul": "Qul User File", the nick and the
// scrambled password, one per line.
inline constexpr std::string_view UserFileHeader = "Qul User File";
std::string UserFileText(const std::string& nick, const std::string& pw);
struct TRememberedLogin {
    std::string Nick;
    std::string Pw;   // spaces, "#" and "$" already turned into "-"
};
std::optional<TRememberedLogin> ReadUserFileText(std::string_view text);
std::string ScramblePassword(std::string_view pw);
std::optional<std::string> UnscramblePassword(std::string_view stored);

}  // namespace servicecodec
