/*
 * Stands in for a window by recording what the table says into public vectors. Note is the one
 * gate on the text log, and the handlers that store plates, effects or flights test keepLog_
 * first, so with logging off they build no strings and store nothing. Pause and RoundEnded always
 * add to PausedMs and RoundEnds. Clear empties every record without changing whether logging is
 * on.
 */
#include "headless_events.h"

namespace engine {

void HeadlessEvents::Note(std::string line) {
    if (keepLog_) {
        Log.push_back(std::move(line));
    }
}

void HeadlessEvents::RepaintHand(int seat, bool faceUp) {
    if (keepLog_) {
        Note("RepaintHand " + std::to_string(seat) + (faceUp ? " up" : " down"));
    }
}

void HeadlessEvents::ShowPlate(int seat, PlateText text, int value) {
    if (keepLog_) {
        Plates.push_back(Plate{seat, text, value});
        Note("ShowPlate " + std::to_string(seat));
    }
}

void HeadlessEvents::FlyCard(const FlightPath& path, const CardCode& code) {
    if (keepLog_) {
        Flights.push_back(path);
        Note("FlyCard " + CardToAscii(code));
    }
}

void HeadlessEvents::PlayEffect(std::string_view name, bool wait) {
    if (keepLog_) {
        Effects.push_back(Effect{std::string(name), wait});
        Note("PlayEffect " + std::string(name) + (wait ? " wait" : ""));
    }
}

void HeadlessEvents::Pause(int milliseconds) {
    PausedMs += milliseconds;
    Note("Pause " + std::to_string(milliseconds));
}

void HeadlessEvents::RoundEnded(RoundEnd how) {
    RoundEnds.push_back(how);
    Note("RoundEnded " + std::to_string(static_cast<int>(how)));
}

void HeadlessEvents::Clear() {
    Log.clear();
    Plates.clear();
    Effects.clear();
    Flights.clear();
    RoundEnds.clear();
    PausedMs = 0;
}

}  // namespace engine
