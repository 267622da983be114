// "morvane-files words": prints a row of a word table.
//   words --table ui|game --row N [--lang L]
// L is 0..9 or a language code such as "Rus". Without --lang the row is printed
// in all ten languages, one line each, in column order. Line breaks inside a text
// are shown as the escapes \n and \r so that every text stays on one line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace words {

// args are the words after "words". Returns 0, or 2 after a one-line error on err.
int RunWordsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace words
