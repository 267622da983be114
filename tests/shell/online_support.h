// What the tests of the service's windows share: screenshots of a window,
// a script that answers modal windows as they come, a round played through
// the engine for the local seat, typing, and the service address of a test.
#pragma once

#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "shell/main_window.h"

namespace shelltest {

// Saves the window's picture as <name>.png in the tests' screen folder.
void SaveShot(QWidget* widget, const QString& name);

// Answers the modal windows as they come, each by the first handler that
// takes it (returns true); message boxes not taken are answered "Ok"/"Yes".
class ModalScript {
public:
    using Handler = std::function<bool(QWidget*)>;
    explicit ModalScript(std::vector<Handler> handlers);
    QStringList Messages;

private:
    void Tick();
    void Handle(QWidget* modal, const QPointer<QWidget>& guard);
    std::vector<Handler> handlers_;
    QTimer timer_;
    QSet<QWidget*> handling_;
};

// Plays the round on the table to its end, the local seat by the computer policy.
void PlayRoundThroughTheEngine(shell::TForm1& form);

// Types Latin text key by key; other text (which the test library cannot
// type) is put in as a whole edit.
void Type(QLineEdit* edit, const QString& text);

// MORVANE_SERVICE names the test's service while the object lives.
struct ServiceEnv {
    explicit ServiceEnv(int port);
    ~ServiceEnv();
};

void StartOnlineAndWait(shell::TForm1& form);

}  // namespace shelltest
