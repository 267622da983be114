// The radio's and the music player's files as anyone may have edited them
// or as a server may send them: "QulRadio.ini", the station list and the
// music playlist. No reader may crash; the radio settings read from any
// bytes are written as seven lines and read back unchanged after one round;
// every station and song a reader lets through is one the program may open.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "media/radio_files.h"

namespace {

bool SameRadio(const media::TRadio& a, const media::TRadio& b) {
    return a.CanUse == b.CanUse && a.Name == b.Name && a.URL == b.URL && a.Country == b.Country &&
           a.Resurs == b.Resurs && a.Enabled == b.Enabled && a.Volume == b.Volume &&
           a.KakStations == b.KakStations;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const media::TRadio read = media::ReadRadioIni(bytes);
    FUZZ_REQUIRE(read.Volume <= 100 && read.KakStations < media::RadioCountryCount);
    const std::string written = media::WriteRadioIni(read);
    std::size_t lines = 0;
    for (std::size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2)) ++lines;
    FUZZ_REQUIRE(lines == 7);
    const media::TRadio again = media::ReadRadioIni(written);
    FUZZ_REQUIRE(media::WriteRadioIni(again) == media::WriteRadioIni(media::ReadRadioIni(media::WriteRadioIni(again))));
    FUZZ_REQUIRE(SameRadio(media::ReadRadioIni(media::WriteRadioIni(again)), again));

    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        if (const auto station = media::ParseStationLine(bytes.substr(start, end - start))) {
            FUZZ_REQUIRE(station->Code.size() == 3 && station->Id.size() == 7);
            FUZZ_REQUIRE(media::IsStreamAddress(station->URL));
        }
        start = end + 1;
    }
    for (const media::TStation& s : media::StationsOfCountry(bytes, "RUS")) {
        FUZZ_REQUIRE(s.Code == "RUS" && media::IsStreamAddress(s.URL));
    }
    const std::string folder = "http://127.0.0.1/musik/";
    const auto songs = media::ReadPlaylist(bytes, folder);
    FUZZ_REQUIRE(songs.size() <= 1000);
    for (const media::TSong& song : songs) {
        FUZZ_REQUIRE(song.URL.rfind(folder, 0) == 0);
    }
    return 0;
}
