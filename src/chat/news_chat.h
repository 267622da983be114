// What the menu knows of the news page and the chat board: whether news or
// chat messages wait (the two menu indicators), the checks when the menu
// appears, the polling every ten seconds, and the opening of the news page
// and of the chat window. Every request runs off the GUI thread; its answer
// updates the indicators when it comes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "online/chat_news.h"
#include "online/online_widgets.h"

namespace chat {

class TFormChat;

class TNewsChat : public QObject {
    Q_OBJECT
public:
    explicit TNewsChat(online::TOnlineContext& context, QObject* parent = nullptr);
    ~TNewsChat() override;

    // The two files, in the parent folder unless set.
    std::filesystem::path NewsFile;
    std::filesystem::path ChatFile;

    bool NewsPending = false;
    long long ServerNewsNo = 0;
    bool ChatPending = false;
    long long ChatLatest = 0;
    // The chat file's lines; Seen is ChatSeen.
    online::TChatFile Chat;

    // What the window tells: whether the menu shows and a game is on the table.
    std::function<bool()> MenuShown = [] { return false; };
    std::function<bool()> GameActive = [] { return false; };
    // Opens a web address in the user's browser.
    std::function<void(const QString& url)> OpenUrl;
    // Called with the chat window open (the main window sets its cursors).
    std::function<void(TFormChat&)> Prepare;

    // The main menu was laid out while it was not showing before: both
    // checks; IconsChanged follows when their answers are in.
    void MenuAppeared();
    // One tick of the ten-second timer: news every third tick while no news
    // waits and the menu shows, chat every 90th tick while no message waits.
    void CalendarTick();
    // The timer of the ticks; it runs from the first check on.
    QTimer& TimerCal() { return timerCal_; }
    int Ticks() const { return ticks_; }

    // The news indicator: the number seen, the page in the browser, the
    // indicator stopped.
    void OpenNews();
    // The chat item, the chat indicator, or the automatic opening: the
    // notice when the chat is closed, else the chat window (modal).
    void OpenChat(QWidget* parent);
    bool ChatWindowOpen() const { return window_ != nullptr; }
    // Requests in flight (tests wait for none).
    int Busy() const { return busy_; }

signals:
    void IconsChanged(bool news, bool chat);
    // A poll found a message the user has not seen.
    void NewMessage();

private:
    // `poll`: the background check, which sounds and may open the window.
    void CheckNews();
    void CheckChat(bool poll);
    online::TOnlineContext& context_;
    QTimer timerCal_;
    int ticks_ = 0;
    int busy_ = 0;
    bool newsAsked_ = false;
    bool chatAsked_ = false;
    QPointer<TFormChat> window_;
};

}  // namespace chat
