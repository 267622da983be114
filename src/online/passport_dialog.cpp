/*
 * Builds the passport form from the settings and strips the characters the service refuses as they
 * are typed. Ok stays enabled only while nick and city both pass the passport check. The fields
 * hold Qt strings, but every test runs on their code page 1251 bytes. accept repeats the checks
 * before it writes all four values back to the settings.
 */
#include "online/passport_dialog.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "online/account_rules.h"
#include "widgets/texts.h"

namespace online {

namespace sc = servicecodec;

TFormServerInfo::TFormServerInfo(settings::TSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName("TFormServerInfo");
    setWindowTitle(widgets::UiWord(163));
    auto* form = new QFormLayout;
    nick_ = new QLineEdit(widgets::FromCp1251(settings.TopNick), this);
    nick_->setObjectName("NickEdit");
    // The limits 12 and 15 match the lengths cut in Check and accept.
    nick_->setMaxLength(12);
    city_ = new QLineEdit(widgets::FromCp1251(settings.TopCity), this);
    city_->setObjectName("CityEdit");
    city_->setMaxLength(15);
    country_ = new TCountryPicker(this);
    country_->SetCode(settings.TopCountry);
    sex_ = new QComboBox(this);
    sex_->setObjectName("SexList");
    sex_->addItem(QPixmap::fromImage(SexPicture('M')), widgets::UiWord(174));
    sex_->addItem(QPixmap::fromImage(SexPicture('W')), widgets::UiWord(175));
    sex_->setCurrentIndex(settings.TopSex == "W" ? 1 : 0);
    form->addRow(widgets::UiWord(164) + ":", nick_);
    form->addRow(widgets::UiWord(166) + ":", city_);
    form->addRow(widgets::UiWord(165) + ":", country_);
    form->addRow(widgets::UiWord(167) + ":", sex_);
    ok_ = new QPushButton("Ok", this);
    ok_->setObjectName("OkButton");
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // textEdited fires only for the user's typing, so the setText in Filter does not re-enter this
    // handler.
    for (QLineEdit* edit : {nick_, city_}) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            Filter(edit);
            Check();
        });
    }
    Check();
}

void TFormServerInfo::Filter(QLineEdit* edit) {
    const std::string bytes = widgets::ToCp1251(edit->text());
    std::string kept;
    for (const char c : bytes) {
        if (sc::PassportCharAllowed(static_cast<unsigned char>(c))) {
            kept += c;
        }
    }
    if (kept != bytes) {
        // Code page 1251 has one byte per character, so the cursor moves back by the number of
        // removed bytes: one refused byte typed at position 3 leaves the cursor at 2.
        const int cursor = edit->cursorPosition() - static_cast<int>(bytes.size() - kept.size());
        edit->setText(widgets::FromCp1251(kept));
        edit->setCursorPosition(std::max(0, cursor));
    }
}

void TFormServerInfo::Check() {
    const std::string nick = widgets::ToCp1251(nick_->text());
    const std::string city = widgets::ToCp1251(city_->text());
    // A check result of 2 or more counts as passing.
    const bool nickOk = sc::PassportCheck(nick, sc::NickText) >= 2;
    const bool cityOk = sc::PassportCheck(city, sc::CityText) >= 2;
    ok_->setEnabled(nickOk && cityOk);
    // While both pass, the nick is already copied into the settings, before Ok is pressed.
    if (nickOk && cityOk) {
        settings_.TopNick = nick.substr(0, 12);
    }
}

void TFormServerInfo::accept() {
    const std::string nick = widgets::ToCp1251(nick_->text());
    const std::string city = widgets::ToCp1251(city_->text());
    // A failing field takes the focus and the dialog stays open.
    if (sc::PassportCheck(nick, sc::NickText) < 2) {
        nick_->setFocus();
        return;
    }
    if (sc::PassportCheck(city, sc::CityText) < 2) {
        city_->setFocus();
        return;
    }
    settings_.TopNick = nick.substr(0, 12);
    settings_.TopCity = city.substr(0, 15);
    settings_.TopCountry = country_->Code();
    settings_.TopSex.assign(1, sex_->currentIndex() == 1 ? 'W' : 'M');
    QDialog::accept();
}

}  // namespace online
