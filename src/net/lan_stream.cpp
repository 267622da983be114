/*
 * Splits the byte stream of a LAN connection into whole messages. The first byte of each message
 * picks its kind. Fixed-length kinds are kept until their full length has arrived and then checked
 * by their decoder. Chat ends at its line feed. A deal is checked as it arrives. A byte that
 * cannot start a valid message is dropped by itself, and classification starts again at the next
 * byte. An incomplete tail stays in buffer_ for the next Feed. Once more than JunkLimit bytes in
 * total have been dropped, the splitter stays broken and drops all input.
 */
#include "lan_stream.h"

#include "deal_message.h"
#include "engine/cards.h"
#include "lan_messages.h"

namespace netproto {

namespace {

enum class Verdict { Whole, NeedMore, Junk };

// Kind and Length matter only for Whole; Length is 0 for NeedMore, and the default is Junk.
struct Classified {
    Verdict What = Verdict::Junk;
    LanMessageKind Kind = LanMessageKind::Abort;
    std::size_t Length = 0;
};

// Whether the bytes seen so far agree with the head a message must start with.
bool Agrees(std::string_view rest, std::string_view head) {
    // Only the bytes both have are compared: "con" agrees with "connect2+", while "cox" does not.
    const std::size_t n = rest.size() < head.size() ? rest.size() : head.size();
    return rest.substr(0, n) == head.substr(0, n);
}

Classified Fixed(std::string_view rest, LanMessageKind kind, std::string_view head,
                 std::size_t length, bool (*wellFormed)(std::string_view)) {
    if (!Agrees(rest, head)) {
        return {};
    }
    if (rest.size() < length) {
        return {Verdict::NeedMore, kind, length};
    }
    // A full-length text the decoder rejects is Junk, so only its first byte is dropped and the
    // next byte gets a fresh try.
    return wellFormed(rest.substr(0, length)) ? Classified{Verdict::Whole, kind, length} : Classified{};
}

bool JoinWellFormed(std::string_view t) { return DecodeJoinRequest(t).has_value(); }
bool SeatWellFormed(std::string_view t) { return DecodeSeatAssignment(t).has_value(); }
bool ThirdWellFormed(std::string_view t) { return DecodeThirdPlayer(t).has_value(); }
bool MoveWellFormed(std::string_view t) { return DecodeLanMove(t).has_value(); }
bool AbortWellFormed(std::string_view t) { return t == AbortText; }
// The text after OnlineDealLength must be "01" or "11", and DecodeDeal must accept the whole deal.
bool DealWellFormed(std::string_view t) {
    const std::string_view ace = t.substr(OnlineDealLength);
    return (ace == "01" || ace == "11") && DecodeDeal(t).has_value();
}

// A deal is long: what has arrived of it is checked as it comes, so that a
// stray "b" does not hold back the messages behind it.
Classified Deal(std::string_view rest) {
    const std::size_t seen = rest.size() < LanDealLength ? rest.size() : LanDealLength;
    // Pairs at odd positions below 105 must be card codes; a pair is checked only once both of its
    // characters have arrived.
    for (std::size_t i = 1; i + 1 < seen && i < 105; i += 2) {
        if (!engine::IsCard(engine::CardCode{rest[i], rest[i + 1]})) {
            return {};
        }
    }
    // From position 105 on, every byte that has arrived must be a decimal digit.
    for (std::size_t i = 105; i < seen; ++i) {
        if (rest[i] < '0' || rest[i] > '9') {
            return {};
        }
    }
    return Fixed(rest, LanMessageKind::Deal, "b", LanDealLength, DealWellFormed);
}

Classified Chat(std::string_view rest) {
    // The line feed is searched for only within the first ChatMessageMax (18) bytes: "s2hi"
    // followed by a line feed is Whole with length 5.
    const std::size_t end = rest.substr(0, ChatMessageMax).find(ChatEnd);
    if (end != std::string_view::npos) {
        return DecodeChat(rest.substr(0, end + 1)) ? Classified{Verdict::Whole, LanMessageKind::Chat, end + 1}
                                                   : Classified{};
    }
    if (rest.size() >= ChatMessageMax) {
        return {};   // no boundary where there must be one
    }
    // Partial chat waits for more only while the role digit, if present, is 1-3 and the text so
    // far has no control characters: "s2hi" waits, "s9" is Junk.
    const bool soFar = (rest.size() < 2 || (rest[1] >= '1' && rest[1] <= '3')) &&
                       IsChatText(rest.substr(rest.size() < 2 ? rest.size() : 2));
    return soFar ? Classified{Verdict::NeedMore, LanMessageKind::Chat, 0} : Classified{};
}

Classified Classify(std::string_view rest) {
    // rest is never empty here, because Feed calls this only while bytes remain.
    switch (rest[0]) {
        case 'h':
            return Fixed(rest, LanMessageKind::Move, "h", LanMoveLength, MoveWellFormed);
        case 'b':
            return Deal(rest);
        case 's':
            return Chat(rest);
        case 'q':
            return Fixed(rest, LanMessageKind::JoinRequest, "qul", JoinRequestLength, JoinWellFormed);
        case 'a':
            return Fixed(rest, LanMessageKind::Abort, AbortText, AbortText.size(), AbortWellFormed);
        case 'c':
            // Fewer than nine bytes cannot tell the two "connect" heads apart, so the kind given
            // with NeedMore is only a placeholder.
            if (rest.size() < 9) {
                return Agrees(rest, "connect2+") || Agrees(rest, "connect3+")
                           ? Classified{Verdict::NeedMore, LanMessageKind::SeatAssignment, 0}
                           : Classified{};
            }
            // Index 7 is the digit in "connect2+" or "connect3+", and it picks the layout to
            // check.
            return rest[7] == '3'
                       ? Fixed(rest, LanMessageKind::ThirdPlayer, "connect3+", ThirdPlayerLength, ThirdWellFormed)
                       : Fixed(rest, LanMessageKind::SeatAssignment, "connect2+", SeatAssignmentLength,
                               SeatWellFormed);
        default:
            return {};
    }
}

}  // namespace

LanStreamSplitter::Result LanStreamSplitter::Feed(std::string_view bytes) {
    Result result;
    // A broken splitter drops every byte it is fed.
    if (broken_) {
        result.Dropped = bytes.size();
        return result;
    }
    buffer_.append(bytes);
    std::size_t at = 0;
    while (at < buffer_.size()) {
        const std::string_view rest = std::string_view(buffer_).substr(at);
        const Classified c = Classify(rest);
        // The incomplete tail stays in buffer_ and is tried again once more bytes are appended.
        if (c.What == Verdict::NeedMore) {
            break;
        }
        if (c.What == Verdict::Whole) {
            result.Messages.push_back({c.Kind, std::string(rest.substr(0, c.Length))});
            at += c.Length;
            continue;
        }
        ++at;
        ++result.Dropped;
        // The limit counts drops over the splitter's whole life; once it is passed, the rest of
        // the buffer is counted as dropped too.
        if (dropped_ + result.Dropped > JunkLimit) {
            broken_ = true;
            result.Dropped += buffer_.size() - at;
            at = buffer_.size();
            break;
        }
    }
    dropped_ += result.Dropped;
    // Only the consumed prefix is erased; any partial message stays at the front of buffer_.
    buffer_.erase(0, at);
    return result;
}

}  // namespace netproto
