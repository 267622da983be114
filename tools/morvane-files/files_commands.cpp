/*
 * Runs the settings, club and history subcommands of morvane-files. Each one checks its arguments
 * and returns 2 on misuse, reads through the paths, settings and records modules, returns 1 when a
 * file or folder cannot be read, and prints key=value lines to out. Text stored as cp1251 is
 * converted to UTF-8 only when printed, through Utf8. history works in two modes: it lists every
 * history file in a folder with its check result, or, with --show N, prints each record of file N.
 */
#include "morvane-files/files_commands.h"

#include <charconv>
#include <filesystem>
#include <string_view>

#include "paths/atomic_file.h"
#include "records/club_file.h"
#include "records/history.h"
#include "settings/settings.h"
#include "text/cp1251.h"

namespace filestool {

namespace fs = std::filesystem;

namespace {

// The base name of the history files; HistoryFileName and ListHistoryFiles build each file's name
// from it and a number.
constexpr std::string_view HistoryBase = "Morvane";

// Strips only spaces at both ends, not tabs, so a padded field "  12 " becomes "12". A field of
// only spaces becomes empty.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string Utf8(std::string_view cp1251) {
    return text::Cp1251ToUtf8(cp1251);
}

// Prints one name=value line per setting in a fixed order: numbers in decimal, flags as 1 or 0,
// and text converted from cp1251.
void PrintSettings(const settings::TSettings& s, std::ostream& out) {
    const auto num = [&](std::string_view name, int value) { out << name << '=' << value << '\n'; };
    const auto flag = [&](std::string_view name, bool value) { out << name << '=' << (value ? 1 : 0) << '\n'; };
    const auto txt = [&](std::string_view name, std::string_view value) {
        out << name << '=' << Utf8(value) << '\n';
    };
    num("LangId", s.LangId);
    flag("SoundOn", s.SoundOn);
    flag("MusicOn", s.MusicOn);
    flag("GifAnimation", s.GifAnimation);
    flag("FlyCards", s.FlyCards);
    num("ClubSortMode", s.ClubSortMode);
    flag("NetMode", s.NetMode);
    flag("CustomCursor", s.CustomCursor);
    num("FlySpeed", s.FlySpeed);
    num("WindowSize", s.WindowSize);
    flag("StatsInstallCounted", s.StatsInstallCounted);
    flag("StatsLikeGiven", s.StatsLikeGiven);
    flag("RadioListFromServer", s.RadioListFromServer);
    num("CaptionColour", s.CaptionColour);
    flag("NewButtons", s.NewButtons);
    flag("DialogDesign4", s.DialogDesign4);
    num("DialogDesign", s.DialogDesign);
    num("MenuDesign", s.MenuDesign);
    num("TableDesign", s.TableDesign);
    flag("BurstOnButtons", s.BurstOnButtons);
    flag("BurstOnCards", s.BurstOnCards);
    num("CardStyle", s.CardStyle);
    num("BackStyle", s.BackStyle);
    flag("BackChange", s.BackChange);
    num("AcePoints", s.AcePoints);
    txt("DecorFontName", s.DecorFontName);
    txt("TextFontName", s.TextFontName);
    txt("FixedFontSmall", s.FixedFontSmall);
    txt("FixedFontLarge", s.FixedFontLarge);
    num("DecorFontPct", s.DecorFontPct);
    num("TextFontPct", s.TextFontPct);
    num("FixedFontSmallPct", s.FixedFontSmallPct);
    num("FixedFontLargePct", s.FixedFontLargePct);
    txt("LanAddress", s.LanAddress);
    txt("LanPort", s.LanPort);
    num("BgTexture", s.BgTexture);
    num("BgColour", s.BgColour);
    txt("PlayerName", s.PlayerName);
    txt("WorldRecordsLine", s.WorldRecordsLine);
    txt("WorldRecordsAddress", s.WorldRecordsAddress);
    txt("TopNick", s.TopNick);
    txt("TopCountry", s.TopCountry);
    txt("TopCity", s.TopCity);
    txt("TopSex", s.TopSex);
    txt("StatsLine", s.StatsLine);
    txt("StatsAddress", s.StatsAddress);
    flag("SaveAsGif", s.SaveAsGif);
    num("GifCapture", s.GifCapture);
    num("GifDelay", s.GifDelay);
}

// Accepts only a whole decimal number from 1 to HistoryFileLimit: "3" gives 3. An empty text,
// "3x", "0", "-2", "+3" (which from_chars does not accept) or a value past int range (which
// from_chars reports as an error) gives nullopt.
std::optional<int> FileNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > records::HistoryFileLimit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// --defaults FILE writes the default settings to FILE without reading anything. Otherwise the
// single FILE is read and printed. A lone argument starting with "--" is a usage error, so
// "--defaults" without a file returns 2.
int RunSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "--defaults") {
        if (!settings::SaveSettings(args[1], settings::TSettings{})) {
            err << "morvane-files settings: cannot write " << args[1] << '\n';
            return 1;
        }
        return 0;
    }
    if (args.size() != 1 || args[0].starts_with("--")) {
        err << "usage: morvane-files settings [--defaults] FILE\n";
        return 2;
    }
    const auto bytes = paths::ReadWholeFile(args[0]);
    // A directory counts as unreadable even when ReadWholeFile returned bytes.
    if (!bytes || fs::is_directory(args[0])) {
        err << "morvane-files settings: cannot read " << args[0] << '\n';
        return 1;
    }
    PrintSettings(settings::ReadSettingsText(*bytes), out);
    return 0;
}

// valid=0 does not stop the output: the fields are still printed whenever the parse produced a
// File, and only a missing File ends the output after the valid line.
int RunClubCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].starts_with("--")) {
        err << "usage: morvane-files club FILE\n";
        return 2;
    }
    const auto bytes = paths::ReadWholeFile(args[0]);
    if (!bytes || fs::is_directory(args[0])) {
        err << "morvane-files club: cannot read " << args[0] << '\n';
        return 1;
    }
    const records::TClubParse parsed = records::ParseClubFile(*bytes);
    out << "valid=" << (parsed.Valid() ? 1 : 0);
    if (!parsed.Valid()) {
        out << " (" << records::ClubProblemText(parsed.Problem);
        // A ProblemLine of 0 is left out of the message.
        if (parsed.ProblemLine != 0) {
            out << ", line " << parsed.ProblemLine;
        }
        out << ')';
    }
    out << '\n';
    if (!parsed.File) {
        return 0;
    }
    const records::TClubFile& club = *parsed.File;
    out << "label=" << Utf8(club.Label()) << '\n';
    out << "russian_start=" << (club.RussianStart() ? 1 : 0) << '\n';
    for (int place = 1; place <= records::MemberPlaces; ++place) {
        const std::string& line = club.Member(place);
        out << "member" << place << '=';
        // Each member place prints "free", the decoded name with rating, games and score, or the
        // raw line marked unreadable.
        if (records::IsFreePlace(line)) {
            out << "free\n";
        } else if (const auto m = records::DecodeMemberLine(line)) {
            out << Utf8(m->Name) << "; rating " << Trimmed(records::FormatClubRating(m->Rating))
                << "; games " << m->GameNo << "; score " << m->TotalScore << '\n';
        } else {
            out << "unreadable: " << Utf8(line) << '\n';
        }
    }
    for (int place = 1; place <= records::ChampionPlaces; ++place) {
        out << "champion" << place << '=';
        if (const auto c = records::DecodeChampionLine(club.Champion(place))) {
            out << Utf8(c->Name) << "; score " << c->Score << '\n';
        } else {
            out << "unreadable: " << Utf8(club.Champion(place)) << '\n';
        }
    }
    return 0;
}

// Arguments come in any order: one folder and at most one --show N. A second --show, a second
// folder, any other "--" word, or --show as the last argument gives the usage line and 2.
int RunHistoryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> folder;
    std::optional<int> show;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--show" && i + 1 < args.size() && !show) {
            show = FileNumber(args[++i]);
            if (!show) {
                err << "morvane-files history: --show needs a file number from 1 to "
                    << records::HistoryFileLimit << '\n';
                return 2;
            }
        } else if (!args[i].starts_with("--") && !folder) {
            folder = args[i];
        } else {
            err << "usage: morvane-files history FOLDER [--show N]\n";
            return 2;
        }
    }
    if (!folder) {
        err << "usage: morvane-files history FOLDER [--show N]\n";
        return 2;
    }
    std::error_code ec;
    // With the error_code overload, a filesystem error does not throw; it just counts as "not a
    // directory".
    if (!fs::is_directory(*folder, ec)) {
        err << "morvane-files history: cannot read the folder " << *folder << '\n';
        return 1;
    }
    if (show) {
        // --show N reads only file N. A missing or invalid file is an error, and each record
        // prints with its padded fields trimmed and numbered from 1.
        const auto list = records::ReadHistoryRecords(*folder, HistoryBase, *show);
        if (!list) {
            err << "morvane-files history: " << records::HistoryFileName(HistoryBase, *show)
                << " is missing or not valid\n";
            return 1;
        }
        int row = 0;
        for (const records::THistoryRecord& r : *list) {
            out << "record=" << ++row << " time=" << r.Time << " date=" << Trimmed(r.Date)
                << " player=" << Utf8(Trimmed(r.Player)) << " games=" << Trimmed(r.Games)
                << " result=" << Trimmed(r.Result) << " rating=" << Trimmed(r.Rating)
                << " type=" << r.TypeName() << '\n';
        }
        return 0;
    }
    // Without --show, one line is printed per file that ListHistoryFiles finds. An empty folder
    // prints nothing and still returns 0.
    for (const records::THistoryFileInfo& file : records::ListHistoryFiles(*folder, HistoryBase)) {
        out << "file=" << file.Number << " valid=" << (file.Check.Valid ? 1 : 0)
            << " records=" << file.Check.Records << '\n';
    }
    return 0;
}

}  // namespace filestool
