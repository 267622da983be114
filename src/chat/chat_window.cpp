/*
 * Shows the chat board in a modal dialog and sends messages to it. TChatBoard paints the ten
 * records that TFormChat last read into board_, places them with ChatRowOf and marks those
 * numbered above the shared state's Chat.Seen. Each read goes through online::AwaitService and
 * sets the state's ChatLatest from the first record. SaveChatFile writes that number as the file's
 * seen mark. Timer1 fires every 15 s and shows the refresh picture again, re-enables the order box
 * and checks the input again; a refresh or a send turns these off.
 */
#include "chat/chat_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

#include "chat/news_chat.h"
#include "online/account_rules.h"
#include "online/passport_dialog.h"
#include "online/service_wait.h"
#include "widgets/click.h"
#include "widgets/resources.h"
#include "widgets/texts.h"

namespace chat {

namespace sc = servicecodec;

namespace {

constexpr int BoardWidth = 690;
constexpr int RowHeight = 38;
constexpr int ChatTimerMs = 15000;

QString Shown(const std::string& bytes) { return widgets::FromCp1251(online::ShownChatText(bytes)); }

}  // namespace

// Example: entry 1, the first record of the answer, goes to row 1 normally and to row 10 when the
// newest is last; entry 3 goes to row 8.
int ChatRowOf(int entry, bool newestLast) { return newestLast ? 11 - entry : entry; }

class TChatBoard : public QWidget {
public:
    TChatBoard(const TFormChat& form, const TNewsChat& state, QWidget* parent)
        : QWidget(parent), form_(form), state_(state) {
        setObjectName("Image2");
        // Ten rows of 38 pixels plus a 4-pixel margin above and below: 388 pixels high.
        setFixedSize(BoardWidth, 10 * RowHeight + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 240));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont font = p.font();
        font.setPixelSize(12);
        p.setFont(font);
        const auto& board = form_.Board();
        if (!board) {
            p.setPen(Qt::black);
            p.drawText(5, 20, online::NoConnect);
            return;
        }
        const QImage fresh = widgets::LoadPicture(":", "GNew");
        for (int entry = 1; entry <= 10; ++entry) {
            const online::TQulRecord& r = (*board)[static_cast<std::size_t>(entry - 1)];
            // Records whose nick is "#" are not drawn, so their row stays blank.
            if (r.Nick == "#") {
                continue;
            }
            // Row 1 starts at y 4 and row 10 at 346. The first text baseline sits 14 below the
            // top, and the second line's box starts 18 below it.
            const int top = 4 + (ChatRowOf(entry, state_.Chat.NewestLast) - 1) * RowHeight;
            const int line1 = top + 14;
            const int line2 = top + 31;
            p.setPen(Qt::black);
            p.drawText(5, line1, QString::number(r.Score) + ".");
            p.drawImage(60, top + 3, online::FlagPicture(r.Country));
            p.drawImage(80, top + 2, online::SexPicture(r.R07 == "M" ? 'M' : 'W'));
            p.setPen(QColor(128, 0, 0));
            const QString head = Shown(r.City) + " : " + Shown(r.R09) + " " + widgets::FromCp1251(r.R08) + " : " +
                                 widgets::FromCp1251(r.Nick);
            p.drawText(QRect(105, top, 540, 18), Qt::AlignLeft | Qt::AlignVCenter, head);
            p.setPen(QColor(0, 0, 128));
            p.drawText(QRect(5, top + 18, 640, 18), Qt::AlignLeft | Qt::AlignVCenter, Shown(r.R10));
            // Score serves as the message number: records above the seen number kept in the state
            // get the new-message mark beside both of their lines.
            if (r.Score > state_.Chat.Seen) {
                p.drawImage(650, line1 - 12, fresh);
                p.drawImage(650, line2 - 12, fresh);
            }
        }
    }

private:
    const TFormChat& form_;
    const TNewsChat& state_;
};

TFormChat::TFormChat(online::TOnlineContext& context, TNewsChat& state, QWidget* parent)
    : QDialog(parent), context_(context), state_(state) {
    setObjectName("TFormChat");
    setWindowTitle(widgets::UiWord(179));
    board2_ = new TChatBoard(*this, state_, this);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setMaxLength(online::ChatTextLimit);
    button3_ = new QPushButton(widgets::UiWord(158), this);
    button3_->setObjectName("Button3");
    button3_->setAutoDefault(false);
    button2_ = new QPushButton(widgets::UiWord(163), this);
    button2_->setObjectName("Button2");
    button2_->setAutoDefault(false);
    button1_ = new QPushButton(widgets::UiWord(159), this);
    button1_->setObjectName("Button1");
    button1_->setAutoDefault(false);
    checkBox1_ = new QCheckBox(widgets::UiWord(180), this);
    checkBox1_->setObjectName("CheckBox1");
    // The boxes are set before their signals are connected, so the stored choices cause no save or
    // reload here.
    checkBox1_->setChecked(state_.Chat.NewestLast);
    checkBox2_ = new QCheckBox(widgets::UiWord(181), this);
    checkBox2_->setObjectName("CheckBox2");
    checkBox2_->setChecked(state_.Chat.AutoOpen);
    image3_ = new QLabel(this);
    image3_->setObjectName("Image3");
    image3_->setPixmap(QPixmap::fromImage(widgets::LoadPicture(":", "Earth48").scaled(24, 24)));
    image3_->setToolTip(widgets::UiWord(254));
    image3_->setCursor(Qt::PointingHandCursor);
    image3_->hide();

    auto* input = new QHBoxLayout;
    input->addWidget(edit1_, 1);
    input->addWidget(button3_);
    auto* choices = new QHBoxLayout;
    choices->addWidget(checkBox1_);
    choices->addWidget(checkBox2_);
    choices->addStretch(1);
    choices->addWidget(image3_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button2_);
    bottom->addStretch(1);
    bottom->addWidget(button1_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(board2_);
    layout->addLayout(input);
    layout->addLayout(choices);
    layout->addLayout(bottom);

    // Enter sends and goes no further: the dialog does not close on it.
    connect(edit1_, &QLineEdit::returnPressed, this, &TFormChat::SendChatMessage);
    connect(button3_, &QPushButton::clicked, this, &TFormChat::SendChatMessage);
    connect(button1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(button2_, &QPushButton::clicked, this, &TFormChat::OpenPassport);
    // Changing the order reloads the board, so the box stays disabled until the next Timer1 tick,
    // which keeps these reloads at least 15 s apart.
    connect(checkBox1_, &QCheckBox::toggled, this, [this](bool on) {
        state_.Chat.NewestLast = on;
        SaveChatFile();
        ShowChatMessages();
        checkBox1_->setEnabled(false);
    });
    connect(checkBox2_, &QCheckBox::toggled, this, [this](bool on) {
        state_.Chat.AutoOpen = on;
        SaveChatFile();
    });
    // The refresh picture hides itself when used; Timer1Timer shows it again.
    widgets::OnClick(image3_, [this] {
        image3_->hide();
        ShowChatMessages();
    });
    timer1_.setInterval(ChatTimerMs);
    connect(&timer1_, &QTimer::timeout, this, &TFormChat::Timer1Timer);
    timer1_.start();
    // The first read runs here, so the dialog opens with the board filled or showing the
    // no-connection text.
    EnableInput();
    ShowChatMessages();
}

TFormChat::~TFormChat() = default;

QWidget* TFormChat::Image2() const { return board2_; }

void TFormChat::EnableInput() {
    const settings::TSettings& s = context_.Settings;
    // The input is usable only when the passport's nick and city both check at 2 or above.
    // OpenPassport and every timer tick run this check again.
    const bool usable = sc::PassportCheck(s.TopNick, sc::NickText) >= 2 &&
                        sc::PassportCheck(s.TopCity, sc::CityText) > 1;
    edit1_->setEnabled(usable);
    button3_->setEnabled(usable);
}

void TFormChat::Timer1Timer() {
    image3_->show();
    checkBox1_->setEnabled(true);
    EnableInput();
}

void TFormChat::SaveChatFile() {
    // The file gets ChatLatest as its seen number while state_.Chat.Seen keeps the older mark, so
    // messages that were new when the window opened stay marked until it closes.
    online::TChatFile file = state_.Chat;
    file.Seen = state_.ChatLatest;
    online::WriteChatFile(state_.ChatFile, file);
}

void TFormChat::OpenPassport() {
    online::TFormServerInfo passport(context_.Settings, this);
    passport.exec();
    EnableInput();
}

void TFormChat::ShowChatMessages() {
    const std::string address = context_.Addresses.WorldRecords;
    // On a failed read board_ becomes empty, ChatLatest keeps its value and the board paints the
    // no-connection text.
    board_ = online::AwaitService([address] { return online::ReadChatBoard(address); });
    if (board_) {
        state_.ChatLatest = (*board_)[0].Score;
    }
    board2_->update();
}

void TFormChat::SendChatMessage() {
    // The enabled check stops a send from a direct call while the input is locked, whether after
    // the last send or by the passport check.
    if (edit1_->text().isEmpty() || !edit1_->isEnabled()) {
        return;
    }
    const settings::TSettings& s = context_.Settings;
    const online::TChatAuthor author{s.TopNick, s.TopCity, s.TopCountry, s.TopSex};
    const std::string text = online::CleanChatText(widgets::ToCp1251(edit1_->text()));
    // Fixed forms keep the stamp one token without spaces on every system.
    const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
    const std::string stamp = online::ChatStamp(now.toString("hh:mm").toStdString(),
                                                now.toString("dd.MM.yyyy").toStdString());
    const std::string address = context_.Addresses.WorldRecords;
    const online::TChatSent sent =
        online::AwaitService([=] { return online::SendChatMessage(address, author, stamp, text); });
    // A failed send keeps the typed text and the input as they are, so the user can try again.
    if (!sent.Ok) {
        QMessageBox::warning(this, windowTitle(), widgets::UiWord(157));
        return;
    }
    edit1_->clear();
    // After a send, the input and the refresh picture wait for the next Timer1 tick.
    edit1_->setEnabled(false);
    button3_->setEnabled(false);
    image3_->hide();
    ShowChatMessages();
    // These are set after the reload, so the repaint that ShowChatMessages scheduled treats the
    // sent message and all before it as seen. The file then stores the same number.
    state_.ChatLatest = sent.Number;
    state_.Chat.Seen = sent.Number;
    SaveChatFile();
}

void TFormChat::done(int result) {
    // Every way of closing passes here: the timer stops and the in-memory seen number catches up
    // with the one SaveChatFile wrote.
    timer1_.stop();
    state_.Chat.Seen = state_.ChatLatest;
    QDialog::done(result);
}

}  // namespace chat
