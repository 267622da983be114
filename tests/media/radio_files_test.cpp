// The radio state file, the station lists and the playlist, read as the
// radio and the music player read them. No Qt is linked here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "media/radio_files.h"

namespace {

using media::TRadio;

TEST(RadioIni, RoundTripsEveryField) {
    TRadio radio;
    // The name bytes are passed through unchanged, with no conversion of their encoding.
    radio.Name = "\xD0\xE0\xE4\xE8\xEE 7";   // cp1251 "Радио 7"
    radio.URL = "http://127.0.0.1:25661/radio/stream.mp3";
    radio.Country = "Russian Federation";
    radio.Resurs = "RRADIO_LOGO_RADIOUN";
    radio.Enabled = true;
    radio.Volume = 70;
    radio.KakStations = 12;
    const std::string bytes = media::WriteRadioIni(radio);
    // Seven CR LF lines in a fixed order; the switch is written as 1 and the numbers in decimal.
    EXPECT_EQ(bytes, radio.Name + "\r\nhttp://127.0.0.1:25661/radio/stream.mp3\r\nRussian Federation\r\n"
                                  "RRADIO_LOGO_RADIOUN\r\n1\r\n70\r\n12\r\n");
    const TRadio back = media::ReadRadioIni(bytes);
    EXPECT_EQ(back.Name, radio.Name);
    EXPECT_EQ(back.URL, radio.URL);
    EXPECT_EQ(back.Country, radio.Country);
    EXPECT_EQ(back.Resurs, radio.Resurs);
    EXPECT_TRUE(back.Enabled);
    EXPECT_EQ(back.Volume, 70);
    EXPECT_EQ(back.KakStations, 12);
}

TEST(RadioIni, ReadingKeepsDefaultsAndBounds) {
    const TRadio d = media::DefaultRadio();
    EXPECT_EQ(d.Name, "\xC0\xE2\xF2\xEE\xF0\xE0\xE4\xE8\xEE Moscow");
    EXPECT_EQ(d.Country, "Russian Federation");
    EXPECT_EQ(d.Resurs, "RRADIO_LOGO_AVTORADIO");
    EXPECT_EQ(d.Volume, 30);
    EXPECT_FALSE(d.Enabled);
    EXPECT_TRUE(media::IsStreamAddress(d.URL));
    struct Case {
        const char* name;
        std::string file;
        bool enabled;
        int volume;
        int filter;
    };
    // Missing lines keep their defaults; only the exact text 1 switches the radio on; volume is
    // kept within 0 to 100; the filter is kept within 0 to 27, the last index of the 28 countries,
    // so 99 becomes 27; unreadable numbers fall back to 30 and 0.
    const Case cases[] = {
        {"cut after the logo", "A\r\nhttp://a/\r\nB\r\nL\r\n", false, 30, 0},
        {"only '1' switches on", "A\nhttp://a/\nB\nL\non\n50\n3\n", false, 50, 3},
        {"LF endings and a loud volume", "A\nhttp://a/\nB\nL\n1\n250\n99\n", true, 100, 27},
        {"numbers that do not read", "A\nhttp://a/\nB\nL\n1\n-5x\nabc\n", true, 30, 0},
        {"a negative volume", "A\nhttp://a/\nB\nL\n0\n-20\n-1\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRadio r = media::ReadRadioIni(c.file);
        EXPECT_EQ(r.Name, "A");
        EXPECT_EQ(r.Enabled, c.enabled);
        EXPECT_EQ(r.Volume, c.volume);
        EXPECT_EQ(r.KakStations, c.filter);
    }
    // An empty file keeps every default, the name included.
    EXPECT_EQ(media::ReadRadioIni("").Name, d.Name);
}

TEST(RadioIni, AnEmptyFieldWritesTheDefaults) {
    // An empty name is read as it stands; only writing replaces it.
    TRadio radio = media::ReadRadioIni("\r\nhttp://a/\r\nB\r\nL\r\n1\r\n80\r\n4\r\n");
    EXPECT_TRUE(radio.Name.empty());
    radio.CanUse = true;
    // Writing with an empty name puts out the whole default radio: switched off, volume 30 and
    // filter 0, whatever was read.
    const TRadio back = media::ReadRadioIni(media::WriteRadioIni(radio));
    const TRadio d = media::DefaultRadio();
    EXPECT_EQ(back.Name, d.Name);
    EXPECT_EQ(back.URL, d.URL);
    EXPECT_FALSE(back.Enabled);
    EXPECT_EQ(back.Volume, 30);
    EXPECT_EQ(back.KakStations, 0);
}

TEST(StationList, LinesTheRadioTrusts) {
    struct Case {
        const char* line;
        bool taken;
    };
    // A line is code#id#name#country#address#logo, with a three-character code, an id longer than
    // four characters, a name of printable characters and an http or https address that has a host
    // and no user part; the logo may be empty or missing.
    const Case cases[] = {
        {"RUS#MRVTEST#Test#Russian Federation#http://127.0.0.1:25661/radio/stream.mp3#RRADIO_LOGO_RADIOUN", true},
        {"USA#SOMAGSL#Groove#USA#https://ice1.somafm.com/groovesalad-128-mp3#", true},
        {"USA#SOMAGSL#Groove#USA#https://ice1.somafm.com/groovesalad-128-mp3", true},
        {"# a comment#with#hashes#http://a/#x", false},
        {"US#SOMAGSL#Groove#USA#https://a/s#", false},           // code of two characters
        {"USA#SOMA#Groove#USA#https://a/s#", false},             // identifier too short
        {"USA#SOMAGSL##USA#https://a/s#", false},                // no name
        {"USA#SOMAGSL#Groove#USA#file:///etc/passwd#", false},   // not a stream address
        {"USA#SOMAGSL#Groove#USA#https:///nohost#", false},
        {"USA#SOMAGSL#Groove#USA#http://user@evil/#", false},
        {"USA#SOMAGSL#Gro\x01ove#USA#https://a/s#", false},
        {"USA#SOMAGSL#Groove#USA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(media::ParseStationLine(c.line).has_value(), c.taken);
    }
    // With no logo field, the generic radio logo is filled in.
    const auto s = media::ParseStationLine("USA#SOMAGSL#Groove#USA#https://a/s");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Logo, "RRADIO_LOGO_RADIOUN");
    EXPECT_EQ(s->Id, "SOMAGSL");
    // A name of 201 characters is too long.
    EXPECT_FALSE(media::ParseStationLine("USA#SOMAGSL#" + std::string(201, 'x') + "#USA#https://a/s#L"));
}

TEST(StationList, CountryFilterAndLookUp) {
    // Comment lines, lines that do not parse (the ftp station) and the last line, which has too
    // few fields, are skipped; CR LF and LF endings both read.
    const std::string list =
        "# stations\r\n"
        "RUS#MRVTEST#Test Radio#Russian Federation#http://127.0.0.1:1/radio/stream.mp3#RRADIO_LOGO_RADIOUN\r\n"
        "USA#SOMAGSL#Groove Salad#USA#https://ice1.somafm.com/groovesalad-128-mp3#RRADIO_LOGO_SOMAFM\r\n"
        "RUS#BROKEN1#Bad#Russian Federation#ftp://x/#L\r\n"
        "RUS#EUROPAP#Europa Plus#Russian Federation#http://ep128.hostingradio.ru:8030/ep128#RRADIO_LOGO_EUROPA\n"
        "USAXDROPPED#too long a code";
    const auto rus = media::StationsOfCountry(list, "RUS");
    // Stations keep the order of the list.
    ASSERT_EQ(rus.size(), 2u);
    EXPECT_EQ(rus[0].Name, "Test Radio");
    EXPECT_EQ(rus[1].Id, "EUROPAP");
    EXPECT_EQ(media::StationsOfCountry(list, "USA").size(), 1u);
    EXPECT_TRUE(media::StationsOfCountry(list, "JAP").empty());
    const auto found = media::FindStation(list, "SOMAGSL");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->URL, "https://ice1.somafm.com/groovesalad-128-mp3");
    EXPECT_EQ(found->Logo, "RRADIO_LOGO_SOMAFM");
    EXPECT_FALSE(media::FindStation(list, "GONE123"));
    // A line that does not parse cannot be found by its id.
    EXPECT_FALSE(media::FindStation(list, "BROKEN1"));
    // A list longer than MaxListBytes gives no stations at all.
    EXPECT_TRUE(media::StationsOfCountry(std::string(media::MaxListBytes + 1, '#'), "RUS").empty());
}

TEST(StationList, CountryTableAndShippedList) {
    ASSERT_EQ(media::RadioCountries.size(), 28u);
    EXPECT_STREQ(media::RadioCountries[0].Code, "RUS");
    EXPECT_STREQ(media::RadioCountries[12].Code, "USA");
    EXPECT_STREQ(media::RadioCountries[27].Code, "SK0");
    for (const auto& c : media::RadioCountries) {
        EXPECT_EQ(std::string_view(c.Code).size(), 3u) << c.Text;
    }
    // The list shipped with the game: every station line is one the radio
    // takes, the first one is the service's own test stream, and the
    // default station is on it.
    std::ifstream in(MORVANE_STATION_LIST, std::ios::binary);
    ASSERT_TRUE(in) << MORVANE_STATION_LIST;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string list = all.str();
    std::istringstream lines(list);
    int stations = 0;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << "lines end with CR LF";
        line.pop_back();
        if (line[0] == '#') {
            continue;
        }
        const auto s = media::ParseStationLine(line);
        ASSERT_TRUE(s) << line;
        bool known = false;
        for (const auto& c : media::RadioCountries) {
            known = known || s->Code == c.Code;
        }
        EXPECT_TRUE(known) << line;
        if (first) {
            EXPECT_EQ(s->Id, "MRVTEST");
            EXPECT_EQ(s->URL, "http://127.0.0.1:25661/radio/stream.mp3");
            first = false;
        }
        ++stations;
    }
    EXPECT_GT(stations, 20);
    EXPECT_EQ(media::FindStation(list, "AVTORAD")->Name, media::DefaultRadio().Name);
    EXPECT_EQ(media::FindStation(list, "AVTORAD")->URL, media::DefaultRadio().URL);
}

TEST(RadioVolume, PictureOfEachTenth) {
    // The picture is the volume divided by ten, rounded up: 0 gives 00, 1 to 10 give 01, 11 gives
    // 02, and 91 to 100 give 10.
    const std::pair<int, const char*> cases[] = {{0, "RRADIO_VOLUME00"},  {1, "RRADIO_VOLUME01"},
                                                 {10, "RRADIO_VOLUME01"}, {11, "RRADIO_VOLUME02"},
                                                 {30, "RRADIO_VOLUME03"}, {91, "RRADIO_VOLUME10"},
                                                 {100, "RRADIO_VOLUME10"}};
    for (const auto& [volume, name] : cases) {
        EXPECT_EQ(media::VolumePictureName(volume), name) << volume;
    }
}

TEST(Playlist, EntriesOfTheServicesList) {
    // A leading UTF-8 byte order mark is skipped; lines with no tilde, with a control character,
    // or empty give no entry, leaving four of the seven lines.
    const std::string list =
        "\xEF\xBB\xBF"
        "Morvane_Band~Waltz_in_A.mp3\r\n"
        "Solo~Night.mp3\n"
        "no tilde here.mp3\n"
        "Caf\xC3\xA9_Trio~Deux~Trois.mp3\n"
        "Odd~name with space?.mp3\n"
        "Ctl~a\x01.mp3\n"
        "\n";
    const auto songs = media::ReadPlaylist(list, "http://127.0.0.1:9/musik/");
    ASSERT_EQ(songs.size(), 4u);
    EXPECT_EQ(songs[0].Artist, "Morvane Band");
    // The split is at the first tilde, so a later tilde stays in the song, and underscores become
    // spaces in both parts.
    EXPECT_EQ(songs[0].Song, "Waltz in A");
    EXPECT_EQ(songs[0].URL, "http://127.0.0.1:9/musik/Morvane_Band~Waltz_in_A.mp3");
    EXPECT_EQ(songs[1].Song, "Night");
    EXPECT_EQ(songs[2].Artist, "Caf\xC3\xA9 Trio");
    EXPECT_EQ(songs[2].Song, "Deux~Trois");
    // Each byte of a non-ASCII character is percent-encoded in the address, while the name shown
    // keeps the raw bytes.
    EXPECT_EQ(songs[2].URL, "http://127.0.0.1:9/musik/Caf%C3%A9_Trio~Deux~Trois.mp3");
    // Nothing in a line leaves the folder or starts a query.
    EXPECT_EQ(songs[3].URL, "http://127.0.0.1:9/musik/Odd~name%20with%20space%3F.mp3");
    EXPECT_EQ(media::ReadPlaylist("../x~y.mp3", "http://h/musik/")[0].URL, "http://h/musik/..%2Fx~y.mp3");

    std::string many;
    for (int i = 0; i < 1200; ++i) {
        many += "A~s" + std::to_string(i) + ".mp3\n";
    }
    // Reading stops after 1000 entries, so 1200 lines give 1000.
    EXPECT_EQ(media::ReadPlaylist(many, "http://h/musik/").size(), 1000u);
}

}  // namespace
