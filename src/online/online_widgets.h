// What the service's windows share: the flags of the country codes, the sex
// icons, the continent and country lists, and the context a window gets
// (the account, the addresses, the passport in the settings, the sounds).
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>

#include "online/service_account.h"
#include "settings/settings.h"

namespace online {

struct TOnlineContext {
    TAccount& Account;
    TServiceAddresses& Addresses;
    settings::TSettings& Settings;
    std::function<void(const char* effect)> PlayEffect = [](const char*) {};
    std::function<void(const QString& text)> Notice{};
    std::function<bool(const QString& text)> Ask{};
    // The list of the plain viewer (1..3) and the mode of the skinned one (1..7).
    int WorldTopList = 1;
    int WorldTopMode = 3;
    // The order of the tournament top ten: 0 score, 1 rating, 2 games.
    int TourTopMode = 0;
};

// What every list read shows where its rows would be when it failed.
inline const char* const NoConnect = "No Connect";

// The 16 x 11 flag of a country code ("1-007"); the "Unknown" flag of the
// continent, or a null image, for codes that are not countries.
QImage FlagPicture(const std::string& countryCode);
// "FaceMan16" for "M", else "FaceWoman16".
QImage SexPicture(char sex);

// The continent list over the country list, both drawn with flags, on a
// country code.
class TCountryPicker : public QWidget {
    Q_OBJECT
public:
    explicit TCountryPicker(QWidget* parent = nullptr);
    void SetCode(const std::string& code);
    std::string Code() const;
    // The short name sent to the service ("Bosnia_Herz.").
    std::string ShortName() const;
    QComboBox* Continents() const { return continents_; }
    QComboBox* Countries() const { return countries_; }
    void SetLocked(bool locked);

signals:
    void Changed();

private:
    void FillCountries(int continent);
    QComboBox* continents_;
    QComboBox* countries_;
    bool filling_ = false;
};


}  // namespace online
