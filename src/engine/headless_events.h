// A TableEvents that shows nothing and remembers what it was told: for tests,
// tools and the table server, where rounds run without a window.
#pragma once

#include <string>
#include <vector>

#include "events.h"

namespace engine {

class HeadlessEvents : public TableEvents {
public:
    struct Plate {
        int Seat = 0;
        PlateText Text = PlateText::Clear;
        int Value = 0;
    };
    struct Effect {
        std::string Name;
        bool Wait = false;
    };

    // With keepLog off only the pauses and the round ends are kept, which is
    // what long self-play runs need.
    explicit HeadlessEvents(bool keepLog = true) : keepLog_(keepLog) {}

    void ShowGameScreen() override { Note("ShowGameScreen"); }
    void HideGameScreen() override { Note("HideGameScreen"); }
    void RepaintHand(int seat, bool faceUp) override;
    void RepaintDeckArea() override { Note("RepaintDeckArea"); }
    void RepaintTable() override { Note("RepaintTable"); }
    void RepaintPlates() override { Note("RepaintPlates"); }
    void RepaintCounter() override { Note("RepaintCounter"); }
    void ShowPlate(int seat, PlateText text, int value) override;
    void ControlsChanged() override { Note("ControlsChanged"); }
    void FlyCard(const FlightPath& path, const CardCode& code) override;
    void PlayEffect(std::string_view name, bool wait) override;
    void Pause(int milliseconds) override;
    void RoundEnded(RoundEnd how) override;
    void ShowMenuScreen() override { Note("ShowMenuScreen"); }

    // Everything said, one line a notification, in order (when kept).
    std::vector<std::string> Log;
    std::vector<Plate> Plates;
    std::vector<Effect> Effects;
    std::vector<FlightPath> Flights;
    std::vector<RoundEnd> RoundEnds;
    int PausedMs = 0;

    void Clear();

private:
    void Note(std::string line);
    bool keepLog_;
};

}  // namespace engine
