// A hosting program with one honest joiner and a stranger on a second
// connection whose bytes are the input. The honest programs play on between
// the stranger's pieces; whatever the stranger sends, both tables stay sound
// and the honest joiner keeps the host's table.
#include <fuzzer/FuzzedDataProvider.h>

#include <utility>

#include "fuzz_table.h"
#include "net/lan_messages.h"

namespace {

struct Table {
    bot::BotTable hostTable;
    fuzztable::Host host{hostTable};
    bot::BotTable joinerTable;
    fuzztable::Joiner joiner{joinerTable};

    // Carries the honest joiner's bytes both ways until nothing moves.
    void Pump() {
        for (int guard = 0; guard < 64; ++guard) {
            bool moved = false;
            if (!host.out[0].empty() && !joiner.closed) {
                joiner.Bytes(std::exchange(host.out[0], {}));
                moved = true;
            }
            if (!joiner.out.empty() && !host.closed.count(0)) {
                host.PeerBytes(0, std::exchange(joiner.out, {}));
                moved = true;
            }
            if (!moved) return;
        }
    }

    void Check() {
        const engine::TableState& h = hostTable.State();
        const engine::TableState& j = joinerTable.State();
        fuzztable::RequireSoundTable(h, "host");
        fuzztable::RequireSoundTable(j, "honest joiner");
        // With every byte delivered, a running session shows both programs
        // the same stock, pile and melds.
        if (host.lost || joiner.lost || joiner.closed || j.DealState == 0) return;
        if (h.StockNext != j.StockNext || h.PileCount != j.PileCount || h.PileCards != j.PileCards ||
            h.TableCards != j.TableCards || h.DeckCards != j.DeckCards) {
            std::fprintf(stderr, "the honest joiner's table left the host's\n");
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Table t;
    t.hostTable.Game().SetShuffleSeed(input.ConsumeIntegral<std::uint16_t>());
    t.host.StartWaiting("Hostess");
    t.joiner.StartJoining("Ann");
    if (!t.host.PeerOpened(0)) std::abort();
    t.joiner.Connected();
    t.Pump();
    const bool strangerFirst = input.ConsumeBool();
    bool strangerOpen = t.host.PeerOpened(1);
    bool sat = false;
    for (int step = 0; step < 300 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            if (strangerOpen && !t.host.closed.count(1)) {
                t.host.PeerBytes(1, input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(1, 300)));
                t.host.out[1].clear();
            }
            break;
        case 1:
            if (!sat && (strangerFirst || step > 2)) {
                t.hostTable.SitDown("Hostess");
                sat = true;
            }
            break;
        case 2:
            if (input.ConsumeBool()) {
                t.host.PeerClosed(1);
                strangerOpen = false;
            }
            break;
        default:
            t.hostTable.Tick();
            t.Pump();
            t.joinerTable.Tick();
            if (t.hostTable.Game().MayDealNext()) t.hostTable.Game().NextGame();
            break;
        }
        t.Pump();
        t.Check();
    }
    return 0;
}
