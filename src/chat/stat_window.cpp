/*
 * Shows the server's statistics in a ten-row table and sends one like, which the settings
 * remember. The constructor builds the table and starts Load, which reads the statistics on a
 * worker and hands the answer to Fill. StatValues turns that answer into the ten texts. Like may
 * first ask for a nick, then reports it and marks the like as given.
 */
#include "chat/stat_window.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QVBoxLayout>

#include "online/account_rules.h"
#include "online/service_wait.h"
#include "widgets/texts.h"

namespace chat {

namespace sc = servicecodec;

namespace {

QString RowLabel(int row) {
    switch (row) {
        case 1: return widgets::UiWord(183);
        case 2: return widgets::UiWord(184);
        case 3: return widgets::UiWord(185);
        case 4: return widgets::UiWord(186);
        // Rows 5 to 10 use game words 615 to 620; for example, row 7 gives 617.
        default: return widgets::GameWord(615 + row - 5);
    }
}

}  // namespace

QStringList StatValues(const std::optional<online::TQulStat>& stat) {
    QStringList values;
    for (int i = 0; i < 10; ++i) {
        values << QString();
    }
    // Without an answer only the first row says there is no connection; the other nine stay empty.
    if (!stat) {
        values[0] = online::NoConnect;
        return values;
    }
    values[0] = QString::number(stat->Stat1);
    values[1] = QString::number(stat->Stat2);
    values[2] = QString::number(stat->Stat3);
    values[3] = widgets::FromCp1251(stat->Stat4);
    // StatX entries 1 to 6 fill rows 5 to 10 (values 4 to 9); entry 0 is not shown.
    for (int i = 1; i <= 6; ++i) {
        values[3 + i] = QString::number(stat->StatX[static_cast<std::size_t>(i)]);
    }
    return values;
}

TFStat::TFStat(online::TOnlineContext& context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName("TFStat");
    setWindowTitle(widgets::UiWord(182));
    auto* note = new QLabel(widgets::GameWord(614), this);
    note->setObjectName("Note");
    sg_ = new QTableWidget(10, 2, this);
    sg_->setObjectName("SG");
    sg_->horizontalHeader()->hide();
    sg_->verticalHeader()->hide();
    sg_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg_->setSelectionMode(QAbstractItemView::NoSelection);
    sg_->setFocusPolicy(Qt::NoFocus);
    for (int row = 1; row <= 10; ++row) {
        sg_->setItem(row - 1, 0, new QTableWidgetItem(RowLabel(row) + " :"));
        sg_->setItem(row - 1, 1, new QTableWidgetItem(QString()));
    }
    sg_->setColumnWidth(0, 300);
    sg_->setColumnWidth(1, 150);
    // Two fixed columns of 300 and 150 pixels and ten rows, plus the frame on each side, so the
    // whole table fits without scroll bars.
    sg_->setFixedSize(300 + 150 + 2 * sg_->frameWidth(), 10 * sg_->rowHeight(0) + 2 * sg_->frameWidth());
    sg_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sg_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    button2_ = new QPushButton(widgets::UiWord(187), this);
    button2_->setObjectName("Button2");
    button2_->setAutoDefault(false);
    // The like button waits for the first answer; Fill enables it unless a like was already given.
    button2_->setEnabled(false);
    button1_ = new QPushButton(widgets::UiWord(159), this);
    button1_->setObjectName("Button1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button2_);
    buttons->addStretch(1);
    buttons->addWidget(button1_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(sg_);
    layout->addLayout(buttons);
    connect(button1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(button2_, &QPushButton::clicked, this, &TFStat::Like);
    Load();
}

QString TFStat::Value(int row) const { return sg_->item(row - 1, 1)->text(); }

void TFStat::Load() {
    loaded_ = false;
    const std::string address = context_.Addresses.Stats;
    online::RunAsync<std::optional<online::TQulStat>>(
        this, [address] { return online::ReadStats(address); },
        [this](std::optional<online::TQulStat> stat) {
            stat_ = stat;
            loaded_ = true;
            Fill();
        });
}

void TFStat::Fill() {
    const QStringList values = StatValues(stat_);
    for (int row = 1; row <= 10; ++row) {
        sg_->item(row - 1, 1)->setText(values[row - 1]);
    }
    // The button is enabled even when the read failed, so a like can be sent without statistics.
    button2_->setEnabled(!context_.Settings.StatsLikeGiven);
}

std::optional<QString> TFStat::AskNickBox() {
    bool ok = false;
    const QString nick = QInputDialog::getText(this, widgets::UiWord(164), widgets::UiWord(164), QLineEdit::Normal,
                                               QString(), &ok);
    // Only a cancelled box gives no value; an empty text confirmed with OK is returned as it is.
    if (!ok) {
        return std::nullopt;
    }
    return nick;
}

void TFStat::Like() {
    settings::TSettings& s = context_.Settings;
    if (s.StatsLikeGiven) {
        return;
    }
    if (s.TopNick == "Incognito") {
        // Asks again until the nick does not check as 1; cancelling ends the like with nothing
        // sent. The accepted nick is cut to 12 bytes of its Cp1251 form and stored in the settings
        // before the report.
        for (;;) {
            const std::optional<QString> typed = AskNick ? AskNick() : AskNickBox();
            if (!typed) {
                return;
            }
            std::string nick = widgets::ToCp1251(*typed);
            if (sc::PassportCheck(nick, sc::NickText) == 1) {
                continue;
            }
            if (nick.size() > 12) {
                nick.resize(12);
            }
            s.TopNick = nick;
            break;
        }
    }
    const std::string address = context_.Addresses.Stats;
    const std::string nick = s.TopNick;
    const bool liked = online::AwaitService([address, nick] { return online::ReportLike(address, nick); });
    // A failed report changes nothing more and leaves the button on for another try; a nick typed
    // above stays in the settings.
    if (!liked) {
        return;
    }
    button2_->setEnabled(false);
    // With statistics, Stat3 rises by one and Stat4 takes the nick without reading again; without
    // them only row 4 gets the nick.
    if (stat_) {
        stat_->Stat3 += 1;
        stat_->Stat4 = nick;
        Fill();
    } else {
        sg_->item(3, 1)->setText(widgets::FromCp1251(nick));
    }
    s.StatsLikeGiven = true;
    // Fill above ran while StatsLikeGiven was still false and enabled the button again, so it is
    // turned off once more after the flag is set.
    button2_->setEnabled(false);
    if (SaveSettings) {
        SaveSettings();
    }
}

}  // namespace chat
