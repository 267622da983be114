// The main window under test: an offscreen application with the program's
// own pictures, a data folder of its own with the shipped club files, and
// helpers to answer modal dialogs and to wait for the game.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "settings/settings.h"
#include "shell/main_window.h"

namespace shelltest {

void EnsureApp();

// A data folder with the shipped club files and a settings file for fast,
// silent play; MORVANE_DATA_DIR points at it while the object lives.
struct DataDir {
    explicit DataDir(int windowSize = 1);
    ~DataDir();
    std::filesystem::path Path() const;
    // The parent of the data folder, where the shared libraries live.
    std::filesystem::path Parent() const;
    // Copies built libraries ("QulCGraph1.dll", ...) into the parent folder.
    void AddLibraries(const QStringList& names) const;
    // Changes the settings file before the window reads it.
    void Configure(const std::function<void(settings::TSettings&)>& change) const;
    QTemporaryDir dir;
};

// Runs `act` on the next modal dialog that opens (polled every few ms).
void WhenModal(std::function<void(QWidget*)> act);
// The text of a message box and a click on its button `which` (Yes, No, Ok).
void AnswerMessage(QString* text, int button);
// Processes events until `done` or the time is up; answers `done()`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Shows the window and waits for the first paint's steps.
void Start(shell::TForm1& form);
// Clicks the title away and answers the "Welcome!" dialog for a new player.
void NewPlayerSession(shell::TForm1& form, const QString& name, const QString& password);

// Position of hand card `slot` of seat 3 in the table view.
QPoint HandCardPoint(shell::TForm1& form, int slot);
QPoint StockPoint(shell::TForm1& form);
QPoint PilePoint(shell::TForm1& form);
void ClickView(shell::TForm1& form, QPoint at, Qt::MouseButton button = Qt::LeftButton);

QString ReadFileText(const std::filesystem::path& path);

}  // namespace shelltest
