/*
 * Builds the modal tournament lobby: a grid of ten tables with three seat buttons each, and a side
 * panel with the server lamp, the server message, the player's own results and three buttons. All
 * service requests go through `online::AwaitService`. `busy_` is set around each request, and
 * timer ticks, seat clicks and closing are all refused while it is set, so two requests never
 * overlap. The first show schedules `Opened`, which refreshes the tables, starts Timer1, reads the
 * own record and public address, opens `tour::TLobby` and only then starts Timer2. The seat logic
 * lives in `tour::TLobby`: `RefreshLobby` applies a fresh read to it, and `ShowButtons` paints its
 * captions and enabled states.
 */
#include "tourview/tour_lobby.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>

#include "online/service_wait.h"
#include "widgets/balloon.h"
#include "widgets/resources.h"
#include "widgets/texts.h"

namespace tourview {

namespace {

const char* const Caption = "WORLD ONLINE TOURNAMENT";
const char* const ServerOff = "Server Off";
const char* const ServerOn = "Server On";

QString Text(const std::string& bytes) { return widgets::FromCp1251(bytes); }

}  // namespace

// `host_` is declared before `lobby_`, so it is already built when `lobby_` takes `host_.State`;
// reordering those members would hand `lobby_` an unbuilt reference.
TFTour3::TFTour3(TLobbyHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)), lobby_(host_.State) {
    setObjectName("TFTour3");
    setWindowTitle(Caption);
    setModal(true);
    auto* outer = new QHBoxLayout(this);
    auto* tables = new QGridLayout;
    tables->setHorizontalSpacing(6);
    tables->setVerticalSpacing(4);
    for (int t = 1; t <= 10; ++t) {
        auto* label = new QLabel(this);
        // Names run LabelT01 to LabelT10; `SetTexts` finds the labels again by exactly these
        // names.
        label->setObjectName(QString("LabelT%1").arg(t, 2, 10, QChar('0')));
        label->setMinimumWidth(90);
        tables->addWidget(label, t - 1, 0);
        for (int k = 1; k <= 3; ++k) {
            auto* b = new widgets::TQulCardsButton(this);
            // Seats 1 to 3 get the letters a to c, so table 3, seat 2 is "ButtonT03b".
            b->setObjectName(QString("ButtonT%1%2").arg(t, 2, 10, QChar('0')).arg(QChar('a' + k - 1)));
            b->SetColorSB(widgets::TColorSB::DGreen);
            b->SetHeightSB(widgets::THeightSB::D30);
            b->setFixedSize(170, 30);
            b->setFocusPolicy(Qt::NoFocus);
            // The lobby filters each button's Enter events to show the seat hint balloon.
            b->installEventFilter(this);
            connect(b, &QPushButton::clicked, this, [this, t, k] { TakeSeat(t, k); });
            tables->addWidget(b, t - 1, k);
            // The buttons are kept zero-based here, while `SeatButton` and `TakeSeat` take
            // one-based table and seat numbers.
            seats_[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k - 1)] = b;
        }
    }
    outer->addLayout(tables);

    auto* side = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    image3_ = new QLabel(this);
    image3_->setObjectName("Image3");
    image3_->setFixedSize(48, 48);
    image3_->installEventFilter(this);
    top->addWidget(image3_);
    labelWe_ = new QLabel(this);
    labelWe_->setObjectName("LabelWe");
    labelWe_->setWordWrap(true);
    labelWe_->setMinimumWidth(260);
    top->addWidget(labelWe_, 1);
    side->addLayout(top);
    labelPl_ = new QLabel(this);
    labelPl_->setObjectName("LabelPl");
    side->addWidget(labelPl_);
    // Six rows by two columns match the six label/value rows of `ShowOwnResults`; the fixed height
    // of 6 × 30 + 4 fits all of them without scrolling.
    sg_ = new QTableWidget(6, 2, this);
    sg_->setObjectName("SG");
    sg_->horizontalHeader()->hide();
    sg_->horizontalHeader()->setStretchLastSection(true);
    sg_->verticalHeader()->hide();
    sg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_->setFocusPolicy(Qt::NoFocus);
    sg_->setColumnWidth(0, 130);
    sg_->setColumnWidth(1, 150);
    sg_->setFixedHeight(6 * 30 + 4);
    for (int r = 0; r < 6; ++r) {
        sg_->setRowHeight(r, 30);
    }
    side->addWidget(sg_);
    side->addStretch(1);
    buttonUp_ = new QPushButton(this);
    buttonUp_->setObjectName("ButtonUp");
    buttonTop_ = new QPushButton(this);
    buttonTop_->setObjectName("ButtonTop");
    buttonOk_ = new QPushButton(this);
    buttonOk_->setObjectName("ButtonOk");
    for (QPushButton* b : {buttonUp_, buttonTop_, buttonOk_}) {
        b->setMinimumHeight(32);
        side->addWidget(b);
    }
    outer->addLayout(side);
    connect(buttonUp_, &QPushButton::clicked, this, [this] {
        ShowOwnResults();
        RefreshLobby();
    });
    // "Close" goes through the overridden `reject`, so it is ignored while a request runs or while
    // `TLobby` forbids closing.
    connect(buttonOk_, &QPushButton::clicked, this, &TFTour3::reject);
    connect(buttonTop_, &QPushButton::clicked, this, [this] { host_.OpenTop10(this); });

    balloon_ = new widgets::THintBalloon(this);
    balloon_->hide();
    timer1_.setInterval(10'000);
    // Every 10 s; a tick that lands during another request is skipped rather than queued.
    connect(&timer1_, &QTimer::timeout, this, [this] {
        if (busy_) {
            return;
        }
        ShowOwnResults();
        RefreshLobby();
    });
    timer2_.setInterval(1000);
    connect(&timer2_, &QTimer::timeout, this, &TFTour3::Timer2Timer);
    SetTexts();
}

TFTour3::~TFTour3() {
    timer1_.stop();
    timer2_.stop();
}

void TFTour3::SetTexts() {
    for (int t = 1; t <= 10; ++t) {
        // If a label's name ever differs from the one set in the constructor, `findChild` returns
        // null here.
        findChild<QLabel*>(QString("LabelT%1").arg(t, 2, 10, QChar('0')))
            ->setText(widgets::GameWord(647) + QString::fromUtf8(" № ") + QString::number(t));
    }
    labelPl_->setText(widgets::UiWord(197));
    buttonUp_->setText(widgets::UiWord(254));
    buttonOk_->setText(widgets::UiWord(159));
    buttonTop_->setText("Top 10");
}

void TFTour3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // `opened_` makes the opening steps run only on the first show. Deferring them with a zero
    // timer lets the dialog appear before the first service reads.
    if (!opened_) {
        opened_ = true;
        QTimer::singleShot(0, this, &TFTour3::Opened);
    }
}

void TFTour3::Opened() {
    RefreshLobby();
    timer1_.start();
    // The own record: the tournament score, games and rating, and the
    // public address the seat is taken from.
    busy_ = true;
    tour::TTourService& service = host_.Service;
    const std::string nick = host_.Online.Account.User.Nick;
    // Only a copy of the function goes to the worker, where the address is looked up.
    auto publicAddress = host_.PublicAddress;
    struct Own {
        std::optional<tour::TQulClient> Record;
        std::string Address;
    };
    const Own own = online::AwaitService([&service, nick, publicAddress] {
        Own o;
        o.Record = service.ReadTourRating(nick);
        o.Address = publicAddress();
        return o;
    });
    busy_ = false;
    // The own record may be nullopt when the read failed; `TLobby::Open` receives it as it is.
    lobby_.Open(host_.Online.Account.User, own.Address, own.Record);
    timer2_.start();
    ShowOwnResults();
}

void TFTour3::ShowOwnResults() {
    const tour::TQulClient own = host_.State.OwnClient;
    busy_ = true;
    tour::TTourService& service = host_.Service;
    // If the place cannot be read, its cell shows the no-connection text instead of a number.
    const auto place = online::AwaitService([&service, own] { return service.ReadTourPlace('s', own.Score); });
    busy_ = false;
    const QString rows[6][2] = {
        {widgets::UiWord(164), Text(own.Nick)},
        {widgets::UiWord(160), QString::number(own.Score)},
        {widgets::UiWord(161), place ? QString::number(*place) : QString(online::NoConnect)},
        {widgets::UiWord(217), QString::number(own.Rating)},
        {widgets::GameWord(7), QString::number(own.Kon)},
        {widgets::UiWord(166), Text(own.City)},
    };
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto* item = sg_->item(r, c);
            // Cells are created on the first call and only have their text changed after that.
            if (!item) {
                item = new QTableWidgetItem;
                sg_->setItem(r, c, item);
            }
            item->setText(rows[r][c]);
        }
    }
}

void TFTour3::RefreshLobby() {
    busy_ = true;
    tour::TTourService& service = host_.Service;
    const tour::TLobbyRead read = online::AwaitService([&service] { return tour::ReadLobby(service); });
    std::optional<tour::TSeatClear> clear;
    // The read can require one seat to be cleared. That seat is written back as cleared on the
    // service, and the table session is closed.
    lobby_.ApplyRead(read, &clear);
    if (clear) {
        const tour::TSeatClear c = *clear;
        online::AwaitService(
            [&service, c] { return service.SetClient(c.Seat, c.Table, tour::CanClear, servicecodec::ClearedClient(c.Sex)); });
        host_.Session.Close();
    }
    busy_ = false;
    ShowButtons();
}

void TFTour3::ShowButtons() {
    const tour::TTourState& s = host_.State;
    for (int t = 1; t <= 10; ++t) {
        for (int k = 1; k <= 3; ++k) {
            const tour::TSeatButton& b = lobby_.Buttons()[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(k - 1)];
            widgets::TQulCardsButton* button = SeatButton(t, k);
            switch (b.Caption) {
                case tour::SeatCaption::Occupant:
                    button->setText(Text(b.Nick) + " : " + QString::number(b.Score));
                    break;
                case tour::SeatCaption::LogOff: button->setText(widgets::GameWord(648)); break;
                case tour::SeatCaption::TakePlace: button->setText(widgets::GameWord(641)); break;
                case tour::SeatCaption::Free: button->setText(widgets::GameWord(642)); break;
                case tour::SeatCaption::ServerOff: button->setText(ServerOff); break;
            }
            button->setEnabled(b.Enabled);
            button->SetKLightSB(b.Enabled ? 0 : 50);
            button->SetFontColour(b.Enabled ? QColor(Qt::white) : QColor(Qt::black));
        }
    }
    const bool on = s.TableServerOn == 'Y';
    image3_->setPixmap(QPixmap::fromImage(widgets::LoadPicture(":", on ? "GTourOn" : "GTourOff")));
    image3_->setToolTip(on ? ServerOn : ServerOff);
    // When the information could not be read, the no-connection text replaces the server message.
    labelWe_->setText(lobby_.InfoRead() ? Text(s.ServerMessage) : QString(online::NoConnect));
    QFont font = labelWe_->font();
    const std::size_t length = s.ServerMessage.size();
    // The font size depends on the message's byte length: over 54 gives 10 pt, 40 to 54 gives 12
    // pt, otherwise 14 pt. A message of 45 bytes is shown at 12 pt.
    font.setPointSize(length > 54 ? 10 : length > 39 ? 12 : 14);
    labelWe_->setFont(font);
    const bool enabled = lobby_.LobbyButtonsEnabled();
    for (QPushButton* b : {buttonUp_, buttonOk_, buttonTop_}) {
        b->setEnabled(enabled);
    }
}

void TFTour3::TakeSeat(int t, int k) {
    if (busy_) {
        return;
    }
    tour::TTourService& service = host_.Service;
    busy_ = true;
    // A click on the seat the player holds means leaving it. Only a 0 result from the service
    // counts as success; any other value plays the error sound and nothing else changes.
    if (lobby_.IsLeaving(t, k)) {
        const int result = online::AwaitService(
            [&service, t, k] { return service.SetClient(k, t, tour::CanLeave, servicecodec::ClearedClient()); });
        busy_ = false;
        if (result != 0) {
            host_.PlayEffect("WWrongs");
            return;
        }
        lobby_.SeatLeft();
        // The table server is told of the leave before the connection is closed.
        host_.Session.SendLeave();
        host_.Session.Close();
        RefreshLobby();
        return;
    }
    // The seats before: one of them held from the same public address refuses the seat.
    std::vector<tour::TQulClient> before = online::AwaitService([&service, t, k] {
        std::vector<tour::TQulClient> seats;
        for (int j = 1; j < k; ++j) {
            if (auto c = service.ReadClient(j, t)) {
                seats.push_back(*c);
            }
        }
        return seats;
    });
    if (tour::SameAddressRefused(host_.State, before)) {
        busy_ = false;
        host_.Notice(widgets::GameWord(645));
        return;
    }
    const tour::TQulClient own = host_.State.OwnClient;
    // On success the seat is recorded in `TLobby` and the session connects to the table server on
    // that table's port. The tables are refreshed whatever the result.
    const int result = online::AwaitService([&service, t, k, own] { return service.SetClient(k, t, tour::CanTake, own); });
    busy_ = false;
    if (result != 0) {
        host_.PlayEffect("WWrongs");
    } else {
        lobby_.SeatTaken(t, k);
        host_.Session.SetInLobby(true);
        host_.Session.Open(QString::fromStdString(host_.State.TableServerAddress), lobby_.TablePort(t));
    }
    RefreshLobby();
}

void TFTour3::Timer2Timer() {
    tour::TTourState& s = host_.State;
    if (!s.NoGameFlag || busy_) {
        return;
    }
    // The message box runs its own event loop while Timer2 keeps ticking; the flag is cleared
    // first so the next tick does not open a second box.
    s.NoGameFlag = false;
    QMessageBox::warning(this, Caption, widgets::GameWord(643));
    const auto clears = lobby_.ConnectionErrorClears();
    tour::TTourService& service = host_.Service;
    busy_ = true;
    // Each seat is cleared in turn, and the results of the individual writes are not checked.
    online::AwaitService([&service, clears] {
        for (const tour::TSeatClear& c : clears) {
            service.SetClient(c.Seat, c.Table, tour::CanClear, servicecodec::ClearedClient(c.Sex));
        }
    });
    busy_ = false;
    RefreshLobby();
}

void TFTour3::reject() {
    // Both Escape and "Close" end up here; the timers are stopped before the dialog closes so no
    // tick runs afterwards.
    if (!lobby_.MayClose() || busy_) {
        return;
    }
    timer1_.stop();
    timer2_.stop();
    QDialog::reject();
}

bool TFTour3::eventFilter(QObject* watched, QEvent* event) {
    // Hovering the lamp shows the server state; hovering any seat button shows a hint for 5 s.
    if (event->type() == QEvent::Enter) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control == image3_) {
            widgets::BalloonStyle style;
            balloon_->ShowBalloon("Server", host_.State.TableServerOn == 'Y' ? "On" : "Off", control,
                                 widgets::BalloonArrow::TopLeft, widgets::BalloonIcon::Info, style);
        } else if (qobject_cast<widgets::TQulCardsButton*>(control)) {
            widgets::BalloonStyle style;
            style.DurationMs = 5000;
            balloon_->ShowBalloon(widgets::GameWord(444), widgets::GameWord(441) + ": " + widgets::GameWord(442),
                                 control, widgets::BalloonArrow::TopLeft, widgets::BalloonIcon::Info, style);
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tourview
