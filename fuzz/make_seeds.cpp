// Writes a first corpus for the fuzz targets: the bytes of a LAN session
// played in memory between a host and two joiners (what the host sent to
// the first joiner, and every message on its own), and the settings file
// the game writes by default.
//   make_seeds <corpus folder>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>

#include "fuzz_table.h"
#include "net/lan_stream.h"
#include "settings/settings.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds <corpus folder>\n";
        return 2;
    }
    const fs::path corpus = argv[1];

    bot::BotTable hostTable;
    fuzztable::Host host(hostTable);
    bot::BotTable tableA, tableB;
    fuzztable::Joiner a(tableA), b(tableB);
    fuzztable::Joiner* joiners[] = {&a, &b};
    hostTable.Game().SetShuffleSeed(5);
    host.StartWaiting("Hostess");
    std::string toFirst, fromSecond;
    const auto pump = [&] {
        for (bool moved = true; moved;) {
            moved = false;
            for (int i = 0; i < 2; ++i) {
                if (!host.out[i].empty()) {
                    const std::string bytes = std::exchange(host.out[i], {});
                    if (i == 0) toFirst += bytes;
                    joiners[i]->Bytes(bytes);
                    moved = true;
                }
                if (!joiners[i]->out.empty()) {
                    const std::string bytes = std::exchange(joiners[i]->out, {});
                    if (i == 1) fromSecond += bytes;
                    host.PeerBytes(i, bytes);
                    moved = true;
                }
            }
        }
    };
    for (int i = 0; i < 2; ++i) {
        joiners[i]->StartJoining(i == 0 ? "Ann" : "Bob");
        host.PeerOpened(i);
        joiners[i]->Connected();
        pump();
    }
    a.SendChat("hello there?");
    pump();
    hostTable.SitDown("Hostess");
    pump();
    for (int guard = 0; guard < 3000 && !hostTable.SessionOver(); ++guard) {
        for (bot::BotTable* t : {&hostTable, &tableA, &tableB}) {
            if (t->Tick()) pump();
        }
        if (hostTable.Game().MayDealNext()) {
            hostTable.Game().NextGame();
            pump();
        }
    }

    Write(corpus / "lan_join", "session", toFirst);
    Write(corpus / "lan_join", "session_start", toFirst.substr(0, 1000));
    // The host target reads a seed, two choices and then pieces; the
    // second joiner's bytes give it well-formed messages to start from.
    Write(corpus / "lan_host", "second_joiner", std::string("\x01\x00\x01", 3) + fromSecond);
    netproto::LanStreamSplitter splitter;
    std::set<std::string> kinds;
    int n = 0;
    for (const auto& message : splitter.Feed(toFirst + fromSecond).Messages) {
        const std::string kind = std::to_string(static_cast<int>(message.Kind));
        if (kinds.insert(kind).second || ++n % 25 == 0) {
            Write(corpus / "messages", "kind" + kind + "_" + std::to_string(n), message.Text);
        }
    }
    Write(corpus / "messages", "session_stream", toFirst.substr(0, 2000));
    Write(corpus / "files", "settings_default", settings::BuildSettingsText(settings::TSettings{}));
    std::cout << "seeds: session " << toFirst.size() << " bytes, " << kinds.size() << " message kinds\n";
    return hostTable.SessionOver() ? 0 : 1;
}
