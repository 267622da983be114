/*
 * Account dialog of the online service, its page editor and the remembered-login file. TFAcc1
 * builds five tabs, then fills them from the shared context's account. Every service read runs
 * through OnAccount, which works on a copy of the account inside AwaitService and writes the copy
 * back. The first show defers the slow reads to Load; Refresh then redraws every tab from the
 * account and from the photos and page data kept in members. TFAcc2 edits the fourteen page fields
 * listed in PageFields and uploads a 200 by 250 JPEG.
 */
#include "online/account_window.h"

#include <QDate>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "online/service_wait.h"
#include "paths/paths.h"
#include "widgets/click.h"
#include "widgets/resources.h"
#include "widgets/texts.h"
#include "words/words.h"

namespace online {

namespace sc = servicecodec;
namespace fs = std::filesystem;

namespace {

// Service texts are code page 1251 bytes; these two convert them to and from widget text.
QString Text(const std::string& bytes) { return widgets::FromCp1251(bytes); }
std::string Bytes(const QString& text) { return widgets::ToCp1251(text); }

// Picture names indexed by TextCheck's result, 1 to 3; entry 0 is never chosen.
const char* const Lamps[4] = {"", "LampR24", "LampY24", "LampG24"};

// The page's fields in the order the editor shows them, with their limits.
struct TPageField {
    // The TInfo14 member shown in this row. One table drives PageText, the editor's edits and
    // UpdateClick in the same order.
    std::string TInfo14::*Field;
    // Number passed to widgets::UiWord for the row's label.
    int Word;
    // Maximum length of the editor's line edit for this field.
    int Limit;
};
// The editor names its edits PageField0 to PageField13 by index here, so reordering the rows
// renames them.
const TPageField PageFields[14] = {
    {&TInfo14::Name1, 258, 20},     {&TInfo14::Name2, 259, 20},    {&TInfo14::About, 260, 50},
    {&TInfo14::Telephone, 261, 20}, {&TInfo14::EMailO, 262, 50},   {&TInfo14::WebSite, 263, 50},
    {&TInfo14::Skype, 264, 50},     {&TInfo14::OK, 265, 50},       {&TInfo14::VK, 266, 50},
    {&TInfo14::Telegram, 267, 50},  {&TInfo14::FaceBook, 268, 60}, {&TInfo14::Twitter, 269, 50},
    {&TInfo14::Instagramm, 270, 50}, {&TInfo14::YouTube, 271, 50}};

// Empty fields are skipped, so an all-empty page gives an empty string, not NoConnect.
QString PageText(const TInfo14& info) {
    QString text;
    for (const TPageField& f : PageFields) {
        const std::string& value = info.*(f.Field);
        if (!value.empty()) {
            text += widgets::UiWord(f.Word) + ": " + Text(value) + "\n";
        }
    }
    return text;
}

}  // namespace

// The remembered login lives in the directory paths::ParentDir() returns.
fs::path UserFilePath() { return paths::ParentDir() / "QulUser.qul"; }

bool SaveUserFile(const fs::path& file, const TQulUser& user) {
    const fs::path temp = file.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << sc::UserFileText(user.Nick, user.Pw);
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

// False when the file cannot be opened, does not read as a user file, or the service refuses the
// login. Only the first 4096 bytes are parsed.
bool AutoLogin(TAccount& account, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str().substr(0, 4096);
    const auto login = sc::ReadUserFileText(bytes);
    return login && account.Login(login->Nick, login->Pw);
}

QImage DownloadPhoto(const TServiceAddresses& addresses, const std::string& nick) {
    // The image is null when the answer is not Ok or its body does not load as JPEG; callers test
    // isNull.
    const TServiceAnswer answer = GetFile(PhotoAddress(addresses, nick), 512 * 1024);
    QImage photo;
    if (answer.Ok) {
        photo.loadFromData(reinterpret_cast<const uchar*>(answer.Body.data()), static_cast<int>(answer.Body.size()),
                           "JPG");
    }
    return photo;
}

// UserFile is fixed here; ShowAccount tests whether it exists on each call.
TFAcc1::TFAcc1(TOnlineContext& context, bool ratedStart, QWidget* parent)
    : QDialog(parent), UserFile(UserFilePath()), context_(context), ratedStart_(ratedStart) {
    setObjectName("TFAcc1");
    setWindowTitle(widgets::UiWord(195));
    tabs_ = new QTabWidget(this);
    // Tab order: account, results, top ten, own page (index 0 of photos_ and pageTexts_),
    // president's page (index 1). country_ and sex_ exist only after BuildAccountTab, so the lines
    // that use them must follow it.
    tabs_->addTab(BuildAccountTab(), widgets::UiWord(196));
    tabs_->addTab(BuildResultsTab(), widgets::UiWord(197));
    tabs_->addTab(BuildTopTab(), widgets::UiWord(221));
    tabs_->addTab(BuildPageTab(true), widgets::UiWord(251));
    tabs_->addTab(BuildPageTab(false), widgets::UiWord(253));
    auto* close = new QPushButton("Ok", this);
    close->setObjectName("OkButton");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(640, 520);
    country_->SetCode(context_.Account.User.Country2);
    sex_->setCurrentIndex(context_.Account.User.Sex == 'M' ? 0 : 1);
    // These first calls draw whatever the account holds before any service read; Load redraws the
    // tabs after the dialog is shown.
    ShowAccount();
    ShowResults();
    ShowTop();
    ShowPages();
}

QWidget* TFAcc1::BuildAccountTab() {
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    auto* title = new QLabel(widgets::UiWord(200), tab);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 3);
    const auto edit = [&](const char* name, int limit) {
        auto* e = new QLineEdit(tab);
        e->setObjectName(name);
        e->setMaxLength(limit);
        // textEdited fires only on typing, not on setText, so ShowAccount calls CheckFields itself
        // after filling the edits.
        connect(e, &QLineEdit::textEdited, this, &TFAcc1::CheckFields);
        return e;
    };
    nick_ = edit("NickEdit", 12);
    pw_ = edit("PasswordEdit", 12);
    city_ = edit("CityEdit", 15);
    email_ = edit("EMailEdit", 30);
    // Row order matches the edits and kinds in CheckFields, which index lamps_ and lampStates_ the
    // same way.
    const std::pair<QString, QLineEdit*> rows[4] = {{widgets::UiWord(201), nick_},
                                                    {widgets::UiWord(202), pw_},
                                                    {widgets::UiWord(204), city_},
                                                    {"E-mail", email_}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(rows[i].first + ":", tab), i + 1, 0);
        grid->addWidget(rows[i].second, i + 1, 1);
        lamps_[static_cast<std::size_t>(i)] = new QLabel(tab);
        lamps_[static_cast<std::size_t>(i)]->setObjectName(QString("Lamp%1").arg(i));
        grid->addWidget(lamps_[static_cast<std::size_t>(i)], i + 1, 2);
    }
    country_ = new TCountryPicker(tab);
    grid->addWidget(new QLabel(widgets::UiWord(203) + ":", tab), 5, 0);
    grid->addWidget(country_, 5, 1, 1, 2);
    sex_ = new QComboBox(tab);
    sex_->setObjectName("SexList");
    sex_->addItem(QPixmap::fromImage(SexPicture('M')), widgets::UiWord(174));
    sex_->addItem(QPixmap::fromImage(SexPicture('W')), widgets::UiWord(175));
    grid->addWidget(new QLabel(widgets::UiWord(205) + ":", tab), 6, 0);
    grid->addWidget(sex_, 6, 1);
    dateR_ = new QLabel(tab);
    dateR_->setObjectName("DateR");
    grid->addWidget(new QLabel(widgets::UiWord(206) + ":", tab), 7, 0);
    grid->addWidget(dateR_, 7, 1);
    hidePw_ = new QCheckBox(widgets::UiWord(207), tab);
    hidePw_->setChecked(true);
    playRating_ = new QCheckBox(widgets::UiWord(208), tab);
    playRating_->setObjectName("PlayRating");
    grid->addWidget(hidePw_, 8, 0, 1, 2);
    grid->addWidget(playRating_, 9, 0, 1, 2);
    createButton_ = new QPushButton(widgets::UiWord(222), tab);
    createButton_->setObjectName("CreateButton");
    loginButton_ = new QPushButton(tab);
    loginButton_->setObjectName("LoginButton");
    saveButton_ = new QPushButton(widgets::UiWord(223), tab);
    saveButton_->setObjectName("SaveButton");
    deleteButton_ = new QPushButton(widgets::UiWord(224), tab);
    deleteButton_->setObjectName("DeleteButton");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {createButton_, loginButton_, saveButton_, deleteButton_}) {
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 10, 0, 1, 3);
    clubSize_ = new QLabel(tab);
    clubSize_->setObjectName("ClubSize");
    grid->addWidget(clubSize_, 11, 0, 1, 3);
    grid->setRowStretch(12, 1);

    connect(hidePw_, &QCheckBox::toggled, this, [this](bool hide) {
        pw_->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    // hidePw_ was checked before its toggled connection existed, so the starting echo mode is set
    // directly.
    pw_->setEchoMode(QLineEdit::Password);
    // Writes AccountState 3 for rated play and 2 otherwise, and only while logged in. ShowAccount
    // blocks this signal when it syncs the box from the account.
    connect(playRating_, &QCheckBox::toggled, this, [this](bool on) {
        if (context_.Account.LoggedIn()) {
            context_.Account.AccountState = on ? 3 : 2;
        }
    });
    connect(createButton_, &QPushButton::clicked, this, &TFAcc1::CreateClick);
    connect(loginButton_, &QPushButton::clicked, this, &TFAcc1::LoginClick);
    connect(saveButton_, &QPushButton::clicked, this, &TFAcc1::SaveClick);
    connect(deleteButton_, &QPushButton::clicked, this, &TFAcc1::DeleteClick);
    return tab;
}

QWidget* TFAcc1::BuildResultsTab() {
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    auto* title = new QLabel(widgets::UiWord(214), tab);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    // UiWord numbers of rows 1 to 9. resultValues_ is indexed by row, so element 0 stays unused.
    const int words[9] = {215, 216, 217, 218, 219, 220, 225, 226, 227};
    for (int r = 1; r <= 9; ++r) {
        grid->addWidget(new QLabel(widgets::UiWord(words[r - 1]) + ":", tab), r, 0);
        resultValues_[static_cast<std::size_t>(r)] = new QLabel(tab);
        resultValues_[static_cast<std::size_t>(r)]->setObjectName(QString("Result%1").arg(r));
        grid->addWidget(resultValues_[static_cast<std::size_t>(r)], r, 1);
    }
    buttonRef2_ = new QPushButton(widgets::UiWord(254), tab);
    buttonRef2_->setObjectName("ButtonRef2");
    grid->addWidget(buttonRef2_, 10, 0);
    grid->setRowStretch(11, 1);
    // Needs a login; the rating place is read only when the game record was read.
    connect(buttonRef2_, &QPushButton::clicked, this, [this] {
        if (!context_.Account.LoggedIn()) {
            return;
        }
        OnAccount([](TAccount& a) {
            if (a.ReadGameRecord()) {
                a.ReadRatingPlace();
            }
        });
        ShowResults();
    });
    return tab;
}

QWidget* TFAcc1::BuildTopTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* title = new QLabel(widgets::UiWord(221), tab);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // Ten rows, one per top place. Columns: rank, nick, flag, sex picture, city, rating.
    top_ = new QTableWidget(10, 6, tab);
    top_->setObjectName("TopTable");
    top_->setHorizontalHeaderLabels({QString::fromUtf8("\u2116"), widgets::UiWord(201), "C", widgets::UiWord(205),
                                     widgets::UiWord(204), widgets::UiWord(217)});
    top_->verticalHeader()->hide();
    top_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top_->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    layout->addWidget(top_);
    buttonRef3_ = new QPushButton(widgets::UiWord(254), tab);
    buttonRef3_->setObjectName("ButtonRef3");
    layout->addWidget(buttonRef3_, 0, Qt::AlignLeft);
    connect(buttonRef3_, &QPushButton::clicked, this, [this] {
        OnAccount([](TAccount& a) { a.ReadRatingTop10(); });
        ShowTop();
    });
    return tab;
}

QWidget* TFAcc1::BuildPageTab(bool own) {
    auto* tab = new QWidget(this);
    auto* layout = new QHBoxLayout(tab);
    // 0 for the own page and 1 for the president's; the index into photos_ and pageTexts_.
    const std::size_t i = own ? 0 : 1;
    photos_[i] = new QLabel(tab);
    photos_[i]->setObjectName(own ? "OwnPhoto" : "PresidentPhoto");
    photos_[i]->setFixedSize(200, 250);
    photos_[i]->setFrameShape(QFrame::Box);
    auto* right = new QVBoxLayout;
    if (!own) {
        auto* title = new QLabel(widgets::UiWord(257) + ": " + Text(std::string(PresidentNick)), tab);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        right->addWidget(title);
    }
    pageTexts_[i] = new QLabel(tab);
    pageTexts_[i]->setObjectName(own ? "OwnPage" : "PresidentPage");
    pageTexts_[i]->setWordWrap(true);
    pageTexts_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pageTexts_[i]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    right->addWidget(pageTexts_[i], 1);
    if (own) {
        editPage_ = new QPushButton(widgets::UiWord(275), tab);
        editPage_->setObjectName("EditPage");
        right->addWidget(editPage_, 0, Qt::AlignLeft);
        connect(editPage_, &QPushButton::clicked, this, [this] {
            // The editor runs modally. Afterwards the own page and photo are read again, whether
            // or not anything was saved.
            TFAcc2 editor(context_, this);
            editor.exec();
            OnAccount([this](TAccount& a) {
                if (const auto info = a.ReadInfo(a.User.Nick)) {
                    a.User.Info = *info;
                }
                ownPhoto_ = DownloadPhoto(context_.Addresses, a.User.Nick);
            });
            ShowPages();
        });
    }
    layout->addWidget(photos_[i], 0, Qt::AlignTop);
    layout->addLayout(right, 1);
    return tab;
}

void TFAcc1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        // A zero timer lets the dialog appear before Load's blocking service reads start; loaded_
        // keeps later shows from loading again.
        QTimer::singleShot(0, this, &TFAcc1::Load);
    }
}

void TFAcc1::OnAccount(const std::function<void(TAccount&)>& work) {
    // The work gets a copy, and its result replaces context_.Account as a whole, so a change made
    // to the account between the copy and the assignment is lost. work is captured by reference
    // and must not be kept after OnAccount returns.
    TAccount copy = context_.Account;
    context_.Account = AwaitService([copy, &work]() mutable {
        work(copy);
        return copy;
    });
}

void TFAcc1::Load() {
    loaded_ = true;
    const TServiceAddresses addresses = context_.Addresses;
    // Results are gathered into locals inside the work and copied into members only after it
    // returns, so the work touches no member or widget.
    QImage ownPhoto, presidentPhoto;
    TInfo14 president;
    bool presidentRead = false;
    bool ownRead = false;
    OnAccount([&](TAccount& a) {
        a.ReadRatingTop10();
        if (a.LoggedIn() && a.ReadGameRecord()) {
            a.ReadRatingPlace();
        }
        if (a.ReadClubSize() < 0) {
            // No answer to the first reads: the rest would only wait as long again.
            return;
        }
        if (a.LoggedIn()) {
            ownPhoto = DownloadPhoto(addresses, a.User.Nick);
            if (const auto info = a.ReadInfo(a.User.Nick)) {
                a.User.Info = *info;
                ownRead = true;
            }
        }
        // The president's page and photo are read even when logged out.
        if (const auto info = a.ReadInfo(std::string(PresidentNick))) {
            president = *info;
            presidentRead = true;
        }
        presidentPhoto = DownloadPhoto(addresses, std::string(PresidentNick));
    });
    ownPhoto_ = ownPhoto;
    presidentPhoto_ = presidentPhoto;
    presidentInfo_ = president;
    presidentRead_ = presidentRead;
    ownPageRead_ = ownRead;
    // Set even when the reads stopped early for lack of an answer.
    loadDone_ = true;
    Refresh();
}

void TFAcc1::Refresh() {
    ShowAccount();
    ShowResults();
    ShowTop();
    ShowPages();
}

void TFAcc1::ShowAccount() {
    const TAccount& a = context_.Account;
    const bool in = a.LoggedIn();
    const bool rated = a.RatedSessionOpen;
    for (QLineEdit* e : {nick_, pw_, city_, email_}) {
        // While logged in, or while a rated session is open, the typed identity cannot change.
        // When logged out, the edits keep what was typed.
        e->setReadOnly(in || rated);
    }
    if (in) {
        nick_->setText(Text(a.User.Nick));
        pw_->setText(Text(a.User.Pw));
        city_->setText(Text(a.User.City));
        email_->setText(Text(a.User.EMail));
        country_->SetCode(a.User.Country2);
        sex_->setCurrentIndex(a.User.Sex == 'M' ? 0 : 1);
    }
    country_->SetLocked(in || rated);
    sex_->setEnabled(!in && !rated);
    // A placeholder date stands in when logged out.
    dateR_->setText(Text(in ? a.User.DateR : std::string("00.00.0000")));
    loginButton_->setText(widgets::UiWord(in ? 199 : 198));
    {
        // Blocks toggled so that syncing the box from AccountState does not write AccountState
        // back.
        const QSignalBlocker block(playRating_);
        playRating_->setChecked(a.AccountState == 3);
    }
    // Rated play can be switched only when logged in, the dialog was opened with ratedStart, and
    // no rated session is open.
    playRating_->setEnabled(in && ratedStart_ && !rated);
    std::error_code ec;
    const bool fileThere = fs::exists(UserFile, ec);
    // Save is offered only while no remembered login exists; Delete whenever one does, logged in
    // or not.
    saveButton_->setEnabled(in && !fileThere && !rated);
    deleteButton_->setEnabled(fileThere && !rated);
    // A negative club size means no count was read and shows as NoConnect.
    clubSize_->setText(widgets::UiWord(209) + (a.ClubSize >= 0 ? QString::number(a.ClubSize) : QString(NoConnect)));
    CheckFields();
}

void TFAcc1::CheckFields() {
    QLineEdit* edits[4] = {nick_, pw_, city_, email_};
    const int kinds[4] = {sc::NickText, sc::PasswordText, sc::CityText, sc::EMailText};
    for (std::size_t i = 0; i < 4; ++i) {
        // Example: a Cyrillic city gives 2 and shows entry 2 of Lamps; a Cyrillic nick gives 1.
        lampStates_[i] = sc::TextCheck(Bytes(edits[i]->text()), kinds[i]);
        lamps_[i]->setPixmap(QPixmap::fromImage(widgets::LoadPicture(":", Lamps[lampStates_[i]])));
    }
    const bool in = context_.Account.LoggedIn();
    const bool rated = context_.Account.RatedSessionOpen;
    // Create needs a Latin nick, password and e-mail, and a valid city in either alphabet.
    createButton_->setEnabled(!in && !rated && lampStates_[0] == 3 && lampStates_[1] == 3 && lampStates_[2] >= 2 &&
                              lampStates_[3] == 3);
    // While logged in the button signs out and stays enabled unless a rated session is open;
    // logged out, it needs a valid nick and password.
    loginButton_->setEnabled(!rated && (in || (lampStates_[0] == 3 && lampStates_[1] == 3)));
}

QString TFAcc1::ResultValue(int row) const {
    // Rows outside 1 to 9 give an empty string without touching the array.
    return row >= 1 && row <= 9 ? resultValues_[static_cast<std::size_t>(row)]->text() : QString();
}

void TFAcc1::ShowResults() {
    const TAccount& a = context_.Account;
    // Row 1 always shows the product name, logged in or not.
    resultValues_[1]->setText(QString::fromUtf8(words::ProductName()));
    const bool shown = a.LoggedIn() && a.GameRecordRead;
    // Entries 0 and 1 are placeholders so that values[r] belongs to row r.
    const QString values[10] = {QString(),
                                QString(),
                                Text(a.User.Nick),
                                Text(sc::FormatRating(a.Game.Rating)),
                                QString::number(a.Game.Place),
                                QString::number(a.Game.Kon),
                                QString::number(a.Game.Best),
                                QString::number(a.Game.Sessions),
                                QString::number(a.Game.KonL),
                                QString::number(a.Game.Score)};
    for (int r = 2; r <= 9; ++r) {
        // Rows 2 to 9 show NoConnect until a logged-in account's game record has been read.
        resultValues_[static_cast<std::size_t>(r)]->setText(shown ? values[r] : QString(NoConnect));
    }
}

QString TFAcc1::TopCell(int row, int column) const {
    // row counts from 1, like the rank column; an empty cell gives an empty string.
    const QTableWidgetItem* item = top_->item(row - 1, column);
    return item ? item->text() : QString();
}

void TFAcc1::ShowTop() {
    const TAccount& a = context_.Account;
    // Every item is dropped, and the rows are rebuilt from the account on each call.
    top_->clearContents();
    for (int r = 0; r < 10; ++r) {
        const TQulTop10& t = a.Top[static_cast<std::size_t>(r)];
        // With no top ten read, each row shows NoConnect in the nick column and nothing else.
        if (!a.RatingTopRead) {
            top_->setItem(r, 1, new QTableWidgetItem(NoConnect));
            continue;
        }
        // Places without a nick stay blank.
        if (t.Nick.empty()) {
            continue;
        }
        top_->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1) + "."));
        top_->setItem(r, 1, new QTableWidgetItem(Text(t.Nick)));
        auto* flag = new QTableWidgetItem;
        flag->setData(Qt::DecorationRole, QPixmap::fromImage(FlagPicture(t.Country)));
        top_->setItem(r, 2, flag);
        auto* sex = new QTableWidgetItem;
        sex->setData(Qt::DecorationRole, QPixmap::fromImage(SexPicture(t.Sex)));
        top_->setItem(r, 3, sex);
        top_->setItem(r, 4, new QTableWidgetItem(Text(t.City)));
        auto* rating = new QTableWidgetItem(Text(sc::FormatRating(t.Rating)));
        rating->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        top_->setItem(r, 5, rating);
    }
    top_->resizeColumnsToContents();
}

void TFAcc1::ShowPages() {
    const TAccount& a = context_.Account;
    const bool in = a.LoggedIn();
    // Logged out, the own page is empty; logged in but unread, it shows NoConnect.
    pageTexts_[0]->setText(in ? (ownPageRead_ ? PageText(a.User.Info) : QString(NoConnect)) : QString());
    editPage_->setEnabled(in);
    pageTexts_[1]->setText(presidentRead_ ? PageText(presidentInfo_) : QString(NoConnect));
    photos_[0]->setPixmap(in && !ownPhoto_.isNull() ? QPixmap::fromImage(ownPhoto_) : QPixmap());
    photos_[1]->setPixmap(presidentPhoto_.isNull() ? QPixmap() : QPixmap::fromImage(presidentPhoto_));
}

TQulUser TFAcc1::TypedUser() const {
    // Starts from the account's user, so fields the form does not show keep their values.
    TQulUser u = context_.Account.User;
    u.Nick = Bytes(nick_->text());
    u.Pw = Bytes(pw_->text());
    u.City = Bytes(city_->text());
    u.EMail = Bytes(email_->text());
    u.Country2 = country_->Code();
    u.Country1 = country_->ShortName();
    // Index 0 is the 'M' entry, added first in BuildAccountTab.
    u.Sex = sex_->currentIndex() == 0 ? 'M' : 'W';
    return u;
}

void TFAcc1::CreateClick() {
    const TQulUser typed = TypedUser();
    const std::string today = Bytes(QDate::currentDate().toString("dd.MM.yyyy"));
    int result = 2;
    bool ownRead = false;
    OnAccount([&](TAccount& a) {
        result = a.Create(typed, today);
        // 0 means the account was created; only then is the new page read.
        if (result == 0) {
            if (const auto info = a.ReadInfo(a.User.Nick)) {
                a.User.Info = *info;
                ownRead = true;
            }
        }
    });
    ownPageRead_ = ownRead;
    context_.PlayEffect(result == 0 ? "WToMenK" : "WWrongs");
    if (context_.Notice) {
        // Notice words 210 to 212: result 0 or below gives 210, 1 gives 211, and 2 or above gives
        // 212.
        context_.Notice(widgets::UiWord(210 + std::clamp(result, 0, 2)));
    }
    Refresh();
}

void TFAcc1::LoginClick() {
    // When logged in, the button signs out locally with no service call and forgets the own photo
    // and page.
    if (context_.Account.LoggedIn()) {
        context_.Account.SignOut();
        ownPhoto_ = QImage();
        ownPageRead_ = false;
        Refresh();
        return;
    }
    const std::string nick = Bytes(nick_->text());
    const std::string pw = Bytes(pw_->text());
    bool ok = false;
    bool ownRead = false;
    QImage photo;
    const TServiceAddresses addresses = context_.Addresses;
    OnAccount([&](TAccount& a) {
        ok = a.Login(nick, pw);
        if (!ok) {
            return;
        }
        // Club size, photo and page are read only after a successful login.
        a.ReadClubSize();
        photo = DownloadPhoto(addresses, nick);
        if (const auto info = a.ReadInfo(nick)) {
            a.User.Info = *info;
            ownRead = true;
        }
    });
    // The account returned by the failed attempt has already replaced context_.Account.
    if (!ok) {
        context_.PlayEffect("WWrongs");
        if (context_.Notice) {
            context_.Notice(widgets::UiWord(213));
        }
        return;
    }
    ownPhoto_ = photo;
    ownPageRead_ = ownRead;
    // A login also counts as loaded, so Refresh shows what was just read.
    loadDone_ = true;
    Refresh();
}

void TFAcc1::SaveClick() {
    if (!context_.Account.LoggedIn()) {
        return;
    }
    // The file holds the logged-in nick and password. ShowAccount then disables Save because the
    // file now exists.
    if (!SaveUserFile(UserFile, context_.Account.User) && context_.Notice) {
        context_.Notice(widgets::UiWord(97));
    }
    ShowAccount();
}

void TFAcc1::DeleteClick() {
    std::error_code ec;
    // Errors, a missing file included, are ignored; ShowAccount tests the file's existence again.
    fs::remove(UserFile, ec);
    ShowAccount();
}

TFAcc2::TFAcc2(TOnlineContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFAcc2");
    setWindowTitle(widgets::UiWord(251));
    auto* form = new QFormLayout;
    const TInfo14& info = context_.Account.User.Info;
    // One edit per PageFields row, filled from the account's page and limited to that row's
    // length.
    for (std::size_t i = 0; i < 14; ++i) {
        auto* e = new QLineEdit(Text(info.*(PageFields[i].Field)), this);
        e->setObjectName(QString("PageField%1").arg(i));
        e->setMaxLength(PageFields[i].Limit);
        fields_[i] = e;
        form->addRow(widgets::UiWord(PageFields[i].Word) + ":", e);
        // Any typed change enables Update; a successful save disables it again.
        connect(e, &QLineEdit::textEdited, this, [this] { update_->setEnabled(true); });
    }
    photo_ = new QLabel(this);
    photo_->setObjectName("Photo");
    photo_->setFixedSize(200, 250);
    photo_->setFrameShape(QFrame::Box);
    photo_->setCursor(Qt::PointingHandCursor);
    // The current photo loads in the background. It is shown only if no file has been chosen
    // meanwhile, so a late answer never replaces the user's pick.
    FetchAsync(this, PhotoAddress(context_.Addresses, context_.Account.User.Nick),
               [this](const TServiceAnswer& answer) {
                   QImage current;
                   if (answer.Ok && chosen_.isEmpty() &&
                       current.loadFromData(QByteArray::fromStdString(answer.Body), "JPG")) {
                       photo_->setPixmap(QPixmap::fromImage(current));
                   }
               },
               512 * 1024);
    widgets::OnClick(photo_, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), "JPEG (*.jpg *.jpeg)");
        if (!file.isEmpty()) {
            ChoosePhoto(file);
        }
    });
    update_ = new QPushButton(widgets::UiWord(275), this);
    update_->setObjectName("UpdateInfo");
    update_->setEnabled(false);
    refreshPhoto_ = new QPushButton(widgets::UiWord(276), this);
    refreshPhoto_->setObjectName("RefreshPhoto");
    refreshPhoto_->setEnabled(false);
    auto* close = new QPushButton(widgets::UiWord(277), this);
    connect(update_, &QPushButton::clicked, this, &TFAcc2::UpdateClick);
    connect(refreshPhoto_, &QPushButton::clicked, this, &TFAcc2::RefreshPhotoClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* left = new QVBoxLayout;
    left->addWidget(photo_);
    left->addWidget(refreshPhoto_);
    left->addWidget(new QLabel(widgets::UiWord(274), this));
    left->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(update_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
}

bool TFAcc2::ChoosePhoto(const QString& file) {
    QFile in(file);
    QByteArray bytes;
    // An unreadable file, or one over 512 KiB, leaves bytes empty and is refused below.
    if (in.open(QIODevice::ReadOnly) && in.size() <= 512 * 1024) {
        bytes = in.readAll();
    }
    QImage picture;
    // Needs the two bytes that begin every JPEG, a successful JPEG decode, and exactly 200 by 250
    // pixels, the size of the photo frame.
    const bool jpeg = !bytes.isEmpty() && bytes.startsWith("\xFF\xD8") && picture.loadFromData(bytes, "JPG");
    if (!jpeg || picture.width() != 200 || picture.height() != 250) {
        context_.PlayEffect("WWrongs");
        if (context_.Notice) {
            context_.Notice(widgets::UiWord(272));
        }
        return false;
    }
    // The file's bytes are kept as read, not re-encoded, for RefreshPhotoClick to upload.
    chosen_ = bytes;
    photo_->setPixmap(QPixmap::fromImage(picture));
    refreshPhoto_->setEnabled(true);
    return true;
}

void TFAcc2::UpdateClick() {
    TInfo14 info;
    for (std::size_t i = 0; i < 14; ++i) {
        // All fourteen fields are sent, changed or not.
        info.*(PageFields[i].Field) = Bytes(fields_[i]->text());
    }
    TAccount copy = context_.Account;
    bool saved = false;
    // The same copy-and-replace as OnAccount, with saved passed out by reference. After a
    // successful save the page is read back, so the edits show what the service stored.
    context_.Account = AwaitService([copy, info, &saved]() mutable {
        saved = copy.SaveInfo(info);
        if (saved) {
            if (const auto back = copy.ReadInfo(copy.User.Nick)) {
                copy.User.Info = *back;
            }
        }
        return copy;
    });
    if (!saved) {
        context_.PlayEffect("WWrongs");
        if (context_.Notice) {
            context_.Notice(widgets::UiWord(188));
        }
        return;
    }
    // Reached only after a successful save. On failure, the edits and the enabled Update button
    // were left as typed.
    update_->setEnabled(false);
    const TInfo14& back = context_.Account.User.Info;
    for (std::size_t i = 0; i < 14; ++i) {
        fields_[i]->setText(Text(back.*(PageFields[i].Field)));
    }
}

void TFAcc2::RefreshPhotoClick() {
    if (chosen_.isEmpty()) {
        return;
    }
    const TServiceAddresses a = context_.Addresses;
    const std::string nick = context_.Account.User.Nick;
    const std::string bytes = chosen_.toStdString();
    QImage back;
    // copy serves only the page save; it is not written back to context_.Account.
    TAccount copy = context_.Account;
    // The service keeps an upload aside until the owner's next page save,
    // which needs the login session: that save puts the photo up.
    const bool uploaded = AwaitService([&] {
        // By short-circuit, SaveInfo runs only when the upload succeeded; the photo is downloaded
        // back either way.
        const bool ok = UploadFile(a.PhotoUpload + sc::PercentEncode(nick) + ".jpg", a.PhotoUser, a.PhotoPassword,
                                   bytes)
                            .Ok &&
                        copy.SaveInfo(copy.User.Info);
        back = DownloadPhoto(a, nick);
        return ok;
    });
    if (!uploaded) {
        context_.PlayEffect("WWrongs");
        if (context_.Notice) {
            context_.Notice(widgets::UiWord(273));
        }
        return;
    }
    refreshPhoto_->setEnabled(false);
    // A failed download leaves the chosen picture on screen.
    if (!back.isNull()) {
        photo_->setPixmap(QPixmap::fromImage(back));
    }
}

}  // namespace online
