// The player dialog ("Welcome!") outside network mode, the local champions
// ("Top Ten"), the round and session information ("General score") and the
// end-of-cycle dialog.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <functional>

#include "engine/table_state.h"
#include "records/club_file.h"
#include "widgets/button.h"

namespace shell {

// The player dialog. For a club member (slot 1..5) the name is fixed and
// the password is checked by `checkPassword`; a new player (slot 6) types a
// name and the password twice.
class TFormPassword : public QDialog {
    Q_OBJECT
public:
    TFormPassword(int playerSlot, const QString& memberName, const QString& suggestedName,
                  std::function<bool(const QString& typed)> checkPassword, QWidget* parent = nullptr);

    QString Name() const { return Edit1->text().trimmed(); }
    QString Password() const { return Edit2->text(); }
    QString Message() const { return Label4->isHidden() ? QString() : Label4->text(); }

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label4 = nullptr;
    widgets::TQulCardsButton* Button1 = nullptr;
    widgets::TQulCardsButton* Button2 = nullptr;

private:
    void Confirm();
    void Fail(const QString& text, QLineEdit* focus);

    int slot_;
    std::function<bool(const QString&)> checkPassword_;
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
    TFormCount(const QString& playerName, const TCount& count, int accountState, QWidget* parent = nullptr);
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
};

}  // namespace shell
