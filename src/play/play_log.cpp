/*
 * Turns engine moves into readable log lines and keeps them per round. ShortCardName and
 * ShortCardNames render cards, SeatLogName renders seats, and FormatMoveLine picks a phrase for
 * the move kind and fills it with both. PlayLog listens to the game and reads the shared table
 * state at each MovePlayed. That call arrives before the move applies, so the state still shows
 * the table before the move. PlayLog appends one line per move, remembers where the local seat's
 * latest draw began, cuts back to that point when a turn is restored, and clears everything on a
 * new deal.
 */
#include "play/play_log.h"

#include "text/cp1251.h"
#include "words/play_words.h"
#include "words/words.h"

namespace play {
namespace {

// Indexed by suit position. Entry 0 is never printed, because a zero suit returns "?" first.
constexpr const char* SuitSymbols[5] = {"", "\u2665", "\u2666", "\u2663", "\u2660"};

int Lang(int langId) { return langId >= 0 ? langId : words::Language(); }

// Only trailing spaces are removed, since seat names are kept padded with them.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string ShortCardName(engine::CardCode card, int langId) {
    const int rank = engine::RankValueOf(card.Rank);
    const int suit = engine::SuitPositionOf(card.Suit);
    // A rank or suit that maps to 0 is shown as "?".
    if (rank == 0 || suit == 0) {
        return "?";
    }
    std::string name;
    // Rank values up to 9 print as the value plus one, so 1 gives "2" and 9 gives "10". Higher
    // values index word rows from PlayJack: 10 is the PlayJack row itself and 11 the row after it.
    if (rank <= 9) {
        name = std::to_string(rank + 1);
    } else {
        name = std::string(words::PlayWordIn(words::PlayJack + rank - 10, Lang(langId)));
    }
    return name + SuitSymbols[suit];
}

std::string ShortCardNames(const std::vector<engine::CardCode>& cards, int langId) {
    std::string out;
    for (const engine::CardCode& card : cards) {
        if (!out.empty()) {
            out += ' ';
        }
        out += ShortCardName(card, langId);
    }
    return out;
}

std::string SeatLogName(const engine::TableState& state, int seat) {
    if (seat < 1 || seat > 3) {
        return "?";
    }
    // The stored name is in code page 1251 and is converted to UTF-8 after trimming. An empty or
    // all-space name becomes "?".
    std::string name = text::Cp1251ToUtf8(Trimmed(state.SeatName[seat]));
    if (name.empty()) {
        name = "?";
    }
    // If seats 1 and 2 have the same trimmed name, every seat except the local one gets its
    // number, so two seats named "PC" read "PC 1" and "PC 2".
    if (seat != engine::LocalSeat && Trimmed(state.SeatName[1]) == Trimmed(state.SeatName[2])) {
        name += " " + std::to_string(seat);
    }
    return name;
}

std::string FormatMoveLine(const engine::TableState& before, int seat, const engine::Move& move, int langId) {
    const int lang = Lang(langId);
    const std::string who = SeatLogName(before, seat);
    const auto word = [lang](int row) { return words::PlayWordIn(row, lang); };
    switch (move.Kind) {
        case engine::MoveKind::Begin:
            return words::FillWord(word(words::PlayStarted), who);
        case engine::MoveKind::Take:
            if (move.Source == engine::DrawSource::Pile) {
                const engine::CardCode top =
                    before.PileCount > 0 ? before.PileCards[before.PileCount] : engine::EmptyCard;
                return words::FillWord(word(words::PlayTookFromPile), who, ShortCardName(top, lang));
            }
            // Only the local seat sees the card it draws from the stock.
            if (seat == engine::LocalSeat && before.StockCount > 0 && before.StockNext >= 1 &&
                before.StockNext <= 52) {
                // The drawn card is read from DeckCards at StockNext, and only after checking that
                // the stock is non-empty and the index is within 1..52. Otherwise, and for every
                // other seat, the draw is logged without naming the card.
                return words::FillWord(word(words::PlayDrewCard), who,
                                       ShortCardName(before.DeckCards[before.StockNext], lang));
            }
            return words::FillWord(word(words::PlayDrewHidden), who);
        case engine::MoveKind::Discard:
            return words::FillWord(word(words::PlayDiscarded), who, ShortCardNames(move.Cards, lang));
        case engine::MoveKind::Lay:
            // One card laid uses the lay-off wording; several cards use the meld wording.
            return words::FillWord(word(move.Cards.size() == 1 ? words::PlayLaidOff : words::PlayLaid), who,
                                   ShortCardNames(move.Cards, lang));
    }
    return {};
}

void PlayLog::MovePlayed(int seat, const engine::Move& move, engine::MoveOrigin) {
    if (seat == engine::LocalSeat && move.Kind == engine::MoveKind::Take) {
        // Records the index the take's own line is about to occupy, so TurnRestored removes that
        // line and everything after it.
        localTurnStart_ = lines_.size();
    }
    lines_.push_back(LogLine{seat, FormatMoveLine(state_, seat, move, LangId)});
}

void PlayLog::RoundDealt(const engine::DeckImage&, bool) {
    lines_.clear();
    localTurnStart_ = 0;
}

// std::min stops resize from growing the list when fewer lines exist than the stored index.
void PlayLog::TurnRestored() { lines_.resize(std::min(lines_.size(), localTurnStart_)); }

}  // namespace play
