/*
 * Shows a modal dialog with the tournament's top ten, ordered by one of three modes picked with
 * radio buttons, and the player's own place beside it. Picking a mode stores it in the shared tour
 * state and calls Redraw, which reads the list and the place from the tour service through
 * online::AwaitService into the dialog's data_. The canvas holds a reference to that same data_,
 * so after Redraw replaces it, the repaint requested there shows the new values. When data_.List
 * is empty the canvas prints the no-connection text instead of rows.
 */
#include "tourview/tour_top10.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "online/online_widgets.h"
#include "online/service_wait.h"
#include "widgets/resources.h"
#include "widgets/texts.h"

namespace tourview {

// Paint-only widget with a fixed 560×290 area that draws whatever the owning dialog's data_ holds
// at paint time; it keeps no copy of its own.
class TTop10Canvas : public QWidget {
public:
    TTop10Canvas(const TTop10Data& data, QWidget* parent) : QWidget(parent), data_(data) {
        setObjectName("Top10Canvas");
        setFixedSize(560, 290);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 240));
        QFont font = p.font();
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(Qt::black);
        if (!data_.List) {
            p.drawText(QRect(0, 40, 400, 30), Qt::AlignCenter, online::NoConnect);
        } else {
            for (std::size_t i = 0; i < 10; ++i) {
                // All ten slots are read, so a present List always holds exactly ten records.
                const tour::TQulRecord& r = (*data_.List)[i];
                // A "#" nick marks an empty slot: its row stays blank, but later rows keep their
                // own numbers and heights because y and the number come from i.
                if (r.Nick == "#") {
                    continue;
                }
                // Rows 20 apart; the window's y 50 + 20 x entry, less the choice above.
                const int y = 10 + 20 * static_cast<int>(i);
                p.drawText(QRect(4, y, 30, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1) + ".");
                p.drawImage(QPoint(40, y + 3), online::FlagPicture(r.Country));
                // An empty R07 falls back to 'M'; otherwise only its first character picks the
                // icon.
                p.drawImage(QPoint(62, y + 1), online::SexPicture(r.R07.empty() ? 'M' : r.R07[0]));
                p.drawText(QRect(84, y, 130, 18), Qt::AlignLeft | Qt::AlignVCenter, widgets::FromCp1251(r.Nick));
                p.drawText(QRect(216, y, 110, 18), Qt::AlignLeft | Qt::AlignVCenter, widgets::FromCp1251(r.City));
                p.drawText(QRect(326, y, 70, 18), Qt::AlignRight | Qt::AlignVCenter, QString::number(r.Score));
            }
        }
        // Without a place only the list is drawn.
        if (!data_.Place) {
            return;
        }
        const long long place = *data_.Place;
        // A place from 1 to 10 gets the medal and a numbered picture padded to two digits, e.g.
        // place 3 loads "GPlace03"; any other value, including 0 or a negative one, is printed as
        // a large number under a label.
        if (place >= 1 && place <= 10) {
            p.drawImage(QPoint(430, 60), widgets::LoadPicture(":", "GMedal"));
            p.drawImage(QPoint(460, 90),
                        widgets::LoadPicture(":", QString("GPlace%1").arg(place, 2, 10, QChar('0'))));
        } else {
            p.drawText(QRect(410, 60, 140, 20), Qt::AlignCenter, widgets::UiWord(161) + ":");
            QFont big = font;
            big.setPixelSize(36);
            big.setBold(true);
            p.setFont(big);
            p.drawText(QRect(410, 84, 140, 50), Qt::AlignCenter, QString::number(place));
        }
    }

private:
    // Refers to TFormTourTop10::data_, so the canvas must not outlive the dialog that owns it.
    const TTop10Data& data_;
};

TFormTourTop10::TFormTourTop10(tour::TTourState& state, tour::TTourService& service, QWidget* parent)
    : QDialog(parent), state_(state), service_(service) {
    setObjectName("TFormTourTop10");
    setWindowTitle("Tournament Top Ten");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* rg = new QGroupBox(this);
    rg->setObjectName("RG");
    auto* rgLayout = new QHBoxLayout(rg);
    auto* group = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        auto* choice = new QRadioButton(widgets::GameWord(649 + mode), rg);
        choices_[static_cast<std::size_t>(mode)] = choice;
        group->addButton(choice, mode);
        rgLayout->addWidget(choice);
    }
    // A stored mode out of range is clamped, so the first or last choice is checked rather than
    // indexing past choices_.
    choices_[static_cast<std::size_t>(std::clamp(state_.TourTopMode, 0, 2))]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int mode) {
        state_.TourTopMode = mode;
        Redraw();
    });
    layout->addWidget(rg);
    canvas_ = new TTop10Canvas(data_, this);
    layout->addWidget(canvas_);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("Button1");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // A zero-delay timer runs the first Redraw from the event loop, after the constructor has
    // returned, rather than making the constructor itself wait on the service.
    QTimer::singleShot(0, this, &TFormTourTop10::Redraw);
}

void TFormTourTop10::Redraw() {
    const int mode = std::clamp(state_.TourTopMode, 0, 2);
    // Mode 0, 1 and 2 give the letters 's', 'r' and 'k', matched in the next line by the own
    // client's Score, Rating and Kon, which are sent together so the place is looked up in the
    // same order as the list.
    const char letter = "srk"[mode];
    const tour::TQulClient& own = state_.OwnClient;
    const long long value = mode == 0 ? own.Score : mode == 1 ? own.Rating : own.Kon;
    tour::TTourService& service = service_;
    // The lambda takes the service by reference and the letter and value by copy; both reads go
    // through one AwaitService call, and its result replaces the whole of data_.
    data_ = online::AwaitService([&service, letter, value] {
        TTop10Data d;
        d.List = service.ReadTourTop10(letter);
        d.Place = service.ReadTourPlace(letter, value);
        return d;
    });
    canvas_->update();
}

}  // namespace tourview
