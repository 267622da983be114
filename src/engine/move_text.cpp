/*
 * Turns a GameAction into its fixed 36-character text and back. The encoder puts constant heads
 * and padding around the card texts. The decoder cuts the input to 36 characters, picks the action
 * by its head, and accepts it only when padding, digits and cards sit exactly where the layout
 * puts them.
 */
#include "move_text.h"

namespace engine {

namespace {

constexpr std::string_view BeginText = "hbegin ### ######### ######### #####";
constexpr std::string_view TakeHead = "htake";
constexpr std::string_view TakeTail = "#### ######### ######### #####";
constexpr std::string_view DiscardHead = "hputskucha";
constexpr std::string_view DiscardTail = "######## ######### #####";
constexpr std::string_view LayHead = "hputsstol";

// Only the last two decimal digits are kept: 7 gives "07", 123 gives "23".
std::string TwoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

std::optional<int> Digits(std::string_view text) {
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

}  // namespace

std::string EncodeMoveText(const GameAction& action) {
    switch (action.Kind) {
        case ActionKind::Begin:
            return std::string(BeginText);
        case ActionKind::Take:
            return std::string(TakeHead) + static_cast<char>('0' + action.Source) +
                   std::string(TakeTail);
        case ActionKind::Discard:
            // Cards.at(0) throws std::out_of_range for a discard with no card; 10 head characters,
            // 2 card bytes and 24 padding make 36.
            return std::string(DiscardHead) + action.Cards.at(0).Text() + std::string(DiscardTail);
        case ActionKind::Lay: {
            // Head 9, count 2, kind 1 and slot 2 make 14 characters and eleven 2-byte fields make
            // the other 22, so cards past the eleventh are dropped and missing ones are written as
            // "##".
            std::string text = std::string(LayHead) + TwoDigits(action.SelCount) +
                               static_cast<char>('0' + action.SelKind) + TwoDigits(action.Slot);
            for (int i = 0; i < LayCardFields; ++i) {
                text += i < static_cast<int>(action.Cards.size()) ? action.Cards[i].Text() : "##";
            }
            return text;
        }
    }
    return {};
}

std::optional<GameAction> DecodeMoveText(std::string_view text) {
    // Shorter text is refused; anything past the 36th character, such as a role digit or padding,
    // is cut off.
    if (text.size() < MoveTextLength) {
        return std::nullopt;
    }
    text = text.substr(0, MoveTextLength);
    GameAction action;
    if (text == BeginText) {
        action.Kind = ActionKind::Begin;
        return action;
    }
    if (StartsWith(text, TakeHead)) {
        if (text.substr(6) != TakeTail || (text[5] != '1' && text[5] != '2')) {
            return std::nullopt;
        }
        action.Kind = ActionKind::Take;
        action.Source = text[5] - '0';
        return action;
    }
    if (StartsWith(text, DiscardHead)) {
        const CardCode card{text[10], text[11]};
        if (!IsCard(card) || text.substr(12) != DiscardTail) {
            return std::nullopt;
        }
        action.Kind = ActionKind::Discard;
        action.Cards = {card};
        return action;
    }
    if (StartsWith(text, LayHead)) {
        // Only digits are required here; the count is not compared with the cards read.
        const auto count = Digits(text.substr(9, 2));
        const auto kind = Digits(text.substr(11, 1));
        const auto slot = Digits(text.substr(12, 2));
        if (!count || !kind || !slot) {
            return std::nullopt;
        }
        action.Kind = ActionKind::Lay;
        action.SelCount = *count;
        action.SelKind = *kind;
        action.Slot = *slot;
        // Cards must form a prefix of the fields: once a "##" is seen every later field must be
        // empty too, and a text with no cards at all still decodes.
        bool ended = false;
        for (int i = 0; i < LayCardFields; ++i) {
            const CardCode card{text[14 + 2 * i], text[15 + 2 * i]};
            if (card.IsEmpty()) {
                ended = true;
            } else if (ended || !IsCard(card)) {
                return std::nullopt;   // a card after "##", or junk
            } else {
                action.Cards.push_back(card);
            }
        }
        return action;
    }
    return std::nullopt;
}

}  // namespace engine
