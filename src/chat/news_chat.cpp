/*
 * Keeps the news and chat indicators up to date for the menu. MenuAppeared starts the ten-second
 * timer and checks both at once; CalendarTick then repeats the news check every third tick and the
 * chat check every 90th. Each check reads the local file and the server on a worker through
 * online::RunAsync. It copies the file path and address first, so the worker does not touch this
 * object. The answer updates the flags and emits IconsChanged, and busy_ counts the checks still
 * out.
 */
#include "chat/news_chat.h"

#include <QDesktopServices>
#include <QUrl>

#include "chat/chat_window.h"
#include "online/service_wait.h"
#include "paths/paths.h"
#include "widgets/texts.h"

namespace chat {

namespace {

constexpr int CalendarTickMs = 10000;
constexpr int NewsEveryTicks = 3;
constexpr int ChatEveryTicks = 90;

}  // namespace

TNewsChat::TNewsChat(online::TOnlineContext& context, QObject* parent)
    : QObject(parent),
      NewsFile(paths::InParentDir(online::NewsFileName)),
      ChatFile(paths::InParentDir(online::ChatFileName)),
      OpenUrl([](const QString& url) { QDesktopServices::openUrl(QUrl(url)); }),
      context_(context) {
    timerCal_.setInterval(CalendarTickMs);
    connect(&timerCal_, &QTimer::timeout, this, &TNewsChat::CalendarTick);
}

TNewsChat::~TNewsChat() = default;

void TNewsChat::MenuAppeared() {
    if (!timerCal_.isActive()) {
        timerCal_.start();
    }
    CheckNews();
    CheckChat(false);
}

void TNewsChat::CalendarTick() {
    ++ticks_;
    // With ten-second ticks this means news every 30 s (ticks 3, 6, 9, ...) and chat every 900 s
    // (ticks 90, 180, ...). A check is skipped while its indicator already shows something
    // waiting.
    if (!NewsPending && MenuShown() && ticks_ % NewsEveryTicks == 0) {
        CheckNews();
    }
    if (!ChatPending && ticks_ % ChatEveryTicks == 0) {
        CheckChat(true);
    }
}

void TNewsChat::CheckNews() {
    // One check at a time; a tick while the last one waits is skipped.
    if (newsAsked_) {
        return;
    }
    newsAsked_ = true;
    ++busy_;
    const std::filesystem::path file = NewsFile;
    const std::string address = context_.Addresses.News;
    struct TNews {
        long long Seen = 0;
        long long Server = 0;
    };
    online::RunAsync<TNews>(
        this,
        [file, address] {
            TNews n;
            n.Seen = online::ReadNewsSeen(file);
            // A failed server read gives 0 as the server number.
            n.Server = online::ReadNewsNumber(address).value_or(0);
            return n;
        },
        [this](TNews n) {
            newsAsked_ = false;
            --busy_;
            ServerNewsNo = n.Server;
            NewsPending = n.Seen < n.Server;
            emit IconsChanged(NewsPending, ChatPending);
        });
}

void TNewsChat::CheckChat(bool poll) {
    if (chatAsked_) {
        return;
    }
    chatAsked_ = true;
    ++busy_;
    const std::filesystem::path file = ChatFile;
    const std::string address = context_.Addresses.WorldRecords;
    struct TChat {
        online::TChatFile File;
        long long Latest = 0;
    };
    online::RunAsync<TChat>(
        this,
        [file, address] {
            TChat c;
            c.File = online::ReadChatFile(file);
            if (const auto board = online::ReadChatBoard(address)) {
                c.Latest = (*board)[0].Score;
            }
            return c;
        },
        [this, poll](TChat c) {
            // The asked flag and the busy count are reset before any early return, so the next
            // tick can check again even when the answer is dropped.
            chatAsked_ = false;
            --busy_;
            // While the window is open it keeps its own count.
            if (window_) {
                return;
            }
            Chat = c.File;
            ChatLatest = c.Latest;
            const bool before = ChatPending;
            ChatPending = Chat.Seen < ChatLatest;
            emit IconsChanged(NewsPending, ChatPending);
            // Only a change from nothing waiting to something waiting sounds and emits NewMessage,
            // so a message that keeps waiting is announced once. The checks from MenuAppeared pass
            // false and stay silent.
            if (poll && ChatPending && !before) {
                context_.PlayEffect("WToMenK");
                emit NewMessage();
                if (GameActive() && Chat.AutoOpen && !window_) {
                    QWidget* parent = qobject_cast<QWidget*>(this->parent());
                    // OpenChat runs the window modally, so this answer handler does not return
                    // until the window closes.
                    OpenChat(parent);
                }
            }
        });
}

void TNewsChat::OpenNews() {
    // The seen number becomes the server number from the last news check, which the next check
    // compares against.
    online::WriteNewsSeen(NewsFile, ServerNewsNo);
    context_.PlayEffect("WOpenFo");
    if (OpenUrl) {
        OpenUrl(QString::fromStdString(context_.Addresses.News));
    }
    NewsPending = false;
    emit IconsChanged(NewsPending, ChatPending);
}

void TNewsChat::OpenChat(QWidget* parent) {
    context_.PlayEffect("WOpenFo");
    // A second request only brings the open window forward; the sound above plays either way.
    if (window_) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    if (!context_.Addresses.ChatOpen) {
        if (context_.Notice) {
            context_.Notice(widgets::UiWord(155));
        }
        return;
    }
    // The file's seen number becomes the newest one; the window still marks
    // the messages newer than what was seen before it opened.
    online::TChatFile saved = Chat;
    saved.Seen = ChatLatest;
    online::WriteChatFile(ChatFile, saved);
    // Off the menu the indicator stays on until the window closes; after it closes, it is cleared
    // in every case.
    if (MenuShown()) {
        ChatPending = false;
        emit IconsChanged(NewsPending, ChatPending);
    }
    // The window lives in this stack frame; window_ points at it only while exec runs.
    TFormChat window(context_, *this, parent);
    window_ = &window;
    if (Prepare) {
        Prepare(window);
    }
    window.exec();
    window_ = nullptr;
    ChatPending = false;
    emit IconsChanged(NewsPending, ChatPending);
}

}  // namespace chat
