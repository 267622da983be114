/*
 * Scores a hand by brute force. The constructor copies the hand's non-empty cards, records every
 * card visible in the pile, on the table and in the hand, and finds the table's melds as stretches
 * of filled slots. Run then lists every acceptable group of one to five cards through Classify,
 * tries each partition shape of the hand filled from those lists, scores each complete split with
 * SplitScore and writes the best into the split records. EvaluateHand wraps this and refuses empty
 * hands and hands of more than ten cards.
 */
#include "reference_eval.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "engine/cards.h"

namespace reference {

namespace {

using computer::TCombH;
using engine::CardCode;
using engine::TableState;

// The rank character of an ace. Code tests CardCode::Rank against it, while Card::Rank carries the
// numeric value.
constexpr char Ace = '\xD2';

// One hand card, with the rank value and points taken from the caller's arrays rather than
// recomputed here.
struct Card {
    CardCode Code;
    int Rank = 0;     // rank value 1..13
    int Points = 0;
};

// A candidate group. Close marks a finished meld or a card that can be laid off. For open groups,
// Types is the pattern code SplitScore weighs, Summ their points and N the count of unseen cards
// that would improve them. Slots are 1-based positions into cards_, so two groups clash exactly
// when they share a slot.
struct Group {
    std::vector<int> Slots;   // hand slots, ascending
    bool Close = false;
    int Types = 0;
    int Summ = 0;
    int N = 0;
};

class Reference {
public:
    Reference(const TableState& state, const engine::CardArray& hand,
              const engine::ByteArray& ranks, const engine::ByteArray& points)
        : state_(state) {
        // Empty slots are skipped, so cards_ is packed and its positions need not match the
        // caller's slot numbers.
        for (int slot = 1; slot <= 11; ++slot) {
            if (!hand[slot].IsEmpty()) {
                cards_.push_back(Card{hand[slot], ranks[slot], points[slot]});
            }
        }
        // A seen card lowers the outs counted by UnseenCard and UnseenRank; the list stops growing
        // at 52 entries.
        const auto see = [&](const CardCode& c) {
            if (!c.IsEmpty() && seen_.size() < 52) {
                seen_.push_back(c);
            }
        };
        for (int i = 1; i <= 32; ++i) see(state.PileCards[i]);
        for (int i = 1; i <= 30; ++i) see(state.TableCards[i]);
        for (int i = 1; i <= 11; ++i) see(hand[i]);

        // A stretch is examined at the first empty slot after it.
        int start = 0;
        // For a table "5h 6h 7h _ 9c 9d 9h _" this records the stretches (1,3) and (5,7).
        for (int slot = 1; slot <= 30; ++slot) {
            const bool empty = state.TableCards[slot].IsEmpty();
            if (!empty && start == 0) {
                start = slot;
            } else if (empty && start != 0) {
                melds_.push_back({start, slot - 1});
                start = 0;
            }
        }
    }

    int Count() const { return static_cast<int>(cards_.size()); }

    // Counts one out: 1 when the card exists and is not among the seen cards, 0 for an absent
    // card, such as a rank off either end.
    int UnseenCard(std::optional<CardCode> card) const {
        if (!card) return 0;
        return std::find(seen_.begin(), seen_.end(), *card) == seen_.end() ? 1 : 0;
    }
    // Outs for a set are four copies of a rank minus those seen, never below zero; with three
    // sevens seen, one is left.
    int UnseenRank(char rankChar) const {
        int n = 0;
        for (const CardCode& c : seen_) n += c.Rank == rankChar;
        return std::max(0, 4 - n);
    }

    // Maps a rank value 1..13 and a suit to a card. Outside that range it gives nothing, so the
    // caller counts no out.
    static std::optional<CardCode> CardOf(int value, char suit) {
        if (value < 1 || value > 13) return std::nullopt;
        return CardCode{engine::RankChars[value], suit};
    }
    // The card below a two is the ace; nothing lies above an ace.
    static std::optional<CardCode> Below(const Card& c) {
        if (c.Rank == 1) return CardOf(13, c.Code.Suit);
        return CardOf(c.Rank - 1, c.Code.Suit);
    }
    // An ace gives no card above it, so runs never wrap past it.
    static std::optional<CardCode> Above(const Card& c) {
        if (c.Code.Rank == Ace) return std::nullopt;
        return CardOf(c.Rank + 1, c.Code.Suit);
    }

    // Returns 1 when the card joins a table set (the stretch's first and last cards share its
    // rank), 2 when it extends a same-suit stretch at either end, including an ace below a stretch
    // starting with a two, and 0 otherwise. Only a stretch's end cards are looked at. On 5h 6h 7h
    // both 4h and 8h give 2; an ace at the front blocks any card below it.
    int LayOffKind(const Card& c) const {
        for (const auto& [first, last] : melds_) {
            const CardCode F = state_.TableCards[first];
            const CardCode L = state_.TableCards[last];
            const int f = state_.TableRank[first];
            const int l = state_.TableRank[last];
            if (f == l && l == c.Rank) return 1;
            if (F.Suit == L.Suit && L.Suit == c.Code.Suit) {
                if (c.Rank == l + 1) return 2;
                if (f == c.Rank + 1 && F.Rank != Ace) return 2;
                if (F.Rank == '2' && c.Code.Rank == Ace) return 2;
            }
        }
        return 0;
    }
    // Finds a card one gap away from a same-suit stretch. It gives 1 when the card lies two above
    // the last card, so its bridge is the card below it. It gives 2 when the card lies two below
    // the first card, or is an ace before a stretch starting at three, so its bridge is the card
    // above it. Classify uses the kind to pick which bridge to look for.
    int GapBridgeKind(const Card& c) const {
        for (const auto& [first, last] : melds_) {
            const CardCode F = state_.TableCards[first];
            const CardCode L = state_.TableCards[last];
            if (F.Suit != L.Suit || L.Suit != c.Code.Suit) continue;
            if (c.Rank == state_.TableRank[last] + 2) return 1;
            if (state_.TableRank[first] == c.Rank + 2 || (F.Rank == '3' && c.Code.Rank == Ace)) {
                return 2;
            }
        }
        return 0;
    }

    // Whether the one-suit cards lie at r + offsets for some r, the ace either
    // high (r from 1) or below the two (r = 0); gives r.
    std::optional<int> RunAt(const std::vector<Card>& g, std::vector<int> offsets) const {
        // Mixed suits never form a run.
        for (const Card& c : g)
            if (c.Code.Suit != g[0].Code.Suit) return std::nullopt;
        // high keeps the ace at its own rank value; low moves it to 0, so an ace-low run sorts to
        // the front.
        std::vector<int> high, low;
        bool hasAce = false;
        for (const Card& c : g) {
            high.push_back(c.Rank);
            low.push_back(c.Code.Rank == Ace ? 0 : c.Rank);
            hasAce = hasAce || c.Code.Rank == Ace;
        }
        std::sort(high.begin(), high.end());
        std::sort(low.begin(), low.end());
        // Ranks 4,5,7 with offsets {0,1,3} match at r=4, so the caller then looks for rank r+2=6.
        for (int r = 1; r <= 13; ++r) {
            std::vector<int> want;
            for (int o : offsets) want.push_back(r + o);
            if (want == high) return r;
        }
        // The ace-low reading matches only when the sorted low ranks equal the offsets themselves.
        if (hasAce && low == offsets) return 0;
        return std::nullopt;
    }

    int Points(const std::vector<int>& slots) const {
        int sum = 0;
        for (int s : slots) sum += cards_[s - 1].Points;
        return sum;
    }

    // Returns nullopt for a group that is not a pattern or cannot be improved any more; such
    // groups never enter the lists. Melds come back closed with zero types, points and outs, so
    // they add nothing to a split's outs or points.
    std::optional<Group> Classify(const std::vector<int>& slots) const {
        std::vector<Card> g;
        for (int s : slots) g.push_back(cards_[s - 1]);
        const int k = static_cast<int>(g.size());
        const char suit = g[0].Code.Suit;
        const auto missing = [&](int value) { return UnseenCard(CardOf(value, suit)); };
        const auto meld = [&]() { return Group{slots, true, 0, 0, 0}; };
        const auto partial = [&](int types, int n) {
            return Group{slots, false, types, Points(slots), n};
        };
        const auto allOneRank = [&]() {
            for (const Card& c : g)
                if (c.Rank != g[0].Rank) return false;
            return true;
        };

        // A lone card is always accepted. It is closed if it lays off, otherwise Types 1 with its
        // points, raised to Types 2 with one out when its gap bridge is still unseen. Because
        // every card yields one group, lists_[1] holds exactly one group per card, in order.
        if (k == 1) {
            Group one{slots, LayOffKind(g[0]) >= 1, 1, g[0].Points, 0};
            const int gap = GapBridgeKind(g[0]);
            std::optional<CardCode> bridge;
            if (gap == 1) bridge = g[0].Code.Rank == Ace ? CardOf(12, suit) : Below(g[0]);
            if (gap == 2) bridge = g[0].Code.Rank == Ace ? CardOf(1, suit) : Above(g[0]);
            if (gap != 0 && UnseenCard(bridge) == 1) {
                one.Types = 2;
                one.N = 1;
            }
            return one;
        }
        if (k == 2) {
            const Card& a = g[0];
            const Card& b = g[1];
            // A pair of one rank, any suits, waits for the remaining copies; with both other
            // copies unseen, N is 2.
            if (a.Rank == b.Rank) {
                const int n = UnseenRank(a.Code.Rank);
                if (n == 0) return std::nullopt;
                return partial(3, n);
            }
            if (a.Code.Suit != b.Code.Suit) return std::nullopt;
            const Card& lo = a.Rank < b.Rank ? a : b;
            const Card& hi = a.Rank < b.Rank ? b : a;
            // Close only marks a touching pair with a card that extends a table run; a gapped pair
            // stays open.
            const bool close = LayOffKind(a) == 2 || LayOffKind(b) == 2;
            // For touching cards the outs are the card just below and the card just above, e.g. 5h
            // 6h counts 4h and 7h if they are unseen.
            if (hi.Rank == lo.Rank + 1) {
                Group touching = partial(3, UnseenCard(Below(lo)) + UnseenCard(Above(hi)));
                touching.Close = close;
                if (touching.N == 0) return std::nullopt;
                return touching;
            }
            if (lo.Rank == 1 && hi.Code.Rank == Ace) {   // only the three
                Group touching = partial(3, missing(2));
                touching.Close = close;
                if (touching.N == 0) return std::nullopt;
                return touching;
            }
            // One gap: only the middle card helps.
            if (hi.Rank == lo.Rank + 2) {
                const int n = missing(lo.Rank + 1);
                if (n == 0) return std::nullopt;
                return partial(3, n);
            }
            if (lo.Rank == 2 && hi.Code.Rank == Ace) {   // A-_-3
                const int n = missing(1);
                if (n == 0) return std::nullopt;
                return partial(3, n);
            }
            return std::nullopt;
        }
        if (k == 3) {
            if (allOneRank()) return meld();
            if (RunAt(g, {0, 1, 2})) return meld();
            if (auto r = RunAt(g, {0, 1, 3})) {
                const int n = missing(*r + 2);
                if (n == 0) return std::nullopt;
                return partial(4, n);
            }
            if (auto r = RunAt(g, {0, 2, 3})) {
                const int n = missing(*r + 1);
                if (n == 0) return std::nullopt;
                return partial(4, n);
            }
            if (auto r = RunAt(g, {0, 2, 4})) {
                const int n = missing(*r + 1) + missing(*r + 3);
                if (n < 2) return std::nullopt;
                return partial(5, n);
            }
            // A pair plus a card one rank away in the suit of one pair card, as in 7h 7d 8h. The
            // outs are the unseen sevens plus the cards below the lower and above the higher of
            // the suited two (6h and 9h). The first matching arrangement decides, even when it
            // yields no group.
            for (int odd = 0; odd < 3; ++odd) {
                const Card& x = g[(odd + 1) % 3];
                const Card& y = g[(odd + 2) % 3];
                const Card& o = g[odd];
                if (x.Rank != y.Rank || std::abs(o.Rank - x.Rank) != 1) continue;
                const Card* partner = nullptr;
                if (x.Code.Suit == o.Code.Suit) partner = &x;
                else if (y.Code.Suit == o.Code.Suit) partner = &y;
                if (partner == nullptr) continue;
                const Card& lower = o.Rank < partner->Rank ? o : *partner;
                const Card& higher = o.Rank < partner->Rank ? *partner : o;
                const int rankOuts = UnseenRank(x.Code.Rank);
                const int below = UnseenCard(Below(lower));
                const int above = UnseenCard(Above(higher));
                if (rankOuts == 0 || below + above == 0) return std::nullopt;
                return partial(5, rankOuts + below + above);
            }
            return std::nullopt;
        }
        // Four and five cards: one card short of a run.
        struct Row { std::vector<int> Offsets; int Types; int Missing; };
        // Each row is a run pattern with the Types given to an open group and the offset of its
        // missing card. The full-run row has Types 0 and is a meld. Ranks 3,5,6,7 match row
        // {0,2,3,4} at r=3 and need rank 4.
        const std::vector<Row> rows =
            k == 4 ? std::vector<Row>{{{0, 1, 2, 3}, 0, 0},
                                      {{0, 2, 3, 4}, 5, 1},
                                      {{0, 1, 3, 4}, 4, 2},
                                      {{0, 1, 2, 4}, 5, 3}}
                   : std::vector<Row>{{{0, 1, 2, 3, 4}, 0, 0},
                                      {{0, 2, 3, 4, 5}, 5, 1},
                                      {{0, 1, 3, 4, 5}, 4, 2},
                                      {{0, 1, 2, 4, 5}, 4, 3},
                                      {{0, 1, 2, 3, 5}, 5, 4}};
        // Four cards of one rank are a set; five cards cannot all share a rank.
        if (k == 4 && allOneRank()) return meld();
        for (const Row& row : rows) {
            if (auto r = RunAt(g, row.Offsets)) {
                if (row.Types == 0) return meld();
                const int n = missing(*r + row.Missing);
                if (n == 0) return std::nullopt;
                return partial(row.Types, n);
            }
        }
        return std::nullopt;
    }

    // Lists every ascending choice of k positions, for k up to five, in lexicographic order,
    // keeping those Classify accepts. This order fixes which of several equal-scoring splits Run
    // finds first.
    void BuildLists() {
        const int n = Count();
        for (int k = 1; k <= std::min(n, 5); ++k) {
            std::vector<int> pick;
            std::function<void(int)> choose = [&](int from) {
                if (static_cast<int>(pick.size()) == k) {
                    if (auto g = Classify(pick)) lists_[k].push_back(*g);
                    return;
                }
                for (int s = from; s <= n; ++s) {
                    pick.push_back(s);
                    choose(s + 1);
                    pick.pop_back();
                }
            };
            choose(1);
        }
    }

    // Lists the partitions of n into parts of at most five, each partition non-increasing, sorted
    // descending: n=4 gives {4},{3,1},{2,2},{2,1,1},{1,1,1,1}.
    static std::vector<std::vector<int>> ShapesOf(int n) {
        std::vector<std::vector<int>> shapes;
        std::vector<int> parts;
        std::function<void(int)> grow = [&](int left) {
            if (left == 0) {
                shapes.push_back(parts);
                return;
            }
            for (int p = 1; p <= std::min(left, 5); ++p) {
                if (!parts.empty() && p > parts.back()) break;
                parts.push_back(p);
                grow(left - p);
                parts.pop_back();
            }
        };
        grow(n);
        std::sort(shapes.begin(), shapes.end(), std::greater<>());
        return shapes;
    }

    // Indexed by the Types of the two open groups, in split order.
    static int Bonus2(int a, int b) {
        static const int table[6][6] = {{0, 0, 0, 0, 0, 0}, {0, 6, 8, 8, 8, 8},
                                        {0, 8, 6, 8, 8, 8}, {0, 8, 8, 6, 7, 6},
                                        {0, 8, 8, 7, 6, 7}, {0, 8, 8, 6, 7, 8}};
        return table[a][b];
    }

    // Fewer open groups always outrank everything else, then the bonus, then total outs, then
    // lower points. Two open pairs of Types 3 with 5 outs and 20 points score 9*10000000 +
    // 6*1000000 + 5*10000 + 80 = 96050080. A split with no open group gets AllPlaceable instead.
    static std::int32_t SplitScore(const std::vector<Group>& split) {
        std::vector<const Group*> open;
        int outs = 0;
        int points = 0;
        for (const Group& g : split) {
            if (!g.Close) open.push_back(&g);
            outs += g.N;
            points += g.Summ;
        }
        if (open.empty()) return computer::AllPlaceable;
        int bonus = 0;
        if (open.size() == 1) bonus = open[0]->Types == 1 ? 5 : 8;
        if (open.size() == 2) bonus = Bonus2(open[0]->Types, open[1]->Types);
        // A two-group split holding a closed lone card overrides the bonus with 9.
        if (split.size() == 2) {
            for (const Group& g : split)
                if (g.Close && g.Slots.size() == 1) bonus = 9;
        }
        return (11 - static_cast<int>(open.size())) * 10000000 + bonus * 1000000 + outs * 10000 +
               (100 - points);
    }

    // Only groups of two or more cards are picked from the lists; the leftover positions become
    // lone-card records. A score replaces the best only if it is strictly higher, so among ties
    // the earliest shape and earliest choice in list order wins.
    std::int32_t Run(computer::TBestSplit& out) {
        BuildLists();
        const int n = Count();
        std::int32_t best = -1;
        std::vector<Group> bestSplit;
        for (const std::vector<int>& shape : ShapesOf(n)) {
            std::vector<int> big;
            for (int p : shape)
                if (p >= 2) big.push_back(p);
            std::vector<const Group*> chosen;
            // A choice with a card in two groups is skipped; so is every
            // choice that starts with such a prefix.
            const auto clash = [&](const Group& g) {
                for (const Group* c : chosen)
                    for (int s : c->Slots)
                        if (std::find(g.Slots.begin(), g.Slots.end(), s) != g.Slots.end()) return true;
                return false;
            };
            std::function<void(std::size_t)> fill = [&](std::size_t part) {
                if (part == big.size()) {
                    std::vector<bool> used(n + 1, false);
                    std::vector<Group> split;
                    for (const Group* g : chosen) {
                        for (int s : g->Slots) used[s] = true;
                        split.push_back(*g);
                    }
                    for (int s = 1; s <= n; ++s)
                        if (!used[s]) split.push_back(lists_[1][s - 1]);
                    const std::int32_t score = SplitScore(split);
                    if (score > best) {
                        best = score;
                        bestSplit = split;
                    }
                    return;
                }
                for (const Group& g : lists_[big[part]]) {
                    // Two parts of the same size draw from the same list, so the same group can
                    // come up twice; that choice is skipped.
                    if (std::find(chosen.begin(), chosen.end(), &g) != chosen.end()) continue;
                    if (clash(g)) continue;
                    chosen.push_back(&g);
                    fill(part + 1);
                    chosen.pop_back();
                }
            };
            fill(0);
        }
        // Records past the split stay default-constructed. Group cards fill Comb from index 1 in
        // position order.
        for (int r = 1; r <= computer::SplitRecords; ++r) {
            TCombH rec;
            if (r <= static_cast<int>(bestSplit.size())) {
                const Group& g = bestSplit[r - 1];
                for (std::size_t j = 0; j < g.Slots.size(); ++j) rec.Comb[j + 1] = cards_[g.Slots[j] - 1].Code;
                rec.Close = g.Close;
                rec.Types = static_cast<std::uint8_t>(g.Types);
                rec.Summ = static_cast<std::uint8_t>(g.Summ);
                rec.N = static_cast<std::uint8_t>(g.N);
            }
            out[r] = rec;
        }
        return best;
    }

private:
    const TableState& state_;
    std::vector<Card> cards_;
    std::vector<CardCode> seen_;
    std::vector<std::pair<int, int>> melds_;
    std::vector<Group> lists_[6];
};

}  // namespace

std::int32_t EvaluateHand(const TableState& state, const engine::CardArray& hand,
                          const engine::ByteArray& ranks, const engine::ByteArray& points,
                          computer::TBestSplit& bestSplit) {
    Reference ref(state, hand, ranks, points);
    // Empty hands and hands of more than ten cards give -1 without writing bestSplit.
    if (ref.Count() == 0 || ref.Count() > 10) return -1;
    return ref.Run(bestSplit);
}

}  // namespace reference
