// Framing of a LAN connection. The messages carry no length and no
// terminator of their own (only chat ends with a line feed), so a read may
// hold part of a message, or several. Each message is recognised by its
// first characters and has a fixed length; bytes that start no known
// message are dropped, one at a time, until one starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace netproto {

enum class LanMessageKind { JoinRequest, SeatAssignment, ThirdPlayer, Deal, Move, Chat, Abort };

struct LanMessage {
    LanMessageKind Kind = LanMessageKind::Abort;
    std::string Text;   // the whole message, decoded again by its own decoder
};

class LanStreamSplitter {
public:
    // A program of ours never sends a byte that is not part of a message;
    // past this many dropped bytes the peer is not one, and the stream is
    // given up.
    static constexpr std::size_t JunkLimit = 4096;

    struct Result {
        std::vector<LanMessage> Messages;   // whole, well-formed, in order
        std::size_t Dropped = 0;            // bytes dropped in this feed
    };

    // Appends what arrived and takes every whole message. What is held back
    // between feeds is a prefix of one message: never more than a deal.
    Result Feed(std::string_view bytes);
    // More than JunkLimit bytes were dropped; every later feed is ignored.
    bool Broken() const { return broken_; }
    std::size_t Pending() const { return buffer_.size(); }

private:
    std::string buffer_;
    std::size_t dropped_ = 0;
    bool broken_ = false;
};

}  // namespace netproto
