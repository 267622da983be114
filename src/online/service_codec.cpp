/*
 * Builds request bodies for the game service and reads its answers, working only on byte strings.
 * There are two body encodings: PostFieldList percent-encodes names and values, while PostFormText
 * leaves names raw and escapes only the bytes that would split or alter a value. Answers are read
 * as "$"-led records that RecordText cuts out and CutRecord splits; ReadRecord takes the first
 * record and ReadRecords takes up to n records, each ended by "*". The number helpers turn
 * unreadable service text into 0 or nullopt rather than failing.
 */
#include "service_codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace servicecodec {

namespace {

// A separator is added at each end and the text before every separator becomes a token, so a
// record holding k separators gives k + 2 tokens: "a b" split at ' ' gives "", "a", "b"; an empty
// record gives "", ""; two separators in a row leave an empty token between them.
std::vector<std::string> CutRecord(std::string_view record, char separator) {
    std::string framed;
    framed.reserve(record.size() + 2);
    framed += separator;
    framed.append(record);
    framed += separator;
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i < framed.size(); ++i) {
        if (framed[i] == separator) {
            tokens.emplace_back(framed.substr(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

// The text after the "$" at `dollar` up to `terminator`, or to the end of the
// answer less its last character when no terminator follows.
std::string_view RecordText(std::string_view answer, std::size_t dollar, char terminator) {
    const std::size_t begin = dollar + 1;
    const std::size_t end = answer.find(terminator, begin);
    if (end != std::string_view::npos) {
        return answer.substr(begin, end - begin);
    }
    // With no terminator, the answer's last character is taken as the end mark and dropped, so
    // "$ab" yields "a"; an answer that ends at the "$" or one character after it yields empty
    // text.
    if (answer.size() <= begin + 1) {
        return {};
    }
    return answer.substr(begin, answer.size() - 1 - begin);
}

// The unreserved set of URI syntax, the only bytes PercentEncode passes through unchanged.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

// Nothing follows the last line, and an empty list gives "". Values go in unchanged, so a value
// holding "\n\r" would come back from SplitFieldLines as extra lines.
std::string JoinFieldLines(const FieldList& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            text += FieldLineBreak;
        }
        text += fields[i].first + "=" + fields[i].second;
    }
    return text;
}

FieldList SplitFieldLines(std::string_view text) {
    FieldList fields;
    std::size_t start = 0;
    // Looping while start <= size reads a final line that has no break; after a trailing "\n\r" it
    // meets one empty line, skips it, and stops once start passes the end.
    while (start <= text.size()) {
        std::size_t end = text.find(FieldLineBreak, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) {
            // Only the first "=" cuts, so "a=b=c" becomes name "a" with value "b=c".
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                fields.emplace_back(std::string(line), std::string());
            } else {
                fields.emplace_back(std::string(line.substr(0, eq)),
                                    std::string(line.substr(eq + 1)));
            }
        }
        start = end + FieldLineBreak.size();
    }
    return fields;
}

// Spaces and bytes from 0x80 up pass unchanged, so code page 1251 letters travel raw; "a&b=c"
// becomes "a%26b%3Dc" and a lone "%" becomes "%25".
std::string EscapeFormText(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '%' || c == '&' || c == '=' || c == '+' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Every other byte becomes "%" and two upper-case hex digits, the space ("%20") and each code page
// 1251 byte included, so the output can be three times the input's length.
std::string PercentEncode(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

// Names are encoded as well as values; ShortTimeLimit stays false, and Timed in the request
// builders sets it.
ServiceRequest PostFieldList(const FieldList& fields) {
    ServiceRequest request;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            request.Body += '&';
        }
        request.Body += PercentEncode(fields[i].first) + "=" + PercentEncode(fields[i].second);
    }
    return request;
}

ServiceRequest PostFormText(const FieldList& fields) {
    ServiceRequest request;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            request.Body += '&';
        }
        // Names are not escaped, so they must already be free of "&", "=" and "%".
        request.Body += fields[i].first + "=" + EscapeFormText(fields[i].second);
    }
    return request;
}

bool HasMarker(std::string_view answer, std::string_view marker) {
    // Only two-character markers can match; the pair may sit anywhere in the answer, inside a
    // record too.
    return marker.size() == 2 && answer.find(marker) != std::string_view::npos;
}

std::optional<std::vector<std::string>> ReadRecord(std::string_view answer, char terminator,
                                                   char separator) {
    // Only the first "$" counts; any later records are ignored.
    const std::size_t dollar = answer.find('$');
    if (dollar == std::string_view::npos) {
        return std::nullopt;
    }
    return CutRecord(RecordText(answer, dollar, terminator), separator);
}

std::vector<std::vector<std::string>> ReadRecords(std::string_view answer, int n,
                                                  char separator) {
    std::vector<std::vector<std::string>> records;
    std::size_t at = answer.find('$');
    // Each search resumes one past the current "$", so a "$" inside a record also starts the next
    // one; an n of zero or less gives no records. "$a b*$c*" gives ["", "a", "b"] and ["", "c"].
    while (at != std::string_view::npos && static_cast<int>(records.size()) < n) {
        records.push_back(CutRecord(RecordText(answer, at, '*'), separator));
        at = answer.find('$', at + 1);
    }
    return records;
}

std::optional<long long> ReadLastNumber(std::string_view answer) {
    const std::size_t dollar = answer.rfind('$');
    if (dollar == std::string_view::npos || dollar + 1 >= answer.size()) {
        return std::nullopt;
    }
    std::size_t end = dollar + 1;
    while (end < answer.size() && answer[end] >= '0' && answer[end] <= '9') {
        ++end;
    }
    // So "$123#" reads 123, "$123" reads 12, and "$5" is left with no digits and gives nullopt.
    if (end == answer.size()) {
        --end;   // the digits ran to the end: the last character is not taken
    }
    if (end <= dollar + 1) {
        return std::nullopt;
    }
    long long value = 0;
    // A value too large for long long fails with result_out_of_range; a sign never reaches here,
    // because the digit scan stops at it.
    const auto [ptr, ec] = std::from_chars(answer.data() + dollar + 1, answer.data() + end, value);
    if (ec != std::errc{} || ptr != answer.data() + end) {
        return std::nullopt;
    }
    return value;
}

double ParseReal(std::string_view text) {
    std::string normal(text);
    // Only the first byte that is not a digit, "-" or space becomes ".": "3,5" reads 3.5, while
    // "1.2.3" keeps its second point, fails the full-length check and gives 0.
    for (char& c : normal) {
        if (!((c >= '0' && c <= '9') || c == '-' || c == ' ')) {
            c = '.';
            break;
        }
    }
    std::size_t begin = normal.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return 0;
    }
    // Spaces are trimmed only at the ends; a space inside the number stops from_chars early, so "1
    // 2" gives 0.
    std::size_t end = normal.find_last_not_of(' ') + 1;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(normal.data() + begin, normal.data() + end, value);
    if (ec != std::errc{} || ptr != normal.data() + end || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

std::string FormatReal(double x) {
    if (!std::isfinite(x) || std::fabs(x) < 0.00001) {
        return "0";
    }
    // Fifteen significant digits, as the program's own conversion gives, so
    // that 2 / 20 + 15 is sent as 15.1 and not as its binary neighbour.
    char buffer[400];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, x,
                                   std::chars_format::general, 15);
    std::string text(buffer, ptr);
    // The general form drops trailing zeros, so 3.0 gives "3"; it uses an exponent for magnitudes
    // below 1e-4 and from 1e15 up, and those go to the fixed branch.
    if (ec == std::errc{} && text.find('e') == std::string::npos) {
        return text;
    }
    // Magnitudes that the general form writes with an exponent go out in
    // plain decimals, which every reader of the service understands.
    auto [p2, e2] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 20);
    // 400 bytes hold the 20-decimal fixed form of any finite double; if the conversion fails, the
    // text is empty and "0" is returned.
    text.assign(buffer, e2 == std::errc{} ? p2 : buffer);
    // 0.00005 prints with 20 decimals, then trailing zeros and a bare point are cut, leaving
    // "0.00005"; 1e20 becomes "100000000000000000000".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text.empty() ? "0" : text;
}

long long ParseInteger(std::string_view text) {
    std::size_t i = 0;
    // Only spaces are skipped, then one "+", which from_chars does not accept.
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    long long value = 0;
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    if (begin < end && *begin == '+') {
        ++begin;
    }
    // from_chars stops at the first non-digit and leaves value at 0 on failure or overflow:
    // "12abc" gives 12, "abc" gives 0.
    std::from_chars(begin, end, value);
    return value;
}

const std::string& TokenAt(const std::vector<std::string>& tokens, std::size_t i,
                           const std::string& fallback) {
    // The result refers into tokens or to fallback, so both must outlive its use.
    return i < tokens.size() ? tokens[i] : fallback;
}

}  // namespace servicecodec
