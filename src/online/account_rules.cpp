/*
 * Pure functions behind the account windows: field checks on code page 1251 bytes, the provisional
 * and final rating formulas, the rating's text form, lookup in the service's configuration text,
 * and writing and reading the remembered-login text. The password in that text goes through the
 * settings module's address cipher.
 */
#include "online/account_rules.h"

#include <charconv>
#include <cmath>

#include "settings/service_address.h"

namespace servicecodec {

namespace {

// Code page 1251 Cyrillic letters: the block from 0xC0 up and two letters outside it.
bool IsCyrillic(unsigned char c) { return c >= 0xC0 || c == 0xA8 || c == 0xB8; }

bool IsLatinOrMark(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("!(),-.@_").find(static_cast<char>(c)) != std::string_view::npos;
}

// Steps 1-3 of both checks; `limited` tells whether kinds 3 and 4 have their lengths.
int CommonCheck(std::string_view text, int kind, bool allKinds) {
    // Refusals in order: empty, over the kind's length, a single character (allowed for AnyText
    // only), then any byte that is neither Cyrillic nor Latin or mark. For NickText, "a" gives 1
    // and "Bob" gives 3. A Cyrillic nick gives 2 here, and TextCheck turns that into 1.
    if (text.empty()) {
        return 1;
    }
    const std::size_t n = text.size();
    if ((kind == NickText && n > 12) || (kind == CityText && n > 15)) {
        return 1;
    }
    // The password's 4 to 12 and the e-mail's 30 apply only when allKinds is set, so PassportCheck
    // skips them.
    if (allKinds && ((kind == PasswordText && (n > 12 || n < 4)) || (kind == EMailText && n > 30))) {
        return 1;
    }
    if (kind != AnyText && n == 1) {
        return 1;
    }
    // Starts at 3 and drops to 2 at the first Cyrillic byte; one bad byte anywhere returns 1.
    int result = 3;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsCyrillic(c)) {
            if (result == 3) {
                result = 2;
            }
        } else if (!IsLatinOrMark(c)) {
            return 1;
        }
    }
    return result;
}

}  // namespace

int TextCheck(std::string_view text, int kind) {
    int result = CommonCheck(text, kind, true);
    if (result == 2 && (kind == NickText || kind == PasswordText || kind == EMailText)) {
        result = 1;
    }
    if (result == 3 && kind == EMailText) {
        const std::size_t at = text.find('@');
        // Positions count from 1: the at sign stands between 2 and length - 1.
        if (at == std::string_view::npos || at + 1 < 2 || at + 1 > text.size() - 1) {
            result = 1;
        }
    }
    return result;
}

int PassportCheck(std::string_view text, int kind) { return CommonCheck(text, kind, false); }

bool PassportCharAllowed(unsigned char c) { return IsCyrillic(c) || IsLatinOrMark(c); }

// k0 is the number of games before the L now starting. Example: k=10, l=2, r=5 gives k0=8 and
// (8*(5-0.4)-100)/10+0.5 = -5.82. A k of 0 or less returns r unchanged, which also keeps the
// division away from zero.
double ProvisionalRating(long long k, long long l, double r) {
    if (k <= 0) {
        return r;
    }
    const double k0 = static_cast<double>(k - l);
    const double kd = static_cast<double>(k);
    return (k0 * (r - k0 / 20.0) - RatingPenalty) / kd + kd / 20.0;
}

// Algebraically r + (RatingPenalty + s)/k: the penalty the provisional record took is given back
// together with the session score. Example: k=10, s=20, r=-5.82 gives 6.18.
double FinalRating(long long k, long long s, double r) {
    if (k <= 0) {
        return r;
    }
    const double kd = static_cast<double>(k);
    return kd / 20.0 + (kd * (r - kd / 20.0) + RatingPenalty + static_cast<double>(s)) / kd;
}

std::string FormatRating(double x) {
    // NaN and infinities are shown as zero.
    if (!std::isfinite(x)) {
        x = 0;
    }
    char buffer[64];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 3);
    std::string text(buffer, done.ptr);
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    // A small negative value such as -0.0001 rounds to "-0,000"; the sign is dropped.
    if (text == "-0,000") {
        text = "0,000";
    }
    return text;
}

std::optional<std::string> ConfigValue(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Skips one separator character after the key, whatever it is, and matches the key at its
    // first occurrence anywhere in the text. Example: "x#size=12#" with key "size" gives "12". A
    // key that ends the text gives an empty string.
    const std::size_t begin = at + key.size() + 1;
    if (begin > text.size()) {
        return std::string();
    }
    const std::size_t end = text.find('#', begin);
    return std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

std::string ScramblePassword(std::string_view pw) { return settings::EncipherAddress(pw); }

std::optional<std::string> UnscramblePassword(std::string_view stored) { return settings::DecipherAddress(stored); }

std::string UserFileText(const std::string& nick, const std::string& pw) {
    return std::string(UserFileHeader) + "\r\n" + nick + "\r\n" + ScramblePassword(pw) + "\r\n";
}

std::optional<TRememberedLogin> ReadUserFileText(std::string_view text) {
    std::string lines[3];
    std::size_t line = 0;
    // Splits on line feeds and drops carriage returns, so CRLF and LF files read alike; anything
    // after the third line is ignored.
    for (const char c : text) {
        if (c == '\n') {
            if (++line == 3) {
                break;
            }
        } else if (c != '\r') {
            lines[line] += c;
        }
    }
    // Refused when the header differs, the nick line is empty or the password does not unscramble.
    if (lines[0] != UserFileHeader || lines[1].empty()) {
        return std::nullopt;
    }
    auto pw = UnscramblePassword(lines[2]);
    if (!pw) {
        return std::nullopt;
    }
    for (char& c : *pw) {
        if (c == ' ' || c == '#' || c == '$') {
            c = '-';
        }
    }
    return TRememberedLogin{lines[1], *pw};
}

}  // namespace servicecodec
