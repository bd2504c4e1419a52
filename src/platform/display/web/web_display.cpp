// The web view in front of another display.
#include "platform/display/web/web_display.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/display/headless/headless_display.h"
#include "platform/display/web/web_token.h"
#include "platform/user/clipboard.h"
#include "platform/user/modal.h"

namespace win {

namespace {

// Longest a modal loop waits for the network in one go behind a live
// display, which has input of its own to look at in between.
constexpr DWORD kLiveDisplaySliceMs = 5;
// Longest a wait behind the headless display sleeps before it looks again
// whether anybody can still send input.
constexpr DWORD kHeadlessSliceMs = 50;
// Input events handled in one Pump(); the rest wait for the next.
constexpr int kMaxEventsPerPump = 256;
// Frames kept for reuse per window within one round.
constexpr std::size_t kMaxEncodedPerWindow = 64;
// A change covering more of its bounding box than this is sent as the
// box's opaque picture, which costs less than a patch then.
constexpr double kPatchMostChanged = 0.5;
// Patches kept for a viewer still writing an earlier batch; past these it
// gets its damage whole instead.
constexpr std::size_t kMaxMissedPatches = 8;
// Larger clipboard texts are not sent to pages.
constexpr std::size_t kMaxClipboardText = std::size_t{4} << 20;

// Binary messages begin with a 16-byte header: byte 0 the kind.
constexpr std::uint8_t kFrameMessage = 1;      // u32 window, i32 x, i32 y, then PNG
constexpr std::uint8_t kClipboardPicture = 2;  // then PNG
constexpr std::uint8_t kPatchMessage = 3;      // as a frame; drawn over, transparent unchanged
constexpr std::size_t kHeaderBytes = 16;

void PutInt32(std::string* out, std::size_t at, std::int32_t v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 4; ++i)
        (*out)[at + static_cast<std::size_t>(i)] = static_cast<char>(u >> (8 * i));
}

void AppendJsonString(std::string* out, const std::string& utf8) {
    out->push_back('"');
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out->push_back('\\');
            out->push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out->append("\\u00");
            out->push_back(kHex[c >> 4]);
            out->push_back(kHex[c & 15]);
        } else {
            out->push_back(static_cast<char>(c));
        }
    }
    out->push_back('"');
}

// A window's picture message: the header (kind, window number, place),
// then the PNG that `append` writes given the window's region (null when
// it has none). None when the PNG cannot be made.
std::shared_ptr<const std::string> PictureMessage(
    std::uint8_t kind, int number, HWND hwnd, const RECT& at,
    const std::function<bool(HRGN region, std::string* out)>& append) {
    std::string message(kHeaderBytes, '\0');
    message[0] = static_cast<char>(kind);
    PutInt32(&message, 4, number);
    PutInt32(&message, 8, at.left);
    PutInt32(&message, 12, at.top);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = CopyWindowRegion(hwnd, rgn);
    const bool ok = append(shaped ? rgn : nullptr, &message);
    DeleteObject(rgn);
    if (!ok) return nullptr;
    return std::make_shared<const std::string>(std::move(message));
}

WebMessage Text(std::string text) {
    return WebMessage{false, std::make_shared<const std::string>(std::move(text))};
}

}  // namespace

WebDisplay::WebDisplay(Display& inner, const Options& options)
    : m_inner(inner), m_options(options) {
    m_headless = dynamic_cast<HeadlessDisplay*>(&inner);
    m_clockStart = std::chrono::steady_clock::now();
    m_clockBase = inner.TickCount();
}

std::unique_ptr<WebDisplay> WebDisplay::Start(Display& inner, const Options& options,
                                              std::string* error) {
    std::unique_ptr<WebDisplay> d(new WebDisplay(inner, options));
    d->m_server = WebServer::Start(options.address, options.limits, *d, error, options.publicOrigin,
                                   options.tls);
    if (!d->m_server) return nullptr;
    d->Install();
    return d;
}

WebDisplay::~WebDisplay() {
    m_server.reset();
    if (IsInstalled()) {
        Uninstall();
        m_inner.Install();
    }
}

// ---- Serving ------------------------------------------------------------------------------

std::optional<WebDisplay::Urls> WebDisplay::Serve(HWND window) {
    if (!IsWindow(window)) return std::nullopt;
    HWND root = GetAncestor(window, GA_ROOT);
    if (!root) root = window;
    auto it = std::find_if(m_targets.begin(), m_targets.end(),
                           [root](const auto& t) { return t.second.root == root; });
    if (it == m_targets.end()) {
        std::optional<std::string> operate = NewWebToken(), view = NewWebToken();
        if (!operate || !view) return std::nullopt;
        it = m_targets.emplace(m_nextTarget++, Target{root, *operate, *view}).first;
    }
    const std::string base = m_server->BaseUrl();
    return Urls{base + "/" + it->second.operateToken + "/",
                base + "/" + it->second.viewToken + "/"};
}

void WebDisplay::StopServing(HWND window) {
    HWND root = IsWindow(window) ? GetAncestor(window, GA_ROOT) : window;
    if (!root) root = window;
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
        if (it->second.root != root) continue;
        m_server->CloseTarget(it->first, kCloseGoingAway, "no longer served");
        m_targets.erase(it);
        return;
    }
}

bool WebDisplay::IsServing(HWND window) const {
    HWND root = IsWindow(window) ? GetAncestor(window, GA_ROOT) : window;
    return std::any_of(m_targets.begin(), m_targets.end(),
                       [root](const auto& t) { return t.second.root == root; });
}

std::optional<WebGrant> WebDisplay::Resolve(const std::string& token) {
    for (const auto& [id, t] : m_targets) {
        if (SameWebToken(token, t.operateToken)) return WebGrant{id, WebRights::kOperate};
        if (SameWebToken(token, t.viewToken)) return WebGrant{id, WebRights::kView};
    }
    return std::nullopt;
}

void WebDisplay::ViewerOpened(int viewer, const WebGrant& grant) {
    Viewer& v = m_viewers[viewer];
    v.target = grant.target;
    v.rights = grant.rights;
    v.windowsChanged = true;
    // A late viewer gets the whole picture first.
    for (HWND t : GetTopLevelWindows())
        if (Shows(v, t)) DamageWhole(v, t);
}

void WebDisplay::ViewerInput(int viewer, const WebInput& input) {
    auto it = m_viewers.find(viewer);
    if (it == m_viewers.end() || it->second.rights != WebRights::kOperate) return;
    m_input.push_back(PendingInput{viewer, it->second.target, input});
}

void WebDisplay::ViewerClosed(int viewer) {
    auto it = m_viewers.find(viewer);
    if (it == m_viewers.end()) return;
    // A page that goes away takes its focus with it; queued behind its
    // input, so that the windows see it last, and not delivered from inside
    // the server's poll.
    if (it->second.rights == WebRights::kOperate) {
        WebInput blur;
        blur.kind = WebInput::kFocus;
        m_input.push_back(PendingInput{viewer, it->second.target, blur});
    }
    m_viewers.erase(it);
    // Nobody left to be in sync with: the shadows' memory goes too.
    if (m_viewers.empty()) m_shadows.clear();
}

// ---- What a viewer sees ----------------------------------------------------------------

bool WebDisplay::Shows(const Viewer& v, HWND hwnd) const {
    auto t = m_targets.find(v.target);
    if (t == m_targets.end() || !IsWindow(hwnd)) return false;
    if (hwnd == t->second.root) return true;
    return IsWindowVisible(hwnd) &&
           (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_POPUP) != 0;
}

void WebDisplay::DamageWhole(Viewer& v, HWND hwnd) {
    RECT r;
    if (!GetWindowRect(hwnd, &r)) return;
    v.damage[hwnd].Add(RECT{0, 0, r.right - r.left, r.bottom - r.top});
    // The shadow is made with the viewer's whole picture, so that the next
    // change is already a patch.
    m_shadows.try_emplace(hwnd);
}

int WebDisplay::WindowNumber(HWND hwnd) {
    auto [it, added] = m_windowNumbers.emplace(hwnd, m_nextWindowNumber);
    if (added) ++m_nextWindowNumber;
    return it->second;
}

// The windows as the page places them: bottom of the z-order first, at
// positions from the control window's top-left corner.
std::shared_ptr<const std::string> WebDisplay::WindowList(const Viewer& v) {
    const Target& t = m_targets.at(v.target);
    RECT root{};
    GetWindowRect(t.root, &root);
    std::string json = "{\"t\":\"windows\",\"rights\":";
    json += v.rights == WebRights::kOperate ? "\"operate\"" : "\"view\"";
    json += ",\"list\":[";
    std::vector<HWND> tops = GetTopLevelWindows();
    bool first = true;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        HWND w = *it;
        if (!Shows(v, w) || !IsWindowVisible(w)) continue;
        RECT r;
        GetWindowRect(w, &r);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const bool shaped = CopyWindowRegion(w, rgn);
        DeleteObject(rgn);
        if (!first) json += ",";
        first = false;
        json += "{\"n\":" + std::to_string(WindowNumber(w)) +
                ",\"x\":" + std::to_string(r.left - root.left) +
                ",\"y\":" + std::to_string(r.top - root.top) +
                ",\"w\":" + std::to_string(r.right - r.left) +
                ",\"h\":" + std::to_string(r.bottom - r.top) +
                ",\"shaped\":" + (shaped ? "true" : "false") +
                ",\"control\":" + (w == t.root ? "true" : "false") + "}";
    }
    json += "]}";
    return std::make_shared<const std::string>(std::move(json));
}

std::shared_ptr<const std::string> WebDisplay::Frame(HWND hwnd, const RECT& rect) {
    std::vector<Encoded>& cache = m_encoded[hwnd];
    for (const Encoded& e : cache)
        if (EqualRect(&e.rect, &rect)) return e.message;
    PixelView fb;
    if (!GetWindowFramebuffer(hwnd, &fb)) return nullptr;
    auto shared = PictureMessage(
        kFrameMessage, WindowNumber(hwnd), hwnd, rect, [&](HRGN region, std::string* out) {
            return AppendPixelsPng(fb, rect, region, PngEffort::kFast, out);
        });
    if (!shared) return nullptr;
    if (cache.size() >= kMaxEncodedPerWindow) cache.clear();
    cache.push_back(Encoded{rect, shared});
    return shared;
}

void WebDisplay::AddClipboard(std::vector<WebMessage>* batch) {
    if (HBITMAP bm = GetClipboardBitmap()) {
        std::string message(kHeaderBytes, '\0');
        message[0] = static_cast<char>(kClipboardPicture);
        std::string png;
        if (EncodeBitmapPng(bm, &png)) {
            message += png;
            batch->push_back(
                WebMessage{true, std::make_shared<const std::string>(std::move(message))});
            return;
        }
    }
    std::optional<std::string> text = GetClipboardText();
    if (!text || text->size() > kMaxClipboardText) return;
    std::string json = "{\"t\":\"clipboard\",\"text\":";
    AppendJsonString(&json, WindowTextToPageText(*text));
    json += "}";
    batch->push_back(Text(std::move(json)));
}

// Ends a round for every window something was presented in: the patch of
// what changed since the shadow, then the shadow brought up to date.
std::map<HWND, WebDisplay::Patch> WebDisplay::MakePatches() {
    std::map<HWND, Patch> patches;
    for (auto it = m_shadows.begin(); it != m_shadows.end();) {
        const HWND hwnd = it->first;
        Shadow& shadow = it->second;
        PixelView fb;
        if (!GetWindowFramebuffer(hwnd, &fb)) {
            it = m_shadows.erase(it);
            continue;
        }
        ++it;
        if (shadow.valid && shadow.presented.Empty()) continue;
        const bool same = shadow.valid && shadow.width == fb.width && shadow.height == fb.height;
        std::vector<RECT> rects = shadow.presented.Take(fb.width, fb.height);
        Patch& patch = patches[hwnd];
        if (same) {
            patch.available = true;
            patch.message = PatchMessage(hwnd, fb, shadow, rects);
        } else {
            shadow.width = fb.width;
            shadow.height = fb.height;
            shadow.pixels.assign(static_cast<std::size_t>(fb.width) * fb.height, 0);
            rects.assign(1, RECT{0, 0, fb.width, fb.height});
            shadow.valid = true;
        }
        for (const RECT& r : rects)
            for (int y = r.top; y < r.bottom; ++y)
                std::copy(
                    fb.row(y) + r.left, fb.row(y) + r.right,
                    shadow.pixels.begin() + static_cast<std::ptrdiff_t>(y) * fb.width + r.left);
    }
    return patches;
}

// What changed in the presented rectangles since the shadow: none when no
// pixel did, an opaque frame of their box when most of it did, else a patch.
std::shared_ptr<const std::string> WebDisplay::PatchMessage(HWND hwnd, const PixelView& fb,
                                                            const Shadow& shadow,
                                                            const std::vector<RECT>& rects) {
    RECT box{fb.width, fb.height, 0, 0};
    std::size_t changed = 0;
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; ++y) {
            const std::uint32_t* now = fb.row(y);
            const std::uint32_t* old =
                shadow.pixels.data() + static_cast<std::size_t>(y) * fb.width;
            for (int x = r.left; x < r.right; ++x) {
                if (((now[x] ^ old[x]) & 0xFFFFFF) == 0) continue;
                ++changed;
                box.left = std::min(box.left, static_cast<LONG>(x));
                box.right = std::max(box.right, static_cast<LONG>(x + 1));
                box.top = std::min(box.top, static_cast<LONG>(y));
                box.bottom = std::max(box.bottom, static_cast<LONG>(y + 1));
            }
        }
    if (changed == 0) return nullptr;
    const double area = static_cast<double>(box.right - box.left) * (box.bottom - box.top);
    if (changed > kPatchMostChanged * area) return Frame(hwnd, box);
    const PixelView before{const_cast<std::uint32_t*>(shadow.pixels.data()), fb.width, fb.height,
                           fb.width};
    auto patch = PictureMessage(kPatchMessage, WindowNumber(hwnd), hwnd, box,
                                [&](HRGN region, std::string* out) {
                                    return AppendPixelsPatchPng(fb, before, box, region, out);
                                });
    return patch ? patch : Frame(hwnd, box);
}

void WebDisplay::Flush() {
    if (m_flushDepth > 0) return;
    ++m_flushDepth;
    const std::map<HWND, Patch> patches = MakePatches();
    for (auto& [id, v] : m_viewers) {
        if (!m_targets.count(v.target) || !m_server->CanSend(id)) {
            // It gets this round's patches later, or its damage whole.
            for (const auto& [hwnd, patch] : patches) {
                if (!v.inSync.count(hwnd)) continue;
                auto& missed = v.missed[hwnd];
                if (patch.available && missed.size() < kMaxMissedPatches) {
                    if (patch.message) missed.push_back(patch.message);
                } else {
                    v.inSync.erase(hwnd);
                    v.missed.erase(hwnd);
                }
            }
            continue;
        }
        std::vector<WebMessage> batch;
        if (v.windowsChanged) {
            batch.push_back(WebMessage{false, WindowList(v)});
            v.windowsChanged = false;
        }
        for (auto& [hwnd, damage] : v.damage) {
            if (damage.Empty()) continue;
            PixelView fb;
            if (!Shows(v, hwnd) || !GetWindowFramebuffer(hwnd, &fb)) {
                damage.Clear();
                v.inSync.erase(hwnd);
                v.missed.erase(hwnd);
                continue;
            }
            auto patch = patches.find(hwnd);
            const bool current = patch == patches.end() || patch->second.available;
            if (v.inSync.count(hwnd) && current) {
                damage.Clear();
                auto missed = v.missed.find(hwnd);
                if (missed != v.missed.end()) {
                    for (auto& m : missed->second) batch.push_back(WebMessage{true, m});
                    v.missed.erase(missed);
                }
                if (patch != patches.end() && patch->second.message)
                    batch.push_back(WebMessage{true, patch->second.message});
                continue;
            }
            v.missed.erase(hwnd);
            for (const RECT& r : damage.Take(fb.width, fb.height))
                if (auto frame = Frame(hwnd, r)) batch.push_back(WebMessage{true, frame});
            // Now it has the window as it is, which the shadow holds too.
            if (m_shadows.count(hwnd) && m_shadows[hwnd].valid) v.inSync.insert(hwnd);
        }
        if (v.clipboardChanged) {
            AddClipboard(&batch);
            v.clipboardChanged = false;
        }
        if (!batch.empty()) m_server->Send(id, std::move(batch));
    }
    --m_flushDepth;
}

// ---- Display -------------------------------------------------------------------------------

void WebDisplay::TopLevelChanged(HWND hwnd, TopLevelChange change) {
    m_inner.TopLevelChanged(hwnd, change);
    m_encoded.erase(hwnd);
    // Shown, moved, reshaped or gone: every viewer gets it whole again.
    m_shadows.erase(hwnd);
    for (auto& [id, v] : m_viewers) {
        v.inSync.erase(hwnd);
        v.missed.erase(hwnd);
    }
    if (change == TopLevelChange::kDestroyed) {
        for (auto& [id, v] : m_viewers) {
            v.damage.erase(hwnd);
            v.windowsChanged = true;
        }
        m_windowNumbers.erase(hwnd);
        for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
            if (it->second.root != hwnd) continue;
            m_server->CloseTarget(it->first, kCloseGoingAway, "the panel was closed");
            m_targets.erase(it);
            break;
        }
        return;
    }
    for (auto& [id, v] : m_viewers) {
        v.windowsChanged = true;
        if ((change == TopLevelChange::kShown || change == TopLevelChange::kMoved ||
             change == TopLevelChange::kRegion) &&
            Shows(v, hwnd))
            DamageWhole(v, hwnd);
    }
}

void WebDisplay::Present(HWND hwnd, const RECT& rect) {
    m_inner.Present(hwnd, rect);
    m_encoded.erase(hwnd);
    bool shown = false;
    for (auto& [id, v] : m_viewers)
        if (Shows(v, hwnd)) {
            v.damage[hwnd].Add(rect);
            shown = true;
        }
    if (shown || m_shadows.count(hwnd)) m_shadows[hwnd].presented.Add(rect);
}

void WebDisplay::ClipboardChanged() {
    m_inner.ClipboardChanged();
    for (auto& [id, v] : m_viewers)
        if (v.rights == WebRights::kOperate) v.clipboardChanged = true;
}

void WebDisplay::FollowRealTime() {
    if (!m_headless) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - m_clockStart);
    m_headless->MoveClockTo(m_clockBase + static_cast<DWORD>(elapsed.count()));
}

bool WebDisplay::DeliverOne() {
    while (!m_input.empty()) {
        PendingInput p = std::move(m_input.front());
        m_input.pop_front();
        // Focus is the viewer's own, whatever became of its panel.
        if (p.input.kind == WebInput::kFocus) {
            FocusChanged(p.viewer, p.input.down);
            return true;
        }
        auto t = m_targets.find(p.target);
        if (t == m_targets.end() || !IsWindow(t->second.root)) continue;
        RECT root;
        GetWindowRect(t->second.root, &root);
        const WebInput& e = p.input;
        const POINT pt{root.left + e.x, root.top + e.y};
        const DWORD now = TickCount();
        switch (e.kind) {
            case WebInput::kMove:
                DeliverMouseMove(pt, now);
                break;
            case WebInput::kDown:
            case WebInput::kUp:
                DeliverMouseButton(e.button, e.down, pt, now);
                break;
            case WebInput::kWheel:
                DeliverMouseWheel(e.value, pt, now);
                break;
            case WebInput::kKey:
                DeliverKey(e.value, e.down, now);
                break;
            case WebInput::kText:
                for (unsigned char c : e.text) DeliverChar(c, now);
                break;
            case WebInput::kFocus:
                break;
        }
        return true;
    }
    return false;
}

void WebDisplay::FocusChanged(int viewer, bool gained) {
    const bool had = !m_focusedViewers.empty();
    if (gained)
        m_focusedViewers.insert(viewer);
    else
        m_focusedViewers.erase(viewer);
    const bool has = !m_focusedViewers.empty();
    if (has && !had) DeliverFocusGained();
    if (had && !has) DeliverFocusLost();
}

bool WebDisplay::CanTakeInput() const {
    if (!m_input.empty()) return true;
    return std::any_of(m_viewers.begin(), m_viewers.end(), [this](const auto& v) {
        return v.second.rights == WebRights::kOperate && m_targets.count(v.second.target);
    });
}

int WebDisplay::Pump() {
    FollowRealTime();
    m_server->Poll();
    // One event at a time, each with what it leads to, as the displays do: a
    // click moves the focus before the keys typed after it are delivered.
    int n = m_inner.Pump();
    for (int i = 0; i < kMaxEventsPerPump && DeliverOne(); ++i) n += 1 + m_inner.Pump();
    Flush();
    m_server->Poll();
    return n;
}

bool WebDisplay::WaitForInput(DWORD timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const bool forever = timeoutMs == 0xFFFFFFFFu;
    for (;;) {
        Flush();
        FollowRealTime();
        m_server->Poll();
        if (DeliverOne()) return true;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        const DWORD left = forever
                               ? 0xFFFFFFFFu
                               : (waited >= timeoutMs ? 0 : timeoutMs - static_cast<DWORD>(waited));
        if (!m_headless) {
            // A live display: wait on it a slice at a time and look at the
            // network in between. Its own answer ends the wait.
            m_inner.WaitForInput(std::min(left, kLiveDisplaySliceMs));
            m_server->Poll();
            DeliverOne();
            return true;
        }
        if (m_inner.WaitForInput(0)) return true;  // synthetic input was queued
        // A served panel is live: a page may connect and send input at any
        // time, so a run loop's wait with a limit waits it out. A modal (an
        // About box, a menu, a dialog), or any wait without a limit, ends
        // as dismissed when no operating page is there to answer it, as on
        // the headless display: it would otherwise hold the script until a
        // page came, or for ever once the panel is no longer served.
        if ((forever || GetModalDepth() > 0) && !CanTakeInput()) return false;
        if (left == 0) return true;
        m_server->Wait(static_cast<int>(std::min(left, kHeadlessSliceMs)));
    }
}

}  // namespace win
