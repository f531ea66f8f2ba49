#pragma once
// SIGINT and SIGTERM ask the game to quit as closing its window does. The handler only notes the signal in
// an async-signal-safe flag; the engine's frame reads it and quits in order (the game saves), so every front
// end (window, offscreen, headless demo, script, autoplay) stops the same way, also inside a long `frames`.

namespace engine {

/// The stop signals' handlers and the signal they received.
class StopSignal {
public:
    /// Installs the handlers for SIGINT and SIGTERM, from the main thread (again is harmless); a signal that
    /// a worker thread takes is passed on to the main thread. They do not restart interrupted system calls,
    /// so a script read waiting on standard input returns. With `endInput` the handler also puts an empty
    /// input in place of standard input, so a read about to start sees the end at once.
    static void Install(bool endInput = false);
    /// The stop signal received (SIGINT or SIGTERM), or 0 when none came.
    static int Received();
    /// Forgets a received signal (tests, and a front end that handled it).
    static void Clear();
    /// The signal's name for the log ("SIGTERM").
    static const char* Name(int signal);
    /// The process exit code for a run a stop signal ended: 128 + the signal, as shells report it.
    static int ExitCode(int signal) { return 128 + signal; }
};

}  // namespace engine
