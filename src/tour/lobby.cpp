/*
 * Keeps the lobby's view of the online tournament in the shared TTourState. ReadLobby fetches the
 * table list and the server info, and ApplyRead turns them into the table server's address, its
 * base port and one button per seat. SeatTaken, SeatLeft and ConnectionErrorClears move the
 * player's waiting seat. While the tournament is not open, each refresh blanks the buttons and
 * drops any waiting seat, reporting it through `clear` so the caller can free it on the service.
 * Open resets the waiting state and builds the player's own record.
 */
#include "tour/lobby.h"

#include <algorithm>

namespace tour {

namespace {

// A seat whose nick is "X" counts as empty.
bool SeatFree(const TQulClient& c) {
    return c.Nick == "X";
}

}  // namespace

TLobbyRead ReadLobby(const TTourService& service) {
    TLobbyRead read;
    read.Tables = service.ReadTables();
    read.Info = service.ReadServerInfo();
    return read;
}

// A free seat offers "Take the place of" only when it is seat 1 or the seat before it is held, so
// seats fill in order. For example, held, free, free gives Occupant, TakePlace, Free. TakePlace is
// enabled only while the player waits at no table.
std::array<TSeatButton, 3> ShowTableSeats(TTourState& state, const TQulTable_3& table, int t) {
    std::array<TSeatButton, 3> seats{};
    if (SeatFree(table.Seats[0]) && state.WaitTable == t) {
        // The table was given up under the player: his waiting seat is forgotten.
        state.WaitTable = 0;
        state.WaitSeat = 0;
    }
    for (int k = 1; k <= 3; ++k) {
        const TQulClient& c = table.Seats[static_cast<std::size_t>(k - 1)];
        TSeatButton& b = seats[static_cast<std::size_t>(k - 1)];
        if (!SeatFree(c)) {
            // The seat the player waits on shows Log off only for seats 1 and 2; a wait on seat 3
            // shows as an ordinary occupant.
            if (state.WaitTable == t && state.WaitSeat == k && k <= 2) {
                b.Caption = SeatCaption::LogOff;
                b.Enabled = true;
            } else {
                b.Caption = SeatCaption::Occupant;
                b.Nick = c.Nick;
                b.Score = c.Score;
                b.Enabled = false;
            }
        } else if (k == 1 || !SeatFree(table.Seats[static_cast<std::size_t>(k - 2)])) {
            b.Caption = SeatCaption::TakePlace;
            b.Enabled = state.WaitTable == 0;
        } else {
            b.Caption = SeatCaption::Free;
            b.Enabled = false;
        }
    }
    return seats;
}

bool SameAddressRefused(const TTourState& state, const std::vector<TQulClient>& earlierSeats) {
    // On a loopback table server several players may share one address, so no seat is refused.
    if (state.TableServerAddress == "127.0.0.1") {
        return false;
    }
    return std::any_of(earlierSeats.begin(), earlierSeats.end(),
                       [&](const TQulClient& c) { return c.IP == state.OwnClient.IP; });
}

std::string ShownServerMessage(std::string message) {
    std::replace(message.begin(), message.end(), '_', ' ');
    return message;
}

void TLobby::Open(const servicecodec::TQulUser& account, const std::string& publicAddress,
                  const std::optional<TQulClient>& record) {
    state_.WaitTable = 0;
    state_.WaitSeat = 0;
    state_.OnlineState = 0;
    state_.NoGameFlag = false;
    TQulClient& own = state_.OwnClient;
    own.Nick = account.Nick;
    // Without a record the score is -1 and OwnRead is false, while Kon and Rating keep whatever
    // they held before.
    own.Score = record ? record->Score : -1;
    state_.OwnRead = record.has_value();
    if (record) {
        own.Kon = record->Kon;
        own.Rating = record->Rating;
    }
    own.Country = account.Country1;
    own.City = account.City;
    own.Sex = account.Sex;
    own.IP = publicAddress.empty() ? "X" : publicAddress;
    // The same record fills TableClients[3], the player's slot.
    state_.TableClients[3] = own;
}

void TLobby::ApplyRead(const TLobbyRead& read, std::optional<TSeatClear>* clear) {
    tablesRead_ = read.Tables.has_value();
    infoRead_ = read.Info.has_value();
    state_.TableServerOn = infoRead_ ? read.Info->TableServerOn : 'X';
    state_.ServerMessage = infoRead_ ? ShownServerMessage(read.Info->ServerMessage) : std::string();
    // A failed table read gives ten default tables, so the address and port then come from an
    // empty first table.
    const std::array<TQulTable_3, 10> tables = read.Tables.value_or(std::array<TQulTable_3, 10>{});
    state_.TableServerAddress = tables[0].IP;
    // The base port is table 1's port minus one, so that TablePort(t) is base plus t. For example,
    // port 5001 gives base 5000, and TablePort(3) gives 5003.
    state_.TableBasePort = static_cast<std::int32_t>(tables[0].Port - 1);
    // `clear` is emptied first, so it holds a value only when this refresh dropped a waiting seat.
    if (clear) {
        clear->reset();
    }
    // TournamentOpen does not change inside the loop, so either every table gets its buttons or
    // every table is blanked. In the blank case the waiting seat is dropped on the first pass, and
    // later passes find WaitTable already 0.
    for (int t = 1; t <= 10; ++t) {
        if (TournamentOpen()) {
            buttons_[static_cast<std::size_t>(t - 1)] = ShowTableSeats(state_, tables[static_cast<std::size_t>(t - 1)], t);
            continue;
        }
        for (TSeatButton& b : buttons_[static_cast<std::size_t>(t - 1)]) {
            b = TSeatButton{};
        }
        if (state_.WaitTable != 0) {
            if (clear) {
                *clear = TSeatClear{state_.WaitSeat, state_.WaitTable, 'X'};
            }
            state_.OnlineState = 0;
            state_.WaitTable = 0;
            state_.WaitSeat = 0;
        }
    }
}

void TLobby::SeatTaken(int t, int k) {
    state_.WaitTable = t;
    state_.WaitSeat = k;
    state_.OnlineState = 1;
    state_.OnlineSeat = k;
    state_.OnlineTable = t;
}

void TLobby::SeatLeft() {
    state_.WaitTable = 0;
    state_.WaitSeat = 0;
    state_.OnlineState = 0;
}

std::vector<TSeatClear> TLobby::ConnectionErrorClears() {
    std::vector<TSeatClear> clears;
    // Only the player's own seat: the seats after it belong to other
    // players, who keep them (the service refuses to free another
    // account's seat anyway).
    if (state_.WaitTable != 0 && state_.WaitSeat >= 1) {
        clears.push_back({state_.WaitSeat, state_.WaitTable, 'M'});
    }
    state_.OnlineState = 0;
    state_.WaitTable = 0;
    state_.WaitSeat = 0;
    return clears;
}

}  // namespace tour
