#pragma once
// The real executable as a child process the test talks to: its standard input is a pipe the test writes
// script lines into, its standard output is read a line at a time, its standard error goes to a file, and
// it can be sent a signal. Every wait has a generous limit, past which the child is killed and the test
// fails, so a game that hangs fails its test instead of stalling the suite.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace game::testing_support {

class GameProcess {
public:
    /// How long any one wait may take before the child is taken for hung.
    static constexpr std::chrono::seconds kPatience{60};

    /// Starts `SPADEWORK_BINARY_DIR/src/app/spadework` with the arguments; standard error goes to
    /// `stderrPath`.
    GameProcess(const std::vector<std::string>& arguments, const std::string& stderrPath)
        : _stderrPath(stderrPath) {
        // A child that has ended must not take the test down when a line is written to it.
        std::signal(SIGPIPE, SIG_IGN);
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program = std::string(SPADEWORK_BINARY_DIR) + "/src/app/spadework";
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        // The child starts with the signals' default handling, whatever the test runner set.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        sigaddset(&defaults, SIGPIPE);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawn(&_pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << program;
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(input[0]);
        close(output[1]);
        _input = input[1];
        _output = output[0];
    }

    ~GameProcess() {
        if (_pid > 0 && !_status) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        CloseInput();
        if (_output >= 0) {
            close(_output);
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Writes script text to the child's standard input.
    void Send(const std::string& text) {
        if (_input >= 0) {
            EXPECT_EQ(write(_input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        }
    }
    void CloseInput() {
        if (_input >= 0) {
            close(_input);
            _input = -1;
        }
    }

    /// The next line of standard output, or nothing when the output ended or the wait ran out.
    std::optional<std::string> ReadLine() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            if (size_t end = _buffered.find('\n'); end != std::string::npos) {
                std::string line = _buffered.substr(0, end);
                _buffered.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd wait{_output, POLLIN, 0};
            if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                ADD_FAILURE() << "no output line within " << kPatience.count() << " s";
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t got = read(_output, chunk, sizeof(chunk));
            if (got <= 0) {
                return std::nullopt;
            }
            _buffered.append(chunk, static_cast<size_t>(got));
        }
    }

    /// Waits until the child's standard error holds `part` (the log's terminal copy); false when the wait
    /// ran out or the child ended first.
    bool WaitForLog(const std::string& part) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            const bool ended = Ended();
            if (Log().find(part) != std::string::npos) {
                return true;
            }
            if (ended) {
                ADD_FAILURE() << "the game ended before its log said '" << part << "'";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the log never said '" << part << "'";
        return false;
    }

    void Signal(int signal) {
        if (_pid > 0 && !_status) {
            kill(_pid, signal);
        }
    }

    /// Waits for the child to end: its exit code, 128 + the signal when a signal ended it, or -1 when it
    /// did not end in time (it is killed then).
    int Wait() {
        if (_pid <= 0) {
            return -1;
        }
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!Ended()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the game did not end within " << kPatience.count() << " s";
                kill(_pid, SIGKILL);
                waitpid(_pid, nullptr, 0);
                _status = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(*_status)) {
            return WEXITSTATUS(*_status);
        }
        return WIFSIGNALED(*_status) ? 128 + WTERMSIG(*_status) : -1;
    }

    /// What the child wrote on standard error so far.
    std::string Log() const {
        std::ifstream file(_stderrPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    bool Ended() {
        if (!_status && _pid > 0) {
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _status = status;
            }
        }
        return _status.has_value();
    }

    std::string _stderrPath;
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    std::string _buffered;
    std::optional<int> _status;
};

}  // namespace game::testing_support
