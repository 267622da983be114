// morvane-files: looks into the game's local files (settings, clubs, history),
// its word tables and its holiday calendar, for players and testers. One line of the table per subcommand.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_command.h"
#include "morvane-files/files_commands.h"
#include "words/words_command.h"

namespace {

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct Subcommand {
    std::string_view Name;
    Command Run;
};

constexpr Subcommand Subcommands[] = {
    {"settings", filestool::RunSettingsCommand},
    {"club", filestool::RunClubCommand},
    {"history", filestool::RunHistoryCommand},
    {"words", words::RunWordsCommand},
    {"calendar", calendar::RunCalendarCommand},
};

}  // namespace

int main(int argc, char** argv) {
    std::string names;
    for (const Subcommand& command : Subcommands) {
        names += names.empty() ? "" : "|";
        names += command.Name;
    }
    if (argc < 2) {
        std::cerr << "usage: morvane-files " << names << " ARGS...\n";
        return 2;
    }
    const std::string_view name = argv[1];
    for (const Subcommand& command : Subcommands) {
        if (command.Name == name) {
            return command.Run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
        }
    }
    std::cerr << "morvane-files: unknown command \"" << name << "\" (" << names << ")\n";
    return 2;
}
