// The statistics window "Statistics" (TFStat): the service's counters of the
// game in ten rows, and "I like this game!" once per installation.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <optional>

#include "online/online_widgets.h"
#include "online/service_stats.h"

namespace chat {

// The ten rows' values of a read, "No Connect" in the first when it failed.
QStringList StatValues(const std::optional<online::TQulStat>& stat);

class TFStat : public QDialog {
    Q_OBJECT
public:
    TFStat(online::TOnlineContext& context, QWidget* parent = nullptr);

    // Asks for a nick while the passport's is still "Incognito"; an empty
    // answer is a cancel. The input box unless set.
    std::function<std::optional<QString>()> AskNick;
    // Writes the settings after a like went through.
    std::function<void()> SaveSettings;

    // Reads the counters (off the GUI thread) and fills the rows when they come.
    void Load();
    bool Loaded() const { return loaded_; }
    void Like();

    QTableWidget* SG() const { return sg_; }
    QString Value(int row) const;
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }
    const std::optional<online::TQulStat>& Stat() const { return stat_; }

private:
    void Fill();
    std::optional<QString> AskNickBox();
    online::TOnlineContext& context_;
    QTableWidget* sg_;
    QPushButton* button1_;
    QPushButton* button2_;
    std::optional<online::TQulStat> stat_;
    bool loaded_ = false;
};

}  // namespace chat
