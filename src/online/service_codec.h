// The shapes of the requests to the game service and the readers of its
// answers. Bodies and answers are code page 1251 bytes; nothing here touches
// the network.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "identity/identity.h"

namespace servicecodec {

inline constexpr int GameId = identity::GameId;
inline constexpr std::string_view GameKey = "crdmorvane";
inline constexpr std::string_view UserAgent = "TirnoGlaveMux";
inline constexpr std::string_view FormContentType = "application/x-www-form-urlencoded";
// Field lines of PostFieldList are separated by a line feed and a carriage return.
inline constexpr std::string_view FieldLineBreak = "\n\r";

using Field = std::pair<std::string, std::string>;
using FieldList = std::vector<Field>;

// A request ready to be posted: the body and whether the list reads of the
// lobby and the records want their 3000 ms read limit.
struct ServiceRequest {
    std::string Body;
    bool ShortTimeLimit = false;
};

// Name=value lines joined by "\n\r" into the one text the program builds.
std::string JoinFieldLines(const FieldList& fields);
// The lines of such a text; each is cut at its first "=". Empty lines are
// skipped; a line without "=" is a name with an empty value.
FieldList SplitFieldLines(std::string_view text);

// Every value percent-encoded (unreserved characters stay), "&"-joined.
ServiceRequest PostFieldList(const FieldList& fields);
// The fields joined by "&" as they are, except the few bytes that would cut
// a value or change it on the way ("%", "&", "=", "+" and control bytes),
// which are percent-encoded: a personal page with "a&b=c" arrives whole.
ServiceRequest PostFormText(const FieldList& fields);
std::string EscapeFormText(std::string_view bytes);

// Percent-encoding of one value as PostFieldList sends it.
std::string PercentEncode(std::string_view bytes);

bool HasMarker(std::string_view answer, std::string_view marker);

// Tokens of the first "$"-record up to `terminator`, split at `separator`;
// token 0 is always the empty text in front of the first separator. nullopt
// when the answer holds no "$".
std::optional<std::vector<std::string>> ReadRecord(std::string_view answer, char terminator,
                                                   char separator);
// Every "$" starts a record that ends at the next "*"; at most n records.
std::vector<std::vector<std::string>> ReadRecords(std::string_view answer, int n,
                                                  char separator = ' ');
// The digits after the last "$"; nullopt when there are none.
std::optional<long long> ReadLastNumber(std::string_view answer);

// Reads a point or a comma as the decimal separator; empty or unreadable is 0.
double ParseReal(std::string_view text);
// "0" below 0.00001 in magnitude, else the shortest form with a point.
std::string FormatReal(double x);
// Integer fields read as numbers: leading digits with an optional sign, else 0.
long long ParseInteger(std::string_view text);

// The token at index i, or the fallback when the record is shorter.
const std::string& TokenAt(const std::vector<std::string>& tokens, std::size_t i,
                           const std::string& fallback);

}  // namespace servicecodec
