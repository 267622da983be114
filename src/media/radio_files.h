// The radio's files and the music player's playlist, read and written
// without a window: the radio state "QulRadio.ini", the station lists
// "QulRadio.rad" / "QulRadio.ser" and the service's "_playlist.html".
//
// Texts are code page 1251 bytes as they stand in the files, except the
// playlist, which is UTF-8. Station lists and playlists come from the
// network: every reader bounds what it takes and drops what it cannot trust.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

inline constexpr std::string_view RadioIniName = "QulRadio.ini";
inline constexpr std::string_view DiskListName = "QulRadio.rad";
inline constexpr std::string_view ServerListName = "QulRadio.ser";
inline constexpr std::string_view RadioLibraryName = "QulRadio02.dll";
inline constexpr std::string_view GenericLogo = "RRADIO_LOGO_RADIOUN";

// A station list or playlist larger than this is not read at all.
inline constexpr std::size_t MaxListBytes = 1 << 20;

// The radio state, one for the whole run. Name and Country are cp1251 bytes.
struct TRadio {
    bool CanUse = false;
    std::string Name;
    std::string URL;
    std::string Country;
    std::string Resurs;
    bool Enabled = false;
    std::uint8_t Volume = 30;        // 0..100
    std::uint8_t KakStations = 0;    // index of the country filter, 0..27
};

// The record with every field at its default (CanUse false).
TRadio DefaultRadio();

// Lines 1..7 of "QulRadio.ini" over the defaults: a file cut short keeps the
// defaults of the lines it lacks. Volume is clamped to 0..100 and the filter
// to 0..27; a number that does not read keeps the default.
TRadio ReadRadioIni(std::string_view bytes, TRadio base = DefaultRadio());

// The seven lines, each ended by CR LF. A record with an empty name,
// address, country or logo is written as the defaults (CanUse is kept).
std::string WriteRadioIni(const TRadio& radio);

// The country filter of the radio dialog, item i for country code i + 1.
struct TRadioCountry {
    const char* Text;
    const char* Code;        // 3 characters
    const char* FlagList;    // the main window's flag list
    int Flag;                // the picture in that list
};
inline constexpr int RadioCountryCount = 28;
extern const std::array<TRadioCountry, RadioCountryCount> RadioCountries;

// One line of a station list: "RUS#ABCDEFG#name#country#address#logo".
struct TStation {
    std::string Code;      // 3 characters
    std::string Id;        // 7 characters
    std::string Name;
    std::string Country;
    std::string URL;
    std::string Logo;      // GenericLogo when the line names none
};

// A station line as the program trusts it: nullopt for a comment, a line
// without the six fields' first five, a code or identifier of the wrong
// length, or an address that is not a plain http or https address. Fields
// longer than 200 bytes are refused too.
std::optional<TStation> ParseStationLine(std::string_view line);

// The stations of a country code ("RUS"), in file order. At most 5000 lines
// of a list are read.
std::vector<TStation> StationsOfCountry(std::string_view list, std::string_view code);
// The station with an identifier, if the list still holds it.
std::optional<TStation> FindStation(std::string_view list, std::string_view id);

// Whether `url` is an address the radio and the player may open: http or
// https, a host, no spaces or control characters, at most 400 bytes.
bool IsStreamAddress(std::string_view url);

// "RRADIO_VOLUME" + two digits: "00" for 0, "01" for 1..10, ... "10" for 91..100.
std::string VolumePictureName(int volume);

// One song of the music player.
struct TSong {
    std::string Artist;    // UTF-8, "_" shown as spaces
    std::string Song;      // the file name without ".mp3", "_" as spaces
    std::string URL;       // the folder address + the escaped line
};

// The entries of "_playlist.html" (UTF-8, one "artist~file.mp3" a line),
// at most 1000; `folder` is the address of "/musik/" with its final "/".
// Lines without a "~", with control characters or longer than 300 bytes are
// skipped.
std::vector<TSong> ReadPlaylist(std::string_view bytes, std::string_view folder);

}  // namespace media
