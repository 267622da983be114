/*
 * Turns a move into its fixed 36-character text and back. EncodeMoveText writes every layout with
 * its fillers. DecodeMoveText checks the length, picks the layout by its head and reads only the
 * field positions. MoveOfText wraps the decoder and adds the one check that needs the whole
 * message, the announced card count against the cards read, and reports the reason through its out
 * parameter.
 */
#include "move_text.h"

namespace netproto {

using engine::CardCode;
using engine::Move;
using engine::MoveKind;

namespace {

constexpr std::string_view BeginHead = "hbegin";
constexpr std::string_view BeginText = "hbegin ### ######### ######### #####";
constexpr std::string_view TakeHead = "htake";
constexpr std::string_view TakeTail = "#### ######### ######### #####";
constexpr std::string_view DiscardHead = "hputskucha";
constexpr std::string_view DiscardTail = "######## ######### #####";
constexpr std::string_view LayHead = "hputsstol";

// Two decimal digits of n modulo 100, with a leading zero: 7 gives "07", 123 gives "23".
std::string TwoDigits(int n) {
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// Accepts decimal digits only; any other character, a sign included, gives nullopt. The callers
// pass one or two characters, so the value stays within 99.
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

std::string EncodeMoveText(const Move& move) {
    switch (move.Kind) {
        case MoveKind::Begin:
            return std::string(BeginText);
        case MoveKind::Take:
            // The source is one digit right after the five-character head, where the decoder reads
            // it back.
            return std::string(TakeHead) + static_cast<char>('0' + static_cast<int>(move.Source)) +
                   std::string(TakeTail);
        case MoveKind::Discard:
            // at(0) throws std::out_of_range when a discard carries no card.
            return std::string(DiscardHead) + move.Cards.at(0).Text() + std::string(DiscardTail);
        case MoveKind::Lay: {
            // Head 9, count 2, kind 1, slot 2 and eleven two-character card fields make 36. Cards
            // past the eleventh are not written, but the count still reports all of them, so
            // MoveOfText would refuse such a text as BadSelection.
            const int count = static_cast<int>(move.Cards.size());
            std::string text = std::string(LayHead) + TwoDigits(count) +
                               static_cast<char>('0' + static_cast<int>(move.SelKind)) +
                               TwoDigits(move.Slot);
            for (int i = 0; i < LayCardFields; ++i) {
                text += i < count ? move.Cards[i].Text() : "##";
            }
            return text;
        }
    }
    // Reached only for a Kind outside the four cases; the empty text is refused by the decoder as
    // too short.
    return {};
}

std::optional<MoveMessage> DecodeMoveText(std::string_view text) {
    if (text.size() < MoveTextLength) {
        return std::nullopt;
    }
    // Characters past 36, such as the LAN role digit or the server's padding, are cut off before
    // any field is read.
    text = text.substr(0, MoveTextLength);
    MoveMessage message;
    Move& action = message.Action;
    // Only the fields are read. The fillers between them ("#" and spaces in
    // the layouts) are written as shown but never looked at: programs that
    // pad with "#" alone play as well.
    if (StartsWith(text, BeginHead)) {
        action.Kind = MoveKind::Begin;
        return message;
    }
    if (StartsWith(text, TakeHead)) {
        // The source digit follows the five-character head; only 1 and 2 are accepted.
        if (text[5] != '1' && text[5] != '2') {
            return std::nullopt;
        }
        action.Kind = MoveKind::Take;
        action.Source = static_cast<engine::DrawSource>(text[5] - '0');
        return message;
    }
    if (StartsWith(text, DiscardHead)) {
        // The card is the two characters after the ten-character head.
        const CardCode card{text[10], text[11]};
        if (!engine::IsCard(card)) {
            return std::nullopt;
        }
        action.Kind = MoveKind::Discard;
        action.Cards = {card};
        return message;
    }
    if (StartsWith(text, LayHead)) {
        // Offsets follow the nine-character head: count at 9 and 10, kind at 11, slot at 12 and
        // 13, cards from 14.
        const auto count = Digits(text.substr(9, 2));
        const auto kind = Digits(text.substr(11, 1));
        const auto slot = Digits(text.substr(12, 2));
        // Kind must be 1 to 3; count and slot take any two digits. The count is compared with the
        // cards only in MoveOfText.
        if (!count || !kind || !slot || *kind < 1 || *kind > 3) {
            return std::nullopt;
        }
        action.Kind = MoveKind::Lay;
        message.SelCount = *count;
        action.SelKind = static_cast<engine::SelectionKind>(*kind);
        action.Slot = *slot;
        bool ended = false;
        // Example: count "02", two card fields and then nine "##" decode to two cards with
        // SelCount 2.
        for (int i = 0; i < LayCardFields; ++i) {
            const CardCode card{text[14 + 2 * i], text[15 + 2 * i]};
            if (card.IsEmpty()) {
                ended = true;
            } else if (ended || !engine::IsCard(card)) {
                return std::nullopt;   // a card after "##", or junk
            } else {
                action.Cards.push_back(card);
            }
        }
        return message;
    }
    return std::nullopt;
}

std::optional<Move> MoveOfText(std::string_view text, engine::MoveCheck& why) {
    const auto message = DecodeMoveText(text);
    if (!message) {
        why = engine::MoveCheck::Malformed;
        return std::nullopt;
    }
    // A Lay announcing "03" with two cards decodes fine here but is refused as BadSelection, not
    // Malformed.
    if (message->Action.Kind == MoveKind::Lay &&
        message->SelCount != static_cast<int>(message->Action.Cards.size())) {
        why = engine::MoveCheck::BadSelection;
        return std::nullopt;
    }
    why = engine::MoveCheck::Ok;
    return message->Action;
}

}  // namespace netproto
