// A private PulseAudio daemon with one null sink, for tests whose sound
// paths must really run on a machine without a sound card. The daemon
// listens on a socket in its own temporary folder, PULSE_SERVER points
// there for the rest of the process, and the daemon stops with the object.
// Start it before the QApplication: Qt asks for the sound devices once.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace harness {

class TPulseServer {
public:
    TPulseServer() {
        char folder[] = "/tmp/morvane-pulse-XXXXXX";
        if (!::mkdtemp(folder)) {
            return;
        }
        dir_ = folder;
        socket_ = dir_ + "/native";
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test that crashes or is killed takes its sound server with it.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
            ::setenv("HOME", dir_.c_str(), 1);
            const std::string native = "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1";
            std::freopen((dir_ + "/log").c_str(), "w", stderr);
            ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                     "--use-pid-file=no", "--log-target=stderr", "--log-level=error", "-L", native.c_str(), "-L",
                     "module-null-sink sink_name=morvane_null", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(socket_) && Pactl("info").find("Server Name") != std::string::npos) {
                running_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (running_) {
            ::setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
        }
    }
    ~TPulseServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    TPulseServer(const TPulseServer&) = delete;
    TPulseServer& operator=(const TPulseServer&) = delete;

    bool Running() const { return running_; }
    std::string Log() const {
        std::string text;
        if (FILE* f = std::fopen((dir_ + "/log").c_str(), "r")) {
            std::array<char, 512> buffer{};
            while (std::fgets(buffer.data(), buffer.size(), f)) {
                text += buffer.data();
            }
            std::fclose(f);
        }
        return text;
    }
    // The output of "pactl <arguments>" against this daemon.
    std::string Pactl(const std::string& arguments) const {
        const std::string command = "PULSE_SERVER=unix:" + socket_ + " pactl " + arguments + " 2>/dev/null";
        std::string text;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            std::array<char, 512> buffer{};
            while (std::fgets(buffer.data(), buffer.size(), pipe)) {
                text += buffer.data();
            }
            ::pclose(pipe);
        }
        return text;
    }
    // How many streams play into the sink now.
    int Streams() const {
        const std::string list = Pactl("list short sink-inputs");
        int lines = 0;
        for (const char c : list) {
            lines += c == '\n';
        }
        return lines;
    }

private:
    std::string dir_;
    std::string socket_;
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace harness
