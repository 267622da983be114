// `morvane-files calendar --date YYYY-MM-DD [--lang L]`: the calendar panels of
// one day as text. Output, one line each: "zodiac=<sign>", "animal=<year name>",
// then every holiday of the day in list order as "picture=<name> hint=<text>".
// L is a language index 0..9 or its code ("Eng", "Rus", ...); English by default.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace calendar {

// `args` are the words after "calendar". Returns 0, or 2 after a one-line
// message on `err` when the arguments are wrong.
int RunCalendarCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace calendar
