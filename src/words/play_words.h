// The PLAY word table: the texts of the play aids (the play log, the round
// summary, undo, hints, keyboard play, the statistics) in the ten languages,
// read like the UI and GAME tables. Generated from data/words/play.tsv.
#pragma once

#include <string>
#include <string_view>

namespace words {

inline constexpr int PlayRowCount = 56;

// Rows of the PLAY table that code names.
enum PlayRow : int {
    PlayTookFromPile = 0,     // "%1 took %2 from the pile"
    PlayDrewHidden = 1,       // "%1 drew from the stock"
    PlayDrewCard = 2,         // "%1 drew %2 from the stock"
    PlayLaid = 3,             // "%1 laid %2"
    PlayLaidOff = 4,          // "%1 laid off %2"
    PlayDiscarded = 5,        // "%1 discarded %2"
    PlayStarted = 6,          // "%1 started the round"
    PlayJack = 7,             // short rank names: jack, queen, king, ace
    PlayLogTitle = 11,
    PlaySummaryTitle = 12,
    PlayRoundNo = 13,         // "Round %1"
    PlayWentOut = 14,
    PlayPenalty = 15,
    PlaySession = 16,
    PlayHintsAsked = 17,      // "Hints asked: %1"
    PlayDeadHeat = 18,
    PlayUndo = 19,
    PlayHint = 20,
    PlayKeysHelp = 21,
    PlayStatistics = 22,
    PlayRounds = 23,
    PlayWins = 24,
    PlayRummy = 25,
    PlayDeadHeats = 26,
    PlayAveragePenalty = 27,
    PlayBestSession = 28,
    PlayWorstSession = 29,
    PlayScoreChart = 30,
    PlayExtrasTab = 31,
    PlayOptionLog = 32,
    PlayOptionSummary = 33,
    PlayOptionUndo = 34,
    PlayOptionHints = 35,
    PlayOptionKeyboard = 36,
    PlayYourHand = 37,
    PlayPile = 38,
    PlayStockCards = 39,      // "Stock: %1 cards"
    PlayTableMelds = 40,
    PlayTurnOf = 41,          // "Turn of %1"
    PlayEmpty = 42,
    PlayTotal = 43,
    PlaySessions = 44,
    PlayHintTake = 45,        // "Hint: take %1 from the pile"
    PlayHintDraw = 46,
    PlayHintLay = 47,         // "Hint: lay %1"
    PlayHintDiscard = 48,     // "Hint: discard %1"
    PlaySelected = 49,
    PlayTablePlace = 50,      // "Place on the table %1"
    PlayNewMeld = 51,
    PlayVersion = 52,         // "Version %1"
    PlayLicence = 53,         // "Licence: %1"
    PlayDataFolder = 54,
    PlayMadeWith = 55,
};

// UTF-8 text of a row in the current language (or in `langId`); empty out of range.
std::string_view PlayWord(int row);
std::string_view PlayWordIn(int row, int langId);

// The text with "%1" and "%2" replaced by the arguments.
std::string FillWord(std::string_view text, std::string_view arg1, std::string_view arg2 = {});

}  // namespace words
