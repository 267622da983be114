/*
 * Runs the online tournament from the main window: it owns the table session and a cached
 * tournament service, and runs the lobby dialog modally. Session signals drive the game path: the
 * first deal closes the lobby and prepares the table, each new deal loads the three other seats'
 * records and pictures on a worker thread, and a played round or an end of the table reads the
 * player's new score record once per game. `lobby_` is non-null only while `OpenLobby` is inside
 * `exec`, which is how `FirstDeal` knows there is a lobby to close. An event filter on the table
 * view shows a player's saved picture while the mouse rests on that player's name plate.
 */
#include "tourview/tour_controller.h"

#include <QDir>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include "online/service_client.h"
#include "online/service_wait.h"
#include "paths/paths.h"
#include "tourview/tour_top10.h"
#include "widgets/resources.h"
#include "widgets/texts.h"

namespace tourview {

namespace {

QString Text(const std::string& bytes) { return widgets::FromCp1251(bytes); }

// Cuts trailing spaces from a name field.
std::string Trimmed(std::string name) {
    // Only trailing spaces go, so "Ann  " becomes "Ann", leading spaces stay, and a name of spaces
    // alone becomes empty.
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

}  // namespace

TTourController::TTourController(TTourHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {
    session_ = std::make_unique<tour::TTourSession>(host_.Game, state_, this);
    connect(session_.get(), &tour::TTourSession::FirstDealArrived, this, &TTourController::FirstDeal);
    connect(session_.get(), &tour::TTourSession::TableDealt, this, &TTourController::LoadTableClients);
    connect(session_.get(), &tour::TTourSession::TableEnded, this, &TTourController::TableEnded);
    connect(session_.get(), &tour::TTourSession::RoundPlayed, this, &TTourController::ReadResult);
    // The server's table position is turned into a local seat relative to the own seat before the
    // chat line is shown.
    connect(session_.get(), &tour::TTourSession::ChatLineArrived, this, [this](int position, const QByteArray& text) {
        host_.PlayEffect("WToMenK");
        host_.ChatLine(engine::LocalSeatOf(position, state_.OnlineSeat), text);
    });
    // The `Qt::ToolTip` flag makes the label a frameless floating window over the table; it stays
    // hidden until a plate is hovered.
    plateBalloon_ = new QLabel(host_.Window, Qt::ToolTip);
    plateBalloon_->setObjectName("PlateBalloon");
    plateBalloon_->setStyleSheet("QLabel { border: 2px solid rgb(255,0,0); background: rgb(255,255,225); }");
    plateBalloon_->hide();
    // Without mouse tracking the view gets `MouseMove` only while a button is held, and the
    // balloon would not follow the pointer.
    host_.View.setMouseTracking(true);
    host_.View.installEventFilter(this);
}

TTourController::~TTourController() {
    // The view keeps running after the controller is gone, so the filter is removed to stop it
    // calling into a destroyed object.
    host_.View.removeEventFilter(this);
}

tour::TTourService& TTourController::Service() {
    const std::string address = host_.Online.Addresses.Tour;
    // Created on first use and again whenever the tour address in the online context changes;
    // otherwise the same service object is reused.
    if (!service_ || service_->Address() != address) {
        service_ = std::make_unique<tour::TTourService>(address);
    }
    return *service_;
}

void TTourController::OpenFromMenu() {
    host_.PlayEffect("WOpenFo");
    if (!host_.Online.Account.LoggedIn()) {
        host_.Message(widgets::GameWord(639));
        return;
    }
    OpenLobby();
}

void TTourController::OpenLobby() {
    // Guards against a second nested lobby while the first one's modal loop is still running.
    if (lobby_) {
        return;
    }
    TLobbyHost lobbyHost{state_, Service(), *session_, host_.Online};
    lobbyHost.PlayEffect = host_.PlayEffect;
    lobbyHost.Notice = host_.Notice;
    lobbyHost.PublicAddress = host_.PublicAddress;
    lobbyHost.OpenTop10 = [this](QWidget* parent) {
        TFormTourTop10 top(state_, Service(), parent);
        top.exec();
    };
    session_->SetInLobby(true);
    // The dialog lives on the stack for the duration of `exec`; `lobby_` points at it only inside
    // that window, and is reset once `exec` returns, whether the player closed it or `FirstDeal`
    // accepted it.
    TFTour3 lobby(lobbyHost, host_.Window);
    lobby_ = &lobby;
    lobby.exec();
    lobby_ = nullptr;
}

void TTourController::AfterGame() {
    // Not inside LeaveTable: the lobby's modal loop starts afterwards.
    QTimer::singleShot(0, this, [this] {
        session_->Close();
        // The online state goes back to 0 before the lobby reopens, so the lobby starts from no
        // held seat.
        state_.OnlineState = 0;
        OpenLobby();
    });
}

void TTourController::FirstDeal() {
    if (lobby_) {
        // Both lobby timers stop before `done` so that no refresh or connection check fires while
        // the modal loop unwinds.
        lobby_->Timer1().stop();
        lobby_->Timer2().stop();
        lobby_->done(QDialog::Accepted);
    }
    session_->SetInLobby(false);
    // Each game starts with no result and with `ReadResult` armed again, so the record is read
    // once per game.
    result_.reset();
    resultAsked_ = false;
    engine::TableState& s = host_.Game.State();
    s.PlayerName = host_.Online.Account.User.Nick;
    // Local seat 3 is always the player; seats 1 and 2 stay blank until `LoadTableClients` fills
    // them from the service.
    s.SeatName[3] = Trimmed(s.PlayerName);
    s.SeatName[1] = "";
    s.SeatName[2] = "";
    host_.PrepareTable();
}

QString TTourController::PictureFile(const std::string& nick) {
    // A nick is usable only when it has 1 to 40 characters, does not start with '.', and contains
    // nothing but ASCII letters, digits, '_', '-' and '.'. For example "Bob_1" gives
    // HistoryDir/Bob_1.bmp, while "a/b" or ".x" give an empty string.
    if (nick.empty() || nick.size() > 40 || nick[0] == '.') {
        return {};
    }
    for (const char c : nick) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) {
            return {};
        }
    }
    return QString::fromStdString((paths::HistoryDir() / (nick + ".bmp")).string());
}

void TTourController::LoadTableClients() {
    // Table, seat and addresses are copied before the worker starts, so the worker never reads
    // `state_` or `host_`.
    const int table = state_.OnlineTable;
    const int own = state_.OnlineSeat;
    tour::TTourService& service = Service();
    const online::TServiceAddresses addresses = host_.Online.Addresses;
    using Clients = std::array<std::optional<tour::TQulClient>, 4>;
    online::RunAsync<Clients>(
        this,
        [&service, table, own, addresses]() {
            Clients clients;
            QDir().mkpath(QString::fromStdString(paths::HistoryDir().string()));
            // Server positions 1 to 3 are stored under the local seat they map to, so the result
            // array is indexed by local seat.
            for (int p = 1; p <= 3; ++p) {
                const int seat = engine::LocalSeatOf(p, own);
                clients[static_cast<std::size_t>(seat)] = service.ReadClient(p, table);
                const auto& c = clients[static_cast<std::size_t>(seat)];
                if (!c) {
                    continue;
                }
                const QString file = PictureFile(c->Nick);
                if (file.isEmpty()) {
                    continue;
                }
                QImage photo;
                // The download is capped at 512 KB. When it fails or the body is not a decodable
                // image, a built-in picture is used instead: one for 'M' and the other for any
                // other sex value.
                const auto answer = online::GetFile(online::PhotoAddress(addresses, c->Nick), 512 * 1024);
                if (answer.Ok) {
                    photo.loadFromData(reinterpret_cast<const uchar*>(answer.Body.data()),
                                       static_cast<int>(answer.Body.size()));
                }
                if (photo.isNull()) {
                    photo = widgets::LoadPicture(":", c->Sex == 'M' ? "GAcNoM" : "GAcNoF");
                }
                // The picture is saved as BMP under the nick's file name, overwriting any earlier
                // one, so that `ShowPlatePicture` can find it later by nick alone.
                photo.save(file, "BMP");
            }
            return clients;
        },
        [this](Clients clients) {
            engine::TableState& s = host_.Game.State();
            for (int seat = 1; seat <= 3; ++seat) {
                // Only seats that were read successfully replace the stored record; a failed read
                // keeps the previous record for that seat.
                if (clients[static_cast<std::size_t>(seat)]) {
                    state_.TableClients[static_cast<std::size_t>(seat)] = *clients[static_cast<std::size_t>(seat)];
                }
            }
            if (!s.OnlineMode) {
                return;   // the game is already over
            }
            s.SeatName[1] = state_.TableClients[1].Nick;
            s.SeatName[2] = state_.TableClients[2].Nick;
            s.SeatName[3] = Trimmed(s.PlayerName);
            // Name plates are redrawn only while the game is still running, not once it is over or
            // stopped.
            if (s.TurnPhase != engine::PhaseOver && s.TurnPhase != engine::PhaseStopped) {
                for (int seat = 1; seat <= 3; ++seat) {
                    host_.View.ShowPlate(seat, engine::PlateText::Name, 0);
                }
            }
        });
}

void TTourController::ReadResult() {
    // Both `RoundPlayed` and a normal `TableEnded` call this method; the flag keeps it to one read
    // per game until `FirstDeal` clears it.
    if (resultAsked_) {
        return;
    }
    resultAsked_ = true;
    if (!state_.OwnRead) {
        return;   // no score to count from: the table's own result is written
    }
    // Polls up to 10 times, 300 ms apart (about 3 s), until the game count `Kon` has grown past
    // the snapshot. The result is the score difference, for example 1200 before and 1235 after
    // gives 35. If the count never grows, `result_` stays nullopt.
    const tour::TQulClient before = state_.OwnClient;
    const std::string nick = before.Nick;
    tour::TTourService& service = Service();
    online::RunAsync<std::optional<tour::TQulClient>>(
        this,
        [&service, nick, before]() -> std::optional<tour::TQulClient> {
            // The service stores the game just after the last relay.
            for (int i = 0; i < 10; ++i) {
                const auto record = service.ReadTourRating(nick);
                if (record && record->Kon > before.Kon) {
                    return record;
                }
                QThread::msleep(300);
            }
            return std::nullopt;
        },
        [this, before](std::optional<tour::TQulClient> record) {
            if (record) {
                result_ = TSessionResult{record->Score - before.Score, record->Rating};
            }
        });
}

void TTourController::TableEnded(tour::TableEnd how, int position) {
    // A lost or broken connection means the game was not counted, so no result is read.
    if (how != tour::TableEnd::ConnectionLost && how != tour::TableEnd::Broken) {
        ReadResult();
    }
    engine::TableState& s = host_.Game.State();
    // The three move clocks are cleared; nobody reads the chat any more.
    s.MoveClockSeat = 0;
    host_.View.RepaintPlates();
    host_.ChatOpen(false);
    const auto name = [&] {
        // A position outside 1 to 3 gives an empty name in the notice.
        const int seat = position >= 1 && position <= 3 ? engine::LocalSeatOf(position, state_.OnlineSeat) : 0;
        return seat ? Text(s.SeatName[static_cast<std::size_t>(seat)]) : QString();
    };
    switch (how) {
        // A normal end from the server shows no notice.
        case tour::TableEnd::ServerEnded:
            return;
        case tour::TableEnd::PlayerLeft:
            host_.PlayEffect("WWrongs");
            host_.Notice(widgets::GameWord(633) + " " + name() + " " + widgets::GameWord(634) + "\n" +
                         widgets::GameWord(635));
            return;
        case tour::TableEnd::PlayerTimedOut:
            host_.PlayEffect("WKoGutX");
            host_.Notice(widgets::GameWord(637) + " " + name() + " " + widgets::GameWord(638) + "\n" +
                         widgets::GameWord(635));
            return;
        case tour::TableEnd::OwnTimeOut:
            host_.Notice(widgets::GameWord(636) + "\n" + widgets::GameWord(640));
            return;
        case tour::TableEnd::ConnectionLost:
        case tour::TableEnd::Broken:
            host_.Notice(widgets::GameWord(632));
            return;
    }
}

void TTourController::ShowPlatePicture(int seat) {
    // Moving across the same plate again does nothing. Seat 0 only hides the balloon.
    if (seat == plateSeat_) {
        return;
    }
    plateSeat_ = seat;
    plateBalloon_->hide();
    if (seat == 0 || !host_.Game.State().OnlineMode) {
        return;
    }
    // When the stored nick is "X", the seat's displayed name is used to find the file instead.
    const QString file = PictureFile(state_.TableClients[static_cast<std::size_t>(seat)].Nick == "X"
                                         ? host_.Game.State().SeatName[static_cast<std::size_t>(seat)]
                                         : state_.TableClients[static_cast<std::size_t>(seat)].Nick);
    if (file.isEmpty() || !QFile::exists(file)) {
        return;
    }
    const QImage picture(file);
    if (picture.isNull()) {
        return;
    }
    plateBalloon_->setPixmap(QPixmap::fromImage(picture.scaled(120, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    plateBalloon_->adjustSize();
    // The three plate elements must be consecutive from `Say1`: seat 2 maps to `Say1` + 1.
    const QRect plate = host_.View.ElementRect(static_cast<table::Element>(static_cast<int>(table::Element::Say1) + seat - 1));
    QPoint at = host_.View.mapToGlobal(plate.bottomLeft() + QPoint(0, 4));
    // Seat 3's plate is at the bottom of the table, so its balloon goes above it, raised by its
    // own height plus 4 px; the other seats get it 4 px below their plate.
    if (seat != 3) {
        at = host_.View.mapToGlobal(plate.bottomLeft() + QPoint(0, 4));
    } else {
        at = host_.View.mapToGlobal(plate.topLeft() - QPoint(0, plateBalloon_->height() + 4));
    }
    plateBalloon_->move(at);
    plateBalloon_->show();
}

bool TTourController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &host_.View) {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            int seat = 0;
            // Only the three plate elements give a seat number (`Say1` to seat 1, `Say1` + 2 to
            // seat 3); anywhere else gives 0, which hides the balloon.
            if (const auto element = host_.View.ElementAt(move->position().toPoint())) {
                const int e = static_cast<int>(*element);
                const int say1 = static_cast<int>(table::Element::Say1);
                if (e >= say1 && e < say1 + 3) {
                    seat = e - say1 + 1;
                }
            }
            ShowPlatePicture(seat);
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            ShowPlatePicture(0);
        }
    }
    // Events are only watched here, never consumed, so the view still handles every mouse move
    // itself.
    return QObject::eventFilter(watched, event);
}

}  // namespace tourview
