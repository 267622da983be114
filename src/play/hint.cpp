/*
 * Builds the hint for the local seat and its text. HintFor proceeds only at a table that is local
 * and neither networked nor online, while the local seat is in its draw or play phase of a running
 * round. It then asks the computer move policy what it would play for that seat and maps each
 * advised card to a slot in the local hand. HintText turns the advice into a sentence in a
 * language, naming cards the way the play log does.
 */
#include "play/hint.h"

#include "computer/move_policy.h"
#include "play/play_log.h"
#include "words/play_words.h"
#include "words/words.h"

namespace play {

std::optional<Hint> HintFor(const engine::TableState& state) {
    const bool ownTable = engine::GameModeOf(state) == engine::GameMode::Local && !state.NetMode &&
                          !state.OnlineMode;
    const bool toMove = state.TurnPhase == engine::DrawPhase(engine::LocalSeat) ||
                        state.TurnPhase == engine::PlayPhase(engine::LocalSeat);
    // If any condition fails the result is nullopt, so no hint is ever computed for a network or
    // online table, for another seat's turn, or outside a running round.
    if (!ownTable || !toMove || !state.GameActive || state.DealState != engine::RoundRunning) {
        return std::nullopt;
    }
    Hint hint;
    hint.Advice = computer::ComputerMove(state, engine::LocalSeat);
    const int count = state.HandCount[engine::LocalSeat];
    // Hand slots are 1-based, so there are count + 1 entries and index 0 is unused. The used flags
    // keep two equal advised cards from matching the same slot: two 5♥ with 5♥ in slots 2 and 7
    // give HandSlots {2, 7}. An advised card not found in the hand adds no slot.
    std::vector<bool> used(static_cast<std::size_t>(count) + 1, false);
    for (const engine::CardCode& card : hint.Advice.Cards) {
        for (int i = 1; i <= count; ++i) {
            if (!used[i] && state.HandCards[engine::LocalSeat][i] == card) {
                used[i] = true;
                hint.HandSlots.push_back(i);
                break;
            }
        }
    }
    // Only a lay has a table destination; other kinds leave TableSlot at 0.
    if (hint.Advice.Kind == engine::MoveKind::Lay) {
        hint.TableSlot = hint.Advice.Slot;
    }
    return hint;
}

std::string HintText(const engine::TableState& state, const Hint& hint, int langId) {
    const int lang = langId >= 0 ? langId : words::Language();
    const auto word = [lang](int row) { return words::PlayWordIn(row, lang); };
    switch (hint.Advice.Kind) {
        case engine::MoveKind::Take:
            // A pile take names the pile's top card; if the pile is empty it falls back to the
            // plain draw wording.
            if (hint.Advice.Source == engine::DrawSource::Pile && state.PileCount > 0) {
                return words::FillWord(word(words::PlayHintTake), ShortCardName(state.PileCards[state.PileCount], lang));
            }
            return std::string(word(words::PlayHintDraw));
        case engine::MoveKind::Lay:
            return words::FillWord(word(words::PlayHintLay), ShortCardNames(hint.Advice.Cards, lang));
        case engine::MoveKind::Discard:
            return words::FillWord(word(words::PlayHintDiscard), ShortCardNames(hint.Advice.Cards, lang));
        // Begin has no hint wording, so the function returns an empty string.
        case engine::MoveKind::Begin:
            break;
    }
    return {};
}

}  // namespace play
