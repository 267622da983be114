// The subcommands of morvane-files that read and write the program's local
// files. Each takes the arguments after its name and answers the exit code:
// 0 done, 1 a file could not be read or written, 2 bad arguments.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace filestool {

// settings FILE | settings --defaults FILE
int RunSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// club FILE
int RunClubCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// history FOLDER [--show N]
int RunHistoryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace filestool
