// The tournament lobby "WORLD ONLINE TOURNAMENT" (TFTour3): ten tables of
// three seat buttons, the service message and the server lamp, the
// player's own results, "Refresh", "Close" and "Top 10", with its refresh
// timer (Timer1, 10 s) and its connection watch (Timer2, 1 s). Requests run
// off the GUI thread; the window keeps painting while they run.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <array>
#include <functional>

#include "online/online_widgets.h"
#include "tour/lobby.h"
#include "tour/tour_service.h"
#include "tour/tour_session.h"
#include "widgets/balloon.h"
#include "widgets/button.h"

namespace tourview {

// What the lobby is given by the window that opens it.
struct TLobbyHost {
    tour::TTourState& State;
    tour::TTourService& Service;
    tour::TTourSession& Session;
    online::TOnlineContext& Online;
    std::function<void(const char* effect)> PlayEffect = [](const char*) {};
    std::function<void(const QString& text)> Notice = [](const QString&) {};
    // The public address of this machine, read once per lobby (may be empty).
    std::function<std::string()> PublicAddress = [] { return std::string(); };
    // "Top 10".
    std::function<void(QWidget* parent)> OpenTop10 = [](QWidget*) {};
};

class TFTour3 : public QDialog {
    Q_OBJECT
public:
    TFTour3(TLobbyHost host, QWidget* parent = nullptr);
    ~TFTour3() override;

    // The opening steps of the lobby (run by the first show).
    void Opened();
    void ShowOwnResults();
    void RefreshLobby();
    void TakeSeat(int table, int seat);
    // One tick of Timer2: a failed connection to the table server frees
    // the seat and tells the player.
    void Timer2Timer();

    const tour::TLobby& Lobby() const { return lobby_; }
    widgets::TQulCardsButton* SeatButton(int table, int seat) const {
        return seats_[static_cast<std::size_t>(table - 1)][static_cast<std::size_t>(seat - 1)];
    }
    QPushButton* ButtonUp() const { return buttonUp_; }
    QPushButton* ButtonOk() const { return buttonOk_; }
    QPushButton* ButtonTop() const { return buttonTop_; }
    QLabel* LabelWe() const { return labelWe_; }
    QLabel* Image3() const { return image3_; }
    QTableWidget* SG() const { return sg_; }
    QTimer& Timer1() { return timer1_; }
    QTimer& Timer2() { return timer2_; }

public slots:
    void reject() override;   // Escape and "Close": only while not waiting

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowButtons();
    void SetTexts();

    TLobbyHost host_;
    tour::TLobby lobby_;
    std::array<std::array<widgets::TQulCardsButton*, 3>, 10> seats_{};
    QPushButton* buttonUp_ = nullptr;
    QPushButton* buttonOk_ = nullptr;
    QPushButton* buttonTop_ = nullptr;
    QLabel* labelWe_ = nullptr;
    QLabel* labelPl_ = nullptr;
    QLabel* image3_ = nullptr;
    QTableWidget* sg_ = nullptr;
    widgets::THintBalloon* balloon_ = nullptr;
    QTimer timer1_;
    QTimer timer2_;
    bool opened_ = false;
    bool busy_ = false;   // a request of the lobby runs: timer ticks wait
};

}  // namespace tourview
