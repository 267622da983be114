/*
 * Scores a hand of one to ten cards by trying its splits into groups, returning the best score and
 * writing that split out. Compile-time tables list every 1..5-card subset of the hand positions,
 * every shape (a partition of the hand size into group sizes) and the open one-suit patterns.
 * Evaluator first classifies each subset of two to five cards as a complete meld or an open group
 * with its unseen outs. It then walks the shapes, picks disjoint groups for each part by
 * backtracking, scores the leftover cards as singles and keeps the first best split. The free
 * functions answer single lay-off, gap and unseen-card questions through the same table view.
 */
#include "hand_analysis.h"

#include <bit>

#include "table_view.h"

namespace computer {

namespace {

// Bit counts without a call into the compiler's library: the build targets
// processors that may lack a population-count instruction, and the hand
// evaluation asks millions of times in the expert's search.
constexpr int Bits(unsigned v) {
    // Pairs, then nibbles, then bytes hold their own bit counts; the multiply adds the four byte
    // counts into the top byte, which the shift returns.
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return static_cast<int>((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}
// Clearing the lowest set bit leaves zero only when exactly one bit was set.
constexpr bool OneBit(unsigned v) { return v != 0 && (v & (v - 1)) == 0; }
static_assert(Bits(0) == 0 && Bits(0b1011) == 3 && Bits(0xFFFFFFFFu) == 32 && OneBit(64) && !OneBit(65) && !OneBit(0));

using detail::CardNumber;
using detail::RankIndex;
using detail::SeenCards;
using detail::SuitIndex;
using detail::TableView;
using engine::CardCode;

constexpr int MaxHand = 10;

// Every k-subset of the hand positions 0..n-1 as a bit mask, for n <= 10 and
// k <= 5, in lexicographic order of the ascending positions.
struct SubsetTable {
    // 1474 is the sum of C(n,k) for n 1..10 and k 1..min(n,5): 1+3+7+15+31+62+119+218+381+637.
    std::array<std::uint16_t, 1474> Masks{};
    // Offset and Count give where the k-subsets of n positions start in Masks and how many there
    // are.
    std::array<std::array<std::uint16_t, MaxGroupCards + 1>, MaxHand + 1> Offset{};
    std::array<std::array<std::uint16_t, MaxGroupCards + 1>, MaxHand + 1> Count{};
};

constexpr SubsetTable MakeSubsetTable() {
    SubsetTable table{};
    int at = 0;
    for (int n = 1; n <= MaxHand; ++n) {
        for (int k = 1; k <= MaxGroupCards && k <= n; ++k) {
            table.Offset[n][k] = static_cast<std::uint16_t>(at);
            int c[MaxGroupCards] = {};
            for (int i = 0; i < k; ++i) {
                c[i] = i;
            }
            // Steps the positions in c like an odometer: the rightmost one not yet at its top
            // value n-k+i moves up and those after it follow consecutively. For n=4, k=2 the masks
            // come out 0b11, 0b101, 0b1001, 0b110, 0b1010, 0b1100.
            while (true) {
                unsigned mask = 0;
                for (int i = 0; i < k; ++i) {
                    mask |= 1u << c[i];
                }
                table.Masks[at++] = static_cast<std::uint16_t>(mask);
                int i = k - 1;
                while (i >= 0 && c[i] == n - k + i) {
                    --i;
                }
                if (i < 0) {
                    break;
                }
                ++c[i];
                for (int j = i + 1; j < k; ++j) {
                    c[j] = c[j - 1] + 1;
                }
            }
            table.Count[n][k] = static_cast<std::uint16_t>(at - table.Offset[n][k]);
        }
    }
    return table;
}

constexpr SubsetTable Subsets = MakeSubsetTable();

// A shape is a way of writing n as a sum of group sizes 1..5 in non-increasing
// order: its parts of two cards or more, then the number of lone cards.
struct Shape {
    // Parts of two or more cards fit at most five times into ten cards.
    std::array<std::uint8_t, MaxHand / 2> Parts{};
    std::uint8_t PartCount = 0;
    std::uint8_t Singles = 0;
};

struct ShapeTable {
    std::array<std::array<Shape, 30>, MaxHand + 1> Shapes{};
    std::array<std::uint8_t, MaxHand + 1> Count{};
};

// Visits the shapes in descending lexicographic order.
constexpr void AddShapes(ShapeTable& table, int n, int remaining, int maxPart, Shape& shape) {
    if (remaining == 0) {
        table.Shapes[n][table.Count[n]++] = shape;
        return;
    }
    // Tries the largest allowed part first and never one larger than the part before, then closes
    // each shape with the rest as lone cards. For n=4 the order is 4; 3+1; 2+2; 2+1+1; 1+1+1+1.
    for (int part = remaining < maxPart ? remaining : maxPart; part >= 2; --part) {
        shape.Parts[shape.PartCount++] = static_cast<std::uint8_t>(part);
        AddShapes(table, n, remaining - part, part, shape);
        --shape.PartCount;
    }
    Shape lone = shape;
    lone.Singles = static_cast<std::uint8_t>(remaining);
    table.Shapes[n][table.Count[n]++] = lone;
}

constexpr ShapeTable MakeShapeTable() {
    ShapeTable table{};
    for (int n = 1; n <= MaxHand; ++n) {
        Shape shape{};
        AddShapes(table, n, n, MaxGroupCards, shape);
    }
    return table;
}

constexpr ShapeTable Shapes = MakeShapeTable();
// These are the partition counts of 7, 8 and 10 into parts of at most five; 30 also sizes Shapes'
// inner array.
static_assert(Shapes.Count[7] == 13 && Shapes.Count[8] == 18 && Shapes.Count[10] == 30);

// What the cards of a one-suit group leave open, by the offsets of their rank
// values from the lowest one (bit i = offset i).
struct RunPattern {
    std::uint8_t Types;     // 0xFF: no group
    std::uint8_t Missing;   // offsets of the cards that would complete the run
    std::uint8_t MinOuts;   // dropped below this many unseen missing cards
};

struct RunPatternTable {
    std::array<std::array<RunPattern, 64>, MaxGroupCards + 1> ByOffsets{};
};

constexpr RunPatternTable MakeRunPatterns() {
    RunPatternTable t{};
    for (auto& byOffsets : t.ByOffsets) {
        byOffsets.fill(RunPattern{0xFF, 0, 1});
    }
    // Offsets are the rank bits shifted down to the lowest card: 0b1011 holds offsets 0, 1 and 3,
    // so the run misses offset 2 (Missing 0b100). 0b10101 misses offsets 1 and 3 and needs at
    // least two unseen cards between them. Types 0 marks a complete run; every mask not set here
    // stays 0xFF, no group.
    t.ByOffsets[3][0b111] = {0, 0, 0};
    t.ByOffsets[3][0b1011] = {4, 0b100, 1};
    t.ByOffsets[3][0b1101] = {4, 0b10, 1};
    t.ByOffsets[3][0b10101] = {5, 0b1010, 2};
    t.ByOffsets[4][0b1111] = {0, 0, 0};
    t.ByOffsets[4][0b11101] = {5, 0b10, 1};
    t.ByOffsets[4][0b11011] = {4, 0b100, 1};
    t.ByOffsets[4][0b10111] = {5, 0b1000, 1};
    t.ByOffsets[5][0b11111] = {0, 0, 0};
    t.ByOffsets[5][0b111101] = {5, 0b10, 1};
    t.ByOffsets[5][0b111011] = {4, 0b100, 1};
    t.ByOffsets[5][0b110111] = {4, 0b1000, 1};
    t.ByOffsets[5][0b101111] = {5, 0b10000, 1};
    return t;
}

constexpr RunPatternTable RunPatterns = MakeRunPatterns();

// Bonus for two open groups by their Types (1..5).
constexpr std::uint8_t PairBonus[6][6] = {
    {0, 0, 0, 0, 0, 0}, {0, 6, 8, 8, 8, 8}, {0, 8, 6, 8, 8, 8},
    {0, 8, 8, 6, 7, 6}, {0, 8, 8, 7, 6, 7}, {0, 8, 8, 6, 7, 8},
};

// The high ace's bit in rankBits_; MatchOffsets moves it down to bit 0 for the ace below the two.
constexpr unsigned AceBit = 1u << engine::AceValue;

// Left without initialisers so that the group lists cost nothing to set up.
struct Group {
    // Mask holds hand positions; Summ is the group's points, 0 for a complete meld; N counts its
    // unseen outs.
    std::uint16_t Mask;
    bool Close;
    std::uint8_t Types;
    std::uint8_t Summ;
    std::uint8_t N;
};

struct HandCard {
    CardCode Code;
    std::uint8_t Rank = 0;     // 1..13
    std::uint8_t Suit = 0;     // 1..4
    std::uint8_t Points = 0;
    std::uint8_t LayOff = 0;   // LayOffKind
};

// Card numbers of the neighbours in a suit, on rank values where 0 stands for
// an ace below the two: nothing lies below that ace or above a high ace, and
// the card below a two is the ace.
int NumberAt(int value, int suit) {
    return CardNumber(value == 0 ? engine::AceValue : value, suit);
}
int BelowNumber(int value, int suit) {
    if (value == 0) {
        return 0;
    }
    return value == 1 ? CardNumber(engine::AceValue, suit) : CardNumber(value - 1, suit);
}
int AboveNumber(int value, int suit) {
    return value >= engine::AceValue ? 0 : NumberAt(value + 1, suit);
}

class Evaluator {
public:
    Evaluator(const engine::TableState& state, const engine::CardArray& hand,
              const engine::ByteArray& ranks, const engine::ByteArray& points)
        : table_(state), seen_(state, hand) {
        for (int slot = 1; slot <= 11; ++slot) {
            if (hand[slot].IsEmpty()) {
                continue;
            }
            // EvaluateHand has already checked there are at most MaxHand filled slots, so cards_
            // cannot overflow.
            HandCard& card = cards_[n_++];
            card.Code = hand[slot];
            // A rank in ranks within 1..AceValue replaces the one read from the card's rank
            // character.
            const bool rankKnown = ranks[slot] >= 1 && ranks[slot] <= engine::AceValue;
            card.Rank = rankKnown ? ranks[slot] : static_cast<std::uint8_t>(RankIndex(hand[slot].Rank));
            card.Suit = static_cast<std::uint8_t>(SuitIndex(hand[slot].Suit));
            card.Points = points[slot];
        }
    }

    std::int32_t Run(TBestSplit& out) {
        BuildGroups();
        Search();
        Write(out);
        return best_;
    }

private:
    // Card number 0 names no card (below a low ace or above a high one) and so counts no outs.
    int Unseen(int number) const { return number <= 0 ? 0 : seen_.UnseenCard(number); }

    void BuildGroups() {
        // Suits and rank values of every subset, built up from its lower bits.
        suitBits_[0] = 0;
        rankBits_[0] = 0;
        for (unsigned mask = 1; mask < (1u << n_); ++mask) {
            const int low = std::countr_zero(mask);
            const unsigned rest = mask & (mask - 1);
            suitBits_[mask] = static_cast<std::uint8_t>(suitBits_[rest] | (1u << cards_[low].Suit));
            rankBits_[mask] = static_cast<std::uint16_t>(rankBits_[rest] | (1u << cards_[low].Rank));
        }
        for (int i = 0; i < n_; ++i) {
            BuildSingle(i);
        }
        for (int k = 2; k <= MaxGroupCards && k <= n_; ++k) {
            count_[k] = 0;
            const std::uint16_t* masks = &Subsets.Masks[Subsets.Offset[n_][k]];
            for (int j = 0; j < Subsets.Count[n_][k]; ++j) {
                Classify(k, masks[j]);
            }
        }
    }

    void BuildSingle(int i) {
        HandCard& card = cards_[i];
        card.LayOff = static_cast<std::uint8_t>(table_.FindLayOff(card.Code, card.Rank).Kind);
        Group& g = singles_[i];
        // A card the table can take (LayOff at least 1) is a closed single; otherwise it is open
        // with Types 1 and its own points.
        g = Group{static_cast<std::uint16_t>(1u << i), card.LayOff >= 1, 1, card.Points, 0};
        const int gap = table_.GapBridgeKind(card.Code, card.Rank);
        if (gap == 0) {
            return;
        }
        int bridge = 0;
        // An ace bridges from either end of its suit: gap 1 names the card at AceValue-1, any
        // other gap the card at value 1.
        if (card.Code.Rank == engine::AceChar) {
            bridge = CardNumber(gap == 1 ? engine::AceValue - 1 : 1, card.Suit);
        } else {
            bridge = gap == 1 ? BelowNumber(card.Rank, card.Suit) : AboveNumber(card.Rank, card.Suit);
        }
        // The single counts as waiting, with Types 2 and one out, only when the bridging card is
        // still unseen.
        if (Unseen(bridge) == 1) {
            g.Types = 2;
            g.N = 1;
        }
    }

    int PointsOf(unsigned mask) const {
        int sum = 0;
        for (unsigned m = mask; m != 0; m &= m - 1) {
            sum += cards_[std::countr_zero(m)].Points;
        }
        return sum;
    }

    void Add(int k, unsigned mask, bool close, int types, int n, bool completeMeld) {
        // Complete melds carry no points, so keeping them costs nothing in Score.
        groups_[k][count_[k]++] = Group{static_cast<std::uint16_t>(mask), close,
                                        static_cast<std::uint8_t>(types),
                                        static_cast<std::uint8_t>(completeMeld ? 0 : PointsOf(mask)),
                                        static_cast<std::uint8_t>(n)};
    }

    void Classify(int k, unsigned mask) {
        const unsigned suits = suitBits_[mask];
        const unsigned ranks = rankBits_[mask];
        const bool oneRank = OneBit(ranks);
        const bool oneSuit = OneBit(suits);
        const int first = std::countr_zero(mask);

        // Two cards of one rank wait on the unseen cards of that rank; two of one suit go to
        // ClassifyPair; a mixed pair makes no group.
        if (k == 2) {
            if (oneRank) {
                const int outs = seen_.UnseenRank(RankIndex(cards_[first].Code.Rank));
                if (outs > 0) {
                    Add(2, mask, false, 3, outs, false);
                }
            } else if (oneSuit) {
                ClassifyPair(mask, ranks, cards_[first].Suit);
            }
            return;
        }
        if (oneRank) {
            // Three or four of a rank is a complete closed meld; five of a rank makes no group.
            if (k <= 4) {
                Add(k, mask, true, 0, 0, true);
            }
            return;
        }
        if (oneSuit) {
            ClassifyRun(k, mask, ranks, cards_[first].Suit);
            return;
        }
        // A mixed triple with exactly two adjacent rank values may be a pair one of whose cards
        // also touches the odd card in suit.
        if (k == 3 && Bits(ranks) == 2 && (ranks >> std::countr_zero(ranks)) == 0b11) {
            ClassifyPairPlusNeighbour(mask);
        }
    }

    // The rank values of a one-suit group as offsets from its lowest card,
    // with the ace high first and, failing that, below the two.
    template <typename Found>
    static bool MatchOffsets(unsigned ranks, Found found) {
        // For ace, two and three of one suit the high ace lies far above the others, so the offset
        // mask is 64 or more and ClassifyRun refuses it; the retry puts the ace at bit 0 and gives
        // 0b111, a complete run.
        int low = std::countr_zero(ranks);
        if (found(ranks >> low, low)) {
            return true;
        }
        if (ranks & AceBit) {
            const unsigned lowAce = (ranks & ~AceBit) | 1u;
            // found returns true once it has judged the offsets, so a match with the ace high
            // stops the low-ace try even when no group was added.
            return found(lowAce, 0);
        }
        return false;
    }

    void ClassifyPair(unsigned mask, unsigned ranks, int suit) {
        const unsigned a = static_cast<unsigned>(std::countr_zero(mask));
        const unsigned b = static_cast<unsigned>(std::countr_zero(mask & (mask - 1)));
        // Lay-off kind 2 on either card makes an adjacent pair closed; a gap pair is never closed.
        const bool close = cards_[a].LayOff == 2 || cards_[b].LayOff == 2;
        MatchOffsets(ranks, [&](unsigned offsets, int low) {
            if (offsets == 0b11) {
                // Cards at values v and v+1 wait on the unseen cards at v-1 and v+2.
                const int outs = Unseen(BelowNumber(low, suit)) + Unseen(AboveNumber(low + 1, suit));
                if (outs > 0) {
                    Add(2, mask, close, 3, outs, false);
                }
                return true;
            }
            if (offsets == 0b101) {
                // Cards at v and v+2 wait only on the card at v+1.
                const int outs = Unseen(NumberAt(low + 1, suit));
                if (outs > 0) {
                    Add(2, mask, false, 3, outs, false);
                }
                return true;
            }
            return false;
        });
    }

    void ClassifyRun(int k, unsigned mask, unsigned ranks, int suit) {
        MatchOffsets(ranks, [&](unsigned offsets, int low) {
            // Offsets too wide for the table, or absent from it, mean no run with the ace in this
            // position.
            if (offsets >= 64) {
                return false;
            }
            const RunPattern& p = RunPatterns.ByOffsets[k][offsets];
            if (p.Types == 0xFF) {
                return false;
            }
            if (p.Types == 0) {
                Add(k, mask, true, 0, 0, true);
                return true;
            }
            int outs = 0;
            for (unsigned m = p.Missing; m != 0; m &= m - 1) {
                outs += Unseen(NumberAt(low + std::countr_zero(m), suit));
            }
            // Open runs with too few outs stay out of the lists altogether.
            if (outs >= p.MinOuts) {
                Add(k, mask, false, p.Types, outs, false);
            }
            return true;
        });
    }

    void ClassifyPairPlusNeighbour(unsigned mask) {
        const unsigned second = mask & (mask - 1);
        const int at[3] = {std::countr_zero(mask), std::countr_zero(second),
                           std::countr_zero(second & (second - 1))};
        // Find the pair and the odd card.
        int p1 = -1;
        int p2 = -1;
        int odd = -1;
        // Each j names the card left out of the pair tested at the other two positions.
        for (int j = 0; j < 3 && odd < 0; ++j) {
            const int x = at[(j + 1) % 3];
            const int y = at[(j + 2) % 3];
            if (cards_[x].Rank == cards_[y].Rank) {
                p1 = x;
                p2 = y;
                odd = at[j];
            }
        }
        if (odd < 0) {
            return;
        }
        const HandCard& o = cards_[odd];
        int touching = -1;
        // The odd card has to share a suit with one card of the pair, which then also starts a
        // two-card run.
        if (cards_[p1].Suit == o.Suit) {
            touching = p1;
        } else if (cards_[p2].Suit == o.Suit) {
            touching = p2;
        } else {
            return;
        }
        const int pairOuts = seen_.UnseenRank(RankIndex(cards_[p1].Code.Rank));
        const int low = o.Rank < cards_[touching].Rank ? o.Rank : cards_[touching].Rank;
        // Outs join the unseen cards of the pair's rank with the two ends of the suited two-card
        // run; both parts have to be non-zero.
        const int ends = Unseen(BelowNumber(low, o.Suit)) + Unseen(AboveNumber(low + 1, o.Suit));
        if (pairOuts > 0 && ends > 0) {
            Add(3, mask, false, 5, pairOuts + ends, false);
        }
    }

    void Search() {
        // Shapes with larger groups come first, and an AllPlaceable score stops all further
        // shapes.
        for (int s = 0; s < Shapes.Count[n_] && !done_; ++s) {
            shape_ = &Shapes.Shapes[n_][s];
            Visit(0, 0, 0);
        }
    }

    // Parts of equal size take their groups in ascending list order: every
    // other order of the same groups scores the same and comes later, so it
    // could never replace the split found first.
    void Visit(int part, unsigned used, int from) {
        if (part == shape_->PartCount) {
            Score(used);
            return;
        }
        const int size = shape_->Parts[part];
        if (size < 2 || size > MaxGroupCards) {
            return;
        }
        const bool sameAsNext = part + 1 < shape_->PartCount && shape_->Parts[part + 1] == size;
        const Group* list = groups_[size];
        for (int i = from; i < count_[size] && !done_; ++i) {
            if (list[i].Mask & used) {
                continue;
            }
            chosen_[part] = static_cast<std::uint8_t>(i);
            Visit(part + 1, used | list[i].Mask, sameAsNext ? i + 1 : 0);
        }
    }

    void Score(unsigned used) {
        // Hand positions no part took are scored as single cards.
        const unsigned rest = ((1u << n_) - 1) & ~used;
        int open = 0;
        int outs = 0;
        int points = 0;
        int types[2] = {0, 0};
        bool closedSingle = false;
        const auto take = [&](const Group& g) {
            if (!g.Close) {
                // Only the first two open groups' Types feed the bonus; three or more open groups
                // get none.
                if (open < 2) {
                    types[open] = g.Types;
                }
                ++open;
            }
            outs += g.N;
            points += g.Summ;
        };
        for (int p = 0; p < shape_->PartCount; ++p) {
            take(groups_[shape_->Parts[p]][chosen_[p]]);
        }
        for (unsigned m = rest; m != 0; m &= m - 1) {
            const Group& g = singles_[std::countr_zero(m)];
            take(g);
            closedSingle = closedSingle || g.Close;
        }
        // With no open group every group is complete or can be laid off, and the score is
        // AllPlaceable.
        std::int32_t score = AllPlaceable;
        if (open > 0) {
            int bonus = 0;
            if (open == 1) {
                bonus = types[0] == 1 ? 5 : 8;
            } else if (open == 2) {
                bonus = PairBonus[types[0]][types[1]];
            }
            // A split of exactly two groups, one of them a closed single, gets bonus 9 in place of
            // the table's.
            if (shape_->PartCount + Bits(rest) == 2 && closedSingle) {
                bonus = 9;
            }
            // Fewer open groups outweigh every other term, then bonus, outs and low points. E.g.
            // two open groups, bonus 6, 3 outs and 15 points give 9·10,000,000 + 6,000,000 +
            // 30,000 + 85 = 96,030,085.
            score = (11 - open) * 10'000'000 + bonus * 1'000'000 + outs * 10'000 + (100 - points);
        }
        // Strictly greater keeps the first of equal splits. best_ starts at -1 and every score
        // here is positive, while the all-singles shape reaches Score unless the search already
        // stopped on AllPlaceable, so bestShape_ is set before Write.
        if (score > best_) {
            best_ = score;
            bestShape_ = shape_;
            bestChosen_ = chosen_;
            bestRest_ = rest;
            done_ = score == AllPlaceable;
        }
    }

    TCombH Record(const Group& g) const {
        TCombH record;
        int place = 1;
        for (unsigned m = g.Mask; m != 0; m &= m - 1) {
            // Cards go into Comb from index 1 in hand-position order.
            record.Comb[place++] = cards_[std::countr_zero(m)].Code;
        }
        record.Close = g.Close;
        record.Types = g.Types;
        record.Summ = g.Summ;
        record.N = g.N;
        return record;
    }

    void Write(TBestSplit& out) const {
        int r = 1;
        for (int p = 0; p < bestShape_->PartCount; ++p) {
            out[r++] = Record(groups_[bestShape_->Parts[p]][bestChosen_[p]]);
        }
        for (unsigned m = bestRest_; m != 0; m &= m - 1) {
            out[r++] = Record(singles_[std::countr_zero(m)]);
        }
        // Unused records up to SplitRecords are reset, so nothing from an earlier split remains in
        // out.
        while (r <= SplitRecords) {
            out[r++] = TCombH{};
        }
    }

    TableView table_;
    SeenCards seen_;
    std::array<HandCard, MaxHand> cards_{};
    int n_ = 0;

    // Indexed by subset mask; only entries below 1 << n_ are written and read.
    std::array<std::uint8_t, 1u << MaxHand> suitBits_;
    std::array<std::uint16_t, 1u << MaxHand> rankBits_;
    std::array<Group, MaxHand> singles_;
    // 252 is C(10,5), the most subsets of any one size.
    Group groups_[MaxGroupCards + 1][252];
    int count_[MaxGroupCards + 1] = {};

    const Shape* shape_ = nullptr;
    std::array<std::uint8_t, MaxHand / 2> chosen_{};
    std::int32_t best_ = -1;
    const Shape* bestShape_ = nullptr;
    std::array<std::uint8_t, MaxHand / 2> bestChosen_{};
    unsigned bestRest_ = 0;
    bool done_ = false;
};

}  // namespace

std::int32_t EvaluateHand(const engine::TableState& state, const engine::CardArray& hand,
                          const engine::ByteArray& ranks, const engine::ByteArray& points,
                          TBestSplit& bestSplit) {
    int n = 0;
    for (int slot = 1; slot <= 11; ++slot) {
        n += hand[slot].IsEmpty() ? 0 : 1;
    }
    // An empty hand or one over MaxHand returns -1 and leaves bestSplit untouched.
    if (n == 0 || n > MaxHand) {
        return -1;
    }
    Evaluator evaluator(state, hand, ranks, points);
    return evaluator.Run(bestSplit);
}

int LayOffKind(const engine::TableState& state, CardCode card, int rank) {
    return TableView(state).FindLayOff(card, rank).Kind;
}

int GapBridgeKind(const engine::TableState& state, CardCode card, int rank) {
    return TableView(state).GapBridgeKind(card, rank);
}

int UnseenCard(const engine::TableState& state, CardCode card, const engine::CardArray& hand) {
    const int rank = RankIndex(card.Rank);
    const int suit = SuitIndex(card.Suit);
    // A card whose rank or suit has no index counts as one unseen card.
    if (rank == 0 || suit == 0) {
        return 1;
    }
    return SeenCards(state, hand).UnseenCard(CardNumber(rank, suit));
}

int UnseenRank(const engine::TableState& state, char rankChar, const engine::CardArray& hand) {
    const int rank = RankIndex(rankChar);
    // An unknown rank counts as four unseen cards.
    return rank == 0 ? 4 : SeenCards(state, hand).UnseenRank(rank);
}

}  // namespace computer
