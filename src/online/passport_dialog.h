// "My Passport": the name under which a player without an account enters the
// world records. It edits the passport of the settings (nick, city, country,
// sex) and closes only on a passport the service will take.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "online/online_widgets.h"
#include "settings/settings.h"

namespace online {

class TFormServerInfo : public QDialog {
    Q_OBJECT
public:
    TFormServerInfo(settings::TSettings& settings, QWidget* parent = nullptr);

    QLineEdit* NickEdit() const { return nick_; }
    QLineEdit* CityEdit() const { return city_; }
    TCountryPicker* Country() const { return country_; }
    QComboBox* SexList() const { return sex_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

private:
    void Filter(QLineEdit* edit);
    void Check();
    settings::TSettings& settings_;
    QLineEdit* nick_;
    QLineEdit* city_;
    TCountryPicker* country_;
    QComboBox* sex_;
    QPushButton* ok_;
};

}  // namespace online
