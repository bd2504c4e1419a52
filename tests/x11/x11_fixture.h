// What the X11 tests share: running a real client (xdotool, xclip, xwd)
// while our display keeps answering it, and pumping until a condition holds.
#pragma once

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/display/x11/x11_display.h"

extern char** environ;

namespace x11test {

// Runs a client while our display keeps answering it; returns its exit status.
inline int RunPumping(win::X11Display& display, const std::vector<std::string>& argv,
                      std::string* out = nullptr, int timeoutMs = 20000) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipefd[1]);
    if (rc != 0) {
        close(pipefd[0]);
        return -1;
    }
    std::string data;
    int status = -1;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        display.Pump();
        pollfd fds[2] = {{pipefd[0], POLLIN, 0}, {display.ConnectionFd(), POLLIN, 0}};
        poll(fds, 2, 5);
        if (fds[0].revents & POLLIN) {
            char buf[65536];
            const ssize_t n = read(pipefd[0], buf, sizeof buf);
            if (n > 0) data.append(buf, static_cast<std::size_t>(n));
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            char buf[65536];
            ssize_t n;
            while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
                data.append(buf, static_cast<std::size_t>(n));
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
    }
    close(pipefd[0]);
    if (out) *out = data;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename Cond>
inline bool PumpUntil(win::X11Display& display, Cond cond, int timeoutMs = 3000) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        display.Sync();
        display.Pump();
        if (cond()) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs))
            return false;
        display.WaitForInput(10);
    }
}

}  // namespace x11test
