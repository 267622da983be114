// The game's waits: a card in flight, a waiting sound, the pauses at a
// networked round's end, the click burst. Each holds the move that started
// it for its time, which is what paces the game, but the event loop runs
// meanwhile: windows paint and can be closed, timers fire, sockets are read.
//
// While a wait runs, what the user does to the windows that were already on
// the screen when it began (the game window, a dialog that asked for the
// burst) is dropped, so no click or key starts a move inside the move that
// waits. A window that opens during the wait, such as the question asked when
// the game window is closed, takes its input as usual. Code that runs from a
// timer during a wait (the main timer's turn machine) asks WaitRunning()
// and stays out.
#pragma once

#include <QElapsedTimer>

namespace media {

// A stretch of work that waits, from its start to its end; nested stretches
// count as the outer one. The input of the windows on the screen at the
// start of the outermost stretch is dropped until it ends.
class TWaiting {
public:
    TWaiting();
    ~TWaiting();
    TWaiting(const TWaiting&) = delete;
    TWaiting& operator=(const TWaiting&) = delete;

    // Runs the event loop for `ms` milliseconds, never less. False, and at
    // once, when the waits have been cancelled.
    bool For(int ms);
    // Handles the events that have come in, without waiting, when none have
    // been handled for a few milliseconds. Work that takes long without
    // pausing (a fast flight) calls it between its steps. False when the
    // waits have been cancelled.
    bool KeepAlive();
};

// One wait of `ms` milliseconds, as TWaiting::For.
bool WaitOnEvents(int ms);

// Whether a wait runs now (somewhere down the stack).
bool WaitRunning();

// Ends the running waits and every later one at once: the program is
// closing. The interrupted work goes on to its end without pauses, so a move
// in progress still completes. Leaving the application's event loop cancels
// as well.
void CancelWaits();
bool WaitsCancelled();
// Lets waits take their time again (a new game window in the same process).
void ResumeWaits();

}  // namespace media
