// A joining program fed whatever a host (or anyone posing as one) sends: the
// bytes arrive in pieces of the input's choosing, the joiner's own computer
// player moves between them, and its table must stay sound throughout.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    bot::BotTable table;
    fuzztable::Joiner joiner(table);
    joiner.StartJoining("Joiner");
    joiner.Connected();
    for (int step = 0; step < 400 && input.remaining_bytes() > 0 && !joiner.closed; ++step) {
        const std::size_t piece = input.ConsumeIntegralInRange<std::size_t>(1, 400);
        joiner.Bytes(input.ConsumeBytesAsString(piece));
        fuzztable::RequireSoundTable(table.State(), "joiner");
        for (int tick = input.ConsumeIntegralInRange(0, 3); tick > 0; --tick) {
            table.Tick();
            fuzztable::RequireSoundTable(table.State(), "joiner");
        }
        joiner.out.clear();
    }
    return 0;
}
