// Every decoder of a message that crosses a socket, on any bytes: none may
// crash, and whatever one accepts must come back the same through its
// encoder. The stream splitters must take any pieces and hold back no more
// than one message.
#include <fuzzer/FuzzedDataProvider.h>

#include "check.h"
#include "net/deal_message.h"
#include "net/lan_messages.h"
#include "net/lan_stream.h"
#include "net/move_text.h"
#include "net/table_records.h"

using namespace netproto;

namespace {

void Decoders(std::string_view text) {
    if (const auto join = DecodeJoinRequest(text)) {
        FUZZ_REQUIRE(IsNameField(join->Name));
        const auto again = DecodeJoinRequest(EncodeJoinRequest(join->GameId, join->Name));
        FUZZ_REQUIRE(again && again->GameId == join->GameId && again->Name == join->Name);
    }
    if (const auto seat = DecodeSeatAssignment(text)) {
        const auto again = DecodeSeatAssignment(EncodeSeatAssignment(seat->Role, seat->Names));
        FUZZ_REQUIRE(again && again->Role == seat->Role && again->Names == seat->Names);
    }
    if (const auto names = DecodeThirdPlayer(text)) {
        FUZZ_REQUIRE(DecodeThirdPlayer(EncodeThirdPlayer(*names)) == names);
    }
    if (const auto move = DecodeLanMove(text)) {
        const auto again = DecodeLanMove(EncodeLanMove(move->MoveText, move->Role));
        FUZZ_REQUIRE(again && again->MoveText == move->MoveText && again->Role == move->Role);
    }
    if (const auto chat = DecodeChat(text)) {
        FUZZ_REQUIRE(chat->Text.size() <= ChatTextMax && IsChatText(chat->Text));
        const auto again = DecodeChat(EncodeChat(chat->Role, chat->Text));
        FUZZ_REQUIRE(again && again->Role == chat->Role && again->Text == chat->Text);
    }
    if (const auto move = DecodeMoveText(text)) {
        const auto again = DecodeMoveText(EncodeMoveText(move->Action));
        FUZZ_REQUIRE(again && again->Action == move->Action);
    }
    engine::MoveCheck why{};
    (void)MoveOfText(text, why);
    if (const auto deal = DecodeDeal(text)) {
        const std::string lan = EncodeLanDeal(deal->Deck, deal->AcePoints == 11 ? 11 : 1);
        const auto again = DecodeDeal(lan);
        FUZZ_REQUIRE(again && again->Deck.Cards == deal->Deck.Cards && again->Deck.Rank == deal->Deck.Rank &&
                     again->Deck.Points == deal->Deck.Points);
    }
    if (const auto record = ParseClientRecord(text)) {
        FUZZ_REQUIRE(record->Position >= 0 && record->Position <= 3);
    }
}

// The splitter hands on only messages their own decoder takes.
bool WellFormed(const LanMessage& message) {
    switch (message.Kind) {
    case LanMessageKind::JoinRequest: return DecodeJoinRequest(message.Text).has_value();
    case LanMessageKind::SeatAssignment: return DecodeSeatAssignment(message.Text).has_value();
    case LanMessageKind::ThirdPlayer: return DecodeThirdPlayer(message.Text).has_value();
    case LanMessageKind::Deal: return DecodeDeal(message.Text).has_value();
    case LanMessageKind::Move: return DecodeLanMove(message.Text).has_value();
    case LanMessageKind::Chat: return DecodeChat(message.Text).has_value();
    case LanMessageKind::Abort: return message.Text == AbortText;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    Decoders(whole);

    // The same bytes as a stream in pieces of the input's choosing.
    FuzzedDataProvider input(data, size);
    LanStreamSplitter lan;
    RecordSplitter records;
    ServerStreamSplitter server;
    while (input.remaining_bytes() > 0) {
        const std::string piece = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(1, 64));
        for (const LanMessage& message : lan.Feed(piece).Messages) {
            FUZZ_REQUIRE(WellFormed(message));
            Decoders(message.Text);
        }
        FUZZ_REQUIRE(lan.Pending() <= LanDealLength);
        records.Append(piece);
        for (const std::string& record : records.TakeRecords()) {
            FUZZ_REQUIRE(record.size() == TableRecordLength);
        }
        FUZZ_REQUIRE(records.Pending() < TableRecordLength);
        server.Append(piece);
        for (const std::string& message : server.TakeMessages()) {
            FUZZ_REQUIRE(message.size() == TableRecordLength || message.size() == OnlineDealLength);
        }
    }
    return 0;
}
