// morvane-sim: the computer player without a window.
//   play    three computer seats play rounds through the engine, the table
//           invariants checked after every operation; with --seats each seat
//           plays at its own strength and gets a line of its results
//   eval    the score and best split of one hand
//   decide  one draw or play decision of a computer seat
// Cards are written 2..10, J, Q, K, A with h, d, c or s ("10h", "As"), or as
// the game's two cp1251 characters.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "computer/hand_analysis.h"
#include "computer/move_policy.h"
#include "computer/self_play.h"
#include "computer/strength.h"
#include "engine/invariants.h"
#include "engine/rules.h"
#include "engine/table_state.h"

namespace {

using engine::CardCode;
using engine::TableState;

// The exit code for every ArgumentError; main catches them all.
constexpr int BadArguments = 2;

// Printed only for --help or -h; an argument error prints just its message.
const char* const Usage =
    "usage: morvane-sim play --rounds N [--seed S] [--aces 1|11] [--seats X,Y,Z]\n"
    "                        (X, Y, Z: easy, standard or expert for seats 1, 2, 3)\n"
    "       morvane-sim eval [--aces 1|11] [--order 1|2] [--table \"MELD|MELD|...\"]\n"
    "                        [--table-slots \"T1 ... T30\"] [--pile \"CARDS\"] CARD...\n"
    "       morvane-sim decide --seat 1|2 --kind 1|2 --hand \"CARDS\" [--table ... | --table-slots ...]\n"
    "                        [--pile \"CARDS\"] --stocknext N --counts H1,H2,H3 [--aces 1|11] [--order 1|2]\n";

// A bad argument: the message goes out on one line and the tool exits with 2.
struct ArgumentError {
    std::string Message;
};

// Accepts digits only, with no sign or spaces. At most 18 digits are allowed, so value * 10 cannot
// overflow long long: 999999999999999999 fits, and any 19-digit text is refused.
std::optional<long long> ParseNumber(std::string_view text) {
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Parses and range-checks in one step: NumberIn("--order", "3", 1, 2) throws "--order must be a
// number from 1 to 2, not "3"".
long long NumberIn(const std::string& name, const std::string& text, long long lo, long long hi) {
    const auto value = ParseNumber(text);
    if (!value || *value < lo || *value > hi) {
        throw ArgumentError{name + " must be a number from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", not \"" + text + "\""};
    }
    return *value;
}

// The options of one command: "--name value" pairs and the plain words left.
struct Options {
    // Maps the option name with its dashes, such as "--seed", to its value.
    std::map<std::string, std::string> Values;
    // Holds the arguments that do not start with "--", in the order given.
    std::vector<std::string> Words;

    bool Has(const std::string& name) const { return Values.count(name) != 0; }
    // std::map::at throws std::out_of_range for a missing name, so callers test Has first.
    const std::string& Get(const std::string& name) const { return Values.at(name); }
};

// Starts at argv[2], past the program and the command. Every "--" word must be in known and takes
// the next argument as its value, even one that itself starts with "--". A repeated option is an
// error. A word such as "-5" is kept as a plain word.
Options ReadOptions(int argc, char** argv, const std::set<std::string>& known) {
    Options options;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            options.Words.push_back(arg);
            continue;
        }
        if (known.count(arg) == 0) {
            throw ArgumentError{"unknown option " + arg};
        }
        if (i + 1 >= argc) {
            throw ArgumentError{arg + " needs a value"};
        }
        if (options.Has(arg)) {
            throw ArgumentError{arg + " given twice"};
        }
        options.Values[arg] = argv[++i];
    }
    return options;
}

// Parses the whole text with CardsFromText, then refuses any card whose CardNumberOf was already
// seen in the same list.
std::vector<CardCode> CardList(const std::string& what, const std::string& text) {
    const auto cards = engine::CardsFromText(text);
    if (!cards) {
        throw ArgumentError{what + " holds something that is not a card: \"" + text + "\""};
    }
    std::set<int> seen;
    for (const CardCode& c : *cards) {
        if (!seen.insert(engine::CardNumberOf(c)).second) {
            throw ArgumentError{what + " holds " + engine::CardToAscii(c) + " twice"};
        }
    }
    return *cards;
}

// Keeps empty parts: "a||b" gives "a", "" and "b", and "" gives one empty part. Callers count
// these parts, so --counts "7,7" yields 2 parts and is refused.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// Defaults to 1. NumberIn first bounds the value to 1 to 11, and then only 1 and 11 pass, so "5"
// gets the narrower message and "12" the range message.
int AcesOf(const Options& options) {
    if (!options.Has("--aces")) {
        return 1;
    }
    const long long aces = NumberIn("--aces", options.Get("--aces"), 1, 11);
    if (aces != 1 && aces != 11) {
        throw ArgumentError{"--aces must be 1 or 11"};
    }
    return static_cast<int>(aces);
}

// The table and the pile of the eval and decide commands.
void ReadTableAndPile(const Options& options, TableState& s) {
    if (options.Has("--table") && options.Has("--table-slots")) {
        throw ArgumentError{"give --table or --table-slots, not both"};
    }
    std::set<int> onTable;
    // place refuses a card that is already on the table, then writes it into the slot with its ace
    // value.
    const auto place = [&](int slot, const CardCode& c) {
        if (!onTable.insert(engine::CardNumberOf(c)).second) {
            throw ArgumentError{"the table holds " + engine::CardToAscii(c) + " twice"};
        }
        engine::SetTableSlot(s, slot, engine::MakeCardSlot(c, s.AcePoints));
    };
    // Melds separated by '|' fill the slots from 1, and each meld is followed by two empty slots.
    // "7h 8h 9h|Ks Kd" fills slots 1 to 3 and then 6 to 7. A meld is refused when its last slot
    // (slot + size - 1) would pass 30.
    if (options.Has("--table")) {
        int slot = 1;
        for (const std::string& meld : Split(options.Get("--table"), '|')) {
            const std::vector<CardCode> cards = CardList("a table meld", meld);
            if (cards.empty()) {
                throw ArgumentError{"--table holds an empty meld"};
            }
            if (slot + static_cast<int>(cards.size()) - 1 > engine::TableSlots) {
                throw ArgumentError{"--table does not fit into 30 table slots"};
            }
            for (const CardCode& c : cards) {
                place(slot++, c);
            }
            slot += 2;
        }
    }
    // Needs exactly 30 space-separated entries, with runs of spaces collapsed; "-" leaves that
    // slot empty.
    if (options.Has("--table-slots")) {
        std::vector<std::string> tokens;
        for (const std::string& token : Split(options.Get("--table-slots"), ' ')) {
            if (!token.empty()) {
                tokens.push_back(token);
            }
        }
        if (tokens.size() != engine::TableSlots) {
            throw ArgumentError{"--table-slots needs 30 entries, not " + std::to_string(tokens.size())};
        }
        for (int slot = 1; slot <= engine::TableSlots; ++slot) {
            const std::string& token = tokens[slot - 1];
            if (token == "-") {
                continue;
            }
            const auto card = engine::CardFromText(token);
            if (!card) {
                throw ArgumentError{"--table-slots: \"" + token + "\" is not a card"};
            }
            place(slot, *card);
        }
    }
    // Pile cards go into slots after PileCount, one by one, up to 52 cards; a card listed twice in
    // the pile is refused by CardList.
    if (options.Has("--pile")) {
        for (const CardCode& c : CardList("--pile", options.Get("--pile"))) {
            if (s.PileCount == 52) {
                throw ArgumentError{"--pile holds more than 52 cards"};
            }
            engine::SetPileSlot(s, ++s.PileCount, engine::MakeCardSlot(c, s.AcePoints));
        }
    }
}

// Defaults to 2 when --order is not given.
int OrderOf(const Options& options) {
    return options.Has("--order") ? static_cast<int>(NumberIn("--order", options.Get("--order"), 1, 2))
                                  : 2;
}

// Lists the non-empty slots 1 to MaxGroupCards of a group as ASCII cards.
std::string GroupCards(const computer::TCombH& g) {
    std::vector<CardCode> cards;
    for (int j = 1; j <= computer::MaxGroupCards; ++j) {
        if (!g.Comb[j].IsEmpty()) {
            cards.push_back(g.Comb[j]);
        }
    }
    return engine::CardsToAscii(cards);
}

// The plain words are joined with spaces into one hand text, so "7h 8h" and the two words 7h 8h
// read alike. The cards go into slots 1 to 11 of the arrays, leaving slot 0 empty, with rank and
// points for the chosen ace value. EvaluateHand returns the score and fills split. A negative
// score prints no groups, and a record whose first slot is empty is skipped.
int Eval(int argc, char** argv) {
    const Options options =
        ReadOptions(argc, argv, {"--aces", "--order", "--table", "--table-slots", "--pile"});
    TableState s;
    s.AcePoints = static_cast<std::uint8_t>(AcesOf(options));
    s.SortOrder = static_cast<std::uint8_t>(OrderOf(options));
    std::string handText;
    for (const std::string& word : options.Words) {
        handText += handText.empty() ? word : " " + word;
    }
    const std::vector<CardCode> hand = CardList("the hand", handText);
    if (hand.size() > 11) {
        throw ArgumentError{"a hand is read from slots 1 to 11: give at most 11 cards"};
    }
    ReadTableAndPile(options, s);

    engine::CardArray cards;
    engine::ByteArray ranks;
    engine::ByteArray points;
    cards.fill(engine::EmptyCard);
    ranks.fill(engine::EmptyValue);
    points.fill(engine::EmptyValue);
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const engine::CardSlot card = engine::MakeCardSlot(hand[i], s.AcePoints);
        cards[i + 1] = card.Code;
        ranks[i + 1] = card.Rank;
        points[i + 1] = card.Points;
    }
    computer::TBestSplit split{};
    const std::int32_t score = computer::EvaluateHand(s, cards, ranks, points, split);
    std::printf("score=%d\n", score);
    for (int r = 1; score >= 0 && r <= computer::SplitRecords; ++r) {
        const computer::TCombH& g = split[r];
        if (g.Comb[1].IsEmpty()) {
            continue;
        }
        std::printf("group cards=%s close=%d types=%d summ=%d n=%d\n", GroupCards(g).c_str(),
                    g.Close ? 1 : 0, g.Types, g.Summ, g.N);
    }
    return 0;
}

// Builds a TableState for one decision: the given seat holds --hand, the other seats get only
// counts, and the stock and turn phase are set to match the kind (1 draw, 2 play).
int Decide(int argc, char** argv) {
    const Options options =
        ReadOptions(argc, argv, {"--seat", "--kind", "--hand", "--table", "--table-slots", "--pile",
                                 "--stocknext", "--counts", "--aces", "--order"});
    if (!options.Words.empty()) {
        throw ArgumentError{"unexpected argument \"" + options.Words.front() + "\""};
    }
    for (const char* required : {"--seat", "--kind", "--hand", "--stocknext", "--counts"}) {
        if (!options.Has(required)) {
            throw ArgumentError{std::string(required) + " is required"};
        }
    }
    const int seat = static_cast<int>(NumberIn("--seat", options.Get("--seat"), 1, 2));
    const int kind = static_cast<int>(NumberIn("--kind", options.Get("--kind"), 1, 2));

    TableState s;
    s.AcePoints = static_cast<std::uint8_t>(AcesOf(options));
    s.SortOrder = static_cast<std::uint8_t>(OrderOf(options));
    const std::vector<CardCode> hand = CardList("--hand", options.Get("--hand"));
    // A seat draws holding at most 7 cards and plays holding at most 8.
    const std::size_t most = kind == 1 ? engine::HandSortSlots - 1 : engine::HandSortSlots;
    if (hand.empty() || hand.size() > most) {
        throw ArgumentError{"--hand must hold 1 to " + std::to_string(most) + " cards"};
    }
    // The next stock slot, from 23 to 53. StockCount becomes 53 - stockNext, so 23 leaves 30 cards
    // in the stock and 53 leaves none.
    const int stockNext = static_cast<int>(NumberIn("--stocknext", options.Get("--stocknext"), 23, 53));
    const std::vector<std::string> counts = Split(options.Get("--counts"), ',');
    if (counts.size() != 3) {
        throw ArgumentError{"--counts needs three hand counts, as in 7,7,7"};
    }
    ReadTableAndPile(options, s);

    // All three counts are checked to be 0 to 8, but the deciding seat's own entry is not stored.
    for (int other = 1; other <= 3; ++other) {
        const int count = static_cast<int>(NumberIn("--counts", counts[other - 1], 0, 8));
        if (other != seat) {
            s.HandCount[other] = static_cast<std::uint8_t>(count);
        }
    }
    for (std::size_t i = 0; i < hand.size(); ++i) {
        engine::SetHandSlot(s, seat, static_cast<int>(i) + 1, engine::MakeCardSlot(hand[i], s.AcePoints));
    }
    engine::SortHand(s, seat);
    s.StockNext = static_cast<std::uint8_t>(stockNext);
    s.StockCount = static_cast<std::uint8_t>(53 - stockNext);
    // The turn phase is the seat number for a draw and seat + 10 for a play, so seat 2 playing
    // gives 12.
    s.TurnPhase = static_cast<std::uint8_t>(kind == 1 ? seat : seat + 10);
    s.GameActive = true;
    s.DealState = 2;

    engine::Selection sel;
    // Prints the decision code and the chosen hand indices joined by commas, for example
    // selindex=3,5; no selection prints an empty list.
    const int result = computer::ComputerDecide(s, sel, seat, kind);
    std::string indices;
    for (int k = 1; k <= sel.SelCount; ++k) {
        if (k > 1) {
            indices += ',';
        }
        indices += std::to_string(sel.SelIndex[k]);
    }
    std::printf("result=%d selcount=%d selindex=%s selkind=%d\n", result, sel.SelCount,
                indices.c_str(), sel.SelKind);
    return 0;
}

// With no --seats, every seat plays at standard strength. Otherwise exactly three names are
// needed, for seats 1, 2 and 3 in order.
computer::SelfPlay::Strengths StrengthsOf(const Options& options) {
    if (!options.Has("--seats")) {
        return computer::SelfPlay::AllStandard;
    }
    const std::vector<std::string> names = Split(options.Get("--seats"), ',');
    if (names.size() != 3) {
        throw ArgumentError{"--seats needs three strengths, as in expert,standard,standard"};
    }
    computer::SelfPlay::Strengths strengths{};
    for (int i = 0; i < 3; ++i) {
        const auto strength = computer::StrengthFromName(names[i]);
        if (!strength) {
            throw ArgumentError{"--seats: \"" + names[i] + "\" is not easy, standard or expert"};
        }
        strengths[i] = *strength;
    }
    return strengths;
}

// One seat's rounds: wins, "Rummy!" wins and the running sums of its score.
struct SeatTally {
    long long Won = 0;
    long long Rummies = 0;
    // Running sums of one seat's round scores; Play turns them into a mean and a variance without
    // keeping each score.
    double Sum = 0;
    double SumSquares = 0;
};

// Plays the given number of rounds on one SelfPlay table built from --seed (default 1), the ace
// value and the strengths. check runs inside PlayRound after each operation and records every
// broken invariant. The exit code is 1 when any violation occurred and 0 otherwise.
int Play(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv, {"--rounds", "--seed", "--aces", "--seats"});
    if (!options.Words.empty()) {
        throw ArgumentError{"unexpected argument \"" + options.Words.front() + "\""};
    }
    if (!options.Has("--rounds")) {
        throw ArgumentError{"--rounds is required"};
    }
    const long long rounds = NumberIn("--rounds", options.Get("--rounds"), 1, 100'000'000);
    const std::uint64_t seed =
        options.Has("--seed")
            ? static_cast<std::uint64_t>(NumberIn("--seed", options.Get("--seed"), 0, 999'999'999'999'999'999))
            : 1;
    const computer::SelfPlay::Strengths strengths = StrengthsOf(options);
    computer::SelfPlay table(seed, AcesOf(options), strengths);
    // Indexed by seat 1 to 3; index 0 stays unused, like wins below.
    std::array<SeatTally, 4> tally{};

    long long wins[4] = {};
    long long deadHeats = 0;
    long long rummies = 0;
    long long violations = 0;
    // Declared outside the loop so that the violation lambda can name the current round.
    long long round = 0;
    // Each broken rule counts once, and the first few are shown.
    const auto violation = [&](const std::string& what) {
        // Every violation is counted, but only the first 20 are printed.
        if (++violations <= 20) {
            std::fprintf(stderr, "round %lld: %s\n", round, what.c_str());
        }
    };
    const auto check = [&](const char* after) {
        for (const std::string& broken : engine::CheckInvariants(table.Game().State())) {
            violation(broken + " after " + after);
        }
    };

    const auto start = std::chrono::steady_clock::now();
    for (round = 1; round <= rounds; ++round) {
        const computer::RoundOutcome outcome = table.PlayRound(check);
        if (outcome.Stalled) {
            violation("the round did not end");
        }
        if (outcome.RefusedPlays > 0) {
            violation("a seat asked for a play that does not fit");
        }
        for (int seat = 1; seat <= 3; ++seat) {
            tally[seat].Sum += outcome.Score[seat];
            tally[seat].SumSquares += static_cast<double>(outcome.Score[seat]) * outcome.Score[seat];
        }
        // A Won end with Winner 0 falls through to the last branch and counts as a violation,
        // unless the round also stalled.
        if (outcome.End == engine::RoundEnd::Won && outcome.Winner != 0) {
            ++wins[outcome.Winner];
            rummies += outcome.Rummy ? 1 : 0;
            ++tally[outcome.Winner].Won;
            tally[outcome.Winner].Rummies += outcome.Rummy ? 1 : 0;
        } else if (outcome.End == engine::RoundEnd::DeadHeat) {
            ++deadHeats;
        } else if (!outcome.Stalled) {
            violation("the round ended neither won nor drawn");
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // rounds_per_sec is printed as 0 when the clock measured no time.
    std::printf("rounds=%lld wins=%lld,%lld,%lld dead_heats=%lld rummies=%lld "
                "invariant_violations=%lld rounds_per_sec=%.1f\n",
                rounds, wins[1], wins[2], wins[3], deadHeats, rummies, violations,
                seconds > 0 ? static_cast<double>(rounds) / seconds : 0.0);
    if (options.Has("--seats")) {
        // The mean score of a round with the normal 95% interval of the mean.
        const double n = static_cast<double>(rounds);
        for (int seat = 1; seat <= 3; ++seat) {
            const SeatTally& t = tally[seat];
            const double mean = t.Sum / n;
            // The sample variance from the running sums is (SumSquares - n * mean^2) / (n - 1),
            // with max against 0 so that a slightly negative result prints as 0. For example,
            // scores 10 and 20 give mean 15, variance (500 - 450) / 1 = 50, and half = 1.96 *
            // sqrt(50 / 2) = 9.8, so the interval is 5.20..24.80. A single round gives variance 0.
            const double variance = n > 1 ? (t.SumSquares - n * mean * mean) / (n - 1) : 0.0;
            const double half = 1.96 * std::sqrt(std::max(variance, 0.0) / n);
            std::printf("seat=%d strength=%s won=%lld rummies=%lld avg=%.2f ci95=%.2f..%.2f\n", seat,
                        std::string(computer::StrengthName(strengths[seat - 1])).c_str(), t.Won,
                        t.Rummies, mean, mean - half, mean + half);
        }
    }
    return violations > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[1] picks the command; each command reads its options from argv[2] on.
    const std::string command = argc >= 2 ? argv[1] : "";
    try {
        if (command == "play") {
            return Play(argc, argv);
        }
        if (command == "eval") {
            return Eval(argc, argv);
        }
        if (command == "decide") {
            return Decide(argc, argv);
        }
        if (command == "--help" || command == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        // Every ArgumentError thrown by a command ends here with one line on stderr and exit code
        // 2. No other exception type is caught here.
        throw ArgumentError{command.empty() ? "no command given (play, eval or decide)"
                                            : "unknown command \"" + command + "\""};
    } catch (const ArgumentError& error) {
        std::fprintf(stderr, "morvane-sim: %s\n", error.Message.c_str());
        return BadArguments;
    }
}
