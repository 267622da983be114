/*
 * Builds the program's dialogs at fixed pixel positions, together with the pure helpers that feed
 * them. TFormPassword takes a name and password; given LAN fields, it adds role, address and port
 * edits. Each valid edit is copied into its own fields_, and an invalid edit reverts to the last
 * accepted text. Confirm checks in a fixed order, and in LAN mode it closes only when OnNetConfirm
 * reports success. MakeCount and MakeEndGameView turn state into display data, which TFormCount
 * and TFormEndGame draw. TFormTopTen decodes a club's champions and paints them.
 */
#include "shell/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMovie>
#include <QNetworkInterface>
#include <QPainter>

#include <algorithm>

#include "records/club_file.h"
#include "widgets/texts.h"
#include "widgets/resources.h"

namespace shell {
namespace {

// Every dialog button gets its colours here, so changing this restyles all of them.
widgets::TQulCardsButton* DialogButton(const QString& caption, QWidget* parent) {
    auto* button = new widgets::TQulCardsButton(caption, parent);
    button->SetColorSB(widgets::TColorSB::DNavy);
    button->SetFontColour(QColor(0, 255, 255));
    button->SetColorMouse(QColor(255, 255, 0));
    return button;
}

// A GIF of the program's own set on a label: running, or still on a frame.
// A GIF resource in `place`, scaled down to fit it whole (never cropped).
// Running, it loops, or with `stopAtStill` plays once up to `stillFrame` and
// stays there; not running, it stands on `stillFrame`.
QLabel* Animation(const QString& name, bool running, int stillFrame, QWidget* parent, const QRect& place,
                  bool stopAtStill = false) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    // The movie is a child of the label and is deleted with it; an invalid resource leaves an
    // empty label in the place.
    auto* movie = new QMovie(":/" + name, QByteArray(), label);
    if (!movie->isValid()) {
        return label;
    }
    // The first image is loaded so its size is known before scaling; a 200 x 160 GIF in a 100 x 80
    // place becomes 100 x 80, while a 40 x 40 GIF keeps its size and is centred.
    movie->jumpToFrame(0);
    const QSize source = movie->currentImage().size();
    if (!source.isEmpty() && (source.width() > place.width() || source.height() > place.height())) {
        movie->setScaledSize(source.scaled(place.size(), Qt::KeepAspectRatio));
    }
    label->setMovie(movie);
    // The still frame is clamped to the last frame, so stillFrame 25 on a 20-frame GIF gives 19; a
    // frame count of 0 gives frame 0.
    const int still = std::min(stillFrame, std::max(movie->frameCount() - 1, 0));
    if (running) {
        if (stopAtStill) {
            // Pausing on this frame stops the first pass there, so the frames after it are never
            // shown.
            QObject::connect(movie, &QMovie::frameChanged, label, [movie, still](int frame) {
                if (frame == still) {
                    movie->setPaused(true);
                }
            });
        }
        movie->start();
    } else {
        movie->jumpToFrame(still);
    }
    return label;
}

// Any leading or trailing spaces from the formatter are dropped before the text reaches a label.
QString RatingText(double rating) { return QString::fromStdString(records::FormatClubRating(rating)).trimmed(); }

}  // namespace

bool LanAddressWellFormed(const QString& address) {
    const QStringList groups = address.split('.');
    if (groups.size() != 4) {
        return false;
    }
    for (const QString& group : groups) {
        if (group.isEmpty() || group.size() > 3) {
            return false;
        }
    }
    return true;
}

// These positions are the non-LAN layout; BuildNetworkFields later enlarges the dialog and moves
// the buttons and the message. Slots 1 to 5 lock the given name and ask only for the password; any
// other slot types a name and the password twice.
TFormPassword::TFormPassword(int playerSlot, const QString& memberName, const QString& suggestedName,
                             std::function<bool(const QString&)> checkPassword, QWidget* parent,
                             const TLanFields* lan)
    : QDialog(parent), slot_(playerSlot), checkPassword_(std::move(checkPassword)), lan_(lan != nullptr) {
    if (lan) {
        // The caller's fields are copied, so edits reach Lan() but not the caller's struct.
        fields_ = *lan;
    }
    setWindowTitle(widgets::UiWord(70));
    setFixedSize(360, 295);
    const bool member = playerSlot >= 1 && playerSlot <= 5;
    // Places a caption and, 22 px below it, an edit; the caption is returned so that the third one
    // can be greyed out for members.
    auto field = [this](int word, int top, QLineEdit*& edit, int maxLength) {
        auto* label = new QLabel(widgets::UiWord(word), this);
        label->setGeometry(20, top, 320, 20);
        edit = new QLineEdit(this);
        edit->setGeometry(20, top + 22, 320, 26);
        edit->setMaxLength(maxLength);
        return label;
    };
    field(71, 12, Edit1, records::ClubNameWidth);
    field(72, 72, Edit2, records::PasswordLength);
    QLabel* checkLabel = field(73, 132, Edit3, records::PasswordLength);
    for (QLineEdit* edit : {Edit2, Edit3}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet("lineedit-password-character: 35");
    }
    Button1 = DialogButton("Ok", this);
    Button1->setGeometry(60, 240, 110, 30);
    Button2 = DialogButton(widgets::UiWord(75), this);
    Button2->setGeometry(190, 240, 110, 30);
    Label4 = new QLabel(this);
    Label4->setGeometry(20, 200, 320, 30);
    Label4->setStyleSheet("color: rgb(200, 0, 0)");
    Label4->setAlignment(Qt::AlignCenter);
    Label4->hide();
    // This runs before the name is filled in, so in LAN mode the name edit's NetNameWidth limit
    // already applies to the text set below.
    if (lan_) {
        BuildNetworkFields();
    }
    const int nameWidth = lan_ ? NetNameWidth : records::ClubNameWidth;
    if (member) {
        Edit1->setText(memberName.left(records::ClubNameWidth));
        Edit1->setEnabled(false);
        Edit3->setEnabled(false);
        checkLabel->setEnabled(false);
        Edit2->setFocus();
    } else {
        const QString trimmed = suggestedName.trimmed();
        // A suggested name longer than this mode's limit is replaced by the default word, not cut;
        // a nine-character name in LAN mode, where the limit is 6, shows the default.
        Edit1->setText(!trimmed.isEmpty() && trimmed.size() <= nameWidth ? trimmed : widgets::UiWord(74));
        Edit1->setFocus();
        Edit1->selectAll();
    }
    connect(Button1, &QPushButton::clicked, this, &TFormPassword::Confirm);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {Edit1, Edit2, Edit3}) {
        connect(edit, &QLineEdit::returnPressed, this, &TFormPassword::Confirm);
    }
    // With auto-default off on both buttons, Enter in an edit is handled only by its returnPressed
    // connection to Confirm.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
}

std::vector<TAddressBox> OwnAddressBoxes(const QList<QHostAddress>& interfaceAddresses,
                                         const std::optional<QString>& publicAddress, const QString& publicHint) {
    constexpr int InterfaceBoxes = AddressBoxCount - 2;
    std::vector<TAddressBox> boxes;
    for (const QHostAddress& address : interfaceAddresses) {
        if (static_cast<int>(boxes.size()) >= InterfaceBoxes) {
            break;
        }
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) {
            continue;
        }
        const QString text = address.toString();
        const bool repeated = std::any_of(boxes.begin(), boxes.end(), [&](const TAddressBox& b) { return b.Text == text; });
        if (!repeated) {
            boxes.push_back({text, QString()});
        }
    }
    // The public box is added even without an address, so the loopback box always takes the next
    // position.
    boxes.push_back({publicAddress.value_or(QString()), publicHint});
    boxes.push_back({QHostAddress(QHostAddress::LocalHost).toString(), "Loop"});
    return boxes;
}

std::optional<QString> PublicAddressFromAnswer(const std::string& answer) {
    // The longest IPv6 text is 45 characters.
    const QString text = QString::fromUtf8(answer.data(), static_cast<qsizetype>(answer.size())).trimmed();
    if (text.isEmpty() || text.size() > 45) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (!(c.isDigit() || c == '.' || c == ':' || (c.toLower() >= 'a' && c.toLower() <= 'f'))) {
            return std::nullopt;
        }
    }
    // An IPv4 address in its four groups: a shorter form would be read as
    // some other address.
    if (!text.contains(':') && text.count('.') != 3) {
        return std::nullopt;
    }
    QHostAddress address;
    if (!address.setAddress(text)) {
        return std::nullopt;
    }
    return text;
}

void TFormPassword::BuildNetworkFields() {
    // The address boxes and the router help stand in a column on the right.
    setFixedSize(560, 455);
    Edit1->setMaxLength(NetNameWidth);
    Button1->move(60, 420);
    Button2->move(190, 420);
    Label4->setGeometry(20, 390, 320, 25);

    auto* group = new QGroupBox(widgets::UiWord(108), this);
    group->setGeometry(20, 186, 320, 70);
    ServerItem = new QRadioButton(widgets::UiWord(109), group);
    ServerItem->setGeometry(10, 20, 300, 20);
    ClientItem = new QRadioButton(widgets::UiWord(110), group);
    ClientItem->setGeometry(10, 44, 300, 20);
    auto* roles = new QButtonGroup(this);
    // These IDs reach RoleChosen through idClicked and are the values NetRole reports.
    roles->addButton(ServerItem, 1);
    roles->addButton(ClientItem, 2);
    ServerItem->setChecked(true);

    AddressLabel = new QLabel(widgets::UiWord(105), this);
    AddressLabel->setGeometry(20, 262, 320, 20);
    Edit4 = new QLineEdit(this);
    Edit4->setGeometry(20, 284, 320, 26);
    auto* portLabel = new QLabel(widgets::UiWord(106), this);
    portLabel->setGeometry(20, 318, 150, 20);
    Edit5 = new QLineEdit(this);
    Edit5->setGeometry(20, 340, 150, 26);
    Edit5->setMaxLength(5);
    auto* lengthLabel = new QLabel(widgets::UiWord(107), this);
    lengthLabel->setGeometry(190, 318, 150, 20);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setGeometry(190, 340, 150, 26);
    SpinEdit1->setRange(0, 9999);
    SpinEdit1->setValue(fields_.SessionLength);
    // The session length is only displayed; nothing here writes it back into fields_.
    SpinEdit1->setEnabled(false);
    lengthLabel->setEnabled(false);

    Button3 = DialogButton(widgets::UiWord(111), this);
    Button3->setGeometry(360, 186, 186, 30);
    Button3->setAutoDefault(false);
    Button4 = DialogButton("?", this);
    Button4->setGeometry(360, 384, 40, 30);
    Button4->setAutoDefault(false);
    // Box i sits at y 224 + 26i, so the sixth box is at 354, above the "?" button at 384. All
    // boxes stay hidden until ShowOwnAddresses runs.
    for (std::size_t i = 0; i < EditIP.size(); ++i) {
        EditIP[i] = new QLineEdit(this);
        EditIP[i]->setObjectName(QString("EditIP%1").arg(i + 1));
        EditIP[i]->setGeometry(360, 224 + 26 * static_cast<int>(i), 186, 24);
        EditIP[i]->setReadOnly(true);
        EditIP[i]->hide();
    }
    connect(Button3, &QPushButton::clicked, this, &TFormPassword::ShowOwnAddresses);
    connect(Button4, &QPushButton::clicked, this, [this] {
        if (OnRouterHelp) {
            OnRouterHelp();
        }
    });

    // The port text and the host role are set before the textChanged connections exist, so neither
    // PortChanged nor AddressChanged runs for these initial values.
    Edit5->setText(fields_.Port);
    RoleChosen(1);
    connect(roles, &QButtonGroup::idClicked, this, &TFormPassword::RoleChosen);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormPassword::AddressChanged);
    connect(Edit5, &QLineEdit::textChanged, this, &TFormPassword::PortChanged);
    connect(Edit4, &QLineEdit::returnPressed, this, &TFormPassword::Confirm);
    connect(Edit5, &QLineEdit::returnPressed, this, &TFormPassword::Confirm);
}

void TFormPassword::ShowOwnAddresses() {
    // FetchPublicAddress is called directly in the click handler, so the dialog does not respond
    // until it returns. Boxes beyond the returned list are hidden and emptied.
    std::optional<QString> publicAddress;
    if (FetchPublicAddress) {
        publicAddress = FetchPublicAddress();
    }
    const std::vector<TAddressBox> boxes =
        OwnAddressBoxes(QNetworkInterface::allAddresses(), publicAddress, PublicHint);
    for (std::size_t i = 0; i < EditIP.size(); ++i) {
        QLineEdit* box = EditIP[i];
        box->setVisible(i < boxes.size());
        box->setText(i < boxes.size() ? boxes[i].Text : QString());
        box->setToolTip(i < boxes.size() ? boxes[i].Hint : QString());
    }
}

// The host disables and clears the address edit; joining re-enables it and restores the last
// address accepted in fields_.
void TFormPassword::RoleChosen(int role) {
    netRole_ = role;
    const bool joining = role == 2;
    AddressLabel->setEnabled(joining);
    Edit4->setEnabled(joining);
    Edit4->setText(joining ? fields_.Address : QString());
}

// Any character other than a digit or a dot brings back the whole last accepted address. The
// resulting textChanged passes the check. Empty text is never stored, so clearing the field and
// switching roles restores the previous address.
void TFormPassword::AddressChanged(const QString& text) {
    for (const QChar c : text) {
        if (c != '.' && !c.isDigit()) {
            Edit4->setText(fields_.Address);
            return;
        }
    }
    if (netRole_ == 2 && !text.isEmpty()) {
        fields_.Address = text;
    }
    Label4->hide();
}

// An empty port is stored, so clearing the field keeps it empty; the range is checked only in
// Confirm.
void TFormPassword::PortChanged(const QString& text) {
    for (const QChar c : text) {
        if (c < '0' || c > '9') {
            Edit5->setText(fields_.Port);
            return;
        }
    }
    fields_.Port = text;
}

// The dialog stays open with the message shown, and focus moves to the field to correct.
void TFormPassword::Fail(const QString& text, QLineEdit* focus) {
    Label4->setText(text);
    Label4->show();
    focus->setFocus();
}

// The checks stop at the first failure: name, then matching passwords for a new player or
// checkPassword_ for a member, then in LAN mode the joiner's address and the port. A LAN dialog
// whose OnNetConfirm is unset or returns false stays open without a message.
void TFormPassword::Confirm() {
    if (Name().isEmpty()) {
        Fail(widgets::UiWord(67), Edit1);
        return;
    }
    const bool member = slot_ >= 1 && slot_ <= 5;
    if (!member && Edit2->text() != Edit3->text()) {
        Fail(widgets::UiWord(68), Edit2);
        return;
    }
    if (member && checkPassword_ && !checkPassword_(Edit2->text())) {
        Fail(widgets::UiWord(69), Edit2);
        return;
    }
    if (!lan_) {
        accept();
        return;
    }
    if (netRole_ == 2 && !LanAddressWellFormed(Edit4->text())) {
        Fail(widgets::UiWord(77), Edit4);
        return;
    }
    // A port the sockets cannot use (0 or above 65535) is as wrong as none.
    const uint port = Edit5->text().toUInt();
    // Edit5 holds at most five digits, so the largest value is 99999; "70000" fails, and "00080"
    // reads as 80 and passes.
    if (Edit5->text().isEmpty() || port == 0 || port > 65535) {
        Fail(widgets::UiWord(78), Edit5);
        return;
    }
    if (OnNetConfirm && OnNetConfirm()) {
        accept();
    }
}

// The three joined lines start hidden, and "Ok" stays disabled until a player joins. The timer
// calls Tick once a second.
TFormWait::TFormWait(QWidget* parent) : QDialog(parent) {
    setWindowTitle(widgets::UiWord(394));
    setFixedSize(360, 200);
    auto line = [this](int top) {
        auto* label = new QLabel(this);
        label->setGeometry(20, top, 320, 22);
        return label;
    };
    Label1 = line(20);
    Label2 = line(60);
    Label2->setText(widgets::UiWord(397));
    Label3 = line(86);
    Label3->setText(widgets::UiWord(398));
    Label4 = line(112);
    Label4->setText(widgets::UiWord(399));
    for (QLabel* joined : {Label2, Label3, Label4}) {
        joined->hide();
    }
    Button1 = DialogButton("Ok", this);
    Button1->setGeometry(60, 150, 110, 30);
    Button1->setEnabled(false);
    Button2 = DialogButton(widgets::UiWord(75), this);
    Button2->setGeometry(190, 150, 110, 30);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TFormWait::Tick);
    Timer1.start();
}

void TFormWait::SetWaiting(netproto::LanWaiting state) {
    using netproto::LanWaiting;
    // ThirdConnected falls through, so it shows both joined lines and switches the buttons just as
    // SecondConnected does. A shown line is not hidden again here.
    switch (state) {
        case LanWaiting::ExpectingPlayers:
            Label1->setText(widgets::UiWord(395));
            break;
        case LanWaiting::ExpectingGame:
            Label1->setText(widgets::UiWord(396));
            break;
        case LanWaiting::ThirdConnected:
            Label3->show();
            [[fallthrough]];
        case LanWaiting::SecondConnected:
            Label2->show();
            // A host with a joined player can only start, not cancel.
            Button1->setEnabled(true);
            Button2->setEnabled(false);
            break;
    }
}

void TFormWait::Tick() {
    // The text stays until SetWaiting writes the line again, even after the flag is cleared.
    if (noGame_) {
        Label1->setText(widgets::UiWord(400));
    }
}

// Game numbers and scores are always filled. Online mode stops after the start rating, with "-"
// for the position in the cycle and "?" for the current rating.
TCount MakeCount(const engine::TableState& s, double startRating) {
    TCount c;
    c.Count_KonAll = QString::number(s.GameNo);
    c.Count_ScoCur = QString::number(s.SessionScore);
    c.Count_ScoBeg = QString::number(s.StartScore);
    c.Count_ScoAll = QString::number(s.StartScore + s.SessionScore);
    if (s.OnlineMode) {
        c.Count_KonCur = "-";
        c.Count_ReiBeg = RatingText(startRating);
        c.Count_ReiCur = "?";
        return c;
    }
    // The position runs from 1 to CycleLength: a remainder of 0 shows CycleLength, so game 2 x
    // CycleLength shows CycleLength and the next game shows 1.
    const int cycle = s.GameNo % engine::CycleLength;
    c.Count_KonCur = QString::number(cycle == 0 ? engine::CycleLength : cycle);
    c.Count_ReiBeg = RatingText(startRating);
    if (s.AccountState == 3) {
        c.Count_ReiCur = "?";
    } else {
        // These are the games played before the session; GameNo 12 with SessionGameNo 4 gives 8.
        // With no games played, the start rating is shown instead.
        const int before = s.GameNo - s.SessionGameNo;
        c.Count_ReiCur =
            s.GameNo > 0 ? RatingText(records::LocalRating(before, startRating, s.SessionScore, s.GameNo))
                         : RatingText(startRating);
    }
    return c;
}

TFormCount::TFormCount(const QString& playerName, const TCount& count, int accountState, QWidget* parent,
                       CountKind kind)
    : QDialog(parent) {
    setWindowTitle(widgets::UiWord(79) + ":  " + playerName);
    setFixedSize(420, 360);
    auto* heading = new QLabel(widgets::UiWord(80), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    heading->setGeometry(70, 14, 330, 30);
    auto* lamp = new QLabel(this);
    const QImage account = widgets::LoadPicture(":", "Account48");
    // The lamp is drawn at x 24 over the 48 px account picture, with one of three pictures chosen
    // by account state.
    const QImage light = widgets::LoadPicture(":", accountState >= 3   ? "LampG24"
                                                   : accountState == 2 ? "LampY24"
                                                                       : "LampR24");
    if (!account.isNull()) {
        QImage both = account.copy();
        QPainter p(&both);
        if (!light.isNull()) {
            p.drawImage(24, 0, light);
        }
        p.end();
        lamp->setPixmap(QPixmap::fromImage(both));
    }
    lamp->setGeometry(12, 6, 48, 48);
    // The display order differs from TCount's field order, and Values() returns the texts in this
    // order. Rows start at y 64 and are 30 px apart.
    const std::pair<int, QString> rows[] = {
        {84, count.Count_KonAll}, {85, count.Count_KonCur}, {82, count.Count_ScoBeg}, {81, count.Count_ScoCur},
        {83, count.Count_ScoAll}, {87, count.Count_ReiBeg}, {88, count.Count_ReiCur}};
    int y = 64;
    for (const auto& [word, value] : rows) {
        auto* label = new QLabel(widgets::UiWord(word), this);
        label->setGeometry(20, y, 280, 24);
        auto* shown = new QLabel(value, this);
        shown->setGeometry(300, y, 100, 24);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_.append(shown);
        y += 30;
    }
    // The two small animations show the kind of play.
    const auto [leftClub, rightClub] = accountState >= 3 ? std::pair<QString, QString>{"GClubA", "GClubB"}
                                       : kind == CountKind::Lan    ? std::pair<QString, QString>{"GClubG", ""}
                                       : kind == CountKind::Online ? std::pair<QString, QString>{"GClubE", ""}
                                                                   : std::pair<QString, QString>{"GClubC", "GClubF"};
    Animation(leftClub, true, 0, this, QRect(20, 290, 48, 48));
    if (!rightClub.isEmpty()) {
        Animation(rightClub, true, 0, this, QRect(352, 290, 48, 48));
    }
    auto* ok = DialogButton("Ok", this);
    ok->setGeometry(155, 300, 110, 30);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList TFormCount::Values() const {
    QStringList out;
    for (const QLabel* label : values_) {
        out << label->text();
    }
    return out;
}

// Place 1 gets the best view, with a closing line chosen by kind (none for LocalLoggedIn), and
// places 2 to 10 get the good view. Every other place, including 0, gets the bad view, and only
// places above 10 add the place to the result line; for example, place 14 gives result + " ; " +
// word + "14".
EndGameView MakeEndGameView(int place, int score, PlayKind kind) {
    EndGameView v;
    const QString result = widgets::UiWord(58) + QString::number(score);
    if (place == 1) {
        v.Sound = "WFiBest";
        v.Animation = "GEndBest";
        v.StillFrame = 25;
        v.Medal = true;
        v.Lines = {widgets::UiWord(50), widgets::UiWord(51), result};
        switch (kind) {
            case PlayKind::Rating: v.Lines << widgets::UiWord(61); break;
            case PlayKind::Local: v.Lines << widgets::UiWord(65); break;
            case PlayKind::Lan: v.Lines << widgets::UiWord(66); break;
            case PlayKind::LocalLoggedIn: break;
        }
    } else if (place >= 2 && place <= 10) {
        v.Sound = "WFiGood";
        v.Animation = "GEndGood";
        v.StillFrame = 24;
        v.Medal = true;
        v.Lines = {widgets::UiWord(50), widgets::UiWord(53), result, widgets::UiWord(54)};
    } else {
        v.Sound = "WFiBads";
        v.Animation = "GEndBads";
        v.StillFrame = 3;
        v.Lines = {
            widgets::UiWord(55), widgets::UiWord(56),
            place > 10 ? result + " ; " + widgets::UiWord(59) + QString::number(place) : result,
            widgets::UiWord(57)};
    }
    return v;
}

TFormEndGame::TFormEndGame(int place, int score, PlayKind kind, bool animations, QWidget* parent)
    : QDialog(parent), view_(MakeEndGameView(place, score, kind)), place_(place) {
    setWindowTitle(widgets::UiWord(49));
    setFixedSize(500, 480);
    // The medal animations of places 1..10 play once and stay on their last frame.
    Animation(view_.Animation, animations, view_.StillFrame, this, QRect(20, 10, 100, 80), view_.Medal);
    auto* ok = DialogButton("Ok", this);
    ok->setGeometry(195, 425, 110, 30);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormEndGame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 245, 225));
    if (view_.Medal) {
        const QImage medal = widgets::LoadPicture(":", "GMedal");
        // The place number is zero-padded to two digits, so place 7 loads "GPlace07", which is
        // centred on the medal at the top right.
        const QImage number = widgets::LoadPicture(":", QString("GPlace%1").arg(place_, 2, 10, QChar('0')));
        if (!medal.isNull()) {
            p.drawImage(width() - medal.width() - 20, 10, medal);
            if (!number.isNull()) {
                p.drawImage(width() - 20 - medal.width() / 2 - number.width() / 2,
                            10 + medal.height() / 2 - number.height() / 2, number);
            }
        }
    }
    QFont font("Comic Sans MS");
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    static constexpr int Tops[5] = {100, 175, 250, 325, 370};
    // At most five lines are drawn, and the first line gets its own colour.
    for (int i = 0; i < view_.Lines.size() && i < 5; ++i) {
        p.setPen(i == 0 ? QColor(160, 0, 0) : QColor(0, 0, 128));
        p.drawText(QRect(0, Tops[i], width(), 40), Qt::AlignHCenter | Qt::AlignTop, view_.Lines[i]);
    }
}

TFormTopTen::TFormTopTen(const records::TClubFile& club, bool lanClub, bool animations, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(widgets::UiWord(3));
    setFixedSize(460, 700);
    title_ = lanClub ? "WINDOWS. NET GAMES" : "WINDOWS. LOCAL GAMES WITH PC";
    // An undecodable champion line still yields a row, with an empty name and score 0. Names are
    // converted from CP1251 and cut to ClubNameWidth.
    for (int place = 1; place <= records::ChampionPlaces; ++place) {
        const auto champion = records::DecodeChampionLine(club.Champion(place));
        const QString name = champion ? widgets::FromCp1251(champion->Name).left(records::ClubNameWidth) : QString();
        const int score = champion ? champion->Score : 0;
        names_ << name;
        scores_ << score;
        rows_ << QString("%1. %2 %3").arg(place).arg(name).arg(score);
    }
    Animation("GTopTen", animations, 0, this, QRect(130, 520, 200, 100));
    Animation(lanClub ? "GClubG" : "GClubF", animations, 0, this, QRect(100, 638, 48, 48));
    auto* ok = DialogButton("Ok", this);
    ok->setGeometry(175, 645, 110, 30);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormTopTen::keyPressEvent(QKeyEvent* event) {
    // Escape accepts instead of QDialog's usual reject, so the caller sees Accepted either way.
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormTopTen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 245, 225));
    QFont font("Comic Sans MS");
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(128, 0, 0));
    const QFontMetrics fm(font);
    // Each rectangle starts at the baseline minus the ascent, so the heading baselines sit at y 85
    // and 120, in line with the rows drawn below at their baselines.
    p.drawText(QRect(0, 85 - fm.ascent(), width(), fm.height()), Qt::AlignHCenter, title_);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    // Each heading centred over its column: the names from x 95, the scores up to x 380.
    p.drawText(QRect(95, 120 - fm.ascent(), 200, fm.height()), Qt::AlignHCenter, widgets::UiWord(3));
    p.drawText(QRect(300, 120 - fm.ascent(), 80, fm.height()), Qt::AlignHCenter, widgets::UiWord(19));
    // Rows start at baseline 160, spaced one font height plus 12, and the first three get their
    // own colour.
    const int pitch = fm.height() + 12;
    for (int i = 0; i < names_.size(); ++i) {
        const int y = 160 + i * pitch;
        p.setPen(i < 3 ? QColor(255, 0, 0) : QColor(0, 0, 128));
        p.drawText(70, y, QString("%1.").arg(i + 1));
        p.drawText(95, y, names_[i]);
        const QString score = QString::number(scores_[i]);
        // Scores end at x 380, so a score 40 px wide starts at 340.
        p.drawText(380 - fm.horizontalAdvance(score), y, score);
    }
}

}  // namespace shell
