// The world records windows: the viewer "World Top Ten" (TFormServerRead) in
// its plain look (three lists) and its skinned look (seven modes), and the
// window that offers a finished cycle to the world top ten (TFormServerWrite).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVector>

#include <array>
#include <optional>

#include "online/online_widgets.h"

namespace online {

// What one redraw of the viewer read from the service.
struct TWorldTopData {
    bool Rating = false;                      // mode 1: the rating top ten
    bool ListRead = false;
    std::array<TQulRecord, 10> List{};
    std::array<TQulTop10, 10> Top{};
    std::optional<long long> Count;
    bool OwnRead = false;
    std::array<TQulRecord, 10> Own{};
    // Mode 5: the account's place in the tournament order shown; none when
    // logged out or when the service did not answer.
    std::optional<long long> TourPlace;
};

// The letter of the tournament order 0..2: "s" score, "r" rating, "k" games.
char TourTopLetter(int order);

// The gid of a plain list 1..3 and of a skinned mode 2..4.
long long GidOfList(int list);
long long GidOfMode(int mode);

// Champions of a local club file for the skinned modes 6 and 7: name and
// score rows, best first.
struct TChampionRow {
    QString Name;
    long long Score = 0;
};
using TChampionSource = std::function<QVector<TChampionRow>(bool lan)>;

class TWorldTopCanvas;

class TFormServerRead : public QDialog {
    Q_OBJECT
public:
    TFormServerRead(TOnlineContext& context, bool skinned, QWidget* parent = nullptr);
    ~TFormServerRead() override;

    TChampionSource Champions;

    // Reads the shown list again and repaints.
    void Redraw();
    const TWorldTopData& Data() const { return data_; }
    QPushButton* ListButton(int list) const { return listButtons_[static_cast<std::size_t>(list - 1)]; }
    QPushButton* ModeButton(int mode) const { return modeButtons_[static_cast<std::size_t>(mode - 1)]; }
    // Mode 5's order buttons 0..2 (score, rating, games).
    QPushButton* OrderButton(int order) const { return orderButtons_[static_cast<std::size_t>(order)]; }
    QLabel* RefreshPicture() const { return image3_; }
    QTimer& Timer1() { return timer1_; }
    bool Skinned() const { return skinned_; }

private:
    TOnlineContext& context_;
    bool skinned_;
    TWorldTopCanvas* canvas_ = nullptr;
    std::array<QPushButton*, 3> listButtons_{};
    std::array<QPushButton*, 7> modeButtons_{};
    std::array<QPushButton*, 3> orderButtons_{};
    QLabel* image3_ = nullptr;
    QTimer timer1_;
    TWorldTopData data_;
};

class TFormServerWrite : public QDialog {
    Q_OBJECT
public:
    TFormServerWrite(TOnlineContext& context, long long score, QWidget* parent = nullptr);

    long long SendScore = 0;
    long long SendPlace = -1;

    QPushButton* SendButton() const { return button1_; }
    QPushButton* PassportButton() const { return button2_; }
    QPushButton* CloseButton() const { return button3_; }
    bool Sent() const { return sent_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Send();
    void OpenPassport();
    TOnlineContext& context_;
    QPushButton* button1_;
    QPushButton* button2_;
    QPushButton* button3_;
    bool shownOnce_ = false;
    bool sent_ = false;
};

}  // namespace online
