/*
 * Reads and writes the radio's text formats: the seven-line state file, the station list whose
 * lines hold fields separated by '#', and the music playlist whose lines are an artist, '~' and a
 * file name. Parsing keeps to size limits for whole lists, lines and fields, drops lines holding
 * control characters, and accepts only http or https stream addresses that name a host. The state
 * file round-trips through ReadRadioIni and WriteRadioIni over a base TRadio. The country table
 * maps the dialog's 1-based filter to the three-character code that starts each station line.
 */
#include "media/radio_files.h"

#include <algorithm>
#include <charconv>

#include "text/lines.h"

namespace media {
namespace {

// "Авторадио Moscow" in code page 1251.
constexpr std::string_view DefaultName = "\xC0\xE2\xF2\xEE\xF0\xE0\xE4\xE8\xEE Moscow";
constexpr std::string_view DefaultURL = "https://pub0302.101.ru:8443/stream/air/mp3/256/100";
constexpr std::string_view DefaultCountry = "Russian Federation";
constexpr std::string_view DefaultLogo = "RRADIO_LOGO_AVTORADIO";

// Limits on the lines read from a station list, the bytes in a station field, the bytes in a
// stream address, the songs taken from a playlist, and the bytes in a playlist line.
constexpr std::size_t MaxStationLines = 5000;
constexpr std::size_t MaxFieldBytes = 200;
constexpr std::size_t MaxAddressBytes = 400;
constexpr std::size_t MaxPlaylistEntries = 1000;
constexpr std::size_t MaxPlaylistLine = 300;

std::optional<int> Number(std::string_view text) {
    // Trailing spaces are allowed, but an empty text, any other character after the digits, or a
    // value outside int gives nullopt. Example: "75  " gives 75 and "7a" gives nothing.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7F count, so bytes from 0x80 up, as in code-page text, pass.
        return u < 0x20 || u == 0x7F;
    });
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // The line splits at '#' into at most six fields, and anything from a sixth '#' on is dropped.
    // A line without '#' gives one field.
    while (fields.size() < 6) {
        const std::size_t hash = line.find('#', start);
        if (hash == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, hash - start));
        start = hash + 1;
    }
    return fields;
}

std::string UnderscoresToSpaces(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// A playlist line as one path segment of the song's address.
std::string EscapeSegment(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Letters, digits and the listed marks, '~' among them, are kept; every other byte,
        // including '/', a space and each byte of multibyte text, becomes '%' and two upper-case
        // hex digits. Example: "A_B~c d.mp3" becomes "A_B~c%20d.mp3".
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            std::string_view("-._~!(),@").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

}  // namespace

// The order matters: LoadStations takes entry filter - 1, and ReadRadioIni clamps KakStations to
// an index into this table.
const std::array<TRadioCountry, RadioCountryCount> RadioCountries = {{
    {"Russian Federation", "RUS", "ILEuro", 1},
    {"Ukraine", "UA0", "ILEuro", 46},
    {"Belarus", "BEL", "ILEuro", 5},
    {"Moldova", "MOL", "ILEuro", 32},
    {"Estonia", "EST", "ILEuro", 12},
    {"Latvia", "LAT", "ILEuro", 26},
    {"Lithuania", "LIT", "ILEuro", 28},
    {"Armenia", "ARM", "ILAsia", 2},
    {"Georgia", "GEO", "ILAsia", 13},
    {"Azerbaijan", "AZE", "ILAsia", 3},
    {"Kazakhstan", "KZ0", "ILAsia", 22},
    {"Uzbekistan", "UZ0", "ILAsia", 49},
    {"USA", "USA", "ILNAme", 34},
    {"Canada", "CAN", "ILNAme", 9},
    {"United Kingdom", "UK0", "ILEuro", 48},
    {"Australia", "AUS", "ILOcea", 2},
    {"Deutschland", "DE0", "ILEuro", 16},
    {"France", "FRA", "ILEuro", 15},
    {"Italy", "ITA", "ILEuro", 24},
    {"Netherlands", "NED", "ILEuro", 34},
    {"Sweden", "SWE", "ILEuro", 44},
    {"Czech Republic", "CZ0", "ILEuro", 10},
    {"Spain", "ESP", "ILEuro", 43},
    {"Brazil", "BRA", "ILSAme", 3},
    {"India", "IND", "ILAsia", 15},
    {"China", "CHI", "ILAsia", 10},
    {"Japan", "JAP", "ILAsia", 20},
    {"South Korea", "SK0", "ILAsia", 40},
}};

TRadio DefaultRadio() {
    TRadio radio;
    radio.Name = DefaultName;
    radio.URL = DefaultURL;
    radio.Country = DefaultCountry;
    radio.Resurs = DefaultLogo;
    return radio;
}

TRadio ReadRadioIni(std::string_view bytes, TRadio base) {
    TRadio radio = std::move(base);
    // Only the first 64 KiB of the file are split into lines.
    const std::vector<std::string_view> lines = text::SplitLines(bytes.substr(0, 64 * 1024), 7);
    const auto line = [&](std::size_t n) -> std::optional<std::string_view> {
        // Line n is 1-based and exists only when the split returned at least n lines; a missing
        // line keeps the base value.
        return n <= lines.size() ? std::optional(lines[n - 1]) : std::nullopt;
    };
    if (auto l = line(1)) radio.Name = *l;
    if (auto l = line(2)) radio.URL = *l;
    if (auto l = line(3)) radio.Country = *l;
    if (auto l = line(4)) radio.Resurs = *l;
    // Only the exact text "1" switches the radio on.
    if (auto l = line(5)) radio.Enabled = *l == "1";
    if (auto l = line(6)) {
        if (auto v = Number(*l)) {
            radio.Volume = static_cast<std::uint8_t>(std::clamp(*v, 0, 100));
        }
    }
    if (auto l = line(7)) {
        if (auto v = Number(*l)) {
            radio.KakStations = static_cast<std::uint8_t>(std::clamp(*v, 0, RadioCountryCount - 1));
        }
    }
    return radio;
}

std::string WriteRadioIni(const TRadio& given) {
    TRadio radio = given;
    // Any empty text field replaces the whole record with DefaultRadio, so the on state, volume
    // and index are reset as well, and only CanUse is kept.
    if (radio.Name.empty() || radio.URL.empty() || radio.Country.empty() || radio.Resurs.empty()) {
        radio = DefaultRadio();
        radio.CanUse = given.CanUse;
    }
    std::string out;
    // Seven lines, each ending in CRLF, in the order ReadRadioIni reads them.
    for (const std::string& line :
         {radio.Name, radio.URL, radio.Country, radio.Resurs, std::string(radio.Enabled ? "1" : "0"),
          std::to_string(radio.Volume), std::to_string(radio.KakStations)}) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool IsStreamAddress(std::string_view url) {
    // Addresses that are too long, or that hold a space or a control character, fail before the
    // scheme is checked.
    if (url.size() > MaxAddressBytes || HasControl(url) || url.find(' ') != std::string_view::npos) {
        return false;
    }
    std::string_view rest;
    if (url.substr(0, 7) == "http://") {
        rest = url.substr(7);
    } else if (url.substr(0, 8) == "https://") {
        rest = url.substr(8);
    } else {
        return false;
    }
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':';
}

std::optional<TStation> ParseStationLine(std::string_view line) {
    // Lines starting with '#' are skipped. The length bound is six full fields with their
    // separators plus a longer address, which is 1606 bytes.
    if (line.empty() || line.front() == '#' || line.size() > 6 * (MaxFieldBytes + 1) + MaxAddressBytes) {
        return std::nullopt;
    }
    const std::vector<std::string_view> f = Fields(line);
    // Field 0 is a three-byte code, 1 a seven-byte id, 2 a non-empty name, 3 the country, 4 the
    // address and 5 an optional logo. Only the address may be longer than MaxFieldBytes, since
    // IsStreamAddress limits it to MaxAddressBytes.
    if (f.size() < 5 || f[0].size() != 3 || f[1].size() != 7 || f[2].empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < f.size(); ++i) {
        if ((i != 4 && f[i].size() > MaxFieldBytes) || HasControl(f[i])) {
            return std::nullopt;
        }
    }
    if (!IsStreamAddress(f[4])) {
        return std::nullopt;
    }
    TStation s;
    s.Code = f[0];
    s.Id = f[1];
    s.Name = f[2];
    s.Country = f[3];
    s.URL = f[4];
    s.Logo = f.size() > 5 && !f[5].empty() ? std::string(f[5]) : std::string(GenericLogo);
    return s;
}

std::vector<TStation> StationsOfCountry(std::string_view list, std::string_view code) {
    std::vector<TStation> stations;
    if (list.size() > MaxListBytes) {
        return stations;
    }
    for (std::string_view line : text::SplitLines(list, MaxStationLines)) {
        // Lines are matched on their first three bytes before parsing, and lines that fail to
        // parse are skipped without notice.
        if (line.substr(0, 3) != code) {
            continue;
        }
        if (auto s = ParseStationLine(line)) {
            stations.push_back(std::move(*s));
        }
    }
    return stations;
}

std::optional<TStation> FindStation(std::string_view list, std::string_view id) {
    if (list.size() > MaxListBytes || id.size() != 7) {
        return std::nullopt;
    }
    for (std::string_view line : text::SplitLines(list, MaxStationLines)) {
        // The id sits in bytes 4..10, after the three-byte code and its '#'. The first matching
        // line that parses wins.
        if (line.size() >= 11 && line.substr(4, 7) == id) {
            if (auto s = ParseStationLine(line)) {
                return s;
            }
        }
    }
    return std::nullopt;
}

std::string VolumePictureName(int volume) {
    // The volume is rounded up to tenths and written as two digits. Example: 0 gives
    // RRADIO_VOLUME00, both 1 and 10 give 01, and 95 and 100 give 10.
    const int step = (std::clamp(volume, 0, 100) + 9) / 10;
    std::string name = "RRADIO_VOLUME";
    name += static_cast<char>('0' + step / 10);
    name += static_cast<char>('0' + step % 10);
    return name;
}

std::vector<TSong> ReadPlaylist(std::string_view bytes, std::string_view folder) {
    std::vector<TSong> songs;
    if (bytes.size() > MaxListBytes) {
        return songs;
    }
    // A leading UTF-8 byte order mark is removed so it does not end up in the first artist's name.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    for (std::string_view line : text::SplitLines(bytes)) {
        if (songs.size() == MaxPlaylistEntries) {
            break;
        }
        const std::size_t tilde = line.find('~');
        // Lines without '~', longer than MaxPlaylistLine or holding control characters are
        // skipped; the loop stops once MaxPlaylistEntries songs are taken.
        if (tilde == std::string_view::npos || line.size() > MaxPlaylistLine || HasControl(line)) {
            continue;
        }
        std::string_view file = line.substr(tilde + 1);
        // Only the shown title loses ".mp3", while the address escapes the whole line. Example:
        // "Some_Artist~My_Song.mp3" gives artist "Some Artist", title "My Song" and the address
        // folder + "Some_Artist~My_Song.mp3".
        if (file.size() >= 4 && file.substr(file.size() - 4) == ".mp3") {
            file.remove_suffix(4);
        }
        TSong song;
        song.Artist = UnderscoresToSpaces(line.substr(0, tilde));
        song.Song = UnderscoresToSpaces(file);
        song.URL = std::string(folder) + EscapeSegment(line);
        songs.push_back(std::move(song));
    }
    return songs;
}

}  // namespace media
