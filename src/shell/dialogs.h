// The player dialog ("Welcome!") with its network fields, the waiting
// dialog of a LAN session ("Please, wait..."), the local champions
// ("Top Ten"), the round and session information ("General score") and the
// end-of-cycle dialog.
#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/table_state.h"
#include "net/lan_link.h"
#include "records/club_file.h"
#include "widgets/button.h"

namespace shell {

// Four groups of one to three characters between exactly three dots; the
// range of a group is not checked.
bool LanAddressWellFormed(const QString& address);

// One of the six boxes that "To receive the IP-addresses" fills.
struct TAddressBox {
    QString Text;
    QString Hint;
};
inline constexpr int AddressBoxCount = 6;
// The boxes for this machine: its IPv4 interface addresses in the system's
// order (the loopback and repeats left out, at most four, so that the next
// two always fit), then the address the internet sees (empty when the
// service gave none; `publicHint` names the service), then the loopback with
// the hint "Loop".
std::vector<TAddressBox> OwnAddressBoxes(const QList<QHostAddress>& interfaceAddresses,
                                         const std::optional<QString>& publicAddress, const QString& publicHint);
// The service's answer to "/get_ip.php" when it is one plain IPv4 or IPv6
// address; nullopt for anything else.
std::optional<QString> PublicAddressFromAnswer(const std::string& answer);

// A name typed in network mode fills the 6-character name of the messages.
inline constexpr int NetNameWidth = 6;

// What the network fields start from and what they last accepted.
struct TLanFields {
    QString Address;   // LanAddress
    QString Port;      // LanPort
    int SessionLength = 0;
};

// The player dialog. For a club member (slot 1..5) the name is fixed and
// the password is checked by `checkPassword`; a new player (slot 6) types a
// name and the password twice. With `lan` it is the dialog of a LAN
// session: after its checks `OnNetConfirm` runs the waiting and answers
// whether a session began; only then does the dialog close.
class TFormPassword : public QDialog {
    Q_OBJECT
public:
    TFormPassword(int playerSlot, const QString& memberName, const QString& suggestedName,
                  std::function<bool(const QString& typed)> checkPassword, QWidget* parent = nullptr,
                  const TLanFields* lan = nullptr);

    QString Name() const { return Edit1->text().trimmed(); }
    QString Password() const { return Edit2->text(); }
    QString Message() const { return Label4->isHidden() ? QString() : Label4->text(); }
    bool NetworkMode() const { return lan_; }
    // 1 the host, 2 a joining program.
    int NetRole() const { return netRole_; }
    const TLanFields& Lan() const { return fields_; }

    std::function<bool()> OnNetConfirm;
    // "To receive the IP-addresses": the address the internet sees, asked of
    // the game service (nullopt when it cannot say), and the service's name
    // for the box's hint. Unset, the box stays empty.
    std::function<std::optional<QString>()> FetchPublicAddress;
    QString PublicHint;
    // "?": the page on playing over a router.
    std::function<void()> OnRouterHelp;

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* AddressLabel = nullptr;
    QRadioButton* ServerItem = nullptr;
    QRadioButton* ClientItem = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    widgets::TQulCardsButton* Button1 = nullptr;
    widgets::TQulCardsButton* Button2 = nullptr;
    widgets::TQulCardsButton* Button3 = nullptr;   // "To receive the IP-addresses"
    widgets::TQulCardsButton* Button4 = nullptr;   // "?": router help
    std::array<QLineEdit*, AddressBoxCount> EditIP{};

    // Button3: the own addresses into the boxes.
    void ShowOwnAddresses();

private:
    void BuildNetworkFields();
    void RoleChosen(int role);
    void AddressChanged(const QString& text);
    void PortChanged(const QString& text);
    void Confirm();
    void Fail(const QString& text, QLineEdit* focus);

    int slot_;
    std::function<bool(const QString&)> checkPassword_;
    bool lan_ = false;
    int netRole_ = 1;
    TLanFields fields_;
};

// The waiting dialog of a LAN session. The window feeds it the session's
// waiting states; "Ok" accepts (the host starts), "Cancel" rejects.
class TFormWait : public QDialog {
    Q_OBJECT
public:
    explicit TFormWait(QWidget* parent = nullptr);

    void SetWaiting(netproto::LanWaiting state);
    // NoGameFlag: the state line reads "There are no accessible games" at
    // the next tick.
    void SetNoGame(bool on) { noGame_ = on; }
    bool NoGame() const { return noGame_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    widgets::TQulCardsButton* Button1 = nullptr;
    widgets::TQulCardsButton* Button2 = nullptr;
    QTimer Timer1;

private:
    void Tick();

    bool noGame_ = false;
};

// The information dialog's seven values as text.
struct TCount {
    QString Count_KonAll;
    QString Count_KonCur;
    QString Count_ScoBeg;
    QString Count_ScoCur;
    QString Count_ScoAll;
    QString Count_ReiBeg;
    QString Count_ReiCur;
};
// `startRating` is the player's rating when the session began.
TCount MakeCount(const engine::TableState& state, double startRating);

class TFormCount : public QDialog {
    Q_OBJECT
public:
    // Where the session is played, for the two small animations.
    enum class CountKind { Local, Lan, Online };
    TFormCount(const QString& playerName, const TCount& count, int accountState, QWidget* parent = nullptr,
               CountKind kind = CountKind::Local);
    // The seven value labels, top to bottom.
    QStringList Values() const;

private:
    QList<QLabel*> values_;
};

enum class PlayKind { Local, LocalLoggedIn, Lan, Rating };

struct EndGameView {
    QString Sound;
    QString Animation;
    int StillFrame = 3;
    bool Medal = false;
    QStringList Lines;   // at y 100, 175, 250, 325, 370 of the picture
};
EndGameView MakeEndGameView(int championPlace, int championScore, PlayKind kind);

class TFormEndGame : public QDialog {
    Q_OBJECT
public:
    TFormEndGame(int championPlace, int championScore, PlayKind kind, bool animations,
                 QWidget* parent = nullptr);
    const EndGameView& View() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EndGameView view_;
    int place_;
};

// The ten champions of a club file.
class TFormTopTen : public QDialog {
    Q_OBJECT
public:
    TFormTopTen(const records::TClubFile& club, bool lanClub, bool animations, QWidget* parent = nullptr);
    const QStringList& Rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString title_;
    QStringList rows_;
    QList<int> scores_;
    QStringList names_;
    // Below a tall main window the list is drawn closer, so that the
    // dialog is never taller than the small window.
    bool compact_ = false;
};

}  // namespace shell
