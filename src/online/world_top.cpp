/*
 * Shows the world top lists and sends a score to them. TFormServerRead builds mode buttons in the
 * skinned window, or list buttons otherwise. Each click stores the choice in the shared context
 * and calls Redraw, which reads every figure on a worker thread through AwaitService and replaces
 * data_. TWorldTopCanvas paints only from data_ and the context, both held by reference, so it
 * reads whatever the last Redraw left. TFormServerWrite posts the passport's nick, city, country
 * and sex with the score and shows the place that comes back.
 */
#include "online/world_top.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "online/passport_dialog.h"
#include "online/service_requests.h"
#include "online/service_wait.h"
#include "widgets/click.h"
#include "widgets/resources.h"
#include "widgets/texts.h"

namespace online {

namespace sc = servicecodec;

namespace {

// Indexed by mode 1..7; slot 0 is only a filler. The constructor splits each title at its first
// dot for the button, so "ACCOUNT. RATING. ALL GAMES" becomes "ACCOUNT" over "RATING. ALL GAMES".
const char* const ModeTitles[8] = {"",
                                   "ACCOUNT. RATING. ALL GAMES",
                                   "ACCOUNT. SCORE. GAMES IN CYCLE",
                                   "WINDOWS. SCORE. GAMES IN CYCLE",
                                   "ANDROID. SCORE. GAMES IN CYCLE",
                                   "WINDOWS. ONLINE TOURNAMENT",
                                   "WINDOWS. LOCAL GAMES WITH PC",
                                   "WINDOWS. NET GAMES"};

QString Text(const std::string& bytes) { return widgets::FromCp1251(bytes); }

}  // namespace

// Maps the order buttons 0, 1, 2 to the letters for score, rating and games. Any other value falls
// back to score.
char TourTopLetter(int order) {
    switch (order) {
        case 1: return 'r';
        case 2: return 'k';
        default: return 's';
    }
}

// The two maps reach the same game ids: list 2 and mode 4 both add 100, list 3 and mode 2 both add
// 300. This matches the list that paintEvent derives from the mode.
long long GidOfList(int list) {
    switch (list) {
        case 2: return sc::GameId + 100;
        case 3: return sc::GameId + 300;
        default: return sc::GameId;
    }
}

long long GidOfMode(int mode) {
    switch (mode) {
        case 2: return sc::GameId + 300;
        case 4: return sc::GameId + 100;
        default: return sc::GameId;
    }
}

// Only paints and requests nothing. The references to the dialog's data and to the context must
// outlive it. Champions is filled by Redraw for modes 6 and 7 only.
class TWorldTopCanvas : public QWidget {
public:
    TWorldTopCanvas(const TWorldTopData& data, const TOnlineContext& context, bool skinned, QWidget* parent)
        : QWidget(parent), data_(data), context_(context), skinned_(skinned) {
        setObjectName("WorldTopCanvas");
        setFixedSize(560, 420);
    }
    QVector<TChampionRow> Champions;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), skinned_ ? QColor(20, 20, 40) : QColor(255, 255, 240));
        p.setPen(skinned_ ? QColor(200, 175, 50) : Qt::black);
        QFont font = p.font();
        font.setPixelSize(13);
        p.setFont(font);
        // The design places columns from x 72 on a 600-wide window; the
        // buttons stand to the left, so the canvas starts 60 further in.
        const int dx = -60;
        int list = context_.WorldTopList;
        // The unskinned window always uses mode 0, so only the list branches below apply to it.
        int mode = skinned_ ? context_.WorldTopMode : 0;
        if (skinned_) {
            QFont bold = font;
            bold.setBold(true);
            p.setFont(bold);
            // Clamping keeps the index inside the table, so mode 0 or an out-of-range mode shows
            // the first title.
            p.drawText(QRect(0, 8, width(), 24), Qt::AlignCenter, ModeTitles[std::clamp(mode, 1, 7)]);
            p.setFont(font);
            // The mode picks the list layout: mode 2 uses list 3 and mode 4 uses list 2, so the
            // flag and city columns follow the same rule as the unskinned lists.
            list = mode == 2 ? 3 : mode == 4 ? 2 : 1;
        }
        if (mode == 6 || mode == 7) {
            int i = 0;
            for (const TChampionRow& c : Champions) {
                // Rows are numbered from 1, and row i sits at y = 50 + 20 * i, so the first row is
                // at 70 and the tenth at 250. Only the first ten champions are drawn.
                const int y = 50 + 20 * ++i;
                p.drawText(72 + dx, y, QString::number(i) + ".");
                p.drawText(160 + dx, y, c.Name);
                p.drawText(QRect(330 + dx, y - 14, 200, 18), Qt::AlignRight, QString::number(c.Score));
                if (i == 10) {
                    break;
                }
            }
            return;
        }
        // A failed list read also skips the rows, but the place, count and own-record parts below
        // still run.
        if (!data_.ListRead) {
            p.drawText(160 + dx, 70, NoConnect);
        } else if (data_.Rating) {
            for (int i = 1; i <= 10; ++i) {
                const TQulTop10& t = data_.Top[static_cast<std::size_t>(i - 1)];
                // An empty nick marks an unused slot of the rating top ten. The place number is
                // the slot index, not a value read from the record.
                if (t.Nick.empty()) {
                    continue;
                }
                const int y = 50 + 20 * i;
                p.drawText(72 + dx, y, QString::number(i) + ".");
                p.drawImage(100 + dx, y - 11, FlagPicture(t.Country));
                p.drawImage(130 + dx, y - 12, SexPicture(t.Sex));
                p.drawText(160 + dx, y, Text(t.Nick));
                p.drawText(310 + dx, y, Text(t.City));
                p.drawText(QRect(330 + dx, y - 14, 200, 18), Qt::AlignRight, Text(sc::FormatRating(t.Rating)));
            }
        } else {
            for (int i = 1; i <= 10; ++i) {
                const TQulRecord& r = data_.List[static_cast<std::size_t>(i - 1)];
                // "#" marks an empty record. Here the place number comes from the record itself.
                if (r.Nick == "#") {
                    continue;
                }
                const int y = 50 + 20 * i;
                p.drawText(72 + dx, y, QString::number(r.Place) + ".");
                // List 1 shows a flag and the city; the other lists drop the flag and write the
                // country after the city instead.
                if (list == 1) {
                    p.drawImage(100 + dx, y - 11, FlagPicture(r.Country));
                }
                // The sex picture comes from the first byte of R07, or 'M' when R07 is empty.
                p.drawImage(130 + dx, y - 12, SexPicture(r.R07.empty() ? 'M' : r.R07[0]));
                p.drawText(160 + dx, y, Text(r.Nick));
                p.drawText(310 + dx, y, list == 1 ? Text(r.City) : Text(r.City) + ", " + Text(r.Country));
                p.drawText(QRect(330 + dx, y - 14, 200, 18), Qt::AlignRight, QString::number(r.Score));
            }
        }
        // The tournament mode shows the account's place in place of the record count and the own
        // records.
        if (mode == 5) {
            PaintTourPlace(p, dx);
            return;
        }
        if (data_.Rating) {
            return;
        }
        if (data_.Count) {
            p.drawText(72 + dx, 280, widgets::UiWord(162) + ": " + QString::number(*data_.Count));
        }
        if (!data_.OwnRead) {
            p.drawText(160 + dx, 320, NoConnect);
            return;
        }
        // At most five own records are drawn, at y 320 to 400. The loop goes on past the fifth but
        // draws nothing more, and "#" entries take no row.
        int shown = 0;
        for (const TQulRecord& r : data_.Own) {
            if (r.Nick == "#" || shown == 5) {
                continue;
            }
            const int y = 300 + 20 * ++shown;
            p.drawText(72 + dx, y, QString::number(r.Place) + ".");
            p.drawText(160 + dx, y, Text(r.Nick));
            p.drawText(QRect(330 + dx, y - 14, 200, 18), Qt::AlignRight, QString::number(r.Score));
        }
    }

private:
    // The account's place: the medal for 1..10, else "Your place" and the number.
    void PaintTourPlace(QPainter& p, int dx) {
        // Nothing is drawn when no place was read or when the place is below 1.
        if (!data_.TourPlace || *data_.TourPlace < 1) {
            return;
        }
        const long long place = *data_.TourPlace;
        if (place <= 10) {
            p.drawImage(160 + dx, 280, widgets::LoadPicture(":", "GMedal"));
            // The picture name is the place in two digits, so place 7 loads "GPlace07".
            p.drawImage(190 + dx, 310, widgets::LoadPicture(":", QString("GPlace%1").arg(place, 2, 10, QChar('0'))));
            return;
        }
        p.drawText(160 + dx, 300, widgets::UiWord(161) + ":");
        QFont large = p.font();
        large.setPixelSize(32);
        large.setBold(true);
        p.save();
        p.setFont(large);
        p.drawText(160 + dx, 340, QString::number(place));
        p.restore();
    }

    const TWorldTopData& data_;
    const TOnlineContext& context_;
    bool skinned_;
};

TFormServerRead::TFormServerRead(TOnlineContext& context, bool skinned, QWidget* parent)
    : QDialog(parent), context_(context), skinned_(skinned) {
    setObjectName("TFormServerRead");
    setWindowTitle("World Top Ten");
    auto* buttons = new QVBoxLayout;
    if (skinned_) {
        // Each mode button stores its mode in the context and calls Redraw, which blocks the
        // caller until the service answers.
        for (int mode = 1; mode <= 7; ++mode) {
            auto* b = new QPushButton(QString(ModeTitles[mode]).section('.', 0, 0) + "\n" +
                                          QString(ModeTitles[mode]).section('.', 1).trimmed(),
                                      this);
            b->setObjectName(QString("ModeButton%1").arg(mode));
            modeButtons_[static_cast<std::size_t>(mode - 1)] = b;
            buttons->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, mode] {
                context_.PlayEffect("WOpenFo");
                context_.WorldTopMode = mode;
                Redraw();
            });
        }
    } else {
        for (int list = 1; list <= 3; ++list) {
            auto* b = new QPushButton(QString::number(list), this);
            b->setObjectName(QString("ListButton%1").arg(list));
            b->setFixedSize(40, 40);
            listButtons_[static_cast<std::size_t>(list - 1)] = b;
            buttons->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, list] {
                context_.PlayEffect("WOpenFo");
                context_.WorldTopList = list;
                Redraw();
            });
        }
    }
    if (skinned_) {
        // Mode 5 orders the tournament top ten by score, rating or games.
        for (int order = 0; order < 3; ++order) {
            auto* b = new QPushButton(widgets::GameWord(649 + order), this);
            b->setObjectName(QString("OrderButton%1").arg(order));
            b->setCheckable(true);
            orderButtons_[static_cast<std::size_t>(order)] = b;
            buttons->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, order] {
                context_.PlayEffect("WOpenFo");
                context_.TourTopMode = order;
                Redraw();
            });
        }
    }
    buttons->addStretch(1);
    canvas_ = new TWorldTopCanvas(data_, context_, skinned_, this);
    auto* top = new QHBoxLayout;
    top->addLayout(buttons);
    top->addWidget(canvas_);
    auto* bottom = new QHBoxLayout;
    auto* button2 = new QPushButton(widgets::UiWord(163), this);
    button2->setObjectName("Button2");
    image3_ = new QLabel(this);
    image3_->setObjectName("Image3");
    image3_->setPixmap(QPixmap::fromImage(widgets::LoadPicture(":", "Earth48").scaled(24, 24)));
    image3_->setToolTip(widgets::UiWord(254));
    image3_->setCursor(Qt::PointingHandCursor);
    image3_->hide();
    auto* button1 = new QPushButton("Ok", this);
    button1->setObjectName("Button1");
    bottom->addWidget(button2);
    bottom->addWidget(image3_);
    bottom->addStretch(1);
    bottom->addWidget(button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    connect(button1, &QPushButton::clicked, this, &QDialog::accept);
    // The passport window can change the nick and city that the lists look up, so the lists are
    // read again when it closes.
    connect(button2, &QPushButton::clicked, this, [this] {
        TFormServerInfo passport(context_.Settings, this);
        passport.exec();
        Redraw();
    });
    // The lists are read again at most once in ten seconds by the picture.
    timer1_.setInterval(10000);
    timer1_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, image3_, &QLabel::show);
    timer1_.start();
    // Clicking the picture rereads the lists and hides the picture again until the next ten
    // seconds have passed.
    widgets::OnClick(image3_, [this] {
        image3_->hide();
        Redraw();
        timer1_.start();
    });
    Redraw();
}

TFormServerRead::~TFormServerRead() = default;

void TFormServerRead::Redraw() {
    const int mode = skinned_ ? context_.WorldTopMode : 0;
    const int list = context_.WorldTopList;
    // The order is clamped to 0..2 before it picks a letter and a button, so a stored value
    // outside that range acts as the nearest end.
    const int order = std::clamp(context_.TourTopMode, 0, 2);
    for (int k = 0; k < 3; ++k) {
        // The null check covers the unskinned window, which never creates these buttons.
        if (QPushButton* b = orderButtons_[static_cast<std::size_t>(k)]) {
            b->setVisible(mode == 5);
            b->setChecked(k == order);
        }
    }
    const bool loggedIn = context_.Account.LoggedIn();
    // Everything the worker needs is copied here on the GUI thread. The lambda captures these
    // copies by value and never touches the context from the worker thread.
    const std::string accountNick = context_.Account.User.Nick;
    if (mode == 6 || mode == 7) {
        // Without a champions provider the canvas gets an empty list. The argument is true for
        // mode 7 and false for mode 6.
        canvas_->Champions = Champions ? Champions(mode == 7) : QVector<TChampionRow>{};
        canvas_->update();
        return;
    }
    const std::string address = context_.Addresses.WorldRecords;
    const std::string account = context_.Addresses.Account;
    const std::string tour = context_.Addresses.Tour;
    // Lists 1 and 2 look for the passport's results, list 3 for the account's.
    const bool accountList = skinned_ ? mode == 2 : list == 3;
    const std::string nick = accountList ? context_.Account.User.Nick : context_.Settings.TopNick;
    const std::string city = accountList ? context_.Account.User.City : context_.Settings.TopCity;
    const long long gid = skinned_ ? GidOfMode(mode) : GidOfList(list);
    // data_ is replaced as a whole only after the worker returns, so the canvas never paints a
    // half-filled result.
    data_ = AwaitService([=] {
        TWorldTopData d;
        if (mode == 1) {
            d.Rating = true;
            const TServiceAnswer answer = Post(account, sc::ReadRatingTop10Request());
            d.ListRead = answer.Ok;
            // On a failed post the parser gets an empty body, so the top ten comes back in
            // whatever form the codec gives for no data.
            d.Top = sc::ReadTop10Answer(answer.Ok ? answer.Body : std::string());
            return d;
        }
        // Up to three posts in order: the top ten, then the account's own tournament record, then
        // its place for the chosen value. Each later post runs only when the one before succeeded,
        // and a place is asked only for a logged-in account.
        if (mode == 5) {
            const char letter = TourTopLetter(order);
            const TServiceAnswer answer = Post(tour, sc::ReadTourTop10Request(letter));
            d.ListRead = answer.Ok;
            if (!answer.Ok) {
                return d;
            }
            d.List = sc::ReadTourTop10Answer(answer.Body);
            if (!loggedIn) {
                return d;
            }
            // The account's own value in the order shown, then its place.
            const TServiceAnswer own = Post(tour, sc::ReadTourRatingRequest(accountNick));
            // A score may be negative: whether a record came is asked apart.
            const auto record = own.Ok ? sc::ReadRecord(own.Body, '$', ' ') : std::nullopt;
            // Fewer than four fields means no usable record, so no place is asked for.
            if (!record || record->size() < 4) {
                return d;
            }
            sc::TQulClient client;
            sc::ReadTourRatingAnswer(own.Body, client);
            // The value matches the letter: score for order 0, rating for order 1, games for order
            // 2.
            const long long value = order == 0 ? client.Score : order == 1 ? client.Rating : client.Kon;
            const TServiceAnswer place = Post(tour, sc::ReadTourPlaceRequest(letter, value));
            if (place.Ok) {
                d.TourPlace = sc::ReadLastNumber(place.Body);
            }
            return d;
        }
        if (const auto records = ReadWorldRecords(address, gid)) {
            d.ListRead = true;
            d.List = *records;
        }
        if (!d.ListRead) {
            // A service that did not answer the first read will not answer
            // the next two either; the window shows "No Connect" at once.
            return d;
        }
        d.Count = ReadRecordCount(address, gid);
        if (const auto own = ReadOwnRecords(address, gid, nick, city)) {
            d.OwnRead = true;
            d.Own = *own;
        }
        return d;
    });
    canvas_->update();
}

TFormServerWrite::TFormServerWrite(TOnlineContext& context, long long score, QWidget* parent)
    : QDialog(parent), SendScore(score), context_(context) {
    setObjectName("TFormServerWrite");
    setWindowTitle("World Top Ten");
    setFixedSize(420, 230);
    button1_ = new QPushButton(widgets::UiWord(158), this);
    button1_->setObjectName("Button1");
    button2_ = new QPushButton(widgets::UiWord(163), this);
    button2_->setObjectName("Button2");
    button3_ = new QPushButton(widgets::UiWord(159), this);
    button3_->setObjectName("Button3");
    button1_->setGeometry(20, 180, 120, 32);
    button2_->setGeometry(150, 180, 120, 32);
    button3_->setGeometry(280, 180, 120, 32);
    // A Cyrillic passport nick is taken as it stands.
    button1_->setEnabled(sc::PassportCheck(context_.Settings.TopNick, sc::NickText) >= 2 &&
                         sc::PassportCheck(context_.Settings.TopCity, sc::CityText) > 1);
    connect(button1_, &QPushButton::clicked, this, &TFormServerWrite::Send);
    connect(button2_, &QPushButton::clicked, this, &TFormServerWrite::OpenPassport);
    connect(button3_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormServerWrite::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The passport opens by itself only on the first show, and only for the "Incognito" nick. The
    // zero timer lets the dialog appear before the modal passport window opens over it.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (context_.Settings.TopNick == "Incognito") {
            QTimer::singleShot(0, this, &TFormServerWrite::OpenPassport);
        }
    }
}

void TFormServerWrite::OpenPassport() {
    TFormServerInfo passport(context_.Settings, this);
    passport.exec();
    // After the passport window the nick check must give exactly 3, and a score already sent keeps
    // the button disabled.
    button1_->setEnabled(!sent_ && sc::PassportCheck(context_.Settings.TopNick, sc::NickText) == 3 &&
                         sc::PassportCheck(context_.Settings.TopCity, sc::CityText) > 1);
    update();
}

void TFormServerWrite::Send() {
    const settings::TSettings& s = context_.Settings;
    const std::string address = context_.Addresses.WorldRecords;
    const long long score = SendScore;
    // The passport fields and the score are copied into the worker. A negative place is taken as a
    // failed write.
    const long long place = AwaitService([=] {
        return WriteWorldRecord(address, sc::GameId, s.TopNick, s.TopCity, s.TopCountry, score, s.TopSex);
    });
    if (place < 0) {
        context_.PlayEffect("WWrongs");
        if (context_.Notice) {
            context_.Notice(widgets::UiWord(156));
        }
        return;
    }
    // The stored place makes paintEvent add the place line, which it draws only when the place is
    // not -1.
    SendPlace = place;
    sent_ = true;
    button1_->setEnabled(false);
    context_.PlayEffect("WToMenK");
    update();
}

void TFormServerWrite::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    QFont font = p.font();
    font.setPixelSize(15);
    p.setFont(font);
    const settings::TSettings& s = context_.Settings;
    p.drawText(20, 35, widgets::UiWord(164) + ": " + widgets::FromCp1251(s.TopNick));
    // Only a sex of exactly "W" gives the W picture; any other value shows 'M'.
    p.drawImage(300, 22, SexPicture(s.TopSex == "W" ? 'W' : 'M'));
    p.drawText(20, 65, widgets::FromCp1251(s.TopCity));
    p.drawImage(300, 54, FlagPicture(s.TopCountry));
    p.drawText(20, 105, widgets::UiWord(160) + ": " + QString::number(SendScore));
    if (SendPlace != -1) {
        p.drawText(20, 140, widgets::UiWord(161) + ": " + QString::number(SendPlace));
    }
}

}  // namespace online
