// The online tournament in the main window: the menu's tournament icon, the
// lobby, the table session from the first deal to "Exit to menu", the
// players' pictures (`LoadTableClients`) and the name plates' picture
// balloons, the notices of a game that ends early, and the lobby again
// after each game. The window hands over what it owns through TTourHost.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "online/online_widgets.h"
#include "table/table_view.h"
#include "tour/tour_service.h"
#include "tour/tour_session.h"
#include "tourview/tour_lobby.h"

namespace tourview {

struct TTourHost {
    engine::URummyInt& Game;
    table::TTableView& View;
    online::TOnlineContext& Online;
    QWidget* Window = nullptr;
    // The window's MenuShown.
    std::function<bool()> MenuShown = [] { return true; };
    // The first deal is about to be played: the menu goes, the table comes.
    std::function<void()> PrepareTable = [] {};
    // The attention notice at the table: it never holds the game up.
    std::function<void(const QString& text)> Notice = [](const QString&) {};
    // A message the player answers before going on (from the menu).
    std::function<void(const QString& text)> Message = [](const QString&) {};
    std::function<void(const char* effect)> PlayEffect = [](const char*) {};
    std::function<std::string()> PublicAddress = [] { return std::string(); };
    // A chat line of the table (kind: the sender's local seat).
    std::function<void(int kind, const QByteArray& text)> ChatLine = [](int, const QByteArray&) {};
    // The chat input and its button: closed once the table server is gone.
    std::function<void(bool open)> ChatOpen = [](bool) {};
};

class TTourController : public QObject {
    Q_OBJECT
public:
    explicit TTourController(TTourHost host, QObject* parent = nullptr);
    ~TTourController() override;

    // The menu's tournament icon: "Log in to your account!" while logged
    // out, else the lobby.
    void OpenFromMenu();
    // The lobby, modal; returns when it closes (by the player or the deal).
    void OpenLobby();
    // "Exit to menu" after an online game: the lobby comes again.
    void AfterGame();

    tour::TTourState& State() { return state_; }
    tour::TTourSession& Session() { return *session_; }
    TFTour3* Lobby() const { return lobby_; }
    // The chat input of the table.
    void SendChat(const QByteArray& text) { session_->SendChat(text.toStdString()); }
    // The picture file of a nick in the history folder; empty for a nick
    // that cannot name a file.
    static QString PictureFile(const std::string& nick);
    // The game's result as the service recorded it: the change of the
    // tournament score since the lobby opened and the new rating; nullopt
    // until the record has been read after the game.
    struct TSessionResult {
        long long Score = 0;
        long long Rating = 0;
    };
    std::optional<TSessionResult> SessionResult() const { return result_; }
    // Test hook: the picture balloon now shown over a name plate, if any.
    QLabel* PlateBalloon() const { return plateBalloon_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FirstDeal();
    void LoadTableClients();
    void TableEnded(tour::TableEnd how, int position);
    void ShowPlatePicture(int seat);
    tour::TTourService& Service();
    // Reads the own record once the service has counted the game.
    void ReadResult();

    TTourHost host_;
    tour::TTourState state_;
    std::unique_ptr<tour::TTourService> service_;
    std::unique_ptr<tour::TTourSession> session_;
    QPointer<TFTour3> lobby_;
    QLabel* plateBalloon_ = nullptr;
    int plateSeat_ = 0;
    std::optional<TSessionResult> result_;
    bool resultAsked_ = false;
};

}  // namespace tourview
