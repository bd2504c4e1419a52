// A served panel for the browser tests (browser_test.py): real instruments on
// the headless display behind the web view, an embedded workspace that
// records the commands they run, and a line protocol on standard input for
// the test to look at the panel:
//   urls              -> "OPERATE VIEW"
//   snapshot PATH     -> "ok" (the control's whole window as PNG)
//   commands          -> the commands run so far, joined by "|"
//   string ID         -> getICString(ID, 0)
//   value ID          -> getICValue(ID, 0)
//   set ID VALUE      -> "ok" after setICValue(ID, 0, VALUE)
//   tooltip           -> "shown" or "hidden"
//   clipboard TEXT    -> "ok" after putting TEXT on the clipboard
//   settime ID VALUE  -> the wall clock in ms, then setICValue(ID, 0, VALUE)
//   port              -> the port the server listens at
//   cut               -> how many of the server's connections were cut (as a
//                        network failure would: shut down under the server)
//   stop / serve      -> "ok" after StopServing / Serve again (new tokens)
//   restart           -> "ok" after a new server on the same port (new tokens)
//   quit
// Between lines it keeps pumping, so the pages stay live. With --bench it
// serves the 640 x 480 panel of 20 instruments of the benchmarks instead;
// with --origin ORIGIN it is served behind a reverse proxy at ORIGIN, with
// --tls CERT KEY over TLS.
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/web/web_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/tooltip_state.h"
#include "platform/user/user.h"
#include "web_bench_panel.h"

namespace {

using namespace win;

constexpr int kWidth = 480, kHeight = 320;

HWND MakeFrame(int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "VelmoraWebFixtureHost";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassA(&wc);
    return CreateWindowExA(0, "VelmoraWebFixtureHost", "", WS_CLIPCHILDREN, 30, 40, width, height,
                           nullptr, nullptr, nullptr, nullptr);
}

void PutClipboardText(const std::string& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(0, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

// Shuts down every connected socket of this process on the server's port:
// the connections the server accepted, cut beneath it.
int CutConnections(int port) {
    int cut = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (fd <= 2) continue;
        sockaddr_storage local{}, peer{};
        socklen_t n = sizeof local, m = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n) != 0 ||
            local.ss_family != AF_INET ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &m) != 0)
            continue;
        if (ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port) != port) continue;
        if (shutdown(fd, SHUT_RDWR) == 0) ++cut;
    }
    closedir(dir);
    return cut;
}

}  // namespace

int main(int argc, char** argv) {
    bool bench = false;
    std::string origin;
    WebTls tls;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bench") == 0) bench = true;
        if (std::strcmp(argv[i], "--origin") == 0 && i + 1 < argc) origin = argv[++i];
        if (std::strcmp(argv[i], "--tls") == 0 && i + 2 < argc) {
            tls.certificateFile = argv[++i];
            tls.keyFile = argv[++i];
        }
    }
    const int width = bench ? webtest::kBenchWidth : kWidth;
    const int height = bench ? webtest::kBenchHeight : kHeight;
    HeadlessDisplay headless;
    EmbeddedMatlabHost host;
    ScopedMatlabHost scoped(&host);
    HWND frame = MakeFrame(width, height);
    auto* ctrl = new CVelmoraCtrl;
    RECT rc{0, 0, width, height};
    ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, frame, &rc);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    if (bench) {
        webtest::AddBenchInstruments(ctrl, &host);
    } else {
        ctrl->addIC2Container("Button", 3, "20,20,100,40", "12,1,0", "Off/On", "0,7,0,2", "pressed",
                              "", "", "");
        ctrl->addIC2Container("Meter", 12, "140,20,160,160", "8,4,15,0,12,1,1,0",
                              "0,100,25,10,12,6,1", "", "", "", "", "");
        ctrl->addIC2Container("Knob", 20, "320,20,100,100", "4,6,9,1,12,10", "0,100,50,1,1,0",
                              "turned", "", "", "", "");
        ctrl->addIC2Container("Gird", 80, "160,190,300,120", "0,3,40,22,18,4,9", "Time,Volt,Amp",
                              "a,b,c,d", "", "", "", "");
        ctrl->addIC2Container("EDIT", 14, "20,200,120,24", "16,0,0", "", "", "edited", "", "", "");
    }

    WebDisplay::Options options;
    options.publicOrigin = origin;
    options.tls = tls;
    std::string error;
    std::unique_ptr<WebDisplay> web = WebDisplay::Start(headless, options, &error);
    if (!web) {
        std::fprintf(stderr, "web_panel_fixture: %s\n", error.c_str());
        return 1;
    }
    std::optional<WebDisplay::Urls> urls = web->Serve(ctrl->m_hWnd);
    std::string pending;
    for (;;) {
        web->Pump();
        pollfd pfd{0, POLLIN, 0};
        // Waits on the network when no line came, as a modal loop would.
        if (poll(&pfd, 1, 0) == 0) {
            web->WaitForInput(5);
            continue;
        }
        char buf[4096];
        const ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t eol;
        bool quit = false;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, eol));
            pending.erase(0, eol + 1);
            std::string cmd;
            line >> cmd;
            std::string answer = "ok";
            if (cmd == "urls") {
                answer = urls->operate + " " + urls->view;
            } else if (cmd == "snapshot") {
                std::string path;
                line >> path;
                UpdateAllWindows();
                PixelView fb;
                if (!GetWindowFramebuffer(frame, &fb) || !WritePixelsPng(fb, path))
                    answer = "failed";
            } else if (cmd == "commands") {
                answer.clear();
                for (const std::string& c : host.RecordedCommands()) answer += c + "|";
            } else if (cmd == "string") {
                int id = 0;
                line >> id;
                answer = ctrl->getICString(id, 0);
            } else if (cmd == "value") {
                int id = 0;
                line >> id;
                answer = std::to_string(ctrl->getICValue(id, 0));
            } else if (cmd == "set") {
                int id = 0;
                double v = 0;
                line >> id >> v;
                ctrl->setICValue(id, 0, v);
            } else if (cmd == "tooltip") {
                answer = TrackingTooltip().visible ? "shown" : "hidden";
            } else if (cmd == "clipboard") {
                std::string text;
                std::getline(line, text);
                PutClipboardText(text.empty() ? text : text.substr(1));
            } else if (cmd == "settime") {
                int id = 0;
                double v = 0;
                line >> id >> v;
                timeval tv;
                gettimeofday(&tv, nullptr);
                char ms[64];
                std::snprintf(ms, sizeof ms, "%.3f", tv.tv_sec * 1000.0 + tv.tv_usec / 1000.0);
                answer = ms;
                ctrl->setICValue(id, 0, v);
                web->Flush();
            } else if (cmd == "port") {
                answer = std::to_string(web->Server().Port());
            } else if (cmd == "cut") {
                answer = std::to_string(CutConnections(web->Server().Port()));
            } else if (cmd == "stop") {
                web->StopServing(ctrl->m_hWnd);
            } else if (cmd == "serve") {
                urls = web->Serve(ctrl->m_hWnd);
                answer = urls->operate + " " + urls->view;
            } else if (cmd == "restart") {
                options.address.port = web->Server().Port();
                web.reset();
                web = WebDisplay::Start(headless, options, &error);
                if (web) urls = web->Serve(ctrl->m_hWnd);
                answer = web ? urls->operate + " " + urls->view : "failed " + error;
                if (!web) quit = true;
            } else if (cmd == "quit") {
                quit = true;
            } else {
                answer = "unknown";
            }
            std::cout << answer << std::endl;
        }
        if (quit) break;
    }
    web.reset();
    ctrl->Close();
    ctrl->Release();
    DestroyWindow(frame);
    return 0;
}
