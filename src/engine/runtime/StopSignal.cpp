#include "engine/runtime/StopSignal.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace engine {

namespace {

// The one process-wide state a signal handler needs: written by the handler, read by the frame.
volatile std::sig_atomic_t g_received = 0;
volatile std::sig_atomic_t g_emptyInput = -1;  // an open /dev/null, when the input is to end
pthread_t g_mainThread;

void OnStopSignal(int signal) {
    // A worker thread (audio, HTTP) may take the signal; the main thread must see it too, so that a read
    // it is blocked in returns.
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        pthread_kill(g_mainThread, signal);
        return;
    }
    g_received = signal;
    if (g_emptyInput >= 0) {
        dup2(g_emptyInput, STDIN_FILENO);
    }
}

}  // namespace

void StopSignal::Install(bool endInput) {
    g_mainThread = pthread_self();
    if (endInput && g_emptyInput < 0) {
        g_emptyInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // without SA_RESTART
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal::Received() {
    return g_received;
}

void StopSignal::Clear() {
    g_received = 0;
}

const char* StopSignal::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a stop signal";
    }
}

}  // namespace engine
