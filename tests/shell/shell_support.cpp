/*
 * Sets up one offscreen Qt application per process and gives the shell tests a throwaway data
 * folder, watchers that answer modal dialogs, a bounded event-pumping wait and table coordinates
 * to click. Build a DataDir before the main window, because its constructor starts the
 * application, resumes waits, sets MORVANE_DATA_DIR and writes the settings file the window reads.
 * WhenModal and AnswerMessage must be armed before the call that opens a dialog, since that call
 * blocks in the dialog's own event loop, where the polling timer then fires. The point helpers add
 * an element's top-left corner to a position inside that element.
 */
#include "shell_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "media/effects.h"
#include "media/event_wait.h"
#include "shell/dialogs.h"
#include "shell/fonts.h"
#include "widgets/resources.h"

namespace shelltest {

// Returns at once if any QApplication already exists, so only the first call sets the platform,
// fonts, resources and wait function.
void EnsureApp() {
    if (QApplication::instance()) {
        return;
    }
    // One 1920 x 1080 screen, so every window size of the options dialog fits.
    static QTemporaryDir config;
    // The folder is static so the screen file outlives this call and is still there when the
    // application created below reads it.
    const QString file = config.filePath("screens.json");
    QFile json(file);
    if (json.open(QIODevice::WriteOnly)) {
        json.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        json.close();
    }
    // Must be set before the QApplication is constructed, because the platform plugin is chosen
    // then.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toUtf8());
    // argc and argv are static because QApplication keeps references to them for its whole life.
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = {name, nullptr};
    // The application is not stored or deleted here; QApplication::instance() finds it later and
    // it lives until the process ends.
    new QApplication(argc, argv);
    shell::InstallFontSubstitutions();
    widgets::RegisterBuiltinResources(QString(MORVANE_BIN_DIR) + "/morvane-builtin.rcc");
    // Installs a wait function that ignores its argument and returns at once.
    media::SetWaitFunction([](int) {});
}

// Lays out dir/game, copies both club files into it, points MORVANE_DATA_DIR at it and writes
// settings with sound, music, flying cards and GIF animation off and the given window size.
DataDir::DataDir(int windowSize) {
    EnsureApp();
    // A window closed by an earlier test cancelled the waits of this process.
    media::ResumeWaits();
    // The data folder sits one level down, so "the parent folder" of the
    // shared libraries is this test's own.
    QDir(dir.path()).mkpath("game");
    const QString game = dir.filePath("game");
    for (const char* club : {"Morvane.clb", "Morvane.net"}) {
        QFile::copy(QString(MORVANE_CLUB_DIR) + "/" + club, game + "/" + club);
        // Owner read and write is set on each copy so that tests can change it; the champions test
        // later truncates Morvane.net.
        QFile(game + "/" + club).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // The destructor unsets this variable, so if two DataDir objects overlap, the first one
    // destroyed leaves none set.
    qputenv("MORVANE_DATA_DIR", game.toUtf8());
    settings::TSettings s;
    s.SoundOn = false;
    s.MusicOn = false;
    s.FlyCards = false;
    s.FlySpeed = 6;
    s.WindowSize = windowSize;
    s.GifAnimation = false;
    settings::SaveSettings(Path() / "Morvane.ini", s);
}

DataDir::~DataDir() { qunsetenv("MORVANE_DATA_DIR"); }

// Always dir/game, the folder made in the constructor; Parent is dir itself.
std::filesystem::path DataDir::Path() const { return std::filesystem::path(dir.filePath("game").toStdString()); }

std::filesystem::path DataDir::Parent() const { return std::filesystem::path(dir.path().toStdString()); }

// Copies from the build's binary folder into the parent folder; QFile::copy fails and leaves the
// file as it is when a file of that name already exists.
void DataDir::AddLibraries(const QStringList& names) const {
    for (const QString& name : names) {
        QFile::copy(QString(MORVANE_BIN_DIR) + "/" + name, dir.filePath(name));
    }
}

// Load, change, save: the window sees the change only if this runs before it reads the settings.
void DataDir::Configure(const std::function<void(settings::TSettings&)>& change) const {
    settings::TSettings s = settings::LoadSettings(Path() / "Morvane.ini");
    change(s);
    settings::SaveSettings(Path() / "Morvane.ini", s);
}

// Polls every 5 ms for a visible active modal widget. If none ever appears, the timer keeps
// polling for the rest of the process.
void WhenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A modal that is active but not yet shown is skipped, so act never gets a dialog that is
        // still being built.
        if (!modal || !modal->isVisible()) {
            return;
        }
        // The timer stops before act runs because act may spin an event loop, and a running timer
        // would then pass the same dialog to act again.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// button is a QMessageBox::StandardButton value. A box without that button is closed, a modal that
// is not a message box is closed without reading text, and text may be null.
void AnswerMessage(QString* text, int button) {
    WhenModal([text, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        if (text) {
            *text = box->text();
        }
        QAbstractButton* which = box->button(static_cast<QMessageBox::StandardButton>(button));
        if (which) {
            which->click();
        } else {
            box->close();
        }
    });
}

// done is checked before each round, so an already-true condition returns true at once; each round
// processes events for up to 5 ms, and false comes only after more than timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The first wait ends when the window is exposed on the offscreen screen, the second when the form
// reports startup done or stopped; both results are ignored, so a test must check the form state
// itself.
void Start(shell::TForm1& form) {
    form.show();
    WaitUntil([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 2000);
    WaitUntil([&] { return form.StartupDone || form.Stopped; }, 5000);
}

void NewPlayerSession(shell::TForm1& form, const QString& name, const QString& password) {
    // The watcher is armed between the two clicks: the first click dismisses the title screen and
    // the New Player click then opens the modal password dialog and blocks until it closes.
    QTest::mouseClick(form.TitleScreen(), Qt::LeftButton, {}, form.TitleScreen()->rect().center());
    WhenModal([name, password](QWidget* modal) {
        auto* dialog = qobject_cast<shell::TFormPassword*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // The name is set directly, while both password fields get real key events, as a player's
        // typing would.
        dialog->Edit1->setText(name);
        QTest::keyClicks(dialog->Edit2, password);
        QTest::keyClicks(dialog->Edit3, password);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(form.MenuButtons().NewPlayerButton(), Qt::LeftButton, {},
                      form.MenuButtons().NewPlayerButton()->rect().center());
}

// The x positions come from the painter for seat 3's current hand count. The point is 2 pixels
// right of the slot's left edge and half a card height down, shifted by the hand element's corner;
// slot is not bounds-checked.
QPoint HandCardPoint(shell::TForm1& form, int slot) {
    const auto& s = form.Game().State();
    const auto xs = form.View()->Painter().HandX(s, 3, s.HandCount[3]);
    const QRect hand = form.View()->ElementRect(table::Element::Hand3);
    return hand.topLeft() + QPoint(xs[static_cast<std::size_t>(slot)] + 2, form.View()->Layout().CardHeight / 2);
}

namespace {
// Halves round down: Left 10 and Width 5 give x 12.
QPoint Centre(const table::Rect& r) { return QPoint(r.Left + r.Width / 2, r.Top + r.Height / 2); }
}  // namespace

// The top-card rectangle depends on the current stock count, so call it after the table state the
// test means to click.
QPoint StockPoint(shell::TForm1& form) {
    const auto& s = form.Game().State();
    return form.View()->ElementRect(table::Element::Koloda).topLeft() +
           Centre(table::StockTopRect(form.View()->Layout(), s.StockCount));
}

QPoint PilePoint(shell::TForm1& form) {
    const auto& s = form.Game().State();
    return form.View()->ElementRect(table::Element::Koloda).topLeft() +
           Centre(table::PileTopRect(form.View()->Layout(), s.PileCount));
}

void ClickView(shell::TForm1& form, QPoint at, Qt::MouseButton button) {
    QTest::mouseClick(form.View(), button, {}, at);
}

// Returns an empty string when the file cannot be opened, the same as for an empty file; each byte
// becomes one Latin-1 character.
QString ReadFileText(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll());
}

}  // namespace shelltest
