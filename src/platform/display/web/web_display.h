// The web view: a display that shows what another display shows (headless
// or X11) to browsers as well. It is installed in front of that display and
// passes every call on to it, so the panel behaves exactly as before; on
// the way it keeps, for each viewer, the damaged parts of the windows that
// viewer sees, and sends their newest pixels whenever the viewer can take
// them. Input from a page is delivered as the display's own input.
//
// What a viewer sees: the top-level window of the control it was given and
// every visible popup of the process (tooltip, menus, dialogs, the file
// dialog), placed relative to that window at their true pixels.
//
// Everything runs on the window thread: the server is driven from Pump(),
// WaitForInput() and Flush(). A served panel is live: WaitForInput waits
// out its limit for a page's input (a run loop keeps running with no page
// open). A wait without limit, and any wait of a modal loop (About box,
// menu, dialog, file dialog, property page), ends at once when no page that
// may operate the panel is connected: the modal is dismissed as on the
// headless display. Behind a headless display the clock follows
// real time while the view exists (a page's clicks come at real times).
//
// Focus: the panel holds the keyboard while at least one operating page has
// it (its window focused and the panel focused in it). The first such page
// gives the keyboard to the process's windows and the last one to lose it
// (a blur, or its socket closing) takes it away, as the local display does
// when the desktop activates our window or another application; viewers in
// between change nothing. A view-only page's focus is ignored like its other
// input. Behind X11, the desktop's focus changes are delivered as they come
// too: the latest change, local or from a page, holds.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/display/display.h"
#include "platform/display/web/web_damage.h"
#include "platform/display/web/web_server.h"

namespace win {

class HeadlessDisplay;

class WebDisplay : public Display, private WebServer::Client {
  public:
    struct Options {
        WebAddress address;
        WebLimits limits;
        std::string publicOrigin;  // behind a reverse proxy (see WebServer::Start)
        WebTls tls;                // built-in TLS
    };
    // Listens at options.address and installs itself in front of `inner`,
    // which must outlive it. None (and *error says why) when it cannot
    // listen. Destroying it installs `inner` again.
    static std::unique_ptr<WebDisplay> Start(Display& inner, const Options& options,
                                             std::string* error);
    ~WebDisplay() override;

    struct Urls {
        std::string operate;  // sees and operates the panel
        std::string view;     // sees it; its input is ignored
    };
    // Serves the control whose window this is (any window of it: the page
    // shows its top-level window). The same URLs for a window already served.
    std::optional<Urls> Serve(HWND window);
    // Stops serving it: its viewers are closed and its tokens forgotten.
    void StopServing(HWND window);
    bool IsServing(HWND window) const;
    std::size_t ServedCount() const { return m_targets.size(); }
    std::size_t ViewerCount() const { return m_viewers.size(); }
    const WebServer& Server() const { return *m_server; }
    Display& Inner() { return m_inner; }

    // Sends every viewer that can take more the damage gathered so far.
    void Flush();

    // ---- Display: all passed on to the inner display ----------------------------------
    int Pump() override;
    SIZE ScreenSize() const override { return m_inner.ScreenSize(); }
    void TopLevelChanged(HWND hwnd, TopLevelChange change) override;
    void Present(HWND hwnd, const RECT& rect) override;
    bool WaitForInput(DWORD timeoutMs) override;
    DWORD TickCount() const override { return m_inner.TickCount(); }
    std::optional<ModalAnswer> TakeModalAnswer(ModalKind kind) override {
        return m_inner.TakeModalAnswer(kind);
    }
    void ClipboardChanged() override;

  private:
    struct Target {
        HWND root = nullptr;
        std::string operateToken, viewToken;
    };
    struct Viewer {
        int target = 0;
        WebRights rights = WebRights::kView;
        bool windowsChanged = true;
        bool clipboardChanged = false;
        std::map<HWND, WebDamage> damage;
        // Windows whose picture this viewer has exactly as the shadow holds
        // it: what changed can be sent as a patch.
        std::set<HWND> inSync;
        // Patches of rounds it could not be sent yet, in order (bounded).
        std::map<HWND, std::vector<std::shared_ptr<const std::string>>> missed;
    };
    // A window's pixels as every viewer in sync last got them, and what
    // was presented since.
    struct Shadow {
        bool valid = false;
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels;
        WebDamage presented;
    };
    // What one round sends the viewers in sync with a window: its changes,
    // or nothing (none changed). Unavailable without a valid shadow.
    struct Patch {
        bool available = false;
        std::shared_ptr<const std::string> message;
    };
    struct PendingInput {
        int viewer = 0;
        int target = 0;
        WebInput input;
    };
    // A PNG already made in this round, shared by every viewer that needs it.
    struct Encoded {
        RECT rect;
        std::shared_ptr<const std::string> message;
    };

    WebDisplay(Display& inner, const Options& options);

    // WebServer::Client
    std::optional<WebGrant> Resolve(const std::string& token) override;
    void ViewerOpened(int viewer, const WebGrant& grant) override;
    void ViewerInput(int viewer, const WebInput& input) override;
    void ViewerClosed(int viewer) override;

    bool Shows(const Viewer& v, HWND hwnd) const;
    void DamageWhole(Viewer& v, HWND hwnd);
    int WindowNumber(HWND hwnd);
    std::shared_ptr<const std::string> WindowList(const Viewer& v);
    std::shared_ptr<const std::string> Frame(HWND hwnd, const RECT& rect);
    std::map<HWND, Patch> MakePatches();
    std::shared_ptr<const std::string> PatchMessage(HWND hwnd, const PixelView& fb,
                                                    const Shadow& shadow,
                                                    const std::vector<RECT>& rects);
    void AddClipboard(std::vector<WebMessage>* batch);
    void FollowRealTime();
    bool DeliverOne();
    bool CanTakeInput() const;
    void FocusChanged(int viewer, bool gained);

    Display& m_inner;
    HeadlessDisplay* m_headless = nullptr;
    Options m_options;
    std::unique_ptr<WebServer> m_server;
    std::map<int, Target> m_targets;
    int m_nextTarget = 1;
    std::map<int, Viewer> m_viewers;
    std::deque<PendingInput> m_input;
    std::set<int> m_focusedViewers;  // operating viewers whose page has the keyboard
    std::map<HWND, int> m_windowNumbers;
    int m_nextWindowNumber = 1;
    std::map<HWND, std::vector<Encoded>> m_encoded;
    std::map<HWND, Shadow> m_shadows;
    std::chrono::steady_clock::time_point m_clockStart;
    DWORD m_clockBase = 0;
    int m_flushDepth = 0;
};

}  // namespace win
