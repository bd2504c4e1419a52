// GNU Octave driven as a user drives it: in a terminal (a pseudo-terminal, so
// that the prompt, input and keyboard wait in Octave's line editor as they do
// for a person), with lines typed into it, its output read back, and the X
// server's pixels read through a connection of our own. Used by the tests of
// the panel's liveness and by the liveness benchmark.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace octavetest {

using Clock = std::chrono::steady_clock;

// A rectangle of the screen's pixels, as the X server holds them.
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, rows top to bottom
    bool operator==(const ScreenPixels& o) const {
        return width == o.width && height == o.height && rgb == o.rgb;
    }
    // Whether more than one colour shows (something is drawn there).
    bool Varied() const {
        for (std::uint32_t p : rgb)
            if (p != rgb.front()) return true;
        return false;
    }
};

class Screen {
  public:
    Screen() : m_dpy(XOpenDisplay(nullptr)) {}
    ~Screen() {
        if (m_dpy) XCloseDisplay(m_dpy);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    bool ok() const { return m_dpy != nullptr; }
    ::Display* display() const { return m_dpy; }

    // The root window's pixels hold every mapped window's, as shown.
    ScreenPixels Read(int x, int y, int w, int h) const {
        ScreenPixels out;
        XImage* img = XGetImage(m_dpy, DefaultRootWindow(m_dpy), x, y, static_cast<unsigned>(w),
                                static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!img) return out;
        out.width = w;
        out.height = h;
        out.rgb.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                out.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(img, i, j)) & 0xFFFFFFu);
        XDestroyImage(img);
        return out;
    }

    // Reads until the pixels satisfy cond or timeoutMs pass; the last read.
    template <typename Cond>
    ScreenPixels ReadUntil(int x, int y, int w, int h, Cond cond, int timeoutMs) const {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            ScreenPixels p = Read(x, y, w, h);
            if (cond(p) || Clock::now() >= end) return p;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

  private:
    ::Display* m_dpy;
};

// Octave in a pseudo-terminal.
class OctaveSession {
  public:
    OctaveSession() = default;
    ~OctaveSession() { Stop(); }
    OctaveSession(const OctaveSession&) = delete;
    OctaveSession& operator=(const OctaveSession&) = delete;

    // Starts `octave` (found on PATH) with the gateway's folder on its path.
    bool Start(const std::string& octaveDir, const std::string& configDir) {
        struct winsize ws {};
        ws.ws_row = 50;
        ws.ws_col = 4000;  // wide: the editor then never redraws a typed line
        // The line editor's own settings: no blinking of a matching
        // parenthesis, which waits half a second at every ')' typed.
        // Sessions run in parallel: the file is replaced whole (rename), so
        // that none reads it half written.
        mkdir(configDir.c_str(), 0755);  // a fresh build has none yet
        const std::string inputrc = configDir + "/velmora-test-inputrc";
        const std::string partial = inputrc + "." + std::to_string(getpid());
        if (FILE* f = std::fopen(partial.c_str(), "w")) {
            std::fputs("set blink-matching-paren off\n", f);
            std::fclose(f);
            std::rename(partial.c_str(), inputrc.c_str());
        }
        m_pid = forkpty(&m_fd, nullptr, nullptr, &ws);
        if (m_pid < 0) return false;
        if (m_pid == 0) {
            setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
            setenv("OCTAVE_HISTFILE", "/dev/null", 1);
            setenv("INPUTRC", inputrc.c_str(), 1);
            setenv("TERM", "dumb", 1);
            execlp("octave", "octave", "--no-gui", "--norc", "--quiet", "--no-history",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        Type("addpath('" + octaveDir + "'); disp(['STAR' 'TED'])\n");
        return WaitFor("STARTED", 30000);
    }

    pid_t pid() const { return m_pid; }

    void Type(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = write(m_fd, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    // Reads what Octave printed for up to ms milliseconds.
    void Read(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, static_cast<int>(left > 0 ? left : 0)) > 0) {
                char buf[8192];
                const ssize_t n = read(m_fd, buf, sizeof buf);
                if (n > 0) m_output.append(buf, static_cast<std::size_t>(n));
                if (n <= 0) return;
            }
            if (Clock::now() >= end) return;
        }
    }

    // Waits until `marker` appears in the output after everything an earlier
    // WaitFor consumed; true when it did. Markers are printed by text that
    // does not contain them (disp (['WAIT' 'END'])), so the terminal's echo
    // of a typed line never matches.
    bool WaitFor(const std::string& marker, int timeoutMs) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const std::size_t at = m_output.find(marker, m_consumed);
            if (at != std::string::npos) {
                m_consumed = at + marker.size();
                return true;
            }
            if (Clock::now() >= end) return false;
            Read(5);
        }
    }
    // Whether `marker` has been printed after the consumed part, without
    // waiting or consuming.
    bool Printed(const std::string& marker) {
        Read(0);
        return m_output.find(marker, m_consumed) != std::string::npos;
    }
    const std::string& output() const { return m_output; }

    // Ctrl-C typed at the terminal: the terminal sends SIGINT to Octave.
    void Interrupt() { Type("\x03"); }

    // Types exit and waits for Octave to end; its exit status, or -1 when it
    // had to be killed or ended by a signal.
    int Stop() {
        if (m_pid <= 0) return m_exitStatus;
        Type("\nexit\n");
        // Read returns at once once the terminal has closed, while Octave
        // may still be ending: the time is counted apart.
        for (int i = 0; i < 500; ++i) {
            Read(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
        }
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        close(m_fd);
        return m_exitStatus;
    }

  private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
    std::size_t m_consumed = 0;
    int m_exitStatus = -1;
};

}  // namespace octavetest
