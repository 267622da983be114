// The account window TFAcc1 (my account, my results, the rating top ten,
// about me, the president) and the personal page editor TFAcc2. The windows
// read and change the account through TAccount; every request runs off the
// GUI thread on a copy of the account that comes back when it is done, so
// the window paints a consistent account meanwhile.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <array>
#include <filesystem>
#include <functional>

#include "online/online_widgets.h"

namespace online {

// "QulUser.qul" in the parent folder of the data folder.
std::filesystem::path UserFilePath();
bool SaveUserFile(const std::filesystem::path& file, const TQulUser& user);
// The automatic login of the start-up: false when there is no usable user
// file or the service refuses; nothing is shown either way.
bool AutoLogin(TAccount& account, const std::filesystem::path& file);

// The photo of a nick, or a null image.
QImage DownloadPhoto(const TServiceAddresses& addresses, const std::string& nick);

class TFAcc1 : public QDialog {
    Q_OBJECT
public:
    // `ratedStart`: opened to start a rated session; only then can "Play
    // global rating" be switched.
    TFAcc1(TOnlineContext& context, bool ratedStart, QWidget* parent = nullptr);

    // The reads of the opening: the top ten, the record and its place, the
    // club size, the own and the president's page and photo.
    void Load();
    void Refresh();
    // The reads of the opening are through.
    bool Loaded() const { return loadDone_; }

    QTabWidget* Tabs() const { return tabs_; }
    QLineEdit* NickEdit() const { return nick_; }
    QLineEdit* PasswordEdit() const { return pw_; }
    QLineEdit* CityEdit() const { return city_; }
    QLineEdit* EMailEdit() const { return email_; }
    TCountryPicker* Country() const { return country_; }
    QComboBox* SexList() const { return sex_; }
    QCheckBox* HidePassword() const { return hidePw_; }
    QCheckBox* PlayRating() const { return playRating_; }
    QPushButton* CreateButton() const { return createButton_; }
    QPushButton* LoginButton() const { return loginButton_; }
    QPushButton* SaveButton() const { return saveButton_; }
    QPushButton* DeleteButton() const { return deleteButton_; }
    QPushButton* ButtonRef2() const { return buttonRef2_; }
    QPushButton* ButtonRef3() const { return buttonRef3_; }
    // Row r (1..9) of "My results": label and value.
    QString ResultValue(int row) const;
    // Cell of the top ten: row 1..10, column 0..5.
    QString TopCell(int row, int column) const;
    QLabel* Lamp(int field) const { return lamps_[static_cast<std::size_t>(field)]; }
    int LampState(int field) const { return lampStates_[static_cast<std::size_t>(field)]; }
    std::filesystem::path UserFile;

    void CreateClick();
    void LoginClick();
    void SaveClick();
    void DeleteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildAccountTab();
    QWidget* BuildResultsTab();
    QWidget* BuildTopTab();
    QWidget* BuildPageTab(bool own);
    void ShowAccount();
    void ShowResults();
    void ShowTop();
    void ShowPages();
    void CheckFields();
    TQulUser TypedUser() const;
    // Runs `work` on a copy of the account off the GUI thread and keeps the
    // copy afterwards.
    void OnAccount(const std::function<void(TAccount&)>& work);

    TOnlineContext& context_;
    bool ratedStart_;
    bool loaded_ = false;
    bool loadDone_ = false;
    QTabWidget* tabs_ = nullptr;
    QLineEdit *nick_ = nullptr, *pw_ = nullptr, *city_ = nullptr, *email_ = nullptr;
    TCountryPicker* country_ = nullptr;
    QComboBox* sex_ = nullptr;
    QLabel* dateR_ = nullptr;
    QLabel* clubSize_ = nullptr;
    QCheckBox* hidePw_ = nullptr;
    QCheckBox* playRating_ = nullptr;
    QPushButton *createButton_ = nullptr, *loginButton_ = nullptr, *saveButton_ = nullptr,
                *deleteButton_ = nullptr, *buttonRef2_ = nullptr, *buttonRef3_ = nullptr;
    std::array<QLabel*, 4> lamps_{};
    std::array<int, 4> lampStates_{};
    std::array<QLabel*, 10> resultValues_{};
    QTableWidget* top_ = nullptr;
    std::array<QLabel*, 2> pageTexts_{};
    std::array<QLabel*, 2> photos_{};
    QPushButton* editPage_ = nullptr;
    TInfo14 presidentInfo_;
    bool presidentRead_ = false;
    bool ownPageRead_ = false;
    QImage ownPhoto_, presidentPhoto_;
};

class TFAcc2 : public QDialog {
    Q_OBJECT
public:
    TFAcc2(TOnlineContext& context, QWidget* parent = nullptr);

    QLineEdit* Field(int i) const { return fields_[static_cast<std::size_t>(i)]; }
    QPushButton* UpdateButton() const { return update_; }
    QPushButton* PhotoButton() const { return refreshPhoto_; }
    // A chosen picture: true when it is a JPEG of 200 x 250 pixels.
    bool ChoosePhoto(const QString& file);
    void UpdateClick();
    void RefreshPhotoClick();

private:
    TOnlineContext& context_;
    std::array<QLineEdit*, 14> fields_{};
    QPushButton* update_ = nullptr;
    QPushButton* refreshPhoto_ = nullptr;
    QLabel* photo_ = nullptr;
    QByteArray chosen_;
};

}  // namespace online
