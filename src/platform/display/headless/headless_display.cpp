// The headless display: a memory screen, synthetic input on a virtual clock,
// PNG snapshots and queued answers for modal UI.
#include "platform/display/headless/headless_display.h"

#include <algorithm>

namespace win {

namespace {

std::uint32_t ToPixel(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

COLORREF ToColor(std::uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool ValidSide(int v) {
    return v > 0 && v <= HeadlessDisplay::kMaxScreenSide;
}

// The area of a window's framebuffer to look at: the client area or the whole window.
bool AreaOf(HWND hwnd, HeadlessDisplay::Area area, HWND* top, RECT* inTop) {
    HWND t = GetAncestor(hwnd, GA_ROOT);
    if (!t) return false;
    RECT topRect, r;
    GetWindowRect(t, &topRect);
    if (area == HeadlessDisplay::Area::kWindow) {
        GetWindowRect(hwnd, &r);
    } else {
        GetClientRect(hwnd, &r);
        ClientToScreen(hwnd, reinterpret_cast<POINT*>(&r.left));
        ClientToScreen(hwnd, reinterpret_cast<POINT*>(&r.right));
    }
    OffsetRect(&r, -topRect.left, -topRect.top);
    *top = t;
    *inTop = r;
    return true;
}

}  // namespace

HeadlessDisplay::HeadlessDisplay() : HeadlessDisplay(Options{}) {}

HeadlessDisplay::HeadlessDisplay(Options options) : m_background(options.background) {
    if (ValidSide(options.width) && ValidSide(options.height)) {
        m_width = options.width;
        m_height = options.height;
    }
    Install();
}

HeadlessDisplay::~HeadlessDisplay() {
    Uninstall();
}

bool HeadlessDisplay::ValidSize(int w, int h) {
    return ValidSide(w) && ValidSide(h);
}

// ---- Input ------------------------------------------------------------------------------

void HeadlessDisplay::Queue(const InputEvent& e) {
    m_input.push_back(e);
    if (!m_defer) Pump();
}

void HeadlessDisplay::DeliverNext() {
    InputEvent e = m_input.front();
    m_input.pop_front();
    m_now += kInputStep;
    POINT pt{e.x, e.y};
    switch (e.kind) {
        case InputEvent::kMove:
            DeliverMouseMove(pt, m_now);
            break;
        case InputEvent::kButton:
            DeliverMouseButton(e.button, e.down, pt, m_now);
            break;
        case InputEvent::kWheel:
            DeliverMouseWheel(e.value, pt, m_now);
            break;
        case InputEvent::kKey:
            DeliverKey(e.value, e.down, m_now);
            break;
        case InputEvent::kChar:
            DeliverChar(static_cast<unsigned char>(e.value), m_now);
            break;
    }
}

void HeadlessDisplay::MouseMove(int x, int y) {
    Queue({InputEvent::kMove, x, y});
}

void HeadlessDisplay::MouseDown(int x, int y, MouseButton button) {
    InputEvent e{InputEvent::kButton, x, y};
    e.button = button;
    e.down = true;
    Queue(e);
}

void HeadlessDisplay::MouseUp(int x, int y, MouseButton button) {
    InputEvent e{InputEvent::kButton, x, y};
    e.button = button;
    e.down = false;
    Queue(e);
}

void HeadlessDisplay::Click(int x, int y, MouseButton button) {
    bool defer = m_defer;
    m_defer = true;  // the three events go in together, as one gesture
    MouseMove(x, y);
    MouseDown(x, y, button);
    MouseUp(x, y, button);
    m_defer = defer;
    if (!m_defer) Pump();
}

void HeadlessDisplay::DoubleClick(int x, int y) {
    bool defer = m_defer;
    m_defer = true;
    MouseMove(x, y);
    MouseDown(x, y);
    MouseUp(x, y);
    MouseDown(x, y);
    MouseUp(x, y);
    m_defer = defer;
    if (!m_defer) Pump();
}

void HeadlessDisplay::Drag(int x1, int y1, int x2, int y2, int steps) {
    steps = std::clamp(steps, 1, 1000);
    bool defer = m_defer;
    m_defer = true;
    MouseMove(x1, y1);
    MouseDown(x1, y1);
    for (int i = 1; i <= steps; ++i)
        MouseMove(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    MouseUp(x2, y2);
    m_defer = defer;
    if (!m_defer) Pump();
}

void HeadlessDisplay::Wheel(int x, int y, int delta) {
    InputEvent e{InputEvent::kWheel, x, y};
    e.value = delta;
    Queue(e);
}

void HeadlessDisplay::KeyDown(int vk) {
    InputEvent e{InputEvent::kKey};
    e.value = vk & 0xFF;
    e.down = true;
    Queue(e);
}

void HeadlessDisplay::KeyUp(int vk) {
    InputEvent e{InputEvent::kKey};
    e.value = vk & 0xFF;
    e.down = false;
    Queue(e);
}

void HeadlessDisplay::Key(int vk) {
    bool defer = m_defer;
    m_defer = true;
    KeyDown(vk);
    KeyUp(vk);
    m_defer = defer;
    if (!m_defer) Pump();
}

void HeadlessDisplay::Text(const std::string& text) {
    bool defer = m_defer;
    m_defer = true;
    for (unsigned char c : text) {
        if (!c) continue;
        InputEvent e{InputEvent::kChar};
        e.value = c;
        Queue(e);
    }
    m_defer = defer;
    if (!m_defer) Pump();
}

void HeadlessDisplay::AdvanceTime(DWORD ms) {
    m_now += ms;
    if (!m_defer) Pump();
}

int HeadlessDisplay::Pump() {
    if (m_pumpDepth > 0) return 0;  // input is already being taken by an outer pump
    ++m_pumpDepth;
    int count = PumpPendingMessages();
    while (!m_input.empty()) {
        DeliverNext();
        count += PumpPendingMessages();
    }
    --m_pumpDepth;
    return count;
}

bool HeadlessDisplay::WaitForInput(DWORD) {
    // A modal loop (or GetMessage) takes the next queued event as real input.
    if (m_input.empty()) return false;
    DeliverNext();
    return true;
}

// ---- Modal answers -------------------------------------------------------------------------

void HeadlessDisplay::QueueMenuAnswer(int command) {
    m_menuAnswers.push_back(ModalAnswer{ModalKind::kMenu, command, {}});
}

void HeadlessDisplay::QueueFileAnswer(const std::string& path) {
    m_fileAnswers.push_back(ModalAnswer{ModalKind::kFile, IDOK, path});
}

void HeadlessDisplay::QueueFileCancel() {
    m_fileAnswers.push_back(ModalAnswer{ModalKind::kFile, IDCANCEL, {}});
}

void HeadlessDisplay::QueueDialogAnswer(int result) {
    m_dialogAnswers.push_back(ModalAnswer{ModalKind::kDialog, result, {}});
}

std::size_t HeadlessDisplay::PendingAnswers() const {
    return m_menuAnswers.size() + m_fileAnswers.size() + m_dialogAnswers.size();
}

void HeadlessDisplay::ClearAnswers() {
    m_menuAnswers.clear();
    m_fileAnswers.clear();
    m_dialogAnswers.clear();
}

std::optional<ModalAnswer> HeadlessDisplay::TakeModalAnswer(ModalKind kind) {
    auto& q = kind == ModalKind::kMenu   ? m_menuAnswers
              : kind == ModalKind::kFile ? m_fileAnswers
                                         : m_dialogAnswers;
    if (q.empty()) return std::nullopt;
    ModalAnswer a = q.front();
    q.pop_front();
    return a;
}

// ---- Windows and pixels ----------------------------------------------------------------------

void HeadlessDisplay::TopLevelChanged(HWND hwnd, TopLevelChange change) {
    if (change == TopLevelChange::kDestroyed) {
        m_damage.erase(std::remove_if(m_damage.begin(), m_damage.end(),
                                      [hwnd](const auto& d) { return d.first == hwnd; }),
                       m_damage.end());
    }
}

void HeadlessDisplay::Present(HWND hwnd, const RECT& rect) {
    constexpr std::size_t kMaxDamage = 4096;  // older entries go first
    if (m_damage.size() >= kMaxDamage) m_damage.pop_front();
    m_damage.emplace_back(hwnd, rect);
}

std::vector<std::pair<HWND, RECT>> HeadlessDisplay::TakeDamage() {
    std::vector<std::pair<HWND, RECT>> out(m_damage.begin(), m_damage.end());
    m_damage.clear();
    return out;
}

HWND HeadlessDisplay::TopLevelAt(int x, int y) const {
    for (HWND t : GetTopLevelWindows()) {
        if (!IsWindowVisible(t)) continue;
        RECT r;
        GetWindowRect(t, &r);
        POINT p{x, y};
        if (!PtInRect(&r, p)) continue;
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        bool shaped = CopyWindowRegion(t, rgn);
        bool inside = !shaped || PtInRegion(rgn, x - r.left, y - r.top);
        DeleteObject(rgn);
        if (inside) return t;
    }
    return nullptr;
}

std::vector<std::uint32_t> HeadlessDisplay::ComposeScreen() {
    UpdateAllWindows();
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(m_width) * m_height,
                                      ToPixel(m_background));
    std::vector<HWND> tops = GetTopLevelWindows();
    // Bottom of the z-order first, so that upper windows cover lower ones.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        HWND t = *it;
        if (!IsWindowVisible(t)) continue;
        PixelView fb;
        if (!GetWindowFramebuffer(t, &fb)) continue;
        RECT r;
        GetWindowRect(t, &r);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        bool shaped = CopyWindowRegion(t, rgn);
        int x0 = std::max<int>(0, r.left), y0 = std::max<int>(0, r.top);
        int x1 = std::min<int>(m_width, r.left + fb.width);
        int y1 = std::min<int>(m_height, r.top + fb.height);
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* src = fb.row(y - r.top);
            std::uint32_t* dst = screen.data() + static_cast<std::size_t>(y) * m_width;
            for (int x = x0; x < x1; ++x) {
                if (shaped && !PtInRegion(rgn, x - r.left, y - r.top)) continue;
                dst[x] = src[x - r.left] & 0xFFFFFF;
            }
        }
        DeleteObject(rgn);
    }
    return screen;
}

COLORREF HeadlessDisplay::ScreenPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
    std::vector<std::uint32_t> screen = ComposeScreen();
    return ToColor(screen[static_cast<std::size_t>(y) * m_width + x]);
}

COLORREF HeadlessDisplay::WindowPixel(HWND hwnd, int x, int y, Area area) {
    HWND top;
    RECT r;
    if (!AreaOf(hwnd, area, &top, &r)) return CLR_INVALID;
    PixelView fb;
    if (!GetWindowFramebuffer(top, &fb)) return CLR_INVALID;
    int fx = r.left + x, fy = r.top + y;
    if (x < 0 || y < 0 || fx >= r.right || fy >= r.bottom || fx < 0 || fy < 0 || fx >= fb.width ||
        fy >= fb.height)
        return CLR_INVALID;
    return ToColor(fb.row(fy)[fx]);
}

bool HeadlessDisplay::Snapshot(HWND hwnd, const std::string& path, Area area) {
    if (!IsWindow(hwnd)) return false;
    UpdateAllWindows();
    HWND top;
    RECT r;
    if (!AreaOf(hwnd, area, &top, &r)) return false;
    PixelView fb;
    if (!GetWindowFramebuffer(top, &fb)) return false;
    RECT bounds{0, 0, fb.width, fb.height}, clip;
    if (!IntersectRect(&clip, &r, &bounds)) return false;
    PixelView part;
    part.pixels = fb.row(clip.top) + clip.left;
    part.width = clip.right - clip.left;
    part.height = clip.bottom - clip.top;
    part.stride = fb.stride;
    return WritePixelsPng(part, path);
}

bool HeadlessDisplay::SnapshotScreen(const std::string& path) {
    std::vector<std::uint32_t> screen = ComposeScreen();
    PixelView v;
    v.pixels = screen.data();
    v.width = m_width;
    v.height = m_height;
    v.stride = m_width;
    return WritePixelsPng(v, path);
}

}  // namespace win
