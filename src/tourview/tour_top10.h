// "Tournament Top Ten" (TFormTourTop10): the ten best of the tournament by
// score, rating or games, with flags and sex icons, and the player's own
// place (a medal for the first ten).
#pragma once

#include <QDialog>
#include <QRadioButton>

#include <array>
#include <optional>

#include "tour/lobby.h"
#include "tour/tour_service.h"

namespace tourview {

struct TTop10Data {
    std::optional<std::array<tour::TQulRecord, 10>> List;
    std::optional<long long> Place;
};

class TTop10Canvas;

class TFormTourTop10 : public QDialog {
    Q_OBJECT
public:
    TFormTourTop10(tour::TTourState& state, tour::TTourService& service, QWidget* parent = nullptr);

    // Reads the list of the chosen order and the own place, and repaints.
    void Redraw();
    const TTop10Data& Data() const { return data_; }
    QRadioButton* Choice(int mode) const { return choices_[static_cast<std::size_t>(mode)]; }

private:
    tour::TTourState& state_;
    tour::TTourService& service_;
    TTop10Data data_;
    std::array<QRadioButton*, 3> choices_{};
    TTop10Canvas* canvas_ = nullptr;
};

}  // namespace tourview
