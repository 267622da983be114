// The chat window "Qul Games Chat" (TFormChat): the board with the ten
// newest messages, the input that sends under the passport name, the order
// and auto-open choices, and the refresh picture that lets the board be read
// again at most once in 15 s.
#pragma once

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

#include "online/chat_news.h"
#include "online/online_widgets.h"

namespace chat {

class TNewsChat;
class TChatBoard;

// The board's rows: entry i (1..10) of the answer in row i, or in row
// 11 - i when the newest message is shown at the bottom.
int ChatRowOf(int entry, bool newestLast);

class TFormChat : public QDialog {
    Q_OBJECT
public:
    TFormChat(online::TOnlineContext& context, TNewsChat& state, QWidget* parent = nullptr);
    ~TFormChat() override;

    // Reads the board again and repaints it ("No Connect" when it fails).
    void ShowChatMessages();
    // Sends the input's text; nothing when it is empty.
    void SendChatMessage();

    // The time and date of a message's stamp; the local clock unless set.
    std::function<QDateTime()> Clock;

    const std::optional<std::array<online::TQulRecord, 10>>& Board() const { return board_; }
    QWidget* Image2() const;
    QLineEdit* Edit1() const { return edit1_; }
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }
    QPushButton* Button3() const { return button3_; }
    QCheckBox* CheckBox1() const { return checkBox1_; }
    QCheckBox* CheckBox2() const { return checkBox2_; }
    QLabel* Image3() const { return image3_; }
    QTimer& Timer1() { return timer1_; }
    // Timer1's tick: the refresh picture, CheckBox1 and the input again.
    void Timer1Timer();

protected:
    void done(int result) override;

private:
    void EnableInput();
    void SaveChatFile();
    void OpenPassport();
    online::TOnlineContext& context_;
    TNewsChat& state_;
    TChatBoard* board2_ = nullptr;
    QLineEdit* edit1_;
    QPushButton* button1_;
    QPushButton* button2_;
    QPushButton* button3_;
    QCheckBox* checkBox1_;
    QCheckBox* checkBox2_;
    QLabel* image3_;
    QTimer timer1_;
    std::optional<std::array<online::TQulRecord, 10>> board_;
};

}  // namespace chat
